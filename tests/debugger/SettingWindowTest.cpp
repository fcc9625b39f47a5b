// The packed settings window: the stored values as the debugger applies them at its
// first frame, the sliders, the saved defaults and the exit button.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "debugger/DebuggerWindowTable.h"
#include "debugger/setting/SettingWindowKalm.h"
#include "platform/Layout.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "tests/debugger/DebuggerFixture.h"

namespace DebuggerTests {
namespace {

using namespace GameFramework;
using Prefs = Engine::PlayerPrefs;

class SettingWindowTest : public DebuggerFixture {
protected:
    // The built-in windows only: the navigation rows stay as the positions expect.
    void SetUp() override {
        DebuggerFixture::SetUp();
        DebuggerWindowTable::LeaveOutSealedForTests();
    }
    void TearDown() override {
        // Multi-touch is a setting of the whole process. A test that stores -1 leaves it off,
        // which would carry over into the next test.
        Engine::Input::setMultiTouchEnabled(true);
        DebuggerFixture::TearDown();
    }
    // Goes through the full window, so Place has to come first.
    static SettingWindowKalm* Setting() { return Full()->GetWindow<SettingWindowKalm>(); }
};

TEST_F(SettingWindowTest, StoredValuesAreAppliedAtTheFirstFrame) {
    struct Case {
        // An empty optional leaves the key out of the store, which is a different case from a
        // stored 0 or an empty string.
        std::optional<float> scale;
        std::optional<int> clickThrough;
        std::optional<std::string> padding;
        float expectedScale;
        bool expectedClickThrough;
        std::vector<int> expectedPadding;
    };
    // The scale is held within 0.25 and 1.5, so 3.0 and 0.1 end at the limits. Click-through is on
    // for 1 or a missing key, and off for -1, 0 and 2. Paddings need four parts: "1,2" falls back
    // to all twos, while the x in "5,x,7,9" becomes 0 alone.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, std::nullopt, 0.5f, true, {2, 2, 2, 2}},
        {3.0f, 1, "5,x,7,9", 1.5f, true, {5, 0, 7, 9}},
        {0.1f, -1, "1,2", 0.25f, false, {2, 2, 2, 2}},
        {0.8f, 0, " 10 ,20,-3,4", 0.8f, false, {10, 20, -3, 4}},
        {1.0f, 2, "", 1.0f, false, {2, 2, 2, 2}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // Removes the keys of the previous case, so a missing value is really missing. The new
        // keys go in before Place, which reads them.
        Prefs::DeleteAll();
        if (c.scale) Prefs::SetFloat(SettingWindowKalm::kUIScaleKey, *c.scale);
        if (c.clickThrough) Prefs::SetInt(SettingWindowKalm::kClickThroughKey, *c.clickThrough);
        if (c.padding) Prefs::SetString(SettingWindowKalm::kPaddingKey, *c.padding);
        Place();
        EXPECT_FLOAT_EQ(Root()->UIScale(), c.expectedScale);
        EXPECT_EQ(Root()->ClickThrough(), c.expectedClickThrough);
        EXPECT_EQ(std::vector<int>(Setting()->paddings().begin(), Setting()->paddings().end()), c.expectedPadding);
        EXPECT_EQ(Setting()->m_ToggleClickThrough->isOn(), c.expectedClickThrough);
        // The slider runs from 0 to 1 over the scales 0.25 to 1.5: a scale of 0.5 gives 0.25 /
        // 1.25 = 0.2.
        EXPECT_FLOAT_EQ(Setting()->m_ScaleSlider->value(), (c.expectedScale - 0.25f) / 1.25f);
        // The canvas follows the scale: the reference resolution divided by it.
        EXPECT_FLOAT_EQ(Root()->Scaler()->referenceResolution.x, 540 / c.expectedScale);
        // Shown, the full window takes the paddings on top of its own.
        Root()->SetShowFullWindow(true);
        // The first padding is the top one. With "5,x,7,9" the layout has 2 + 5 = 7.
        EXPECT_EQ(Full()->layout()->padding.top, 2 + c.expectedPadding[0]);
        // The frame after the destroy lets the old tree go before the next case places its own.
        Engine::Object::Destroy(Root()->gameObject());
        Engine::EngineLoop::Step();
    }
}

TEST_F(SettingWindowTest, SlidersSetTheScaleAndThePaddings) {
    Place();
    SettingWindowKalm* s = Setting();
    struct Case {
        float value;
        int padding;
    };
    // The results match 2 + 198 * value, rounded: 0.5 gives 101, and 0.25 gives 51.5 and so 52. A
    // value of 1.5 counts as 1.
    for (const Case c : {Case{0.5f, 101}, Case{1, 200}, Case{0, 2}, Case{0.25f, 52}, Case{1.5f, 200}}) {
        s->m_PaddingSliders[2]->setValue(c.value);
        EXPECT_EQ(s->paddings()[2], c.padding) << c.value;
    }
    // The end of the slider is 0.25 + 1.25 = 1.5; 0.4 gives 0.25 + 0.5 = 0.75.
    s->m_ScaleSlider->setValue(1);
    EXPECT_FLOAT_EQ(Root()->UIScale(), 1.5f);
    EXPECT_EQ(s->m_ScaleText->text, "UIScale：1.5");
    s->m_ScaleSlider->setValue(0.4f);
    EXPECT_FLOAT_EQ(Root()->UIScale(), 0.75f);
    EXPECT_FALSE(Prefs::HasKey(SettingWindowKalm::kUIScaleKey)) << "nothing stored until the window is left";
    Click(s->m_ResetScaleBtn.get());
    Root()->SetShowFullWindow(true);
    Root()->SelectDebuggerWindow("Other/Setting");
    Engine::EngineLoop::Step();
    // The checks below rest on this click, made with the window selected and a frame run.
    Click(s->m_ResetScaleBtn.get());
    EXPECT_FLOAT_EQ(Root()->UIScale(), 0.5f);
    EXPECT_FLOAT_EQ(s->m_ScaleSlider->value(), 0.2f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(SettingWindowKalm::kUIScaleKey), 0.5f) << "the reset saves";
    // The third padding still stands at 200 from the loop, so the four twos show a real reset.
    Click(s->m_ResetPaddingBtn.get());
    EXPECT_EQ(std::vector<int>(s->paddings().begin(), s->paddings().end()), (std::vector<int>{2, 2, 2, 2}));
}

TEST_F(SettingWindowTest, LeavingWithoutChangesStoresTheDefaults) {
    Place();
    Root()->SetShowFullWindow(true);
    Root()->SelectDebuggerWindow("Other/Setting");
    // Selecting another window leaves the settings, and leaving is what stores them.
    Root()->SelectDebuggerWindow("GM");
    EXPECT_EQ(Prefs::GetString(SettingWindowKalm::kPaddingKey), "2,2,2,2");
    EXPECT_FLOAT_EQ(Prefs::GetFloat(SettingWindowKalm::kUIScaleKey), 0.5f);
    EXPECT_EQ(Prefs::GetInt(SettingWindowKalm::kClickThroughKey), 1);
    // Off is stored as -1, not 0.
    EXPECT_EQ(Prefs::GetInt(SettingWindowKalm::kMultiTouchKey), Engine::Input::multiTouchEnabled() ? 1 : -1);
    // Stored for the next run: read back from the file.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString(SettingWindowKalm::kPaddingKey), "2,2,2,2");
}

TEST_F(SettingWindowTest, MultiTouchFollowsItsStoredValueAndTheEngine) {
    Prefs::SetInt(SettingWindowKalm::kMultiTouchKey, -1);
    // Set against the stored value, so that the change to off can be seen.
    Engine::Input::setMultiTouchEnabled(true);
    // Has to exist before Place, because the line is logged while the stored value is applied.
    Engine::LogCapture log;
    Place();
    EXPECT_FALSE(Engine::Input::multiTouchEnabled());
    EXPECT_EQ(log.Count("multiTouchEnabled=False"), 1u);
    Root()->SetShowFullWindow(true);
    Root()->SelectDebuggerWindow("Other/Setting");
    // Changes the engine's setting behind the window's back; the toggle has to take it over in the
    // next frame.
    Engine::Input::setMultiTouchEnabled(true);
    Engine::EngineLoop::Step();
    EXPECT_TRUE(Setting()->m_ToggleMultiTouchEnabled->isOn()) << "kept in step while shown";
}

TEST_F(SettingWindowTest, TheExitButtonSwitchesTheDebuggerOffAndShutsTheWindowsDown) {
    Place();
    Root()->SetShowFullWindow(true);
    Root()->SelectDebuggerWindow("Other/Setting");
    Engine::EngineLoop::Step();
    Engine::LogCapture log;
    Click(Setting()->m_ExitDebugerSystem.get());
    EXPECT_FALSE(Root()->ActiveWindow());
    // One line in all, so the shutdown is not run a second time.
    EXPECT_EQ(log.Count("OnShutDown"), 1u);
    EXPECT_EQ(Full()->currentWindow(), nullptr);
    // Three, because SetUp leaves out the windows that are not built in.
    EXPECT_EQ(Full()->pathTable().size(), 3u) << "the windows stay registered";
    EXPECT_EQ(Prefs::GetString(SettingWindowKalm::kPaddingKey), "2,2,2,2") << "saved on the way out";
}

TEST(SettingPaddingTextTest, OnlyFourPartsCountAndABadPartIsZero) {
    struct Case {
        const char* text;
        std::array<int, 4> expected;
    };
    // Empty parts still count as parts, so ",,," is four zeros while the empty text falls back to
    // the twos. Five parts are not cut to four. A sign is accepted, and 99999999999 does not fit
    // an int and becomes 0.
    for (const Case& c : {Case{"", {2, 2, 2, 2}}, Case{"1,2,3", {2, 2, 2, 2}}, Case{"1,2,3,4,5", {2, 2, 2, 2}},
                          Case{"1,2,3,4", {1, 2, 3, 4}}, Case{"a,,+5,99999999999", {0, 0, 5, 0}},
                          Case{",,,", {0, 0, 0, 0}}})
        EXPECT_EQ(SettingWindowKalm::ReadPaddings(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace DebuggerTests
