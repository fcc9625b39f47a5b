#pragma once
// The packed game booted as the app boots it, for the benchmarks that play it.
#include <filesystem>
#include <string>

#include "core/registry/GameFrameEntry.h"
#include "core/settings/BundleLimits.h"
#include "core/startup/AppStartup.h"
#include "core/startup/FrameworkTypes.h"
#include "core/startup/GameFrameworkLoad.h"
#include "game/GameTypes.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Thread.h"
#include "ui/window/BaseUI.h"
#include "ui/window/UIModule.h"

namespace BenchSupport {

// An engine with nothing in it, on the main thread, its log kept off standard error.
inline void BareEngine() {
    Engine::EngineLoop::ResetForTests();
    Engine::Application::ResetForTests();
    Engine::Thread::RecordMainThread();
    Engine::Debug::SetStderrSink(false);
}

// A bare engine with the framework's and the game's types registered, on Android,
// over the packed app in appData and its persistent folder; on the phone's screen
// (1080 x 2340) unless phoneScreen is false.
inline void FreshEngine(const std::filesystem::path& appData, const std::filesystem::path& persistent,
                        bool phoneScreen = true) {
    BareEngine();
    GameFramework::FrameworkTypes::ResetForTests();
    GameFramework::RegisterGameModels();
    Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
    if (phoneScreen) {
        Engine::Screen::resolution.width = 1080;
        Engine::Screen::resolution.height = 2340;
    }
    Engine::Application::setPersistentDataPath(persistent.string());
    Engine::Application::setDataPath(appData.string());
    Engine::PlayerPrefs::Reload();
}

inline bool HomeScreenOpen() {
    const auto ui = GameFramework::GameFrameEntry::HaveModule<GameFramework::UIModule>();
    const auto home = ui ? ui->GetUI("MainUI") : nullptr;
    return home && home->isInstance && !home->IsDisposed();
}

// Boots the game laid out in appData (its device profile there) in an engine made
// ready for it; true once its home screen is open.
inline bool BootToHome(const std::filesystem::path& appData) {
    const std::string profile = (appData / "AndroidDevice.json").string();
    Engine::EngineLoop::AddStartupHook(Engine::StartupHook::BeforeSceneLoad, [profile] {
        GameFramework::BundleLimits::Install();
        std::string error;
        Engine::AndroidLibrary::LoadProfileFile(profile, &error);
        GameFramework::APPInfo::InitializeApp();
    });
    GameFramework::GameFrameworkLoad::RegisterScene();
    Engine::EngineLoop::Boot(GameFramework::GameFrameworkLoad::kSceneName);
    return Engine::EngineLoop::RunUntil(HomeScreenOpen, 600);
}

}  // namespace BenchSupport
