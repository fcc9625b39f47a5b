// The information pages over the packed debugger: byte counts, the refresh on the
// game clock, the rows of the pages, the shared window's columns and buttons, the
// quality page's own buttons, the screen page's DPI and the registered tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/util/Utility.h"
#include "debugger/info/InformationPages.h"
#include "debugger/info/InformationWindowKalm.h"
#include "debugger/window/ToggleBtn.h"
#include "platform/SystemProfile.h"
#include "platform/Time.h"
#include "tests/debugger/DebuggerFixture.h"

namespace DebuggerTests {
namespace {

using namespace GameFramework;

// The information window a page draws into.
InformationWindowKalm* WindowOf(BaseInformationWindowKalm* page) {
    // Gives null for a null page and also for a page whose window is of another type.
    return page ? dynamic_cast<InformationWindowKalm*>(page->window()) : nullptr;
}

// Show brings up a page, and Value reads a row from the page's own text columns rather than from
// the labels on screen. Pages refresh on game time, so after changing the profile a test either
// steps past the interval or calls OnEnter and then OnUpdate to refresh at once. The profile, the
// DPI and the time scale are static, which is why they are reset around each test.
class InformationPagesTest : public DebuggerFixture {
protected:
    void SetUp() override {
        DebuggerFixture::SetUp();
        Engine::SystemInfo::ResetForTests();
        // Zero stands for "not set": registration then takes the DPI from the engine. A value left
        // by an earlier test would be kept instead.
        Utility::Converter::ScreenDpi = 0;
    }
    void TearDown() override {
        Engine::SystemInfo::ResetForTests();
        Utility::Converter::ScreenDpi = 0;
        // Some tests end with the clock at another speed. A scale of 0 carried into the next test
        // would stop its pages from refreshing after the first time.
        Engine::Time::setTimeScale(1);
        DebuggerFixture::TearDown();
    }
    // Places the debugger, shows the page and runs one frame: its first refresh.
    BaseInformationWindowKalm* Show(const std::string& path) {
        // A debugger that is already up is reused, so several calls in one test work on the same
        // pages and windows. A test that needs the pages registered again has to destroy the root
        // first.
        if (!Root()) Place();
        auto* page = dynamic_cast<BaseInformationWindowKalm*>(Root()->GetDebuggerWindow(path));
        // The function returns a value, so a fatal assertion cannot be used here. A wrong path is
        // reported and null goes back to the caller.
        EXPECT_NE(page, nullptr) << path;
        Root()->SetShowFullWindow(true);
        Root()->SelectDebuggerWindow(path);
        Engine::EngineLoop::Step();
        return page;
    }
    // Enough frames for the next refresh (0.2 s of game time).
    static void StepPastRefresh() {
        // Fifteen frames cover the interval when a frame lasts at least about 0.0134 s and the
        // time scale is 1. With the clock stopped this would refresh nothing.
        for (int i = 0; i < 15; ++i) Engine::EngineLoop::Step();
    }
    // The value shown beside a row name, or "<none>".
    static std::string Value(const BaseInformationWindowKalm* page, const std::string& name) {
        const std::vector<std::string> names = TextLines(page->texts()[0]);
        const std::vector<std::string> values = TextLines(page->texts()[1]);
        // Names and values belong together only by line number, so one missing line would shift
        // every row after it. The search stops at the end of the shorter column and takes the
        // first match if a name occurs twice.
        for (size_t i = 0; i < names.size() && i < values.size(); ++i)
            if (names[i] == name) return values[i];
        return "<none>";
    }
};

TEST(InformationPagesFormatTest, FormatBytesGoesThroughAFloatAndTheLargestUnitBelow) {
    struct Case {
        int64_t count;
        const char* text;
    };
    // The unit is chosen from the count before the division. 1048575 is one short of a megabyte,
    // so it is divided by 1024, and 1023.999 prints as 1024.00 KB. INT64_MAX becomes 2^63 as a
    // float, and 2^63 / 2^60 gives 8.00 EB. Counts below 1024, negative ones included, are printed
    // whole.
    const Case cases[] = {
        {-5, "-5 Bytes"},
        {0, "0 Bytes"},
        {1023, "1023 Bytes"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {1048575, "1024.00 KB"},  // the float rounds it up, the unit stays
        {1048576, "1.00 MB"},
        {1073741824, "1.00 GB"},
        {1099511627776, "1.00 TB"},
        {1125899906842624, "1.00 PB"},
        {1152921504606846976, "1.00 EB"},
        {INT64_MAX, "8.00 EB"},
    };
    for (const Case& c : cases) EXPECT_EQ(BaseInformationWindowKalm::FormatBytes(c.count), c.text) << c.count;
}

TEST(InformationPagesFormatTest, TimeScaleNames) {
    struct Case {
        float scale;
        const char* name;
    };
    // The two exact values 0 and 1 have names of their own, and the other two cases stand for the
    // ranges between and above them.
    for (const Case c : {Case{0, "Pause"}, Case{0.5f, "Slower"}, Case{1, "Normal"}, Case{2, "Faster"}})
        EXPECT_STREQ(TimeScaleName(c.scale), c.name) << c.scale;
}

TEST_F(InformationPagesTest, TheTimePageNamesTheScaleAfterItsValue) {
    struct Case {
        float scale;
        const char* row;
    };
    for (const Case c : {Case{0, "0 [Pause]"}, Case{0.5f, "0.5 [Slower]"}, Case{1, "1 [Normal]"}, Case{2, "2 [Faster]"}}) {
        // The previous case leaves its own scale behind, so each one starts again from a running
        // clock.
        Engine::Time::setTimeScale(1);
        BaseInformationWindowKalm* page = Show("Other/Information/Other/Time");
        Engine::Time::setTimeScale(c.scale);
        page->OnEnter();  // the next update refreshes
        // No elapsed time is passed in, so the refresh comes from entering the page and works with
        // a scale of 0 as well.
        page->OnUpdate(0, 0);
        EXPECT_EQ(Value(page, "Time Scale"), c.row);
    }
}

TEST_F(InformationPagesTest, AStoppedClockFreezesTheRowsAfterTheFirstRefresh) {
    Engine::EngineLoop::Step();  // the game clock is above 0
    Engine::Time::setTimeScale(0);
    BaseInformationWindowKalm* page = Show("Other/Information/Graphics");
    EXPECT_EQ(Value(page, "Max Texture Size"), "8192") << "entered: one refresh at once";
    // The profile changes without the page being told, so only a refresh can bring the new number
    // into the row.
    Engine::SystemInfo::Profile().graphics.maxTextureSize = 1024;
    for (int i = 0; i < 30; ++i) Engine::EngineLoop::Step();
    EXPECT_EQ(Value(page, "Max Texture Size"), "8192") << "no game time passed";
    Engine::Time::setTimeScale(1);
    // As many frames as before, now with game time passing. The rows therefore follow the clock
    // and not the number of frames.
    for (int i = 0; i < 30; ++i) Engine::EngineLoop::Step();
    EXPECT_EQ(Value(page, "Max Texture Size"), "1024");
}

TEST_F(InformationPagesTest, ShaderLevels) {
    struct Case {
        int level;
        const char* text;
    };
    for (const Case c : {Case{45, "Shader Model 4.5"}, Case{50, "Shader Model 5.0"}, Case{30, "Shader Model 3.0"}}) {
        // The level holds major and minor version as two digits: 45 is split into 4 and 5.
        Engine::SystemInfo::Profile().graphics.graphicsShaderLevel = c.level;
        BaseInformationWindowKalm* page = Show("Other/Information/Graphics");
        // From the second case on, the page is already the selected one, so it is entered by hand
        // to make it refresh at once.
        page->OnEnter();
        page->OnUpdate(0, 0);
        EXPECT_EQ(Value(page, "Shader Level"), c.text);
    }
}

TEST_F(InformationPagesTest, NoTouchKeepsTheColumnsAligned) {
    BaseInformationWindowKalm* page = Show("Other/Information/Input/Touch");
    const std::vector<std::string> names = TextLines(page->texts()[0]);
    const std::vector<std::string> values = TextLines(page->texts()[1]);
    // With no touch the last row still takes a line in both columns, its value being empty.
    // Leaving that line out would make the counts differ.
    EXPECT_EQ(names.size(), values.size());
    EXPECT_EQ(Value(page, "Touch Count"), "0");
    EXPECT_EQ(Value(page, "Touches"), "");
    EXPECT_EQ(names.back(), "Touches");
    // One touch: its five figures.
    Engine::Input::InjectTouch({0, {10, 20}, {1, 2}, Engine::TouchPhase::Moved});
    page->OnEnter();
    Engine::EngineLoop::Step();
    EXPECT_EQ(Value(page, "Touch Count"), "1");
    // The injected position appears as the first and third figure, the movement {1, 2} as the
    // second, and the phase by its name.
    EXPECT_EQ(Value(page, "Touches"), "(10.00, 20.00), (1.00, 2.00), (10.00, 20.00), 1, Moved");
}

TEST_F(InformationPagesTest, RowsOfThePagesFollowTheProfile) {
    // This is a reference to the live profile, so the battery level changed further down reaches
    // the pages without another call.
    Engine::SystemProfile& p = Engine::SystemInfo::Profile();
    p.device.batteryLevel = -1;
    p.location.isEnabledByUser = true;
    p.profiler.enableBinaryLog = true;
    p.profiler.logFile = "profile.raw";
    struct Case {
        const char* path;
        const char* name;
        const char* value;
    };
    const Case cases[] = {
        {"Other/Information/System", "Battery Level", "Unavailable"},
        {"Other/Information/System", "Processor Frequency", "2400 MHz"},
        {"Other/Information/Environment", "资源是否加密：", "是"},
        {"Other/Information/Graphics", "Memory Size", "2048 MB"},
        {"Other/Information/Input/LocationIn", "Status", "Stopped"},
        {"Other/Information/Input/LocationIn", "Longitude", "<none>"},
        {"Other/Information/Input/Gyroscope", "Attitude", "<none>"},
        {"Other/Information/Input/Acceleration", "Acceleration", "(0.00, -1.00, 0.00)"},
        {"Other/Profiler/Summary", "Enable Binary Log", "True, profile.raw"},
        {"Other/Profiler/Summary", "Qorv Used Size", "24.00 MB"},
        {"Other/Information/Other/Quality", "Current Quality Level", "Very Low"},
    };
    for (const Case& c : cases) EXPECT_EQ(Value(Show(c.path), c.name), c.value) << c.path << " " << c.name;
    p.device.batteryLevel = 0.8f;
    EXPECT_EQ(Value(Show("Other/Information/Other/Path"), "Console Log Path"), "");
    BaseInformationWindowKalm* system = Show("Other/Information/System");
    system->OnEnter();
    system->OnUpdate(0, 0);
    EXPECT_EQ(Value(system, "Battery Level"), "80 %");
}

TEST_F(InformationPagesTest, TheQualitySectionsKeepEveryColumnAligned) {
    BaseInformationWindowKalm* page = Show("Other/Information/Other/Quality");
    const std::vector<std::string> names = TextLines(page->texts()[0]);
    const std::vector<std::string> values = TextLines(page->texts()[1]);
    // Fatal, because the loop below uses positions found among the names to index the values.
    ASSERT_EQ(names.size(), values.size());
    for (const char* heading : {"<b>Rendering Information</b>", "<b>Shadows Information</b>", "<b>Other Information</b>"}) {
        const auto at = std::find(names.begin(), names.end(), heading);
        ASSERT_NE(at, names.end()) << heading;
        const size_t i = static_cast<size_t>(at - names.begin());
        EXPECT_EQ(names[i - 1], "") << "a blank line before " << heading;
        // A heading has no value, so a single blank holds its line in the value column and keeps
        // the rows below it level with their names.
        EXPECT_EQ(values[i], " ");
    }
}

TEST_F(InformationPagesTest, AnEmptyColumnIsHiddenAndTakesNoRoom) {
    Place();
    auto* page = dynamic_cast<BaseInformationWindowKalm*>(Root()->GetDebuggerWindow("Other/Information/System"));
    InformationWindowKalm* w = WindowOf(page);
    ASSERT_EQ(w->TextCount(), 3);
    // The texts go straight to the window while no page is shown, so the test decides exactly what
    // each column holds.
    w->SetText({"name\n", "value\n", "third\n"});
    const float spacing = InformationWindowKalm::kSpacing;
    // A spacing comes before each column. With widths of 100 and 80 and a spacing of s, the third
    // column starts at 180 + 3s.
    const float x2 = spacing + w->m_Texts[0]->preferredWidth() + spacing + w->m_Texts[1]->preferredWidth() + spacing;
    // Reads the position at each call, so the same lambda serves before and after the second
    // SetText.
    auto x = [&](int j) { return dynamic_cast<Engine::RectTransform*>(w->m_Texts[j]->transform())->anchoredPosition.x; };
    EXPECT_FLOAT_EQ(x(2), x2);
    w->SetText({"name\n", "", "third\n"});
    EXPECT_FALSE(w->m_Texts[1]->gameObject()->activeSelf());
    EXPECT_TRUE(w->m_Texts[2]->gameObject()->activeSelf());
    // The hidden column gives up its width and its spacing too; keeping the spacing would leave a
    // gap twice as wide as the others.
    EXPECT_FLOAT_EQ(x(2), spacing + w->m_Texts[0]->preferredWidth() + spacing) << "where column 1 would have started";
    // The content ends one spacing after the last shown column, so the width counts shown columns
    // only.
    EXPECT_FLOAT_EQ(w->m_Content->rect().width, x(2) + w->m_Texts[2]->preferredWidth() + spacing);
}

TEST_F(InformationPagesTest, SensorPagesReuseTheTwoButtonsAndTheAccelerationPageHasNoTitle) {
    BaseInformationWindowKalm* gyro = Show("Other/Information/Input/Gyroscope");
    InformationWindowKalm* w = WindowOf(gyro);
    ASSERT_EQ(w->buttons().size(), 2u);
    // The pointers are kept so that the next page can be shown to use the same button objects and
    // not equal copies.
    Engine::Button* enable = w->GetBtn(0);
    Engine::Button* disable = w->GetBtn(1);
    Click(enable);
    EXPECT_TRUE(Engine::SystemInfo::Profile().gyroscope.enabled);
    // A click changes the device state at once, but the rows follow only at the next timed
    // refresh.
    StepPastRefresh();
    EXPECT_NE(Value(gyro, "Attitude"), "<none>") << "the rows after Enabled while it is on";
    Click(disable);
    EXPECT_FALSE(Engine::SystemInfo::Profile().gyroscope.enabled);

    Show("Other/Information/Input/Compass");
    EXPECT_EQ(w->buttons().size(), 2u) << "no third button";
    EXPECT_EQ(w->GetBtn(0), enable);
    EXPECT_EQ(w->GetBtn(1), disable);
    EXPECT_TRUE(enable->gameObject()->activeSelf());
    // The gyroscope was switched off above, so an action left on this button from the previous
    // page would turn it on again and be caught below.
    Click(enable);
    EXPECT_TRUE(Engine::SystemInfo::Profile().compass.enabled);
    EXPECT_FALSE(Engine::SystemInfo::Profile().gyroscope.enabled) << "the old action is gone";
    EXPECT_TRUE(w->m_Title->gameObject()->activeSelf());

    Show("Other/Information/Input/Acceleration");
    EXPECT_FALSE(w->m_Title->gameObject()->activeSelf()) << "hidden by the reset, set by nobody";
    EXPECT_FALSE(enable->gameObject()->activeSelf());
    // The row that holds the buttons is hidden along with them; otherwise it could stay behind as
    // an empty strip.
    EXPECT_FALSE(w->GetBtn(0)->transform()->parent()->gameObject()->activeSelf()) << "the button row too";
}

TEST_F(InformationPagesTest, TheQualityPageMakesItsTogglesOnceAndSwitchesTheLevel) {
    Place();
    auto* page = dynamic_cast<QualityInformationWindowKalm*>(Root()->GetDebuggerWindow("Other/Information/Other/Quality"));
    ASSERT_NE(page, nullptr);
    auto* shared = dynamic_cast<BaseInformationWindowKalm*>(Root()->GetDebuggerWindow("Other/Information/System"));
    // The level toggles are made once and stay, so they cannot live in the shared window, where
    // the buttons are reset and handed to the next page.
    EXPECT_NE(page->window(), shared->window()) << "a window of its own";
    const size_t levels = static_cast<size_t>(Engine::QualitySettings::levelCount());
    ASSERT_EQ(page->levelToggles().size(), levels);
    // One button for each level, and one more for the toggle that decides whether expensive
    // changes are applied.
    EXPECT_EQ(WindowOf(page)->buttons().size(), levels + 1);
    EXPECT_EQ(page->levelToggles()[2]->label()->text, "Medium");
    // The chosen level's toggle must be the only one that is on and the only one that cannot be
    // pressed, so a level cannot be chosen twice in a row.
    auto check = [&](int chosen) {
        for (size_t j = 0; j < levels; ++j) {
            EXPECT_EQ(page->levelToggles()[j]->isOn(), static_cast<int>(j) == chosen) << j;
            EXPECT_EQ(page->levelToggles()[j]->btn()->interactable, static_cast<int>(j) != chosen) << j;
        }
    };
    check(0);
    const int switches = Engine::QualitySettings::levelSwitches();
    EXPECT_EQ(switches, 0) << "made at the current level: no switch";

    // Leaving for a page in the other window and coming back runs the entering code again, which
    // must neither add toggles nor hide them.
    Show("Other/Information/Other/Quality");
    Show("Other/Information/System");
    Show("Other/Information/Other/Quality");
    EXPECT_EQ(WindowOf(page)->buttons().size(), levels + 1) << "entering adds none";
    EXPECT_TRUE(page->levelToggles()[3]->btn()->gameObject()->activeSelf()) << "and hides none";

    Click(page->levelToggles()[3]->btn());
    check(3);
    EXPECT_EQ(Engine::QualitySettings::qualityLevel(), 3);
    // The apply toggle is still off here, so the switch is made without the expensive changes.
    EXPECT_FALSE(Engine::QualitySettings::lastSwitchAppliedExpensiveChanges());
    Click(page->levelToggles()[3]->btn());
    // Still 1 from the first click: the second one meets a button that is not interactable and
    // causes no switch.
    EXPECT_EQ(Engine::QualitySettings::levelSwitches(), 1) << "the chosen level's button does nothing";

    Click(page->applyToggle()->btn());
    EXPECT_TRUE(page->applyExpensive());
    // Turning the apply toggle on is remembered by the page and takes effect with this next change
    // of level.
    Click(page->levelToggles()[1]->btn());
    check(1);
    EXPECT_EQ(Engine::QualitySettings::qualityLevel(), 1);
    EXPECT_TRUE(Engine::QualitySettings::lastSwitchAppliedExpensiveChanges());
    // The toggles change with the click, but the text row waits for the timed refresh. "Low" is
    // level 1, between "Very Low" at 0 and "Medium" at 2.
    StepPastRefresh();
    EXPECT_EQ(Value(page, "Current Quality Level"), "Low");
}

TEST_F(InformationPagesTest, TheScreenPageGetsADpiAtRegistration) {
    struct Case {
        float converterDpi;  // before registration
        float engineDpi;
        float expectedDpi;
        const char* width;
    };
    // A DPI that is already set wins, then the engine's, then 96. At 400 the width is 1080 / 400 =
    // 2.70 in, and times 2.54 that is 6.86 cm. With 216 set beforehand the engine's 400 is
    // ignored: 1080 / 216 = 5.00 in.
    const Case cases[] = {
        {0, 400, 400, "1080 px / 2.70 in / 6.86 cm"},
        {0, 0, 96, "1080 px / 11.25 in / 28.57 cm"},
        {216, 400, 216, "1080 px / 5.00 in / 12.70 cm"},
    };
    for (const Case& c : cases) {
        // Both values must be in place before Show, because it places the debugger and the DPI is
        // settled when the pages register.
        Utility::Converter::ScreenDpi = c.converterDpi;
        Engine::Screen::resolution.dpi = c.engineDpi;
        BaseInformationWindowKalm* page = Show("Other/Information/Screen");
        EXPECT_FLOAT_EQ(Utility::Converter::ScreenDpi, c.expectedDpi);
        EXPECT_EQ(Value(page, "Screen Width"), c.width);
        EXPECT_EQ(Value(page, "Sleep Timeout"), "System Setting");
        // Without this the next Show would reuse the debugger, no registration would take place,
        // and the new DPI values would go unused.
        Engine::Object::Destroy(Root()->gameObject());
        Engine::EngineLoop::Step();
    }
}

TEST_F(InformationPagesTest, WithoutADpiTheScreenPageShowsNothingAndStaysUp) {
    Place();
    // Cleared after Place, since registration would replace a zero set earlier, with 96 if the
    // engine has no DPI either.
    Utility::Converter::ScreenDpi = 0;
    BaseInformationWindowKalm* page = Show("Other/Information/Screen");
    // The rows are built in order and the width is the first to need the DPI, so only the row
    // before it is in the page's text.
    EXPECT_EQ(page->texts()[0], "Current Resolution\n") << "the refresh stops at the width";
    EXPECT_FALSE(WindowOf(page)->m_Texts[0]->gameObject()->activeSelf()) << "nothing handed to the window";
}

TEST_F(InformationPagesTest, TheTreeListsEveryPageInOrder) {
    Place();
    std::vector<std::string> top;
    for (const auto& child : Full()->treeRoot().Children) top.push_back(child->Name);
    EXPECT_EQ(top, (std::vector<std::string>{"GM", "Log", "GameInfo", "Other"}));
    const std::vector<std::string> expected = {
        "GM", "Log", "GameInfo", "Other/Setting",
        "Other/Information/System", "Other/Information/Environment", "Other/Information/Screen",
        "Other/Information/Graphics", "Other/Information/Input/Summary", "Other/Information/Input/Touch",
        "Other/Information/Input/LocationIn", "Other/Information/Input/Acceleration",
        "Other/Information/Input/Gyroscope", "Other/Information/Input/Compass", "Other/Information/Other/Scene",
        "Other/Information/Other/Path", "Other/Information/Other/Time", "Other/Information/Other/Quality",
        "Other/Information/Other/Web Player", "Other/Profiler/Summary", "Other/Profiler/Memory/Total",
        "Other/Profiler/Memory/All", "Other/Profiler/Memory/Texture", "Other/Profiler/Memory/Mesh",
        "Other/Profiler/Memory/Material", "Other/Profiler/Memory/Shader", "Other/Profiler/Memory/Animation",
        "Other/Profiler/Memory/Audio", "Other/Profiler/Memory/Font", "Other/Profiler/Memory/Text",
        "Other/Profiler/Memory/Scriptable"};
    std::vector<std::string> registered;
    // The table is walked in its own order, and "Log" before "GameInfo" shows that this is the
    // order of registration and not an alphabetical one.
    for (const auto& [path, window] : Full()->pathTable()) registered.push_back(path);
    EXPECT_EQ(registered, expected);
    // Equal roots mean that both pages draw into the same window object, so what one page sets has
    // to be reset before the next one shows.
    EXPECT_EQ(Root()->GetDebuggerWindow("Other/Information/System")->Root(),
              Root()->GetDebuggerWindow("Other/Profiler/Summary")->Root())
        << "one shared window";
    EXPECT_EQ(Root()->GetDebuggerWindow("Other/Information/System")->Root(),
              Root()->GetDebuggerWindow("Other/Profiler/Memory/Texture")->Root())
        << "the memory pages share it too";
    Root()->SelectDebuggerWindow("Other");
    // "Other" is a group without a page of its own. Selecting it moves on to its first child,
    // which is why "Other/Setting" has to be registered before the other pages of the group.
    EXPECT_EQ(Full()->currentPath(), (std::vector<std::string>{"Other", "Setting"}));
}

}  // namespace
}  // namespace DebuggerTests
