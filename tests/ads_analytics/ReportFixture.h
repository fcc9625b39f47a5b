#pragma once
// The analytics tests' fixture: the SDK layer started over the stand-in Android
// library, the game "PuzzleGame", logging on with every channel, and the analytics
// calls of the call record as short texts: "onEvent(starttimes,PuzzleGame)",
// "onNewEvent(game_start,{...})" (a null text as null).
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ads_analytics/ReportManager.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/GamePath.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "sdk/ZelSDKManager.h"
#include "tests/support/FrameworkTest.h"

namespace ReportTest {

inline std::string ArgText(const Engine::AndroidValue& v) {
    if (const auto* t = std::get_if<Engine::AndroidText>(&v)) return *t ? **t : std::string("null");
    if (const auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return "?";
}

class ReportFixture : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        GameFramework::AppSetting::SetMineGameName("PuzzleGame");
        GameFramework::GamePath::Instance().FindMineGamePath();
        if (!GameFramework::CLog::IsShowLog()) GameFramework::CLog::SetIsShowLog(true);
        GameFramework::CLog::ActiveLogTag(static_cast<GameFramework::LogTAG>(-1));
        StartSdkLayer();
        Engine::EngineLoop::Step();
        Engine::AndroidLibrary::ClearCalls();
        reports = TestSupport::RecordingReports();  // reads the emptied record from its start
    }
    static GameFramework::ReportManager& RM() { return *GameFramework::ReportManager::Instance(); }

    // The analytics calls since the last Take, each as "method(arg,arg...)".
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        for (const auto& call : Engine::AndroidLibrary::Calls()) {
            const std::string_view m = call.methodName();
            if (!m.starts_with("onEvent") && !m.starts_with("onNewEvent") && m != "trackVideoStatic") continue;
            std::string text(m);
            text += "(";
            for (size_t i = 0; i < call.args.size(); ++i) {
                if (i) text += ",";
                text += ArgText(call.args[i]);
            }
            out.push_back(text + ")");
        }
        Engine::AndroidLibrary::ClearCalls();
        return out;
    }
    // Frames of the engine loop, each of dt seconds of unscaled time.
    static void Play(float seconds, float dt = 0.5f) {
        Engine::EngineLoop::RunFrames(static_cast<int>(seconds / dt + 0.5f), dt);
    }
    static void Send(const char* message, bool flag) {
        GameFramework::ObjectArray args{flag};
        GameFramework::MsgDispatcher::SendMessage(message, &args);
    }
    Engine::LogCapture log;
};

}  // namespace ReportTest
