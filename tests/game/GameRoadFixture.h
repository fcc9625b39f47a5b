#pragma once
// The packed game in the frame loop: the whole of the game's content packed by the
// game packer into the test's app data, the engine's start-up hooks as the app
// installs them, the load scene booted, the platform naming the game and the game
// scene loaded with its entry. Every log line is kept with the frame it came in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/settings/BundleLimits.h"
#include "core/startup/AppStartup.h"
#include "core/startup/GameFrameworkLoad.h"
#include "game/GameTypes.h"
#include "game/MineGameMain.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "sdk/ZelSDKManager.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/PackedApp.h"

namespace GameTests {

using namespace GameFramework;
using namespace GameFramework::MineGame;

class GameRoadFixture : public TestSupport::FrameworkTest {
protected:
    struct Line {
        int64_t frame;
        std::string text;
        Engine::LogType type;
    };

    void SetUp() override {
        FrameworkTest::SetUp();
        // The data folder's reset forgot the game's data models.
        RegisterGameModels();
        Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
        std::string reason;
        ASSERT_TRUE(TestSupport::LayOutPackedApp(TestSupport::SourceDir(), dataDir(), reason)) << reason;
        logHook_ = Engine::Debug::AddLogCallbackThreaded([this](const std::string& text, const std::string&,
                                                                Engine::LogType type) {
            std::lock_guard lock(mutex_);
            lines_.push_back({Engine::Time::frameCount(), Engine::Debug::StripMarkup(text), type});
        });
    }
    void TearDown() override {
        if (logHook_) Engine::Debug::RemoveLogCallback(logHook_);
        FrameworkTest::TearDown();
    }

    // Boots the load scene with the app's hooks and runs until the game scene's
    // entry exists (before its first frame).
    MineGameMain* BootToEntry() {
        Engine::EngineLoop::AddStartupHook(Engine::StartupHook::BeforeSceneLoad, [] {
            BundleLimits::Install();
            std::string error;
            EXPECT_TRUE(Engine::AndroidLibrary::LoadProfileFile(TestSupport::SourceDir() + "/content/AndroidDevice.json",
                                                                &error))
                << error;
            APPInfo::InitializeApp();
        });
        GameFrameworkLoad::RegisterScene();
        Engine::EngineLoop::Boot(GameFrameworkLoad::kSceneName);
        // The device profile's platform names the game at its first frame.
        MineGameMain* entry = nullptr;
        Engine::EngineLoop::RunUntil(
            [&] {
                entry = Engine::GameObject::FindObjectOfType<MineGameMain>();
                return entry != nullptr;
            },
            300);
        EXPECT_NE(entry, nullptr) << ::testing::PrintToString(Texts());
        return entry;
    }

    // Runs frames until the condition holds (at most `frames`).
    static bool RunUntil(const std::function<bool()>& done, int frames = 600) {
        return Engine::EngineLoop::RunUntil(done, frames);
    }

    std::vector<Line> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        for (const Line& l : Lines()) out.push_back(l.text);
        return out;
    }
    // The first line holding the fragment from position `from` on, or -1.
    long Find(const std::string& fragment, long from = 0) const {
        const auto lines = Lines();
        for (size_t i = static_cast<size_t>(std::max(0L, from)); i < lines.size(); ++i)
            if (lines[i].text.find(fragment) != std::string::npos) return static_cast<long>(i);
        return -1;
    }
    int64_t FrameOf(const std::string& fragment, long from = 0) const {
        const long at = Find(fragment, from);
        return at < 0 ? -1 : Lines()[static_cast<size_t>(at)].frame;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const Line& l : Lines())
            if (l.type == Engine::LogType::Error) out.push_back(l.text);
        return out;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int logHook_ = 0;
};

}  // namespace GameTests
