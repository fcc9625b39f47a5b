// The SDK cache files: the per-game and the shared record, their exact file text,
// partial and damaged files, the device id and the guide counters.
#include "sdk/cache/CacheData.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <regex>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/GamePath.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "serialization/files/FileManager.h"
#include "tests/support/FileFaults.h"
#include "tests/sdk/cache/CacheFixture.h"
#include "tests/support/FrameworkTest.h"

namespace {

namespace fs = std::filesystem;
using namespace GameFramework;
using Util = CacheDataUtility;

constexpr const char* kNewRecord =
    "{\"StartguideCount\":[],\"CompleteguideCount\":[],\"OnceReportKeys\":[],\"RemoveAdsState\":0,"
    "\"OnceReportEvent\":[],\"EventReportQueue\":[],\"EventReportFailQueue\":[]}";

class CacheDataTest : public SdkCacheTests::CacheFixture {
protected:
    static std::string Read(const std::string& path) { return Tools::FileManager::Instance().ReadFileText(path, true); }
    static void Write(const std::string& path, const std::string& text) {
        ASSERT_TRUE(Tools::FileManager::Instance().SaveFile(path, text, true));
    }
    Engine::LogCapture log;
};

TEST_F(CacheDataTest, FirstRunGivesNewRecordsAndADeviceIdButWritesNothing) {
    Util::LoadSDKCacheData();
    EXPECT_EQ(Util::ToText(Util::SDKCacheData()), kNewRecord);
    const GlobalCacheData& global = Util::SDKGlobalCacheData();
    EXPECT_TRUE(global.GameIsplayed.empty());
    EXPECT_EQ(global.lastGameName, "");
    ASSERT_TRUE(global.dev_id);
    EXPECT_TRUE(std::regex_match(*global.dev_id, std::regex("[0-9a-f]{32}[0-9]+"))) << *global.dev_id;
    // The time stamp: local milliseconds since 1970-01-01 08:00.
    const int64_t stamp = std::stoll(global.dev_id->substr(32));
    EXPECT_NEAR(static_cast<double>(stamp),
                static_cast<double>(Engine::Clock::LocalNowMillis() - 8LL * 3600 * 1000), 60000.0);
    EXPECT_FALSE(fs::exists(Util::CacheFilePath()));
    EXPECT_FALSE(fs::exists(Util::GlobalCacheFilePath()));
    EXPECT_EQ(log.Count("读取SDK"), 0u);
}

TEST_F(CacheDataTest, SavesWriteTheExactTextsAndASecondRunKeepsTheDeviceId) {
    Util::LoadSDKCacheData();
    const std::string id = *Util::SDKGlobalCacheData().dev_id;
    Util::SaveSDKCacheData();
    EXPECT_EQ(Read(Util::CacheFilePath()), kNewRecord);
    EXPECT_EQ(Util::CacheFilePath(), GamePath::Instance().UserDataPath() + "PuzzleGameCacheData.txt");
    Util::SDKGlobalCacheData().GameIsplayed = {"PuzzleGame"};
    Util::SDKGlobalCacheData().lastGameName = "PuzzleGame";
    Util::SaveSDKGlobalCacheData();
    EXPECT_EQ(Read(Util::GlobalCacheFilePath()),
              "{\"GameIsplayed\":[\"PuzzleGame\"],\"lastGameName\":\"PuzzleGame\",\"dev_id\":\"" + id + "\"}");
    // No byte-order mark, no temporary file left.
    const auto bytes = Tools::FileManager::ReadFileBytes(Util::GlobalCacheFilePath());
    ASSERT_TRUE(bytes && !bytes->empty());
    EXPECT_EQ((*bytes)[0], '{');
    EXPECT_FALSE(fs::exists(Util::GlobalCacheFilePath() + ".temp"));

    // The next run.
    Util::ResetForTests();
    Util::LoadSDKCacheData();
    EXPECT_EQ(*Util::SDKGlobalCacheData().dev_id, id);
    EXPECT_EQ(Util::SDKGlobalCacheData().GameIsplayed, (std::vector<std::string>{"PuzzleGame"}));
}

TEST_F(CacheDataTest, FileTextsAndWhatTheyLoadAs) {
    struct Case {
        const char* text;
        bool damaged;
        std::vector<std::string> onceKeys;
        int32_t removeAds;
    };
    const Case cases[] = {
        {"{\"OnceReportKeys\":[\"e1\"]}", false, {"e1"}, 0},  // missing keys keep their new values
        {"{\"RemoveAdsState\":1,\"Unknown\":[1,2]}", false, {}, 1},
        {"null", false, {}, 0},  // a new record
        {"{\"OnceReportKeys\":[\"e1\"]", true, {"kept"}, 0},  // cut short
        {"not json", true, {"kept"}, 0},
        {"[1,2,3]", true, {"kept"}, 0},
        {"{\"RemoveAdsState\":\"x\"}", true, {"kept"}, 0},
        {"{\"RemoveAdsState\":1.5}", true, {"kept"}, 0},
    };
    for (const Case& c : cases) {
        Util::ResetForTests();
        Util::SDKCacheData().OnceReportKeys = {"kept"};
        Write(Util::CacheFilePath(), c.text);
        log.Clear();
        Util::LoadSDKCacheData();
        EXPECT_EQ(Util::SDKCacheData().OnceReportKeys, c.onceKeys) << c.text;
        EXPECT_EQ(Util::SDKCacheData().RemoveAdsState, c.removeAds) << c.text;
        EXPECT_EQ(log.Count(std::string("CacheData数据异常：") + c.text), c.damaged ? 1u : 0u) << c.text;
        EXPECT_EQ(log.Count(std::string("读取SDK数据:") + c.text), c.damaged ? 0u : 1u) << c.text;
        // A damaged file is kept once aside; the next save writes a whole one.
        EXPECT_EQ(fs::exists(Util::CacheFilePath() + ".bad"), c.damaged) << c.text;
        if (c.damaged) {
            EXPECT_EQ(Read(Util::CacheFilePath() + ".bad"), c.text);
            Util::SaveSDKCacheData();
            EXPECT_TRUE(Util::ReadCacheData(Read(Util::CacheFilePath())));
            fs::remove(Util::CacheFilePath() + ".bad");
        }
    }
}

TEST_F(CacheDataTest, TwoGamesKeepTheirOwnFilesAndShareTheGlobalOne) {
    Util::LoadSDKCacheData();
    Util::SDKCacheData().OnceReportKeys = {"a_once"};
    Util::SaveSDKCacheData();
    Util::SDKGlobalCacheData().GameIsplayed = {"PuzzleGame"};
    Util::SaveSDKGlobalCacheData();

    AppSetting::SetMineGameName("OtherGame");
    Util::ResetForTests();
    Util::LoadSDKCacheData();
    EXPECT_TRUE(Util::SDKCacheData().OnceReportKeys.empty());
    EXPECT_EQ(Util::SDKGlobalCacheData().GameIsplayed, (std::vector<std::string>{"PuzzleGame"}));
    Util::SDKCacheData().RemoveAdsState = 1;
    Util::SaveSDKCacheData();
    EXPECT_TRUE(fs::exists(GamePath::Instance().UserDataPath() + "OtherGameCacheData.txt"));
    EXPECT_EQ(Util::ReadCacheData(Read(GamePath::Instance().UserDataPath() + "PuzzleGameCacheData.txt"))->OnceReportKeys,
              (std::vector<std::string>{"a_once"}));
}

TEST_F(CacheDataTest, TheDeviceIdNeverReachesALogLine) {
    Util::LoadSDKCacheData();
    const std::string id = *Util::SDKGlobalCacheData().dev_id;
    Util::SaveSDKGlobalCacheData();
    Util::ResetForTests();
    Util::LoadSDKCacheData();
    Write(Util::GlobalCacheFilePath(), "{\"dev_id\":\"" + id + "\"");  // damaged
    Util::LoadSDKCacheData();
    EXPECT_EQ(log.Count(id), 0u);
    EXPECT_EQ(log.Count("缓存SDK全局数据:len="), 1u);
    EXPECT_EQ(log.Count("读取SDK全局数据:len="), 1u);
    EXPECT_EQ(log.Count("GlobalCacheData数据异常：len="), 1u);
    // The per-game lines keep their text.
    Util::SaveSDKCacheData();
    EXPECT_EQ(log.Count(std::string("缓存SDK数据:") + kNewRecord), 1u);
}

TEST_F(CacheDataTest, AnEmptyOrNullDeviceIdGetsANewOne) {
    for (const char* text : {"{\"dev_id\":null}", "{\"dev_id\":\"\"}", "{}"}) {
        Util::ResetForTests();
        Write(Util::GlobalCacheFilePath(), text);
        Util::LoadSDKCacheData();
        ASSERT_TRUE(Util::SDKGlobalCacheData().dev_id) << text;
        EXPECT_GE(Util::SDKGlobalCacheData().dev_id->size(), 33u) << text;
    }
    // Two new ids differ.
    EXPECT_NE(Util::NewDeviceId().substr(0, 32), Util::NewDeviceId().substr(0, 32));
}

// Every failed save of either file leaves one error line and one client-error
// report (the toast shows at most once in 3 s), and the old file stays whole.
TEST_F(CacheDataTest, EveryFailedSaveLeavesOneErrorLineAndTheOldFile) {
    using Engine::FileIO::Op;
    StartSdkLayer();
    Util::LoadSDKCacheData();
    struct File {
        const char* name;
        std::string path;
        void (*save)();
        void (*change)();
    };
    const File files[] = {
        {"per game", Util::CacheFilePath(), &Util::SaveSDKCacheData, [] { ++Util::SDKCacheData().RemoveAdsState; }},
        {"shared", Util::GlobalCacheFilePath(), &Util::SaveSDKGlobalCacheData,
         [] { Util::SDKGlobalCacheData().lastGameName += "x"; }},
    };
    struct Fault {
        const char* name;
        Op op;
        int error;
    };
    const Fault faults[] = {{"ENOSPC", Op::Write, ENOSPC}, {"EIO", Op::Fsync, EIO}, {"EDQUOT", Op::Write, EDQUOT},
                            {"EROFS", Op::Open, EROFS},    {"EACCES", Op::Open, EACCES}};
    for (const File& f : files) {
        f.save();
        const std::string old = Read(f.path);
        ASSERT_FALSE(old.empty()) << f.name;
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(f.name) + " / " + fault.name);
            reports.ClearClientErrors();
            log.Clear();
            {
                TestSupport::ScopedFileFault injected(fault.op, fault.error, f.path);
                for (int save = 0; save < 2; ++save) {
                    f.change();
                    f.save();
                }
                EXPECT_EQ(injected.injected(), 2);
            }
            const std::vector<std::string> errors = log.Lines(Engine::LogType::Error);
            ASSERT_EQ(errors.size(), 2u);
            for (const std::string& line : errors) {
                EXPECT_NE(line.find("]存储数据发生异常："), std::string::npos) << line;
                EXPECT_NE(line.find(std::strerror(fault.error)), std::string::npos) << line;
            }
            const auto sent = reports.ClientErrors();
            ASSERT_EQ(sent.size(), 2u);
            EXPECT_EQ(sent[0].errorId, 1005);
            EXPECT_EQ(sent[0].message.rfind("path=" + f.path + "  tempFilePath=" + f.path + ".temp ", 0), 0u)
                << sent[0].message;
            EXPECT_EQ(Read(f.path), old);
            EXPECT_FALSE(fs::exists(f.path + ".temp"));
        }
        // The next save without a fault writes the changed record.
        log.Clear();
        f.save();
        EXPECT_NE(Read(f.path), old) << f.name;
        EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty()) << f.name;
    }
}

TEST_F(CacheDataTest, GuideCounters) {
    std::vector<GuideCacheData> list;
    GuideCacheData* first = CacheData::GetGuideCacheData(7, &list);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(first->guideId, 7);
    EXPECT_EQ(first->count, 0);
    first->count = 3;
    EXPECT_EQ(CacheData::GetGuideCacheData(7, &list), first);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(CacheData::GetGuideCacheData(8, &list)->guideId, 8);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(CacheData::GetGuideCacheData(7, nullptr), nullptr);
    // Counters in the file.
    CacheData data;
    data.StartguideCount = list;
    const std::string text = Util::ToText(data);
    EXPECT_NE(text.find("\"StartguideCount\":[{\"guideId\":7,\"count\":3},{\"guideId\":8,\"count\":0}]"),
              std::string::npos);
    EXPECT_EQ(Util::ReadCacheData(text)->StartguideCount[0].count, 3);
}

// Every load settles the per-game record, whatever its file held: a missing file is a
// first run, a damaged one is set aside and written whole by the next save.
TEST_F(CacheDataTest, ALoadMarksThePerGameRecordLoaded) {
    struct Case {
        const char* name;
        std::optional<std::string> file;  // none: no file
    };
    const Case cases[] = {
        {"no file", std::nullopt},
        {"a record", std::string("{\"OnceReportKeys\":[\"e1\"]}")},
        {"null", std::string("null")},
        {"damaged", std::string("not json")},
    };
    for (const Case& c : cases) {
        Util::ResetForTests();
        std::error_code ec;
        fs::remove(Util::CacheFilePath(), ec);
        if (c.file) Write(Util::CacheFilePath(), *c.file);
        EXPECT_FALSE(Util::IsSDKCacheDataLoaded()) << c.name;
        Util::LoadSDKCacheData();
        EXPECT_TRUE(Util::IsSDKCacheDataLoaded()) << c.name;
    }
    // The records' reset forgets it.
    Util::ResetForTests();
    EXPECT_FALSE(Util::IsSDKCacheDataLoaded());
}

}  // namespace
