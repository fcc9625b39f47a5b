#include "core/startup/FrameworkTypes.h"

#include "ads_analytics/AdsAnalyticsTypes.h"
#include "ads_analytics/VideoBtnBase.h"
#include "core/CoreTypes.h"
#include "core/registry/GameFrameEntry.h"
#include "core/registry/GameFrameHooks.h"
#include "core/startup/AppStartup.h"
#include "core/startup/GameFrameworkLoad.h"
#include "core/startup/GameStartEntry.h"
#include "data/DataTypes.h"
#include "debugger/DebuggerTypes.h"
#include "game/GameTypes.h"
#include "media/MediaTypes.h"
#include "media/audio/AudioFrontEnds.h"
#include "net/NetTypes.h"
#include "platform/Fields.h"
#include "platform/TypeRegistry.h"
#include "resources/ResourcesTypes.h"
#include "resources/package/YOResourcesModule.h"
#include "resources/queued/ResLoadHelper.h"
#include "resources/queued/ResourcesModule.h"
#include "sdk/SDKToolManager.h"
#include "sdk/SdkTypes.h"
#include "serialization/SerializationTypes.h"
#include "ui/UiTypes.h"
#include "ui/window/TransitionAnima.h"
#include "ui/window/UIModule.h"

namespace GameFramework {

void RegisterAllTypes() {
    RegisterCoreTypes();
    RegisterSerializationTypes();
    RegisterDataTypes();
    RegisterResourcesTypes();
    RegisterUiTypes();
    RegisterMediaTypes();
    RegisterSdkTypes();
    RegisterAdsAnalyticsTypes();
    RegisterNetTypes();
    RegisterDebuggerTypes();
    RegisterGameTypes();
    // The ready-made entry is placed in game scenes by its full name.
    Engine::TypeRegistry::Register<GameStartEntry, Engine::Behaviour, Engine::Component, Engine::Object>(
        "GameFramework.GameStartEntry");
    Engine::RegisterFields<GameStartEntry>();
    // The start-up road's scene request and the start entry's configuration load go
    // through the queued resource loading.
    GameFrameworkLoad::LoadGameScene = [](const std::string& scene) {
        GameFrameEntry::GetModule<ResourcesModule>()->LoadScene(scene, nullptr);
    };
    GameStartEntry::ConfigBundleLoader = [](const std::string& path,
                                            std::function<void(std::shared_ptr<ResourcesInfo>)> done) {
        ResLoadHelper::LoadAsset(path, [done](const std::shared_ptr<ResourcesInfo>& info) { done(info); });
    };
    // Entering the load scene closes the windows of a registered UI module; the
    // hand-overs fade to black with the fade overlay first.
    GameFrameworkLoad::CloseAllWindows = [] {
        if (auto ui = GameFrameEntry::HaveModule<UIModule>()) ui->CloseAllNow();
    };
    GameFrameHooks::FadeToBlack = [](std::function<void()> done) { TransitionAnima::I()->Hide(std::move(done)); };
    // The package module's host address starts with the team's content-delivery base.
    YOResourcesModule::CdnDomainByTeam = [](TeamType team) {
        const SDKToolManager* tools = SDKToolManager::Instance();
        return tools ? tools->GetGameNewCDNDomainByTeam(team) : std::string();
    };
    // The video buttons' click sound.
    VideoBtnAudio::PlayParallel = [](int32_t audioId) {
        UIAudioManager::Instance().Play(AudioCompositeType::Parallel, UIAudioManager::IdList{audioId});
    };
}

void FrameworkTypes::ResetForTests() {
    GameFrameworkLoad::ResetForTests();
    EventBridgeForInit::ResetForTests();
    GameTypes::ResetForTests();
    DebuggerTypes::ResetForTests();
    NetTypes::ResetForTests();
    AdsAnalyticsTypes::ResetForTests();
    SdkTypes::ResetForTests();
    MediaTypes::ResetForTests();
    UiTypes::ResetForTests();
    ResourcesTypes::ResetForTests();
    DataTypes::ResetForTests();
    SerializationTypes::ResetForTests();
    CoreTypes::ResetForTests();
}

}  // namespace GameFramework
