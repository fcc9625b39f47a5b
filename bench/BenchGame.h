#pragma once
// The packed game booted as the app boots it, for the benchmarks that play it.
#include <filesystem>
#include <string>

#include "core/registry/GameFrameEntry.h"
#include "core/settings/BundleLimits.h"
#include "core/startup/AppStartup.h"
#include "core/startup/GameFrameworkLoad.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "ui/window/BaseUI.h"
#include "ui/window/UIModule.h"

namespace BenchSupport {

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
