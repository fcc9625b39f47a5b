// The packed game information window: the base rows from the device profile, the
// region names, the online-parameter text, the define-symbol resource, and the two
// panels' cells in both orientations.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/events/MsgDispatcher.h"
#include "core/settings/FrameworkSettings.h"
#include "debugger/Encryption.h"
#include "debugger/info/GameInfoWindow.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "tests/debugger/DebuggerFixture.h"
#include "tools/packer/DefineSymbols.h"

namespace DebuggerTests {
namespace {

using namespace GameFramework;
using Rows = std::vector<std::pair<std::string, std::string>>;

// Runs the game information window inside a placed debugger and reads its panels back as rows of
// name and value. The tests feed it through a device profile given to StartSdk, a define-symbol
// file in the data directory, and static settings that SetUp loads and TearDown clears. The base
// rows are there right after Place, so whatever they should show has to be set before it. The
// online parameters are filled in by a frame while the window shows, so those tests call
// ShowGameInfo and step the loop.
class GameInfoWindowTest : public DebuggerFixture {
protected:
    void SetUp() override {
        DebuggerFixture::SetUp();
        // The settings are static, so what an earlier test loaded is dropped before the load. A
        // failed load is fatal here, and gtest then skips the test body but still runs TearDown.
        FrameworkSettings::ResetForTests();
        ASSERT_TRUE(FrameworkSettings::Load(TestSupport::SourceDir() + "/content/FrameworkSettings.json"));
    }
    void TearDown() override {
        // One test switches this static flag on. Clearing it here rather than in that test also
        // covers a test that ends early on a failed assertion.
        AppSetting::IsIgnoreSDK = false;
        FrameworkSettings::ResetForTests();
        DebuggerFixture::TearDown();
    }
    // Throws instead of returning null because the callers dereference the result at once. gtest
    // reports the exception as a failure of the running test.
    static GameInfoWindow* Window() {
        GameInfoWindow* w = Root() ? dynamic_cast<GameInfoWindow*>(Root()->GetDebuggerWindow("GameInfo")) : nullptr;
        if (!w) throw std::runtime_error("no game information window");
        return w;
    }
    // The name and value columns of a panel as rows.
    static Rows Panel(const Engine::Text* keys, const Engine::Text* values) {
        const std::vector<std::string> k = TextLines(keys->text), v = TextLines(values->text);
        Rows rows;
        for (size_t i = 0; i < k.size(); ++i) rows.emplace_back(k[i], i < v.size() ? v[i] : "<none>");
        return rows;
    }
    static Rows Base() { return Panel(Window()->m_BaseInfoKey.get(), Window()->m_BaseInfoValue.get()); }
    static Rows Online() { return Panel(Window()->m_OnlineParamsKey.get(), Window()->m_OnlineParamsValue.get()); }
    static std::string BaseValue(const std::string& name) {
        for (const auto& [k, v] : Base())
            if (k == name) return v;
        return "<none>";
    }
    void WriteSymbols(const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before a following Place can read it. Opening it for output also truncates what the
        // previous case wrote.
        std::ofstream(dataDir() + "/Resources/DefineSymbols.txt", std::ios::binary) << text;
    }
    void ShowGameInfo() {
        Root()->SetShowFullWindow(true);
        Root()->SelectDebuggerWindow("GameInfo");
        // The online parameters are looked at during a frame, so selecting the window alone would
        // not be enough.
        Engine::EngineLoop::Step();
    }
};

TEST_F(GameInfoWindowTest, BaseRowsComeFromTheDeviceProfile) {
    StartSdk(R"({"channel":{"name":"vivo3","id":7},
                 "versions":{"versionName":"2.1.0","installVersion":"2.0.0"},
                 "switches":{"isInstallVersion":true,"isDebugVersion":true},
                 "answers":{"getPackageName":"com.vantor.test","getAppChannel":"vivo3","getAppChannelId":7,
                            "getDeviceId":"dev-42","getDeviceLocalStatic":103,"getPublishCountryCode":86,
                            "getPhoneInfo":"stand-in phone","getScreenWidth":1080,"getScreenHeight":2340,
                            "getAppDebugStatic":1}})");
    Place();
    const Rows rows = Base();
    std::vector<std::string> names;
    for (const auto& [k, v] : rows) names.push_back(k);
    // Comparing the whole list of names fixes the order and also shows that no other row is
    // present. The values are then checked by name for a selection of rows.
    EXPECT_EQ(names, (std::vector<std::string>{"ChannelId", "Channel", "PackageName", "VersionName", "InstallVersion",
                                               "IsInstallVersion", "DeviceId", "DeviceRegion", "PublishCountryCode",
                                               "PhoneInfo", "appDefaultLangType", "LangType", "GameMode", "ScreenSize"}))
        << "no UI canvas and no define symbols: their rows are left out";
    // Codes appear as names: region 103 reads 美国, and a debug answer of 1 reads 测试模式, where the
    // next test gets 正式模式 from 0. The screen size joins 1080 and 2340 with an "x".
    const Rows expected = {{"ChannelId", "7"},          {"Channel", "vivo3"},           {"PackageName", "com.vantor.test"},
                           {"DeviceId", "dev-42"},      {"DeviceRegion", "美国"},       {"PublishCountryCode", "86"},
                           {"PhoneInfo", "stand-in phone"}, {"appDefaultLangType", "ZH_CN"}, {"GameMode", "测试模式"},
                           {"ScreenSize", "1080x2340"}};
    for (const auto& [name, value] : expected) EXPECT_EQ(BaseValue(name), value) << name;
    // The value column starts one margin after the end of the name column, which itself has a
    // margin on its left. This keeps the widest name clear of the values.
    const float valueX = dynamic_cast<Engine::RectTransform*>(Window()->m_BaseInfoValue->transform())->anchoredPosition.x;
    EXPECT_FLOAT_EQ(valueX, Window()->m_BaseInfoKey->preferredWidth() + 2 * GameInfoWindow::kMargin);
}

TEST_F(GameInfoWindowTest, BaseRowsAreBuiltOnceAndAgainOnlyOnTheRebuildMessage) {
    StartSdk(R"({"switches":{"isDebugVersion":true},"answers":{"getDeviceLocalStatic":5,"getAppDebugStatic":0}})");
    Place();
    EXPECT_EQ(BaseValue("DeviceRegion"), "未找到：5");
    EXPECT_EQ(BaseValue("GameMode"), "正式模式");
    // The profile changes behind a window that is already built, so code 999 can only appear if
    // the rows are read again.
    ASSERT_TRUE(Engine::AndroidLibrary::LoadProfile(R"({"switches":{"isDebugVersion":true},"answers":{"getDeviceLocalStatic":999}})"));
    ShowGameInfo();
    Root()->SelectDebuggerWindow("GM");
    Root()->SelectDebuggerWindow("GameInfo");
    EXPECT_EQ(BaseValue("DeviceRegion"), "未找到：5") << "entering does not rebuild";
    // No frame runs between the message and the check, so the rebuild has to happen inside
    // SendMessage.
    MsgDispatcher::SendMessage(GameInfoWindow::kRebuildMessage);
    EXPECT_EQ(BaseValue("DeviceRegion"), "其他");
}

TEST_F(GameInfoWindowTest, RegionNames) {
    struct Case {
        int code;
        const char* name;
    };
    // The codes with no name of their own sit below the list (-1), in its gap (5) and just past
    // its end (119). Their text carries the code, so an unexpected answer can still be read off
    // the window.
    const Case cases[] = {{0, "国内"},      {1, "google play"}, {100, "中国大陆"}, {101, "中国港澳台地区"},
                          {109, "菲律宾"},  {118, "意大利"},    {999, "其他"},     {5, "未找到：5"},
                          {-1, "未找到：-1"}, {119, "未找到：119"}};
    for (const Case& c : cases) EXPECT_EQ(GameInfoWindow::RegionName(c.code), c.name) << c.code;
}

TEST_F(GameInfoWindowTest, OnlineParameterText) {
    struct Case {
        const char* text;
        Rows rows;
    };
    // Parts are split at a comma with a blank, or at "|", and a part needs exactly one "=". The
    // split ignores braces: "{a=1, b}=2" falls into "{a=1" and "b}=2", and both have a brace in
    // the name. A skipped part does not stop the ones after it. An empty name or an empty value is
    // kept.
    const Case cases[] = {
        {"a=1, b=2", {{"a", "1"}, {"b", "2"}}},
        {"a=1=2, b=2", {{"b", "2"}}},                     // two "=": skipped
        {"{a=1, b}=2, c=3", {{"c", "3"}}},                 // a brace in the name: skipped
        {"k={\"x\":1}, n=2", {{"k", "{\"x\":1}"}, {"n", "2"}}},  // braces in a value are fine
        {"a=line1\nline2, b=x\r\ny", {{"a", "line1 line2"}, {"b", "x y"}}},
        {"a=1|b=2", {{"a", "1"}, {"b", "2"}}},
        {"a=1,b=2", {}},                                   // no blank after the comma: one part, two "="
        {", , a=, =v, plain", {{"a", ""}, {"", "v"}}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(GameInfoWindow::ParseOnlineParams(c.text), c.rows) << c.text;
}

TEST_F(GameInfoWindowTest, OnlineParametersWaitForTheFacadeAndAreReadOnce) {
    Place();
    ShowGameInfo();
    EXPECT_EQ(Window()->m_OnlineParamsKey->text, GameInfoWindow::kGettingText);
    EXPECT_FALSE(Window()->onlineParamsLoaded());
    // While waiting, the content is only as wide as the one line of text with its margins.
    EXPECT_FLOAT_EQ(Window()->m_OnlineParamsContent->rect().width,
                    Window()->m_OnlineParamsKey->preferredWidth() + 2 * GameInfoWindow::kMargin);
    Engine::LogCapture log;
    // The facade starts while the window is already showing, so the next frame has to notice it
    // without the window being entered again.
    StartSdk(R"({"switches":{"isDebugVersion":true},
                 "answers":{"getAllOnlineConfigParamsStatic":"a=1, b=two words, bad=1=2"}})");
    Engine::EngineLoop::Step();
    EXPECT_TRUE(Window()->onlineParamsLoaded());
    EXPECT_EQ(Online(), (Rows{{"a", "1"}, {"b", "two words"}}));
    EXPECT_EQ(log.Count("AllOnlineParams"), 1u);
    // A second read would replace the rows with "c=3" and log once more, so both the rows and the
    // log count would show it.
    ASSERT_TRUE(Engine::AndroidLibrary::LoadProfile(R"({"switches":{"isDebugVersion":true},"answers":{"getAllOnlineConfigParamsStatic":"c=3"}})"));
    for (int i = 0; i < 3; ++i) Engine::EngineLoop::Step();
    EXPECT_EQ(Online(), (Rows{{"a", "1"}, {"b", "two words"}})) << "read once";
    EXPECT_EQ(log.Count("AllOnlineParams"), 1u);
}

TEST_F(GameInfoWindowTest, TheSdkSwitchedOffGivesTheFailureText) {
    StartSdk(R"({"switches":{"isDebugVersion":true},
                 "answers":{"getAllOnlineConfigParamsStatic":"a=1","getDeviceLocalStatic":103}})");
    // Set after the facade has started and before the rows are built. The profile does hold
    // answers, so the defaults below come from the switch: region 103 is ignored and code 0 gives
    // 国内.
    AppSetting::IsIgnoreSDK = true;
    Place();
    EXPECT_EQ(BaseValue("DeviceRegion"), "国内");
    EXPECT_EQ(BaseValue("ChannelId"), "0");
    EXPECT_EQ(BaseValue("PackageName"), "");
    ShowGameInfo();
    EXPECT_EQ(Window()->m_OnlineParamsKey->text, GameInfoWindow::kFailText);
    EXPECT_EQ(Window()->m_OnlineParamsValue->text, "");
}

TEST_F(GameInfoWindowTest, DefineSymbolsAreShownWhenTheyDecipher) {
    struct Case {
        std::string resource;
        std::string shown;  // "<none>": no row
    };
    // The empty symbol is left out when the list is joined, so three entries give two names with a
    // single ";" between them.
    const std::string packed = Packer::DefineSymbolsText({"GF_APP_DATA_DIR=\"/data\"", "", "GF_DEBUG"});
    std::string damaged = packed;
    // A changed last block: its padding no longer reads.
    char& c5 = damaged[damaged.size() - 5];
    // Swapping between 'A' and 'B' changes the character whatever it was, and both are valid
    // base64, so this case differs from the "not base64!" one.
    c5 = c5 == 'A' ? 'B' : 'A';
    const Case cases[] = {
        {packed, "GF_APP_DATA_DIR=\"/data\";GF_DEBUG"},
        {packed.substr(0, packed.size() - 4), "<none>"},  // a cut text
        {damaged, "<none>"},
        {"not base64!", "<none>"},
        {"", "<none>"},
    };
    for (const Case& c : cases) {
        WriteSymbols(c.resource);
        Place();
        EXPECT_EQ(BaseValue("DefineSymbols"), c.shown) << c.resource;
        // Each case needs a new window that reads the resource again, so the old debugger goes and
        // a frame passes before the next Place.
        Engine::Object::Destroy(Root()->gameObject());
        Engine::EngineLoop::Step();
    }
}

TEST_F(GameInfoWindowTest, ThePackerWritesTheSameBytesForTheSameSymbols) {
    const std::vector<std::string> symbols = {"GF_A", "GF_B=1"};
    EXPECT_EQ(Packer::DefineSymbolsText(symbols), Packer::DefineSymbolsText(symbols));
    // Deciphering with the debugger's own Encryption ties the packer's output to what the window
    // can read.
    EXPECT_EQ(Encryption::Decrypt(Packer::DefineSymbolsText(symbols)), "GF_A;GF_B=1");
    std::string error;
    const std::string out = dataDir() + "/out/DefineSymbols.txt";
    ASSERT_TRUE(Packer::WriteDefineSymbols(symbols, TestSupport::SourceDir() + "/content/FrameworkSettings.json", out, error))
        << error;
    std::ifstream in(out, std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, Packer::DefineSymbolsText(symbols));
    // The settings file is a required input: without it the call returns false and the error names
    // the path.
    EXPECT_FALSE(Packer::WriteDefineSymbols(symbols, dataDir() + "/missing.json", out, error));
    EXPECT_NE(error.find("missing.json"), std::string::npos);
}

TEST_F(GameInfoWindowTest, PanelsAreStackedInPortraitAndSideBySideInLandscape) {
    Place();
    auto* grid = Window()->gameObject()->GetComponent<Engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    struct Case {
        Engine::Vector2 size;
        bool portrait;
        Engine::Vector2 cell;
    };
    // Two panels share the area. In portrait the height is halved, 1200 / 2 = 600, and the width
    // stays 800. In landscape the width is halved, 1200 / 2 = 600, and the height stays 800.
    for (const Case& c : {Case{{800, 1200}, true, {800, 600}}, Case{{1200, 800}, false, {600, 800}}}) {
        Window()->RefreshSize(c.size, c.portrait);
        EXPECT_FLOAT_EQ(grid->cellSize.x, c.cell.x);
        EXPECT_FLOAT_EQ(grid->cellSize.y, c.cell.y);
    }
    // Shown in the portrait test screen: the full window hands its area over.
    ShowGameInfo();
    const Engine::Rect area = Full()->m_ChildCanvas->rect();
    // The halved height expected below holds only for a portrait area, so a test screen of another
    // shape stops the test here.
    ASSERT_GE(area.height, area.width);
    EXPECT_FLOAT_EQ(grid->cellSize.x, area.width);
    EXPECT_FLOAT_EQ(grid->cellSize.y, area.height / 2);
}

}  // namespace
}  // namespace DebuggerTests
