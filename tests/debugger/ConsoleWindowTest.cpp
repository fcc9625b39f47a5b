// The packed console window over the process's store: row heights by the shown
// columns, the log-time prefix, long lines in the row, the detail pane and the
// copy, search, clear on scene load, the landscape and portrait layouts, save and
// copy handing their texts on, the store emptying itself at its cap, and the
// window drawn off-screen with its rows found in the picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "debugger/console/ConsoleItemKalm.h"
#include "debugger/console/ConsoleWindowKalm.h"
#include "debugger/Encryption.h"
#include "debugger/feishu/FeiShuApi.h"
#include "debugger/feishu/FeiShuTools.h"
#include "debugger/window/DebuggerSystemSkinKalm.h"
#include "debugger/window/StringTools.h"
#include "debugger/window/ToggleBtn.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/Controls.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/SceneRenderer.h"
#include "core/settings/FrameworkSettings.h"
#include "tests/debugger/DebuggerFixture.h"
#include "tests/debugger/FakeChatService.h"

namespace DebuggerTests {
namespace {

using namespace GameFramework;
using W = ConsoleWindowKalm;

// Each test starts with the full window open on the console and an emptied store. The senders only
// record, so a click on save or copy leaves its text in files or texts, where the test can read
// it.
class ConsoleWindowTest : public DebuggerFixture {
protected:
    void SetUp() override {
        DebuggerFixture::SetUp();
        Place();
        ConsoleWindowKalm::SetSendersForTests(
            [this](const std::string& path, const std::string& text) { files.push_back({path, text}); },
            [this](const std::string& text) { texts.push_back(text); });
        Root()->SetShowFullWindow(true);
        Root()->SelectDebuggerWindow("Log");
        Engine::EngineLoop::Step();
        Console()->OnClearClick();  // the lines of the set-up go
        // Clearing empties the store but leaves queued lines waiting. This step moves such lines
        // into the store, and the second clear removes them.
        Engine::EngineLoop::Step();
        Console()->OnClearClick();
    }
    // The cast gives null if the window registered as "Log" is of another class, and the helpers
    // below use the result unchecked.
    static ConsoleWindowKalm* Console() { return dynamic_cast<ConsoleWindowKalm*>(Root()->GetDebuggerWindow("Log")); }
    static ConsoleLogHandler& Store() { return *ConsoleWindowKalm::logHandler(); }
    static ToggleBtn& Toggle(W::Switch which) { return *Console()->toggle(which); }
    // Logs the lines and lets the console take them in.
    static void LogLines(const std::vector<std::string>& lines, Engine::LogType type = Engine::LogType::Log) {
        for (const auto& line : lines) {
            if (type == Engine::LogType::Error) Engine::Debug::LogError(line);
            else if (type == Engine::LogType::Warning) Engine::Debug::LogWarning(line);
            else Engine::Debug::Log(line);
        }
        // The frames run before the helper returns, so callers can read Rows() and the store at
        // once.
        Engine::EngineLoop::RunFrames(2);
    }
    // The active rows by the index they show.
    static std::vector<ConsoleItemKalm*> Rows() {
        // The order of activeRows() is not relied on. Sorting by index makes front() the first
        // line shown and back() the last, which the tests count on.
        std::vector<ConsoleItemKalm*> rows = Console()->activeRows();
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->Index() < b->Index(); });
        return rows;
    }
    static std::string RowText(const ConsoleItemKalm* row) { return row->m_Text->text; }
    static const std::string& Detail() { return Console()->m_DetailedText->text; }
    // Gives null for a component whose transform is not a RectTransform. Callers use the result
    // unchecked, so pass only interface elements.
    static Engine::RectTransform* RT(const Engine::Component* c) {
        return dynamic_cast<Engine::RectTransform*>(c->transform());
    }
    struct Sent {
        std::string path, text;
    };
    std::vector<Sent> files;
    std::vector<std::string> texts;
};

TEST_F(ConsoleWindowTest, RowsAre20HighAndEveryRow40OnceATimeSceneOrFrameRateColumnShows) {
    LogLines({"one", "two", "three"});
    ASSERT_EQ(Rows().size(), 3u);
    // The layout key has one decimal place for each column: 1 for the time, 10 for the scene, 100
    // for the frame rate. Time and scene together give 11, as checked further down.
    struct Case {
        W::Switch column;
        int key;
    } cases[] = {{W::kTime, 1}, {W::kScene, 10}, {W::kFps, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // From the second case on, this also proves that switching the previous column off brought
        // the rows back from 40 to 20.
        for (ConsoleItemKalm* row : Rows()) EXPECT_FLOAT_EQ(RT(row)->rect().height, 20);
        Toggle(c.column).SetIsOn(true);
        Engine::EngineLoop::Step();
        ASSERT_EQ(Rows().size(), 3u);
        for (ConsoleItemKalm* row : Rows()) {
            EXPECT_FLOAT_EQ(RT(row)->rect().height, 40) << "every row, refreshed at once";
            EXPECT_EQ(row->layoutKey(), c.key);
        }
        const ConsoleItemKalm* first = Rows().front();
        // The column switched on must be the only active one of the three.
        EXPECT_EQ(first->m_TextShowTime->gameObject()->activeSelf(), c.column == W::kTime);
        EXPECT_EQ(first->m_TextShowScene->gameObject()->activeSelf(), c.column == W::kScene);
        EXPECT_EQ(first->m_TextShowFps->gameObject()->activeSelf(), c.column == W::kFps);
        Toggle(c.column).SetIsOn(false);
        Engine::EngineLoop::Step();
    }
    // Two columns share the row's width inside its group's padding.
    Toggle(W::kTime).SetIsOn(true);
    Toggle(W::kScene).SetIsOn(true);
    Engine::EngineLoop::Step();
    const ConsoleItemKalm* row = Rows().front();
    EXPECT_EQ(row->layoutKey(), 11);
    EXPECT_EQ(row->m_TextShowScene->text, "AssetBundleScene") << "the test's scene is outside the build's list";
    // Searching backwards from position 0 can match only at the start, so this means the text
    // begins with "Time:".
    EXPECT_EQ(row->m_TextShowTime->text.rfind("Time:", 0), 0u);
    // The time field gets half of the group's width, and the scene field starts one spacing after
    // that half. A width of 500 and a spacing of 4 would put it at 254.
    const float half = RT(row->layoutGroup.get())->rect().width / 2;
    EXPECT_FLOAT_EQ(RT(row->m_TextShowTime.get())->sizeDelta.x, half);
    EXPECT_FLOAT_EQ(RT(row->m_TextShowScene.get())->anchoredPosition.x, half + row->layoutGroup->spacing);
}

TEST_F(ConsoleWindowTest, WithoutTheLogTimeARowShowsFromTheCharacterAfterTheFirstBracket) {
    // A row drops the prefix only if the message has more than 3 characters, begins with "[" and a
    // digit, and has a "]" somewhere. "[1]x" is the shortest that qualifies. "[9]]two" is cut at
    // its first "]", so the second one stays visible.
    struct Case {
        std::string message;
        std::string shown;
    } cases[] = {
        {"[12:00:01:002-7]hello", "hello"},
        {"[1]x", "x"},
        {"[1]", "[1]"},           // not longer than 3 characters
        {"[a1]x", "[a1]x"},       // the second character is no digit
        {"[12 no bracket", "[12 no bracket"},
        {" [1]x", " [1]x"},       // does not begin with "["
        {"[9]]two", "]two"},
    };
    Toggle(W::kClogTime).SetIsOn(false);
    std::vector<std::string> lines;
    for (const Case& c : cases) lines.push_back(c.message);
    LogLines(lines);
    CLog::Log("from CLog");
    Engine::EngineLoop::RunFrames(2);
    const std::vector<ConsoleItemKalm*> rows = Rows();
    // All texts differ, so each has its own row and rows[i] belongs to cases[i]; the line from
    // CLog comes last.
    ASSERT_EQ(rows.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(RowText(rows[i]), cases[i].shown) << cases[i].message;
    // CLog puts a bracketed prefix in front that the test cannot know beforehand, so the expected
    // text is cut from the stored message itself.
    const std::string clog(rows.back()->log()->Condition());
    EXPECT_EQ(RowText(rows.back()), clog.substr(clog.find(']') + 1)) << clog;
    // With the log time on, the whole message again.
    Toggle(W::kClogTime).SetIsOn(true);
    // The switch changes no stored text: the prefix was only left out of the display and comes
    // back with the next step.
    Engine::EngineLoop::Step();
    EXPECT_EQ(RowText(Rows().front()), cases[0].message);
}

TEST_F(ConsoleWindowTest, LongLinesAreCutInTheRowAndTheDetailButCopiedWhole) {
    const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
    // Lengths are in UTF-16 units. In the second case 4999 letters and the emoji's two units end
    // at 5001, so the cut moves back to 4999 instead of splitting the character. The third case
    // has exactly 5000 and stays whole.
    struct Case {
        std::string message;
        size_t rowUnits;
    } cases[] = {
        {std::string(6000, 'a'), 5000},
        {std::string(4999, 'b') + emoji + std::string(1000, 'c'), 4999},  // the character would straddle the cut
        {std::string(5000, 'd'), 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowUnits);
        // Emptying the console and texts for each case lets the checks below expect exactly one
        // row and one copied text.
        Console()->OnClearClick();
        texts.clear();
        LogLines({c.message});
        ASSERT_EQ(Rows().size(), 1u);
        const std::string row = RowText(Rows().front());
        EXPECT_EQ(Debugger::StringTools::Utf16Length(row), c.rowUnits);
        // Here size() counts UTF-8 bytes, not units. The row must equal the message's first bytes,
        // which also rules out half a character at the end.
        EXPECT_EQ(row, c.message.substr(0, row.size()));
        EXPECT_EQ(row.find("......"), std::string::npos) << "a row has no marker";
        // The event is a temporary that lasts until the end of the statement, long enough for a
        // handler that runs within the call.
        Rows().front()->OnPointerClick(*std::make_unique<Engine::PointerEventData>());
        const std::string stack(Store().selectedLog->Stacktrace());
        const bool cut = Debugger::StringTools::Utf16Length(c.message) > 5000;
        // The detail pane cuts the message where the row does and adds the dots only if something
        // was cut. The stack trace follows after an empty line.
        EXPECT_EQ(Detail(), (cut ? row + "......" : c.message) + "\n\n" + stack);
        Click(Console()->m_CopyBtn.get());
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0], c.message + "\n\n" + stack) << "the copy is whole";
        EXPECT_EQ(Engine::GUIUtility::systemCopyBuffer(), texts[0]);
    }
    // A stack trace: 8000 units pass, 8001 are cut and marked.
    for (size_t n : {8000u, 8001u}) {
        // Goes straight into the store, because here the test has to choose the stack trace. The
        // two lengths make two different pairs, so the second line gets a row of its own and
        // back() finds it.
        Store().CaptureLogThread("deep", std::string(n, 's'), ConsoleLogType::Error);
        Engine::EngineLoop::Step();
        Rows().back()->OnPointerClick(*std::make_unique<Engine::PointerEventData>());
        EXPECT_EQ(Detail(), "deep\n\n" + std::string(8000, 's') + (n > 8000 ? "......" : ""));
    }
}

TEST_F(ConsoleWindowTest, TypingSwitchesSearchOnAndSwitchingItOffShowsEveryLineAgain) {
    LogLines({"Alpha one", "beta two", "ALPHA three"});
    Toggle(W::kSearch).SetIsOn(false);
    EXPECT_FALSE(Toggle(W::kSearch).isOn());
    // Setting the text is enough to turn the switch on and hand the word to the store's filter; no
    // click takes part.
    Console()->m_InputField->setText("alpha");  // as typing does
    EXPECT_TRUE(Toggle(W::kSearch).isOn());
    EXPECT_EQ(Store().filterText, "alpha");
    Engine::EngineLoop::Step();
    std::vector<std::string> shown;
    for (ConsoleItemKalm* row : Rows()) shown.push_back(RowText(row));
    EXPECT_EQ(shown, (std::vector<std::string>{"Alpha one", "ALPHA three"})) << "the case is ignored";
    Click(Console()->m_EnableSearchBtn.get());
    EXPECT_FALSE(Toggle(W::kSearch).isOn());
    // Only the store's filter is emptied. That lets all three lines pass again, while the word
    // stays in the field.
    EXPECT_EQ(Store().filterText, "");
    EXPECT_EQ(Console()->m_InputField->text(), "alpha") << "the field keeps its text";
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(ConsoleWindowTest, ASceneLoadNamesTheSceneAndEmptiesTheConsoleWhenAsked) {
    // The scene's builder does nothing, since only the load itself matters here.
    Engine::SceneManager::RegisterScene("ConsoleNextScene", [](Engine::Scene&) {});
    // The first round leaves its line in the store, so the second has that one to remove as well,
    // and the search below must find neither.
    for (bool clearOnLoad : {false, true}) {
        SCOPED_TRACE(clearOnLoad);
        Toggle(W::kClearOnNewScene).SetIsOn(clearOnLoad);
        EXPECT_EQ(Store().clearOnNewSceneLoaded, clearOnLoad);
        LogLines({"before the load"});
        // Selects a line, so that the detail pane has something to keep or to lose.
        Rows().front()->OnPointerClick(*std::make_unique<Engine::PointerEventData>());
        ASSERT_TRUE(Engine::SceneManager::LoadScene("ConsoleNextScene"));
        Engine::EngineLoop::RunFrames(2);
        EXPECT_EQ(Store().currentScene, "ConsoleNextScene");
        EXPECT_EQ(Toggle(W::kScene).label()->text, "Scene:\nConsoleNextScene");
        const bool kept = std::any_of(Store().logs.begin(), Store().logs.end(),
                                      [](const auto& l) { return l->Condition() == "before the load"; });
        EXPECT_EQ(kept, !clearOnLoad);
        EXPECT_EQ(Detail() == W::kNoLogSelected, clearOnLoad);
        if (clearOnLoad) {
            // The sizes are compared with each other, not with zero, because new lines may arrive
            // after the store was emptied.
            EXPECT_EQ(Console()->listData()->size(), Store().currentLog.size());
        }
    }
}

TEST_F(ConsoleWindowTest, LandscapeGivesTheWindowTheLeft40AndTheListTheRight60) {
    ConsoleWindowKalm* w = Console();
    // The layouts take turns, so portrait is entered from landscape each time and must undo what
    // landscape changed, such as the height of the detail pane.
    struct Case {
        Engine::Vector2 size;
        bool portrait;
    } cases[] = {{{1000, 500}, false}, {{800, 1200}, true}, {{1200, 400}, false}, {{800, 1200}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size.x);
        // The canvas gets the size first, because the expected rects below are worked out from its
        // world rect.
        RT(Full()->m_ChildCanvas.get())->sizeDelta = c.size;
        w->RefreshSize(c.size, c.portrait);
        const Engine::Rect parent = RT(Full()->m_ChildCanvas.get())->worldRect();
        // This is the window's own rect; the fixture's Root(), used in the other tests, is
        // something else.
        const Engine::Rect self = w->Root()->worldRect();
        const Engine::Rect list = RT(w->m_LogScroll.get())->worldRect();
        const Engine::Rect detail = w->m_DetailedInfoTf->worldRect();
        const float scale = parent.width / c.size.x;  // screen pixels per unit
        if (c.portrait) {
            EXPECT_FLOAT_EQ(self.width, parent.width);
            // At 800 x 1200 the fixed parts take 192 units and the detail pane 360, which leaves
            // 648 for the list.
            EXPECT_FLOAT_EQ(detail.height / scale, 360) << "the authored height";
            // The list takes what the bars and the detail pane leave.
            EXPECT_NEAR(list.height + detail.height + (70 + 56 + 50 + 4 * 4) * scale, parent.height, 0.01f);
            EXPECT_FLOAT_EQ(list.width, parent.width);
        } else {
            // At a width of 1000 the window covers 0 to 400 and the list 400 to 1000. World y
            // counts from the bottom, so equal y values mean equal lower edges.
            EXPECT_NEAR(self.x, parent.x, 0.01f);
            EXPECT_NEAR(self.width, parent.width * 0.4f, 0.01f);
            EXPECT_NEAR(list.x, parent.x + parent.width * 0.4f, 0.01f);
            EXPECT_NEAR(list.width, parent.width * 0.6f, 0.01f);
            EXPECT_NEAR(list.height, parent.height, 0.01f);
            EXPECT_NEAR(detail.y, parent.y, 0.01f) << "the detail pane reaches the bottom";
        }
    }
}

TEST_F(ConsoleWindowTest, SaveHandsTheExportOnAndCopyWithoutASelectionOnlyFillsTheClipboard) {
    LogLines({"first"});
    LogLines({"second"}, Engine::LogType::Warning);
    Click(Console()->m_SaveBtn.get());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].path, Engine::Application::persistentDataPath() + "/Logs.txt");
    // Binary mode leaves line ends untouched, so the file can be compared with the handed-on text
    // byte for byte.
    std::ifstream in(files[0].path, std::ios::binary);
    std::stringstream written;
    written << in.rdbuf();
    EXPECT_EQ(files[0].text, written.str());
    // An exported record has the type's name on one line and the message on the next.
    EXPECT_NE(files[0].text.find("Log\nfirst\n"), std::string::npos);
    EXPECT_NE(files[0].text.find("Warning\nsecond\n"), std::string::npos);

    // A known old value makes it visible that the click writes to the clipboard even with nothing
    // selected.
    Engine::GUIUtility::setSystemCopyBuffer("old");
    // Starts before both copy clicks: the first must leave no such line in the log, the second
    // must add it.
    Engine::LogCapture log;
    Click(Console()->m_CopyBtn.get());
    EXPECT_EQ(Engine::GUIUtility::systemCopyBuffer(), W::kNoLogSelected);
    EXPECT_TRUE(texts.empty());
    EXPECT_FALSE(log.Contains("copy select log"));
    Click(Rows().front());
    Click(Console()->m_CopyBtn.get());
    EXPECT_TRUE(log.Contains("copy select log"));
    ASSERT_EQ(texts.size(), 1u);
    // The stack trace follows the empty line and is not fixed, so only the beginning is compared.
    EXPECT_EQ(texts[0].rfind("first\n\n", 0), 0u);
}

TEST_F(ConsoleWindowTest, AStoreThatEmptiesItselfAtItsCapEmptiesTheListAndTheDetail) {
    LogLines({"kept a while"});
    Click(Rows().front());
    EXPECT_NE(Detail(), W::kNoLogSelected);
    Store().maxSize = 0.003f;  // about 3 KB
    // A line of 46 characters costs 2 x 46 + 8 for its text, 104 for the record and 13 for the
    // sample, 217 bytes in all. About fourteen fill the cap of 3145 bytes, so the 40 lines are
    // more than enough to make the store empty itself.
    for (int i = 0; i < 40; ++i) Store().CaptureLogThread("line " + std::to_string(i) + std::string(40, 'x'), "", ConsoleLogType::Log);
    Engine::EngineLoop::RunFrames(2);
    // The store is shared by the process, so the usual cap is put back before anything else is
    // logged.
    Store().maxSize = 20;
    EXPECT_EQ(Detail(), W::kNoLogSelected);
    ASSERT_EQ(Console()->listData()->size(), Store().currentLog.size());
    // Compares pointers, so the list must hold the store's present records and not older ones with
    // the same text.
    for (size_t i = 0; i < Store().currentLog.size(); ++i) EXPECT_EQ((*Console()->listData())[i], Store().currentLog[i]);
    Toggle(W::kTime).SetIsOn(true);  // rows read their samples
    Engine::EngineLoop::Step();
    // A row still holding a record from before the emptying could carry a sampleId past the end of
    // the new samples.
    for (ConsoleItemKalm* row : Rows())
        EXPECT_LT(static_cast<size_t>(row->log()->sampleId), Store().samples.size());
}

TEST_F(ConsoleWindowTest, TheFrameRateReachesTheStoreAfterMoreThanTenUpdatesAndAQuarterSecond) {
    Root()->SetShowFullWindow(false);  // the registered console stops updating
    // The first update is not counted. 11 updates leave 10, too few although 0.5 seconds have
    // passed; 13 leave 12 and 0.24 seconds, just too short; 14 leave 13 in 0.26 seconds, and 13 /
    // 0.26 = 50.
    struct Case {
        float dt;
        int updates;  // the first one only starts the measurement
        float fps;    // -1: nothing written
    } cases[] = {{0.05f, 11, -1}, {0.02f, 13, -1}, {0.02f, 14, 50}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.updates);
        // A new window for each case starts a new measurement, and only the calls in the loop
        // below drive it.
        Engine::GameObject* go = Engine::GameObject::Instantiate(Root()->m_ConsoleWindowPrefab.get());
        auto* w = go->GetComponent<ConsoleWindowKalm>();
        w->Initialize({});
        // No measurement gives -1, so finding it afterwards means that nothing was written.
        Store().fps = -1;
        for (int i = 0; i < c.updates; ++i) {
            Engine::EngineLoop::Step(c.dt);
            w->OnUpdate(c.dt, c.dt);
        }
        EXPECT_NEAR(Store().fps, c.fps, 0.01f);
        Engine::Object::Destroy(go);
    }
}

TEST_F(ConsoleWindowTest, TheWindowDrawsOffScreenWithItsRowsInTheirColours) {
    Toggle(W::kCollapse).SetIsOn(false);
    LogLines({"first row", "second row"});
    LogLines({"an error"}, Engine::LogType::Error);
    Engine::EngineLoop::Step();
    const std::vector<ConsoleItemKalm*> rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    const ConsoleWindowSkin& skin = Root()->Skin()->consoleWindowSkin;
    Engine::OffscreenTarget target(540, 960);
    Engine::SceneRenderer renderer(target.renderer());
    renderer.Draw(target.width(), target.height());
    const Engine::RgbaImage shot = target.Read();
    std::string error;
    // Written before the colours are checked, so the picture is there to look at when one of them
    // is wrong.
    ASSERT_TRUE(Engine::WritePng(persistentDir() + "/console.png", shot, error)) << error;
    // One factor, taken from the widths, serves both axes. This relies on the screen having the
    // same 540 to 960 shape as the target.
    const float scale = 540.0f / static_cast<float>(Engine::Screen::resolution.width);
    auto pixel = [&](float x, float y) {  // y from the screen's bottom, as world rects are
        // The picture's rows start at the top, so the row is 959 minus the scaled y. A pixel takes
        // four bytes, hence the factor in the index.
        const int px = static_cast<int>(x * scale), py = 959 - static_cast<int>(y * scale);
        const size_t i = (static_cast<size_t>(py) * 540 + static_cast<size_t>(px)) * 4;
        return Engine::Color{shot.pixels[i] / 255.0f, shot.pixels[i + 1] / 255.0f, shot.pixels[i + 2] / 255.0f, 1};
    };
    auto near = [](const Engine::Color& a, const Engine::Color& b) {
        // 0.02 allows a difference of about five of the 255 steps in each channel.
        return std::abs(a.r - b.r) < 0.02f && std::abs(a.g - b.g) < 0.02f && std::abs(a.b - b.b) < 0.02f;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Engine::Rect r = RT(rows[i])->worldRect();
        // The background right of the text, and the type's stripe on the left.
        const Engine::Color bg = pixel(r.x + r.width - 20, r.y + r.height / 2);
        // Backgrounds alternate by position while stripes follow the type. Row 2, the error,
        // therefore has the first background colour again but a different stripe.
        EXPECT_TRUE(near(bg, i % 2 ? skin.textBgColor2 : skin.textBgColor1)) << bg.r << " " << bg.g << " " << bg.b;
        const Engine::Color stripe = pixel(r.x + 3, r.y + r.height / 2);
        EXPECT_TRUE(near(stripe, i == 2 ? skin.errorIconColor : skin.logIconColor)) << stripe.r << " " << stripe.g;
    }
}


// The save button with the real senders: the export goes through the log upload to
// the chat service as a one-entry archive, then as a file message.
TEST_F(ConsoleWindowTest, TheSaveButtonDrivesTheWholeUploadToTheChatService) {
    FeiShuFake::FakeChatService fake;
    Engine::HttpTransport::Install({});
    // The base address sends the requests to the fake. The app's secret and the value for Init()
    // are handed over encrypted, the app id as plain text.
    FrameworkSettings::Set(FeiShuApi::kBaseAddressSetting, fake.Base());
    FrameworkSettings::Set(FeiShuTools::kAppIdSetting, "cli_x");
    FrameworkSettings::Set(FeiShuTools::kAppSecretSetting, Encryption::Encrypt("secret"));
    FeiShuTools::Init(Encryption::Encrypt("oc_1"));
    // Empty functions replace the fixture's recorders and bring the real senders back.
    ConsoleWindowKalm::SetSendersForTests({}, {});
    // The answers must be in place before the click. The message path gets none, because the test
    // stops as soon as that request has been seen.
    fake.Script(FeiShuApi::kTokenPath, {200, R"({"code":0,"msg":"ok","tenant_access_token":"t-1","expire":7200})"});
    fake.Script(FeiShuApi::kFilesPath, {200, R"({"code":0,"msg":"ok","data":{"file_key":"file_v2_1"}})"});
    LogLines({"saved line"});
    Click(Console()->m_SaveBtn.get());
    // The upload needs both real time and engine steps to move on. The limit of 3000 rounds makes
    // a stalled chain end in the count check below instead of hanging.
    for (int i = 0; i < 3000 && fake.SeenRequests().size() < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Engine::EngineLoop::Step();
    }
    const auto seen = fake.SeenRequests();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].target, FeiShuApi::kTokenPath);
    EXPECT_EQ(seen[1].target, FeiShuApi::kFilesPath);
    std::vector<std::string> names;
    // The upload carries an archive, so it is unpacked before the exported text is looked for.
    const std::string sent = FeiShuFake::Unzip(seen[1].fields.at("file"), names);
    EXPECT_NE(sent.find("Log\nsaved line\n"), std::string::npos) << sent;
    EXPECT_EQ(seen[2].target, FeiShuApi::kMessagesPath);
    // Transport, settings and tools outlive the test and still point at the fake, which ends with
    // it. Resetting them keeps later tests from using its address.
    Engine::HttpTransport::Uninstall();
    FrameworkSettings::ResetForTests();
    FeiShuTools::ResetForTests();
}

}  // namespace
}  // namespace DebuggerTests
