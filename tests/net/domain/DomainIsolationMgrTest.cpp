// The domain-isolation table read from the built-in resource "Domain": loading in
// and outside the mini-game native mode, a damaged resource, every lookup, and the
// table's log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/AppSetting.h"
#include "net/DomainIsolationMgr.h"
#include "platform/Log.h"
#include "tests/support/FrameworkTest.h"

namespace DomainIsolationMgrTests {

using namespace GameFramework;

// Checks the static DomainIsolationMgr against one JSON table, kTable, whose key "G" appears in
// two games and whose game "H" has no domains. Data takes one path: Load sets the platform, writes
// or removes the resource file and runs the manager's load, after which the tests compare lookups
// and captured log lines with the table. The manager keeps its state between calls, so a test that
// loads repeatedly resets the framework types before each load. Where a LogCapture is opened
// matters: before the load to check the load's own lines, after it to count those of the lookups
// alone.
const char* const kTable = R"({
  "group": "grp1",
  "publish": {"keyword": "pub", "name": "Publisher", "domain": "privacy.example"},
  "game": [
    {"game_key": "G", "domains": [
      {"biz": "default", "domain": "d.example", "port": 443, "protocol": "https"},
      {"biz": "pay", "domain": "p.example", "port": 8080, "protocol": "http"}]},
    {"game_key": "G", "domains": [{"biz": "chat", "domain": "c.example", "port": 9000, "protocol": "wss"}]},
    {"game_key": "H", "domains": []}
  ],
  "sdk": {"adscfg": {"biz": "adscfg", "domain": "ads.example", "accelerate": "acc.example", "ip": "10.0.0.1"},
          "Event": {"biz": "Event", "domain": "event.example", "accelerate": "", "ip": ""}},
  "cdn": {"img": {"cdn_key": "img", "domain": "img.cdn.example"},
          "snd": {"cdn_key": "snd", "domain": "snd.cdn.example"}}
})";

class DomainIsolationMgrTest : public TestSupport::FrameworkTest {
protected:
    // The platform has to be set before the load, because the load decides by it whether to read
    // the resource. A nullopt resource means no file: the remove also clears one left by an
    // earlier case, and does nothing when there is none. An empty string is a different case, a
    // file with no bytes.
    void Load(EReleasePlatform platform, const std::optional<std::string>& resource) {
        AppSetting::SetEPlatformType(platform);
        const std::string path = dataDir() + "/Resources/Domain.txt";
        if (resource)
            TestSupport::WriteFile(path, *resource);
        else
            std::filesystem::remove(path);
        DomainIsolationMgr::LoadDomainCongfig();
    }
    void LoadTable() { Load(EReleasePlatform::RPWebGL_DY, kTable); }
};

// The lines GameDonmainInfo::Log writes for kTable, SDK domains included or not.
std::vector<std::string> TableLines(bool withSdk) {
    // The three domains of both "G" games are one log entry with line breaks inside it, not three
    // entries, and "H" adds nothing to it. Each of the other strings is an entry of its own.
    std::vector<std::string> lines = {
        "==========================当前游戏的域名信息=================================",
        "当前域名组：grp1",
        "隐私协议信息: 主体key[pub] 主体名称[Publisher] 域名[privacy.example]",
        "***********************业务域名*****************************",
        "======d.example:443\np.example:8080\nc.example:9000\n",
        "游戏使用到如下[2]个云存储CDN:",
        "CDNKey[img] 域名[img.cdn.example]",
        "CDNKey[snd] 域名[snd.cdn.example]",
        "*********************************************************",
    };
    // The SDK lines come in key order, not in the order of kTable: "Event" sorts before "adscfg"
    // because capital letters have the lower byte values.
    if (withSdk) {
        lines.push_back("游戏使用到如下[2]个公共SDK域名:");
        lines.push_back("SDK业务名[Event] 域名[event.example] 加速[] Ip[]");
        lines.push_back("SDK业务名[adscfg] 域名[ads.example] 加速[acc.example] Ip[10.0.0.1]");
    }
    lines.push_back("=============================================================================");
    return lines;
}

TEST_F(DomainIsolationMgrTest, TheTableIsWrittenLineByLine) {
    LoadTable();
    // The assert stops the test here if the load gave no table, as the loop below dereferences it.
    ASSERT_TRUE(DomainIsolationMgr::DonmainInfo());
    // The levels lie on both sides of the limit: 0 and -1 include the SDK block, 1 and 2 leave it
    // out.
    for (const int level : {1, 0, -1, 2}) {
        // A new capture for each level keeps the lines of the level before out of the exact
        // comparison.
        Engine::LogCapture log;
        DomainIsolationMgr::DonmainInfo()->Log(level);
        EXPECT_EQ(log.Lines(Engine::LogType::Log), TableLines(level <= 0)) << level;
        // Equal totals show that no line was written as a warning or an error.
        EXPECT_EQ(log.Lines().size(), log.Lines(Engine::LogType::Log).size());
    }
    // An empty table still writes its frame.
    Engine::LogCapture log;
    // With no domains the entry is the bare "======" without a line break, so the breaks in the
    // full table come from the domains themselves. The CDN heading is still written, with a count
    // of 0.
    GameDonmainInfo{}.Log(1);
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                               "==========================当前游戏的域名信息=================================",
                               "当前域名组：",
                               "隐私协议信息: 主体key[] 主体名称[] 域名[]",
                               "***********************业务域名*****************************",
                               "======",
                               "游戏使用到如下[0]个云存储CDN:",
                               "*********************************************************",
                               "=============================================================================",
                           }));
}

TEST_F(DomainIsolationMgrTest, LoadingReadsTheResourceOnlyInTheNativeMode) {
    struct Case {
        const char* name;
        EReleasePlatform platform;
        std::optional<std::string> resource;
        // Follows the platform alone: it stays true when the resource is missing or damaged.
        bool use;
        // Whether a table is held after the load. The text "null" gives none and yet logs no
        // error, while an object with only unknown keys gives a table of start values.
        bool table;
        std::vector<std::string> errors;  // fragments, one error line each, in order
    };
    // The "cut short" text keeps 120 characters, which ends it just after the "game" array opens.
    // Group and publisher are complete by then, yet the load must not keep a partly read table.
    const std::vector<Case> cases = {
        {"native", EReleasePlatform::RPWebGL_DY, kTable, true, true, {}},
        {"android", EReleasePlatform::RPAndroid, kTable, false, false, {}},
        {"no platform", EReleasePlatform::None, kTable, false, false, {}},
        {"extra keys", EReleasePlatform::RPWebGL_DY, std::string(R"({"d":1})"), true, true, {}},
        {"missing", EReleasePlatform::RPWebGL_DY, std::nullopt, true, false, {"域名文件加载异常:"}},
        {"empty", EReleasePlatform::RPWebGL_DY, std::string(""), true, false, {"完成加载小游戏域名隔离文件为空"}},
        {"null", EReleasePlatform::RPWebGL_DY, std::string("null"), true, false, {}},
        {"cut short", EReleasePlatform::RPWebGL_DY, std::string(kTable).substr(0, 120), true, false,
         {"域名文件加载异常:"}},
        {"array", EReleasePlatform::RPWebGL_DY, std::string("[1,2]"), true, false, {"域名文件加载异常:"}},
        {"bytes", EReleasePlatform::RPWebGL_DY, std::string("\xff\xfe{\x01", 4), true, false, {"域名文件加载异常:"}},
        // Members of another kind keep their start values.
        {"wrong kinds", EReleasePlatform::RPWebGL_DY,
         std::string(R"({"group":5,"game":{"a":1},"sdk":[1],"cdn":"x","publish":[]})"), true, true, {}},
    };
    for (const Case& c : cases) {
        // Without the reset a table loaded by an earlier case could still be held, and the cases
        // that expect none would depend on their order.
        FrameworkTypes::ResetForTests();
        // Opened before Load, since the lines of the load itself are checked.
        Engine::LogCapture log;
        Load(c.platform, c.resource);
        EXPECT_EQ(DomainIsolationMgr::IsUse(), c.use) << c.name;
        EXPECT_EQ(DomainIsolationMgr::DonmainInfo().has_value(), c.table) << c.name;
        const auto errors = log.Lines(Engine::LogType::Error);
        // The sizes must match before the loop uses one index for both lists.
        ASSERT_EQ(errors.size(), c.errors.size()) << c.name;
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].find(c.errors[i]), std::string::npos) << c.name << ": " << errors[i];
        // (The empty text's error line holds the same words.)
        const size_t emptyLine = c.resource && c.resource->empty() ? 1u : 0u;
        // The start line is written in use even if the file turns out to be missing. So "missing"
        // counts 1, "empty" counts 1 + 1 = 2 and "android" counts 0.
        EXPECT_EQ(log.Count("加载小游戏域名隔离文件"), c.use ? 1u + emptyLine : 0u) << c.name;
        // The table is written when it was read.
        EXPECT_EQ(log.Count("当前游戏的域名信息"), c.table ? 1u : 0u) << c.name;
        // The load writes the table without its SDK block, as Log does for levels above 0.
        EXPECT_EQ(log.Count("个公共SDK域名:"), 0u) << c.name;
    }
    // The text is logged as read.
    FrameworkTypes::ResetForTests();
    Engine::LogCapture log;
    LoadTable();
    // The count of 1 needs the whole text, line breaks included, inside a single log entry.
    EXPECT_EQ(log.Count(std::string("完成加载域名隔离文件：") + kTable), 1u);
    const GameDonmainInfo& table = *DomainIsolationMgr::DonmainInfo();
    EXPECT_EQ(table.group, "grp1");
    // Both games with the key "G" stay separate entries in the table; it is the lookup that
    // searches across them.
    ASSERT_EQ(table.game.size(), 3u);
    EXPECT_EQ(table.game[0].domains[1].port, 8080);
    EXPECT_EQ(table.sdk.at("adscfg").ip, "10.0.0.1");
    EXPECT_EQ(table.cdn.at("snd").domain, "snd.cdn.example");
}

TEST_F(DomainIsolationMgrTest, GameDomainAndPortLookups) {
    LoadTable();
    struct Case {
        const char* game;
        // An empty text asks for the "default" entry.
        const char* biz;
        const char* domain;
        int port;
        const char* protocol;
        // The error text the lookup must log. It names the business actually searched for, so the
        // empty one for "H" appears as "default".
        const char* error;  // nullptr: none
    };
    const std::vector<Case> cases = {
        {"G", "", "d.example", 443, "https", nullptr},
        {"G", "default", "d.example", 443, "https", nullptr},
        {"G", "pay", "p.example", 8080, "http", nullptr},
        // An entry of the second game of the same key.
        {"G", "chat", "c.example", 9000, "wss", nullptr},
        // No fall-back to "default".
        {"G", "none", "", 0, "", "未找到[G]游戏对应[none]业务的游戏域名"},
        {"H", "", "", 0, "", "未找到[H]游戏对应[default]业务的游戏域名"},
        {"X", "pay", "", 0, "", "未找到[X]游戏对应[pay]业务的游戏域名"},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        EXPECT_EQ(DomainIsolationMgr::GetGameDonmain(c.game, c.biz), c.domain) << c.game << c.biz;
        // A miss gives port 0 and an empty protocol, so a caller can tell it from a real entry by
        // the port.
        const auto [port, protocol] = DomainIsolationMgr::GetGameDonmainPort(c.game, c.biz);
        EXPECT_EQ(port, c.port) << c.game << c.biz;
        EXPECT_EQ(protocol, c.protocol) << c.game << c.biz;
        // The domain lookup and the port lookup each log their own error, hence 2 for a miss and
        // not 1.
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), c.error ? 2u : 0u) << c.game << c.biz;
        if (c.error) {
            EXPECT_EQ(log.Count(c.error), 2u) << c.error;
        }
    }
}

TEST_F(DomainIsolationMgrTest, SdkPublishAndCdnLookups) {
    LoadTable();
    {
        // Only adscfg is in the table: pay gives the empty text with one error line.
        Engine::LogCapture log;
        // The explicit vector type picks the overload that takes names. The answer has one element
        // for each name asked, in the same order, with an empty text for a miss, so positions can
        // be matched to the request.
        EXPECT_EQ(DomainIsolationMgr::GetSDKDomain(std::vector<std::string>{"adscfg", "pay"}),
                  (std::vector<std::string>{"ads.example", ""}));
        // The enum overload goes by the enumerators' names and keeps the order asked: Event comes
        // last here although it sorts first in the table.
        EXPECT_EQ(DomainIsolationMgr::GetSDKDomain({XYXSDKBiz::adscfg, XYXSDKBiz::pay, XYXSDKBiz::Event}),
                  (std::vector<std::string>{"ads.example", "", "event.example"}));
        // One miss in each of the two calls above makes 2; the names that were found log no error.
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 2u);
        EXPECT_EQ(log.Count("未找到[pay]公共SDK对应域名"), 2u);
        // Asking for nothing gives an empty list, which differs from the nullopt returned when
        // there is no table.
        EXPECT_EQ(DomainIsolationMgr::GetSDKDomain(std::vector<std::string>{}), std::vector<std::string>{});
    }
    {
        Engine::LogCapture log;
        EXPECT_EQ(DomainIsolationMgr::GetPubliish(), "privacy.example");
        EXPECT_EQ(log.Count("获取[pub]主体隐私域名[privacy.example]"), 1u);
    }
    struct Case {
        const char* key;
        // The two failures differ: an empty key gives nullopt, while a key missing from the table
        // gives an empty text. Both log an error.
        std::optional<std::string> domain;
        const char* line;
        bool error;
    };
    const std::vector<Case> cases = {
        {"img", std::string("img.cdn.example"), "获取CDN域名地址[img.cdn.example]", false},
        {"snd", std::string("snd.cdn.example"), "获取CDN域名地址[snd.cdn.example]", false},
        {"", std::nullopt, "获取CDN域名失败：CDNKey为空", true},
        {"vid", std::string(""), "获取CDN域名失败：未找到对于的CDN地址配置", true},
    };
    for (const Case& c : cases) {
        Engine::LogCapture log;
        EXPECT_EQ(DomainIsolationMgr::GetCDN(c.key), c.domain) << c.key;
        EXPECT_EQ(log.Count(c.line), 1u) << c.key;
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), c.error ? 1u : 0u) << c.key;
    }
    EXPECT_EQ(XYXSDKBizName(XYXSDKBiz::adsreport), "adsreport");
    // A value without an enumerator is turned into its number as text.
    EXPECT_EQ(XYXSDKBizName(static_cast<XYXSDKBiz>(99)), "99");
}

// Each lookup outside the native mode, and in it when the resource did not read.
TEST_F(DomainIsolationMgrTest, LookupsWithoutATable) {
    struct Case {
        const char* name;
        EReleasePlatform platform;
        // The log text expected from each kind of lookup. The game lookups have no field here
        // because they log the same text in both states.
        const char* sdk;
        const char* publish;
        const char* cdn;
    };
    const std::vector<Case> cases = {
        {"outside", EReleasePlatform::RPAndroid, "当前渠道不支持框架控制域名隔离", "当前渠道不支持框架控制域名隔离",
         "当前渠道不支持框架控制域名隔离"},
        {"damaged", EReleasePlatform::RPWebGL_DY, "获取SDK公共域名失败：域名集合为空", "获取主体隐私域名失败：域名信为空",
         "获取CDN域名失败：域名信息为空"},
    };
    for (const Case& c : cases) {
        FrameworkTypes::ResetForTests();
        // The text is broken JSON for both cases; outside the native mode it makes no difference,
        // since the resource is not read there.
        Load(c.platform, std::string("{\"game\":["));
        // Opened after the load so that the damaged resource's own error line is not counted.
        Engine::LogCapture log;
        EXPECT_EQ(DomainIsolationMgr::GetGameDonmain("G", ""), "") << c.name;
        // The game lookups return empty values when there is no table, unlike the SDK, publisher
        // and CDN lookups, which return nullopt.
        EXPECT_EQ(DomainIsolationMgr::GetGameDonmainPort("G", "pay"), (std::pair<int, std::string>(0, ""))) << c.name;
        EXPECT_EQ(log.Count("获取域名失败：域名集合为空"), 2u) << c.name;
        // Outside the native mode the later lookups share one text. Without clearing, the
        // publisher count would be 3, two from the SDK calls and one of its own.
        log.Clear();
        EXPECT_EQ(DomainIsolationMgr::GetSDKDomain(std::vector<std::string>{"adscfg"}), std::nullopt) << c.name;
        EXPECT_EQ(DomainIsolationMgr::GetSDKDomain({XYXSDKBiz::adscfg}), std::nullopt) << c.name;
        EXPECT_EQ(log.Count(c.sdk), 2u) << c.name;
        log.Clear();
        EXPECT_EQ(DomainIsolationMgr::GetPubliish(), std::nullopt) << c.name;
        EXPECT_EQ(log.Count(c.publish), 1u) << c.name;
        log.Clear();
        EXPECT_EQ(DomainIsolationMgr::GetCDN("img"), std::nullopt) << c.name;
        EXPECT_EQ(log.Count(c.cdn), 1u) << c.name;
        // Out of use the refusals are no errors.
        log.Clear();
        (void)DomainIsolationMgr::GetCDN("img");
        (void)DomainIsolationMgr::GetPubliish();
        // Two calls give 2 errors while in use; outside, the same refusals are logged as another
        // kind of line.
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), c.platform == EReleasePlatform::RPAndroid ? 0u : 2u);
    }
}

TEST_F(DomainIsolationMgrTest, LogDonmainInfoOnlyWhileInUse) {
    struct Case {
        const char* name;
        EReleasePlatform platform;
        std::optional<std::string> resource;
        // How often the method's own marker line appears: once whenever the manager is in use,
        // even with no table to write.
        size_t marker;
        size_t table;
    };
    const std::vector<Case> cases = {
        {"loaded", EReleasePlatform::RPWebGL_DY, std::string(kTable), 1, 1},
        {"damaged", EReleasePlatform::RPWebGL_DY, std::nullopt, 1, 0},
        {"outside", EReleasePlatform::RPAndroid, std::string(kTable), 0, 0},
    };
    for (const Case& c : cases) {
        FrameworkTypes::ResetForTests();
        Load(c.platform, c.resource);
        // Opened after Load, because a successful load writes the table too and would make the
        // count 2.
        Engine::LogCapture log;
        DomainIsolationMgr::LogDonmainInfo();
        EXPECT_EQ(log.Count("LogDonmainInfo"), c.marker) << c.name;
        EXPECT_EQ(log.Count("当前游戏的域名信息"), c.table) << c.name;
        EXPECT_EQ(log.Count("个公共SDK域名:"), 0u) << c.name;
    }
}

}  // namespace DomainIsolationMgrTests
