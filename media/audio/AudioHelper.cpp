/*
 * Loads audio clips, makes the sources that play them and releases both again. LoadAudioClip takes
 * one of two routes by AppSetting::UseNewRes: the package module with the lower-cased path, or a
 * bundle whose two names are derived from the path. On the bundle route UnLoadAudioClip derives
 * the bundle name in the same way, so it must be given the path that the load was given.
 */
#include "media/audio/AudioHelper.h"

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/util/Utils.h"
#include "platform/AsciiText.h"
#include "platform/AssetBundle.h"
#include "platform/Log.h"
#include "resources/bundles/AssetBundleManager.h"
#include "core/registry/GameFrameEntry.h"
#include "resources/package/PackageLoading.h"
#include "resources/package/YOResourcesModule.h"
#include "resources/queued/ResourcesModule.h"
#include "resources/task/AssetbundleModule.h"

namespace GameFramework {

std::string AudioHelper::BundleName(const std::string& ResPath) { return Engine::AsciiLower(ResPath) + ".vantor3d"; }

// The cut at the slash comes first, so a dot in a folder name has no effect: "ui.v2/Click.mp3"
// gives "Click". Case is kept here, while BundleName lowers it and keeps the extension:
// "ui.v2/click.mp3.vantor3d".
std::string AudioHelper::AssetName(const std::string& ResPath) {
    const size_t slash = ResPath.rfind('/');
    std::string name = slash == std::string::npos ? ResPath : ResPath.substr(slash + 1);
    const size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}

Engine::Task<std::shared_ptr<Engine::AudioClip>> AudioHelper::LoadAudioClip(std::string ResPath) {
    const std::string lower = Engine::AsciiLower(ResPath);
    if (AppSetting::UseNewRes()) {
        auto module = GameFrameEntry::GetModule<YOResourcesModule>();
        Engine::Task<PackageAssetHandlePtr> load = module->LoadAssetAsync<Engine::AudioClip>(lower);
        PackageAssetHandlePtr handle = co_await load;
        // A missing handle and an asset that is not an audio clip both come out as null.
        co_return handle ? std::dynamic_pointer_cast<Engine::AudioClip>(handle->AssetObject) : nullptr;
    }
    const std::string assetName = AssetName(ResPath);
    const std::string bundleName = BundleName(ResPath);
    Engine::Debug::Log("加载音频：" + lower);
    Engine::Debug::Log("加载音频：" + assetName);
    const auto& pack = ResourcesModule::packBundles();
    // An entry with a null bundle falls through to the bundle module. A bundle that is there
    // decides the result, even when it yields no clip and null is returned.
    if (auto it = pack.find(bundleName); it != pack.end() && it->second) {
        std::shared_ptr<Engine::AudioClip> clip = it->second->LoadAsset<Engine::AudioClip>(assetName);
        CLog::Log("触发firstpackLoad:+" + bundleName);
        CLog::Log("音频文件:+" + (clip ? clip->name() : std::string("null")));
        co_return clip;
    }
    co_return co_await AssetbundleModule::LoadAssetInternal<Engine::AudioClip>(bundleName, assetName);
}

Engine::AudioSource* AudioHelper::CreateAudioSource(Engine::GameObject* parent, const std::string& name) {
    if (!Engine::IsAlive(parent)) return nullptr;
    Engine::GameObject* go = Utils::NewGameObject(parent, name);
    if (!go) return nullptr;
    return go->AddComponent<Engine::AudioSource>();
}

void AudioHelper::DestroyAudioSource(Engine::AudioSource* source) {
    if (!Engine::IsAlive(source)) return;
    if (Engine::GameObject* go = source->gameObject()) Engine::Object::Destroy(go);
}

void AudioHelper::UnLoadAudioClip(const std::string& ResPath) {
    if (AppSetting::UseNewRes()) {
        // This route goes by what is unused, not by the path.
        PackageLoading::Current().UnloadUnusedAssets();
        return;
    }
    AssetBundleManager::UnloadAssetBundle(BundleName(ResPath));
}

int AudioHelper::RandomId(int min, int max, const std::vector<int>* excluded) {
    return Utils::RandomId(min, max, excluded);
}

}  // namespace GameFramework
