/*
 * Carries out the start-up steps called on the app's start component and records in progress_ how
 * far they came. The progress is static, so it is shared by all instances and lasts until
 * ResetProgress.
 */
#include "app/AppGameStart.h"

#include "core/log/CLog.h"
#include "data/config/ConfigRead.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/TypeRegistry.h"
#include "resources/queued/ResourcesInfo.h"

namespace VantorApp {

using namespace GameFramework;

void AppGameStart::InitPatchManager() {
    progress_.patchManager = true;
    LoadingUIShow();
}

void AppGameStart::InitConfig(const std::shared_ptr<ResourcesInfo>& configRes) {
    // Without the bundle the chain stops here: InitConfigOver is not called and configLoaded stays
    // as it was.
    if (!configRes) {
        CLog::Error(std::string("配置包未能加载：") + GameStartEntry::kConfigBundle);
        return;
    }
    // Set before InitConfigOver, so that whatever runs from there can already read tables.
    ConfigRead::configRes = configRes;
    progress_.configLoaded = true;
    InitConfigOver();
}

void AppGameStart::StartGame() {
    // The entry loaded the user store at its creation; the quit save writes it.
    progress_.launch = UserDataPrefs::GetInt(kLaunchKey) + 1;
    UserDataPrefs::SetInt(kLaunchKey, progress_.launch);
    CLog::GFDefaultLog("启动次数", progress_.launch);
    progress_.started = true;
}

void RegisterAppTypes() {
    Engine::TypeRegistry::Register<AppGameStart, IGameStart, Engine::Behaviour, Engine::Component, Engine::Object>(
        AppGameStart::kTypeName);
}

}  // namespace VantorApp
