#pragma once
// The debugger tests' fixture: the built-in resources of the repository's content
// in the app's data, a 1080 x 1920 portrait screen, an event system, and the
// debugger tree placed as the load scene places it (a debug build unless a test
// says otherwise), its first frame run. Pointer helpers press and release at screen
// points through the stand-in's mouse.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "debugger/DebuggerSystemKalm.h"
#include "debugger/DebuggerWindowIcon.h"
#include "debugger/window/DebuggerWindowFull.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "sdk/SdkBridge.h"
#include "sdk/ZelSDKManager.h"
#include "tests/support/FrameworkTest.h"

namespace DebuggerTests {

class DebuggerFixture : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        namespace fs = std::filesystem;
        fs::copy(TestSupport::SourceDir() + "/content/Resources", dataDir() + "/Resources",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        saved_ = Engine::Screen::resolution;
        Engine::Screen::resolution = {1080, 1920, 400};
        if (!GameFramework::CLog::IsShowLog()) GameFramework::CLog::SetIsShowLog(true);
        GameFramework::CLog::ActiveLogTag(static_cast<GameFramework::LogTAG>(-1));
        Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }
    void TearDown() override {
        Engine::Screen::resolution = saved_;
        GameFramework::AppSetting::IsBangs = false;
        GameFramework::AppSetting::BangsPixel = 0;
        FrameworkTest::TearDown();
    }
    // Places the tree and runs its first frame; the root.
    GameFramework::DebuggerSystemKalm* Place() {
        GameFramework::DebuggerSystemKalm* root = GameFramework::DebuggerSystemKalm::PlaceTree();
        Engine::EngineLoop::Step();
        return root;
    }
    // Starts the SDK layer over a stand-in library with this device profile, and
    // runs its first frame.
    void StartSdk(const std::string& profile) {
        GameFramework::SdkBridge::ResetForTests();
        Engine::AndroidLibrary::ResetForTests();
        ASSERT_TRUE(Engine::AndroidLibrary::LoadProfile(profile));
        GameFramework::SdkBridge::Register();
        GameFramework::AppSetting::IsIgnoreSDK = false;
        GameFramework::AppSetting::SetEPlatformType(GameFramework::EReleasePlatform::RPAndroid);
        GameFramework::ZelSDKManager::InitSDK();
        reports = TestSupport::RecordingReports();
        Engine::EngineLoop::Step();
    }
    static GameFramework::DebuggerSystemKalm* Root() { return GameFramework::DebuggerSystemKalm::I(); }
    static GameFramework::DebuggerWindowFull* Full() { return Root()->m_WindowFull.get(); }
    static GameFramework::DebuggerWindowIcon* Icon() { return Root()->m_WindowIcon.get(); }

    // The centre of an object's rect on the screen.
    static Engine::Vector2 Centre(const Engine::Component* c) {
        const auto* rt = dynamic_cast<const Engine::RectTransform*>(c->transform());
        const Engine::Rect r = rt->worldRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    // One frame each: press at a point, optionally move, release at the last point.
    static void Tap(const std::vector<Engine::Vector2>& points) {
        Engine::Input::InjectMousePosition(points.front());
        Engine::Input::InjectMouseButton(0, true);
        Engine::EngineLoop::Step();
        for (size_t i = 1; i < points.size(); ++i) {
            Engine::Input::InjectMousePosition(points[i]);
            Engine::EngineLoop::Step();
        }
        Engine::Input::InjectMouseButton(0, false);
        Engine::EngineLoop::Step();
    }
    static void Click(const Engine::Component* c) { Tap({Centre(c)}); }

private:
    Engine::Resolution saved_;
};

// The lines of a text, each ended by a line feed (a last line without one is left out).
inline std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
        out.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    return out;
}

}  // namespace DebuggerTests
