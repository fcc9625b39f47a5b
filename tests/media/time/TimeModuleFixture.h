#pragma once
// The time module's tests run frame by frame on a pinned local clock: each frame
// steps the engine (which moves the clock and the engine's frame times) and then
// updates the module with the engine's scaled and unscaled frame seconds, as the
// module registry does.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/events/MsgDispatcher.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "media/time/TimeModule.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "tests/support/FrameworkTest.h"

namespace TimeModuleTests {

using GameFramework::ObjectArray;
using GameFramework::TimeModule;

// Saturday 2026-03-14 10:00:00.000 local time.
inline constexpr Engine::LocalDateTime kStart{2026, 3, 14, 10, 0, 0, 0};

class TimeModuleTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::Clock::SetLocalNow(kStart);
        module = std::make_shared<TimeModule>();
        module->Init({});
        module->Start();
    }
    void TearDown() override {
        module->Shutdown();
        module.reset();
        Engine::Clock::UseSystemClock();
        FrameworkTest::TearDown();
    }

    // One frame of the given unscaled seconds.
    void Frame(float seconds = 0.25f) {
        Engine::EngineLoop::Step(seconds);
        module->Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    }
    void Frames(int count, float seconds = 0.25f) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }

    static void SendPause(bool paused) {
        ObjectArray args{paused, GameFramework::PauseSource::ActiveTriggerPause};
        GameFramework::MsgDispatcher::SendMessage("GF_NewGamePause", &args);
    }
    static void SendFocus(bool focus) {
        ObjectArray args{focus};
        GameFramework::MsgDispatcher::SendMessage("GF_GameFocus", &args);
    }
    // The texts of the warning lines captured, without their heads.
    static std::vector<std::string> Warnings(const Engine::LogCapture& log) {
        return TestSupport::Bodies(log.Lines(Engine::LogType::Warning));
    }

    std::shared_ptr<TimeModule> module;
};

}  // namespace TimeModuleTests
