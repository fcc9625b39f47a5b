// The host of the time-scale manager: its lifecycle steps in order on a handle of
// the per-frame dispatcher.
#include <gtest/gtest.h>

#include <limits>

#include "core/events/UpdateManager.h"
#include "media/time/TimeScaleManager.h"
#include "media/time/TimeScaleManagerHost.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "tests/support/FrameworkTest.h"

namespace TimeScaleManagerHostTests {
namespace {

using Engine::Time;
using GameFramework::MMFreezeFrameEvent;
using GameFramework::MMTimeScaleEvent;
using GameFramework::TimeScaleManager;
using GameFramework::TimeScaleManagerHost;
using GameFramework::TimeScaleProperties;
using GameFramework::UpdateManager;

constexpr float kDt = 0.125f;

void Frames(int n) { Engine::EngineLoop::RunFrames(n, kDt); }

TimeScaleProperties Request(float scale, float duration) {
    TimeScaleProperties p;
    p.TimeScale = scale;
    p.Duration = duration;
    return p;
}

class TimeScaleManagerHostTest : public TestSupport::FrameworkTest {
protected:
    void TearDown() override {
        TimeScaleManagerHost::Stop();
        FrameworkTest::TearDown();
    }
};

TEST_F(TimeScaleManagerHostTest, RunsTheLifecycleInOrder) {
    TimeScaleManager* m = TimeScaleManager::I();
    m->SetTimeScale(Request(0.3f, 5));  // before the start: PreInitialization drops it

    TimeScaleManagerHost::Start();
    EXPECT_TRUE(TimeScaleManagerHost::IsRunning());
    EXPECT_TRUE(m->Requests().empty());
    EXPECT_EQ(MMTimeScaleEvent::ListenerCount(), 1u);
    EXPECT_EQ(MMFreezeFrameEvent::ListenerCount(), 1u);
    // Initialization waits for the first frame.
    EXPECT_EQ(m->InitialFixedDeltaTime(), 0);
    EXPECT_EQ(m->TimeScaleLastTime(), -std::numeric_limits<float>::infinity());

    Time::setFixedDeltaTime(0.04f);
    m->SetTimeScaleTo(0.5f);
    Frames(1);
    // The first frame ran Initialization, then the per-frame step.
    EXPECT_EQ(m->InitialFixedDeltaTime(), 0.04f);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);

    m->SetTimeScale(Request(0.25f, 0.5f));
    Frames(3);
    ASSERT_EQ(m->Requests().size(), 2u);
    EXPECT_EQ(m->Requests().back().Duration, 0.125f);
    EXPECT_EQ(Time::timeScale(), 0.25f);
    Frames(1);
    EXPECT_EQ(m->Requests().size(), 1u);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    // Initialization ran once only.
    Time::setFixedDeltaTime(0.08f);
    Frames(1);
    EXPECT_EQ(m->InitialFixedDeltaTime(), 0.04f);

    TimeScaleManagerHost::Stop();
    EXPECT_FALSE(TimeScaleManagerHost::IsRunning());
    EXPECT_EQ(MMTimeScaleEvent::ListenerCount(), 0u);
    EXPECT_EQ(MMFreezeFrameEvent::ListenerCount(), 0u);
    m->SetTimeScaleTo(0.9f);
    EXPECT_EQ(m->Requests().size(), 1u);
    m->SetTimeScale(Request(0.25f, 1));
    Frames(3);
    EXPECT_EQ(m->Requests().back().Duration, 1);
    EXPECT_TRUE(UpdateManager::Instance().HandleList().empty());

    // A new start makes the stack anew and initializes again on its first frame.
    TimeScaleManagerHost::Start();
    TimeScaleManagerHost::Start();
    EXPECT_EQ(MMTimeScaleEvent::ListenerCount(), 1u);
    EXPECT_TRUE(m->Requests().empty());
    Time::setFixedDeltaTime(0.06f);
    Frames(1);
    EXPECT_EQ(m->InitialFixedDeltaTime(), 0.06f);
    EXPECT_EQ(UpdateManager::Instance().HandleList().size(), 1u);
}

// A handle that runs before the host's in the same pass stops it: the host's
// handle, still in the list for that pass, does not tick.
TEST_F(TimeScaleManagerHostTest, AStopWithinAFramePassEndsTheTicksAtOnce) {
    int calls = 0;
    const UpdateManager::UpdateHandle stopper([&] {
        if (++calls == 2) TimeScaleManagerHost::Stop();
    });
    auto stopperHandle = UpdateManager::Scoped(UpdateManager::AddHandle(stopper));
    TimeScaleManagerHost::Start();
    TimeScaleManager* m = TimeScaleManager::I();
    m->SetTimeScale(Request(0.5f, 1));
    Frames(1);
    EXPECT_EQ(m->Requests().back().Duration, 0.875f);
    Frames(2);
    EXPECT_FALSE(TimeScaleManagerHost::IsRunning());
    EXPECT_EQ(m->Requests().back().Duration, 0.875f);
}

TEST_F(TimeScaleManagerHostTest, InitializeStaticsStopsTheHost) {
    TimeScaleManagerHost::Start();
    Frames(1);
    TimeScaleManager::InitializeStatics();
    EXPECT_FALSE(TimeScaleManagerHost::IsRunning());
    EXPECT_EQ(MMTimeScaleEvent::ListenerCount(), 0u);
    Frames(2);
    // The stopped host neither ticked nor initialized the fresh manager.
    EXPECT_EQ(TimeScaleManager::I()->InitialFixedDeltaTime(), 0);
    TimeScaleManagerHost::Start();
    Frames(1);
    EXPECT_EQ(TimeScaleManager::I()->InitialFixedDeltaTime(), Time::fixedDeltaTime());
}

}  // namespace
}  // namespace TimeScaleManagerHostTests
