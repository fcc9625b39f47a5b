// The full window with the packed debugger tree: window paths and the tree,
// selection (descending, while hidden), unregistering the shown window, the
// duplicate path, the notch and user paddings, click-through, the pinch, the skin
// waiting for the showing, and the debugger's text limit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "debugger/DebuggerWindowTable.h"
#include "debugger/gm/GMWindowKalm.h"
#include "debugger/setting/SettingWindowKalm.h"
#include "platform/Layout.h"
#include "debugger/window/DebuggerSystemSkinKalm.h"
#include "debugger/window/DebuggerWindowNavigationBar.h"
#include "debugger/window/StringTools.h"
#include "debugger/window/ToggleBtn.h"
#include "platform/Log.h"
#include "tests/debugger/DebuggerFixture.h"

namespace DebuggerTests {
namespace {

using namespace GameFramework;
using Debugger::StringTools;

// A window that writes what happens to it into a shared journal.
class JournalWindow : public Engine::Behaviour, public IDebuggerWindowKalm {
public:
    // Must be set before the window is registered, because registering calls Initialize and Note
    // writes through this pointer unchecked. The fixture's Window does so.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    bool clickThrough = true;
    Engine::Vector2 size;

    // The cast succeeds only for an object created with a RectTransform, as the fixture's Window
    // creates it.
    Engine::RectTransform* Root() override { return dynamic_cast<Engine::RectTransform*>(transform()); }
    bool SupportClickThrough() const override { return clickThrough; }
    void Initialize(const ObjectArray&) override { Note("init"); }
    void OnDebuggerSystemReopen() override { Note("reopen"); }
    void Shutdown() override { Note("shutdown"); }
    void OnEnter() override { Note("enter"); }
    void OnLeave() override { Note("leave"); }
    // Writes nothing, so the expected journals do not depend on how many frames a test runs.
    void OnUpdate(float, float) override {}
    void RefreshSize(const Engine::Vector2& s, bool) override { size = s; }

private:
    void Note(const char* what) { journal->push_back(name + " " + what); }
};

class DebuggerWindowsTest : public DebuggerFixture {
protected:
    // The full window's own rules over the built-in windows and the test's own; the
    // folders' pages are left out.
    void SetUp() override {
        DebuggerFixture::SetUp();
        // Runs after the base set-up and before a test calls Place, since the table is read when
        // the windows are registered during the first frame.
        GameFramework::DebuggerWindowTable::LeaveOutSealedForTests();
    }
    // Makes a window without a parent and does not register it, so a test can tell what
    // registering itself changes. The name serves both the object and the journal's entries.
    JournalWindow* Window(const std::string& name, bool clickThrough = true) {
        Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>(name);
        auto* w = go->AddComponent<JournalWindow>();
        w->journal = &journal;
        w->name = name;
        w->clickThrough = clickThrough;
        return w;
    }
    // The rows of the navigation bar that show, each as its buttons' names ("*" marks the selected one).
    static std::vector<std::string> Rows() {
        std::vector<std::string> out;
        for (const auto& row : Full()->navigationBar()->rows()) {
            // Rows can stay in the bar while hidden. Leaving them out makes the result exactly the
            // levels that the user sees.
            if (!row->Root->gameObject()->activeSelf()) continue;
            std::string line;
            for (const auto& item : row->ListBtn) line += (line.empty() ? "" : " ") + item->name() + (item->selected() ? "*" : "");
            out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> journal;
};

TEST(DebuggerStringToolsTest, PathsSplitAtSlashesElseAtBackslashes) {
    struct Case {
        const char* path;
        std::vector<std::string> segments;
    };
    // A backslash separates only when there is no "/" in the path, so "a/b\\c" keeps its backslash
    // inside the second segment. Empty segments are kept, and the empty path gives one empty
    // segment, not none.
    const std::vector<Case> cases = {
        {"Other/Setting", {"Other", "Setting"}}, {"Other\\Setting", {"Other", "Setting"}},
        {"GM", {"GM"}},                          {"a/b\\c", {"a", "b\\c"}},
        {"a//b/", {"a", "", "b", ""}},           {"", {""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringTools::GetPaths(c.path), c.segments) << c.path;
        // GetPath joins with "/", so a path containing a backslash is left out of the way back:
        // "Other\\Setting" would return as "Other/Setting".
        if (std::string(c.path).find('\\') == std::string::npos) {
            EXPECT_EQ(StringTools::GetPath(c.segments), c.path);
        }
    }
    EXPECT_EQ(StringTools::GetPath({}), "");
}

TEST(DebuggerStringToolsTest, TheTextLimitCountsUtf16UnitsAndNeverSplitsACharacter) {
    const std::string cjk = "调", emoji = "\xF0\x9F\x98\x80";  // one unit; two units (beyond the basic plane)
    // Builds the long texts by repetition, so the length in units is the count times one for "a"
    // and the Chinese character, and times two for the emoji.
    auto times = [](const std::string& s, size_t n) {
        std::string out;
        for (size_t i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {times("a", 16000), times("a", 16000)},
        {times("a", 16001), times("a", 16000) + "......"},
        {times(cjk, 16000), times(cjk, 16000)},
        {times(cjk, 16001), times(cjk, 16000) + "......"},
        // 15999 units, then a character of two units would end at 16001: cut before it.
        {times("a", 15999) + emoji, times("a", 15999) + "......"},
        {times("a", 15998) + emoji, times("a", 15998) + emoji},
        {times(emoji, 8000), times(emoji, 8000)},
        {times(emoji, 8001), times(emoji, 8000) + "......"},
        {"", ""},
    };
    // Prints the case's index on failure, as the texts themselves run to thousands of characters.
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(StringTools::GetTextInLimit(cases[i].text), cases[i].expected) << i;
    // One unit for "a", one for the Chinese character and two for the emoji: 4 units from 8 bytes.
    EXPECT_EQ(StringTools::Utf16Length("a" + cjk + emoji), 4u);
    EXPECT_EQ(StringTools::Utf16Length("\xFF\xE8"), 2u) << "a malformed byte counts one";
}

TEST_F(DebuggerWindowsTest, ABackslashPathNamesTheSameNodeAndTheBarShowsEachLevel) {
    Place();
    JournalWindow* tools = Window("Tools");
    Root()->RegisterDebuggerWindow("Other\\Tools", tools);
    EXPECT_EQ(tools->transform()->parent(), Full()->m_ChildCanvas.get()) << "parented under the window area";
    EXPECT_FALSE(tools->gameObject()->activeSelf());
    // The node is found by the segments "Other" and "Tools", so the backslash path joined the
    // existing "Other" branch and made no node of its own.
    EXPECT_EQ(Full()->treeRoot().FindByPaths({"Other", "Tools"})->Window, tools);
    Root()->SetShowFullWindow(true);
    EXPECT_EQ(Full()->currentWindow(), Root()->GetDebuggerWindow("GM")) << "the first top-level path";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"GM* Log Other"}));
    Root()->SelectDebuggerWindow("Other/Tools");
    EXPECT_EQ(Full()->currentWindow(), tools);
    // The second row appears only now, because a row is shown for each level along the selected
    // path.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"GM Log Other*", "Setting Tools*"}));
}

TEST_F(DebuggerWindowsTest, ANavigationRowGrowsToHoldItsButtonsAndTheWindowAreaShrinks) {
    Place();
    Root()->SetShowFullWindow(true);
    auto rowHeight = [] {
        // Read anew at each call, since the first row's height changes when buttons are added.
        return dynamic_cast<Engine::RectTransform*>(Full()->navigationBar()->rows().front()->Root)->rect().height;
    };
    const float one = rowHeight();
    EXPECT_FLOAT_EQ(one, Full()->navigationBar()->NavigationBarHeight()) << "one line of buttons: the template's";
    // Kept as the measure for the end of the test: the area must lose exactly the height that the
    // row gains.
    const float area = Full()->m_ChildCanvas->sizeDelta.y;
    // The buttons are added while the full window is hidden; the next showing builds the bar with
    // all of them and lays it out.
    Root()->SetShowFullWindow(false);
    for (int i = 0; i < 12; ++i) Root()->RegisterDebuggerWindow("Top" + std::to_string(i), Window("Top" + std::to_string(i)));
    Root()->SetShowFullWindow(true);
    auto* grid = Full()->navigationBar()->rows().front()->Root->gameObject()->GetComponent<Engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    // The twelve new windows join "GM", "Log" and "Other", which makes 15 buttons. One spacing is
    // added to the usable width because n buttons have only n - 1 gaps; the cast to int drops a
    // button that fits only in part. With 4 buttons to a line, for example, 15 need ceil(3.75) = 4
    // lines.
    const float lines = std::ceil(15.0f / static_cast<float>(static_cast<int>(
                                              (dynamic_cast<Engine::RectTransform*>(grid->transform())->rect().width -
                                               static_cast<float>(grid->padding.horizontal()) + grid->spacing.x) /
                                              (grid->cellSize.x + grid->spacing.x))));
    // Makes sure that the buttons really wrap on this screen; with a single line the checks below
    // would prove nothing about growing.
    ASSERT_GT(lines, 1);
    EXPECT_FLOAT_EQ(rowHeight(), static_cast<float>(grid->padding.vertical()) + lines * grid->cellSize.y +
                                     (lines - 1) * grid->spacing.y);
    EXPECT_FLOAT_EQ(Full()->m_ChildCanvas->sizeDelta.y, area - (rowHeight() - one)) << "the window area gives way";
}

TEST_F(DebuggerWindowsTest, SelectingANodeWithoutAWindowDescendsByTheRememberedOrFirstChild) {
    Place();
    JournalWindow* a = Window("A");
    JournalWindow* b = Window("B");
    Root()->RegisterDebuggerWindow("Other/Info/A", a);
    Root()->RegisterDebuggerWindow("Other/Info/B", b);
    Root()->SetShowFullWindow(true);
    // "Other" is only a node in the tree and holds no window, so the selection goes on to a child.
    // "Setting" was registered under it before "Info".
    Root()->SelectDebuggerWindow("Other");
    EXPECT_EQ(Full()->currentWindow(), Root()->GetDebuggerWindow("Other/Setting")) << "the first child";
    Root()->SelectDebuggerWindow("Other/Info");
    EXPECT_EQ(Full()->currentWindow(), a) << "the first child at each level";
    // The path is the full one down to the window, not the shorter one that was asked for.
    EXPECT_EQ(Full()->currentPath(), (std::vector<std::string>{"Other", "Info", "A"}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"GM Log Other*", "Setting Info*", "A* B"}));
    Root()->SelectDebuggerWindow("Other/Info/B");
    // Leaves the branch, so that the next selection of "Other" has to rely on what its nodes
    // remember: "Info" at the first level and "B" below it.
    Root()->SelectDebuggerWindow("GM");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"GM* Log Other"}));
    Root()->SelectDebuggerWindow("Other");
    EXPECT_EQ(Full()->currentWindow(), b) << "the remembered child at each level";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"GM Log Other*", "Setting Info*", "A B*"}));
    Engine::LogCapture log;
    // A path without a node is logged and dropped, and the shown window stays current.
    Root()->SelectDebuggerWindow("Other/None");
    EXPECT_EQ(log.Count("没找到节点"), 1u);
    EXPECT_EQ(Full()->currentWindow(), b);
}

TEST_F(DebuggerWindowsTest, NavigationButtonsSelectTheirPaths) {
    Place();
    JournalWindow* a = Window("A");
    Root()->RegisterDebuggerWindow("Other/A", a);
    Root()->SetShowFullWindow(true);
    Engine::EngineLoop::Step();  // the layouts place the rows
    auto button = [](size_t row, size_t i) { return Full()->navigationBar()->rows()[row]->ListBtn[i]->button(); };
    // Index 2 in the first row is "Other", after "GM" and "Log". Clicking it shows the second row
    // with "Setting" and "A".
    Click(button(0, 2));
    EXPECT_EQ(Full()->currentWindow(), Root()->GetDebuggerWindow("Other/Setting"));
    // The second row has just appeared and needs a frame of layout before the centre of its button
    // can be clicked.
    Engine::EngineLoop::Step();
    Click(button(1, 1));
    EXPECT_EQ(Full()->currentWindow(), a);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"GM Log Other*", "Setting A*"}));
}

TEST_F(DebuggerWindowsTest, SelectionWhileHiddenEntersAtTheShowing) {
    Place();
    JournalWindow* w = Window("W");
    Root()->RegisterDebuggerWindow("W", w);
    Root()->SelectDebuggerWindow("W");
    EXPECT_EQ(Full()->currentWindow(), w);
    // Only the entry from registering is there. The enter call is held back until the full window
    // shows, so a window does not start work while it cannot be seen.
    EXPECT_EQ(journal, (std::vector<std::string>{"W init"})) << "made current without entering";
    // The bar is not rebuilt while hidden; the flag marks that the next showing must do it.
    EXPECT_TRUE(Full()->navigationStale());
    Root()->SetShowFullWindow(true);
    EXPECT_EQ(journal.back(), "W enter");
    EXPECT_TRUE(w->gameObject()->activeSelf());
    EXPECT_FALSE(Full()->navigationStale());
    EXPECT_EQ(Rows(), (std::vector<std::string>{"GM Log Other W*"}));
    Root()->SetShowFullWindow(false);
    EXPECT_EQ(journal.back(), "W leave");
    // Hiding only leaves the window. It stays current, so the next showing can return to the same
    // page.
    EXPECT_EQ(Full()->currentWindow(), w) << "the current window survives hiding";
}

TEST_F(DebuggerWindowsTest, UnregisteringTheShownWindowSelectsTheFirstTopLevelPath) {
    Place();
    JournalWindow* a = Window("A");
    Root()->RegisterDebuggerWindow("Other/A", a);
    Root()->SetShowFullWindow(true);
    Root()->SelectDebuggerWindow("Other/A");
    // Drops the entries from registering and entering, so that the order of leaving can be
    // compared exactly.
    journal.clear();
    EXPECT_TRUE(Root()->UnregisterDebuggerWindow("Other/A"));
    // The shown window is left before it is shut down, so OnLeave still runs on a window that has
    // not been torn down.
    EXPECT_EQ(journal, (std::vector<std::string>{"A leave", "A shutdown"}));
    EXPECT_EQ(Full()->currentWindow(), Root()->GetDebuggerWindow("GM"));
    EXPECT_FALSE(a->gameObject()->activeSelf());
    // Were the name kept, selecting "Other" later would look for a remembered child that no longer
    // exists.
    EXPECT_EQ(Full()->treeRoot().FindInChildren("Other")->SelectCache, "") << "the removed child is forgotten";
    EXPECT_EQ(Rows(), (std::vector<std::string>{"GM* Log Other"}));
    EXPECT_FALSE(Root()->UnregisterDebuggerWindow("Other/A"));
    // A window that is not the shown one goes without a change of selection.
    JournalWindow* b = Window("B");
    Root()->RegisterDebuggerWindow("B", b);
    EXPECT_TRUE(Root()->UnregisterDebuggerWindow("B"));
    EXPECT_EQ(Full()->currentWindow(), Root()->GetDebuggerWindow("GM"));
}

TEST_F(DebuggerWindowsTest, ADuplicatePathIsRefusedBeforeAnythingIsTouched) {
    Place();
    JournalWindow* first = Window("First");
    JournalWindow* second = Window("Second");
    Root()->RegisterDebuggerWindow("More/Tools", first);
    Engine::LogCapture log;
    Root()->RegisterDebuggerWindow("More/Tools", second);
    EXPECT_EQ(log.Count("注册了重复窗口"), 1u);
    EXPECT_EQ(journal, (std::vector<std::string>{"First init"})) << "the second is not initialised";
    // Together with the missing "init" entry this shows that the check comes before the window is
    // changed, so the caller can still register it under another path.
    EXPECT_EQ(second->transform()->parent(), nullptr) << "nor parented";
    EXPECT_EQ(Full()->treeRoot().FindByPaths({"More", "Tools"})->Window, first);
    // Three built-in paths, "GM", "Log" and "Other/Setting", and the first "More/Tools".
    EXPECT_EQ(Full()->pathTable().size(), 4u);
    EXPECT_EQ(Root()->GetDebuggerWindow("More/Tools"), first);
    // No path at all: a tree error.
    log.Clear();
    WindowPathNode root;
    EXPECT_EQ(root.CreateByPath(first, {}), nullptr);
    EXPECT_EQ(log.Count("传入的路径有问题"), 1u);
}

TEST_F(DebuggerWindowsTest, TheNotchAndTheUserPaddingsShapeTheWindowArea) {
    Place();
    // Paddings are compared in canvas units and the notch is given in pixels. At this scale both
    // have the same size, so the numbers can be added directly.
    Root()->SetUIScale(0.5f);  // one canvas unit per pixel on this screen
    struct Case {
        bool notch;
        std::vector<int> user;
        Engine::RectOffset expected;  // left, right, top, bottom
    };
    // The base is 2 at the left, right and top and 0 at the bottom; a notch of 85 makes the top
    // 87. The user's values come in the order top, bottom, left, right, so {10, 20, 30, 40} gives
    // 87 + 10 = 97, 0 + 20 = 20, 2 + 30 = 32 and 2 + 40 = 42.
    const std::vector<Case> cases = {
        {true, {}, {2, 2, 87, 0}},
        {false, {}, {2, 2, 2, 0}},
        {true, {10, 20, 30, 40}, {32, 42, 97, 20}},
        {true, {1, 2, 3}, {2, 2, 87, 0}},  // not four values: ignored
    };
    for (const Case& c : cases) {
        AppSetting::IsBangs = c.notch;
        AppSetting::BangsPixel = c.notch ? 85 : 0;
        Root()->SetShowFullWindow(true);
        Full()->SetPidding(c.user);
        const Engine::RectOffset p = Full()->layout()->padding;
        EXPECT_EQ(p.left, c.expected.left);
        EXPECT_EQ(p.right, c.expected.right);
        EXPECT_EQ(p.top, c.expected.top);
        EXPECT_EQ(p.bottom, c.expected.bottom);
        // The window area's width is what the side paddings leave of the 1080: 1076 with the base
        // alone, 1006 in the third case.
        EXPECT_FLOAT_EQ(Full()->m_ChildCanvas->sizeDelta.x, 1080.0f - c.expected.left - c.expected.right);
        // Hidden again, so that the next case's notch is taken up by a new showing.
        Root()->SetShowFullWindow(false);
    }
    // A notch that appears while shown is followed at the next frame.
    AppSetting::IsBangs = false;
    // Clears the user paddings left by the last case, so the 87 below comes from the notch and the
    // base only.
    Full()->SetPidding({});
    Root()->SetShowFullWindow(true);
    AppSetting::IsBangs = true;
    AppSetting::BangsPixel = 85;
    Engine::EngineLoop::Step();
    EXPECT_EQ(Full()->layout()->padding.top, 87);
    // Landscape: the notch is on a side.
    Engine::Screen::resolution = {1920, 1080, 400};
    Engine::EngineLoop::Step();
    EXPECT_EQ(Full()->layout()->padding.top, 2);
    EXPECT_GT(Full()->layout()->padding.left, 2);
}

TEST_F(DebuggerWindowsTest, ClickThroughIsOfferedOnlyWhereTheWindowAndTheSettingAllowIt) {
    Place();
    JournalWindow* open = Window("Open");
    JournalWindow* closed = Window("Closed", false);
    Root()->RegisterDebuggerWindow("Open", open);
    Root()->RegisterDebuggerWindow("Closed", closed);
    Engine::Button* button = Full()->m_ClickThroughBtn.get();
    // Looked up by the child's name, so the template's label must stay called "Text" for this test
    // to find it.
    Engine::Text* label = button->transform()->Find("Text")->gameObject()->GetComponent<Engine::Text>();
    Root()->SetClickThrough(false);
    Root()->SetShowFullWindow(true);
    Root()->SelectDebuggerWindow("Open");
    EXPECT_FALSE(button->gameObject()->activeSelf()) << "switched off in the settings";
    Root()->SetClickThrough(true);
    // The button is brought up to date by a selection, so the window that is already current is
    // selected again after the setting has changed.
    Root()->SelectDebuggerWindow("Open");
    ASSERT_TRUE(button->gameObject()->activeSelf());
    EXPECT_EQ(label->text, "Enable ClickThrough");
    EXPECT_TRUE(Full()->raycaster()->enabled());
    // The button has just become active; a frame of layout gives it the rect that Click aims at.
    Engine::EngineLoop::Step();
    Click(button);
    // With the raycaster off, the window area no longer catches pointer events. The label and its
    // red colour tell the user that this state is on.
    EXPECT_FALSE(Full()->raycaster()->enabled()) << "touches on the window area reach the game";
    EXPECT_EQ(label->text, "Disable ClickThrough");
    EXPECT_EQ(label->color, (Engine::Color{1, 0, 0, 1}));
    Root()->SelectDebuggerWindow("Open");
    EXPECT_FALSE(Full()->raycaster()->enabled()) << "a shown button keeps its state";
    Root()->SelectDebuggerWindow("Closed");
    EXPECT_FALSE(button->gameObject()->activeSelf());
    // The button is hidden for this window, so the user could not switch click-through off. The
    // raycaster therefore has to come back on, or the window could not be touched.
    EXPECT_TRUE(Full()->raycaster()->enabled());
}

TEST_F(DebuggerWindowsTest, APinchScalesTheDebuggerThroughTheSettingsWindow) {
    Place();
    auto* setting = Full()->GetWindow<SettingWindowKalm>();
    ASSERT_NE(setting, nullptr);
    const float before = Root()->UIScale();
    // Plays a pinch in three frames, the fingers going down, moving and lifting, side by side
    // around x = 500. The arguments are the distances between them at the start and the end. The
    // lifting frame leaves no touch behind for the next pinch.
    auto pinch = [](float from, float to) {
        Engine::Input::InjectTouch({0, {500 - from / 2, 900}, {}, Engine::TouchPhase::Began});
        Engine::Input::InjectTouch({1, {500 + from / 2, 900}, {}, Engine::TouchPhase::Began});
        Engine::EngineLoop::Step();
        Engine::Input::InjectTouch({0, {500 - to / 2, 900}, {}, Engine::TouchPhase::Moved});
        Engine::Input::InjectTouch({1, {500 + to / 2, 900}, {}, Engine::TouchPhase::Moved});
        Engine::EngineLoop::Step();
        Engine::Input::InjectTouch({0, {500 - to / 2, 900}, {}, Engine::TouchPhase::Ended});
        Engine::Input::InjectTouch({1, {500 + to / 2, 900}, {}, Engine::TouchPhase::Ended});
        Engine::EngineLoop::Step();
    };
    // The same gesture as the one that counts below, made while only the icon shows, so the
    // difference lies in the window and not in the touches.
    pinch(200, 300);
    EXPECT_FLOAT_EQ(Root()->UIScale(), before) << "only while the full window is shown";
    Root()->SetShowFullWindow(true);
    pinch(200, 300);  // +100 px: a delta of 2
    // 100 px give a delta of 2 and a scale change of 0.2, which is 0.1 for each unit of delta.
    EXPECT_NEAR(Root()->UIScale(), before + 0.2f, 1e-5f);
    // 300 px less would be a delta of -6 and a change of -0.6, which runs below the smallest scale
    // and stops there.
    pinch(300, 0);
    EXPECT_NEAR(Root()->UIScale(), SettingWindowKalm::kMinScale, 1e-5f) << "clamped";
}

TEST_F(DebuggerWindowsTest, ASkinSetWhileTheIconShowsWaitsForTheFullWindow) {
    Place();
    const auto packed = Root()->Skin();
    auto other = std::make_shared<DebuggerSystemSkinKalm>();
    other->toggleOnColor = {0, 1, 0, 1};
    other->toggleOffColor = {0, 0, 1, 1};
    // Copied from the bar's button template, so the toggle has a label like those in the bar,
    // while the test keeps its own handle on it.
    Engine::GameObject* toggleObject = Engine::GameObject::Instantiate(Full()->navigationBar()->m_NavigationBarBtnPrefab->gameObject());
    // Created in the on state, so the new skin must give it toggleOnColor; the off colour is
    // checked after SetIsOn(false).
    ToggleBtn toggle(toggleObject->GetComponent<Engine::Button>(), true, "", nullptr);
    Root()->SetSkin(other);
    // The current skin stays in force while the new one waits as pending. The toggle's colour is
    // therefore still not the new one.
    EXPECT_EQ(Root()->Skin(), packed);
    EXPECT_EQ(Root()->PendingSkin(), other);
    EXPECT_NE(toggle.label()->color, other->toggleOnColor);
    Root()->SetShowFullWindow(true);
    EXPECT_EQ(Root()->Skin(), other);
    // The pending skin is cleared once it has been applied, so a later showing does not apply it a
    // second time.
    EXPECT_EQ(Root()->PendingSkin(), nullptr);
    EXPECT_EQ(toggle.label()->color, other->toggleOnColor) << "every toggle recoloured by its state";
    ASSERT_TRUE(other->RuntimeData() && other->RuntimeData()->font);
    EXPECT_EQ(other->RuntimeData()->font->name(), "Arial.ttf");
    // The argument true includes inactive objects, so texts on hidden pages must have the font too
    // and not only those on show.
    for (const Engine::Text* t : Full()->gameObject()->GetComponentsInChildren<Engine::Text>(true))
        EXPECT_EQ(t->font, other->RuntimeData()->font);
    toggle.SetIsOn(false);
    EXPECT_EQ(toggle.label()->color, other->toggleOffColor);
}

TEST_F(DebuggerWindowsTest, TheFirstShowingIsAnnouncedOnceAndAFontBeforeItIsAnError) {
    Place();
    int first = 0;
    auto count = [&first] { ++first; };
    DebuggerSystemKalm::OnFirstShowFullWindow.Add(count);
    Engine::LogCapture log;
    // Before the first showing the call is answered with an error line. After it, the same call
    // with a font goes through without one.
    Root()->Skin()->SetFont(nullptr);
    EXPECT_EQ(log.Count("未打开过全屏窗口，不应该设置字体"), 1u);
    EXPECT_FALSE(Root()->HasShowFullWindow());
    Root()->SetShowFullWindow(true);
    // Hidden and shown again, to prove that the announcement belongs to the first showing and does
    // not come with each one.
    Root()->SetShowFullWindow(false);
    Root()->SetShowFullWindow(true);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(Root()->HasShowFullWindow());
    // Drops the error line from above; otherwise the count of 0 below could not hold.
    log.Clear();
    Root()->Skin()->SetFont(Engine::Resources::LoadFont("Font/SIMHEI"));
    EXPECT_EQ(log.Count("未打开过全屏窗口"), 0u);
    EXPECT_EQ(Root()->Skin()->RuntimeData()->font->name(), "SIMHEI");
}

}  // namespace
}  // namespace DebuggerTests
