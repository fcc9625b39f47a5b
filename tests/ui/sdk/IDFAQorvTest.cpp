// The tracking-permission reward panel (a test panel template with its three
// elements set as references): the element of each state, the automatic award once
// tracking becomes allowed, the checks once a second of game time, and the buttons.
#include <gtest/gtest.h>

#include <string>

#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "tests/sdk/TrackingSdk.h"
#include "tests/support/TestSupport.h"
#include "ui/sdk/IDFAQorv.h"

namespace {

using namespace GameFramework;
using Engine::EngineLoop;
using Engine::GameObject;

// In a reference, "name#Type" resolves to that component on the named child, while a bare name
// gives the object itself. That is why the tests go through gameObject() for the two buttons but
// ask objReceiveTips for activeSelf directly.
constexpr const char* kPanel = R"({"name":"IDFAPanel","transform":{"kind":"rect"},
 "components":[{"type":"GameFramework.IDFAQorv","fields":{
   "btnOpenIDFA":{"ref":"btnOpen#Engine.Button"},
   "btnReceiveAward":{"ref":"btnReceive#Engine.Button"},
   "objReceiveTips":{"ref":"tips"}}}],
 "children":[
  {"name":"btnOpen","transform":{"kind":"rect"},"components":[{"type":"Engine.Image"},{"type":"Engine.Button"}]},
  {"name":"btnReceive","transform":{"kind":"rect"},"components":[{"type":"Engine.Image"},{"type":"Engine.Button"}]},
  {"name":"tips","transform":{"kind":"rect"},"components":[{"type":"Engine.Text"}]}]})";

class IDFAQorvTest : public SdkTest::TrackingTest {
protected:
    void SetUp() override {
        TrackingTest::SetUp();
        // With the cap on a frame's delta at one second, the 0.1 s steps count in full, and the
        // frame counts below can be read as game time.
        Engine::Time::setMaximumDeltaTime(1);
        original = Engine::ObjectTemplates::Read(kPanel, nullptr, "IDFAPanel");
        // A fatal failure in SetUp makes gtest skip the test body, so Open never instantiates a
        // null template.
        ASSERT_NE(original, nullptr);
    }
    // The panel in the scene after its first frame, its callback counting.
    IDFAQorv* Open() {
        // Each call clones the template again, and panel then points at the newest clone. The
        // callback is set before the first step, so an award in the very first frame would be
        // counted too.
        GameObject* go = GameObject::Instantiate(original.get());
        panel = go->GetComponent<IDFAQorv>();
        panel->ReceiveAwardCallBack = [this] { ++awards; };
        EngineLoop::Step(0.1f);
        return panel;
    }
    // "open", "receive", "tips": the one element shown ("" for none, "+" for several).
    std::string Shown() const {
        std::string shown;
        const auto add = [&](bool on, const char* name) {
            // A second active element replaces the name with "+", and a third leaves it there.
            // Comparing with a single name therefore also proves that the other two are hidden.
            if (on) shown = shown.empty() ? name : "+";
        };
        add(panel->btnOpenIDFA->gameObject()->activeSelf(), "open");
        add(panel->btnReceiveAward->gameObject()->activeSelf(), "receive");
        add(panel->objReceiveTips->activeSelf(), "tips");
        return shown;
    }
    std::shared_ptr<GameObject> original;
    IDFAQorv* panel = nullptr;
    int awards = 0;
};

TEST_F(IDFAQorvTest, TheElementOfTheStateAtStart) {
    struct Case {
        int32_t tracking;
        int32_t received;
        const char* shown;
    };
    // 0 and -1 both offer the open button, and 1 offers the reward until it has been received. A
    // received reward shows the tips for 0 as well, while 2 shows nothing even then.
    for (const Case c : {Case{0, 0, "open"}, Case{-1, 0, "open"}, Case{1, 0, "receive"}, Case{1, 1, "tips"},
                         Case{0, 1, "tips"}, Case{2, 1, ""}}) {
        SCOPED_TRACE(std::to_string(c.tracking) + " received " + std::to_string(c.received));
        // The received flag lives in the stored user data, so it is reset for each case and
        // written before Open, because the panel picks its element during its first frame.
        UserDataPrefs::ResetForTests(true);
        GlobalData::SetIDFAReceiveAward(c.received);
        sdk.tracking = c.tracking;
        Open();
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(IDFAQorvTest, AllowedWhileOfferingTheOpenButtonGivesTheRewardOnceWithinASecond) {
    sdk.tracking = 0;
    Open();
    EXPECT_EQ(panel->startState, IDFAEntryState::NoOpenIDFA);
    ASSERT_EQ(Shown(), "open");
    // With tracking at 0 the button leads to the settings page; at -1 the same button starts the
    // system's request, as a later test shows.
    panel->btnOpenIDFA->onClick.Invoke();  // the settings page
    EXPECT_EQ(sdk.calls.back(), "settings");
    sdk.tracking = 1;
    const double allowedAt = Engine::Time::time();
    // Twelve steps allow 1.2 s, but the loop stops at the award, so the time read below is that of
    // the awarding frame. The 1e-6 only absorbs rounding from summing the steps.
    for (int frame = 0; frame < 12 && awards == 0; ++frame) EngineLoop::Step(0.1f);
    EXPECT_EQ(awards, 1);
    EXPECT_LE(Engine::Time::time() - allowedAt, 1.0 + 1e-6);
    EXPECT_EQ(Shown(), "tips");
    EXPECT_EQ(IDFAHelper::State, IDFAEntryState::ReceiveAward);
    EXPECT_EQ(GlobalData::IDFAIsOpen(), 1);
    // Finding the key in the file shows that the award was written to disk and not just kept in
    // memory.
    EXPECT_NE(TestSupport::ReadFile(UserDataPrefs::FilePath()).find("GF_ReceiveAward"), std::string::npos);
    // Five more seconds bring several further checks, none of which may award again.
    EngineLoop::RunFrames(50, 0.1f);
    EXPECT_EQ(awards, 1);
}

TEST_F(IDFAQorvTest, AllowedAtStartWaitsForThePress) {
    sdk.tracking = 1;
    Open();
    EXPECT_EQ(Shown(), "receive");
    // Three seconds of checks with tracking allowed give nothing, since the automatic award
    // belongs to a panel that started with the open button.
    EngineLoop::RunFrames(30, 0.1f);
    EXPECT_EQ(awards, 0);
    EXPECT_EQ(GlobalData::IDFAReceiveAward(), 0);
    panel->btnReceiveAward->onClick.Invoke();
    EXPECT_EQ(awards, 1);
    EXPECT_EQ(Shown(), "tips");
    EXPECT_EQ(GlobalData::IDFAReceiveAward(), 1);
}

TEST_F(IDFAQorvTest, ChecksWaitWhileGameTimeStands) {
    sdk.tracking = -1;
    Open();
    panel->btnOpenIDFA->onClick.Invoke();  // the system's request
    EXPECT_EQ(sdk.calls.back(), "request");
    // These 0.3 s end between two checks, so none is due at the moment time stops.
    EngineLoop::RunFrames(3, 0.1f);
    Engine::Time::setTimeScale(0);
    sdk.tracking = 1;
    // Forty steps would be 4 s at normal scale, but at scale 0 they add no game time. The new
    // permission stays unnoticed and the open button remains.
    EngineLoop::RunFrames(40, 0.1f);
    EXPECT_EQ(awards, 0);
    EXPECT_EQ(Shown(), "open");
    Engine::Time::setTimeScale(1);
    // Eleven steps give 1.1 s, more than a whole interval, so a check must come due however much
    // of the interval had run before the stop.
    for (int frame = 0; frame < 11 && awards == 0; ++frame) EngineLoop::Step(0.1f);
    EXPECT_EQ(awards, 1);
}

TEST_F(IDFAQorvTest, ChecksComeOnceASecondFromTheStart) {
    sdk.tracking = 0;
    Open();
    const double startedAt = panel->nextCheckTime;
    EngineLoop::RunFrames(25, 0.1f);  // 2.5 s: checks at 0.1, then due after 1 and 2
    // Three checks fall within the 2.5 s, and each moves the due time on by one second: from d to
    // d + 1, d + 2 and d + 3.
    EXPECT_NEAR(panel->nextCheckTime, startedAt + 3, 1e-9);
    EXPECT_EQ(Shown(), "open");  // no redraw without an award
}

}  // namespace
