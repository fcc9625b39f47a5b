/*
 * Holds the init event and runs the start-up steps in a fixed order. InitializeApp sets the build
 * switches first, so subscribers to the event can already read them, and raises the event before
 * the domain table, the SDK layer and the lifecycle object are set up. The handler list is an
 * immutable snapshot behind a mutex: changes copy it and swap the pointer.
 */
#include "core/startup/AppStartup.h"

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/log/CLog.h"
#include "net/DomainIsolationMgr.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "sdk/ZelSDKManager.h"

namespace GameFramework {

int EventBridgeForInit::Subscribe(Handler handler) {
    std::lock_guard lock(mutex_);
    auto list = handlers_ ? std::make_shared<List>(*handlers_) : std::make_shared<List>();
    const int id = ++nextId_;
    list->emplace_back(id, std::move(handler));
    handlers_ = std::move(list);
    return id;
}

void EventBridgeForInit::Unsubscribe(int id) {
    std::lock_guard lock(mutex_);
    if (!handlers_) return;
    auto list = std::make_shared<List>(*handlers_);
    std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
    handlers_ = list->empty() ? nullptr : std::shared_ptr<const List>(std::move(list));
}

void EventBridgeForInit::DisPatch() {
    std::shared_ptr<const List> list;
    {
        // The lock covers only the pointer copy, so a handler may itself subscribe or unsubscribe
        // without deadlock. One removed meanwhile still runs in this round.
        std::lock_guard lock(mutex_);
        list = handlers_;
    }
    if (!list) return;
    for (const auto& entry : *list)
        if (entry.second) entry.second();
}

size_t EventBridgeForInit::SubscriberCount() {
    std::lock_guard lock(mutex_);
    return handlers_ ? handlers_->size() : 0;
}

void EventBridgeForInit::ResetForTests() {
    std::lock_guard lock(mutex_);
    // nextId_ runs on, so an id from before the reset cannot remove a later handler.
    handlers_ = nullptr;
}

void APPInfo::ScriptingDefineSymbols() {
    AppSetting::SetEPlatformType(EReleasePlatform::RPAndroid);
    AppSetting::SetIsReleaseAB(true);
    CLog::Log("IsReleaseAB");
    // The std::string makes this compare text; two const char pointers would compare addresses.
    const bool miniGame = std::string(Engine::PlatformName(Engine::Application::platform())) == WeixinMiniGamePlatform;
    AppSetting::SetIsMiniGamePlayer(miniGame);
    if (miniGame) CLog::Log("当前平台为微信小游戏平台");
}

void APPInfo::InitializeApp() {
    CLog::Log("InitAppInfo");
    ScriptingDefineSymbols();
    EventBridgeForInit::DisPatch();
    DomainIsolationMgr::LoadDomainCongfig();
    ZelSDKManager::InitSDK();
    GameFrameWorkQorv::Init();
}

void AppBuildVersion::ShowAppBuildVersion() {
    AppSetting::appBuildTestApkVer = m_AppBuildTestApkVer;
    Engine::Debug::Log(std::string("App打包版本：") + m_AppBuildTestApkVer);
}

}  // namespace GameFramework
