/*
 * Turns asset, template and scene paths into bundle requests, waits for the bundle core's
 * operations in coroutines, and hands the results back through a task or a callback. Asset loads
 * of both forms meet in LoadObjectInternal; the callback forms and the template loads look in
 * objectDict first and store what they got, while the plain awaitable loads bypass it. Scene loads
 * take a separate path that polls a level operation once per frame and caches nothing. Init brings
 * in the manifest those loads rely on, and Shutdown undoes it so that the next Init starts from
 * the beginning.
 */
#include "resources/task/AssetbundleModule.h"

#include <stdexcept>

#include "core/base/ObjectText.h"
#include "core/events/UpdateManager.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/AsciiText.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Scene.h"
#include "platform/Texture.h"
#include "platform/Time.h"
#include "resources/bundles/AssetBundleManager.h"
#include "resources/queued/BundleNames.h"

namespace GameFramework {
namespace {

// The engine's refusal to copy a missing object, as the awaitable template loads report it.
constexpr const char* kNoTemplate = "The Object you want to instantiate is null.";

// Gives an empty string when no scene is active, so the log line and the scene callback need no
// null check of their own.
std::string ActiveSceneName() {
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : std::string();
}

// The wait is a named local: a lambda temporary inside the co_await expression
// itself is destroyed twice by GCC 12.
Engine::Routine WaitForOperation(std::shared_ptr<AssetBundleLoadOperation> op) {
    // MoveNext returns true while the operation still runs, hence the negation. Capturing op by
    // value keeps the operation alive for as long as the condition is polled.
    Engine::WaitUntil ended{[op] { return !op->MoveNext(); }};
    co_await std::move(ended);
}

// An empty assetName means the asset is called like the last part of the path: "UI/Main" gives
// "Main", case kept.
std::string TemplateName(const std::string& path, const std::string& assetName) {
    return assetName.empty() ? AssetbundleModule::LastPart(path) : assetName;
}

// The extension goes on before the bundle name is formed: "UI/Main" becomes "UI/Main.prefab" and
// then "ui/main.prefab.vantor3d".
std::string TemplateBundle(const std::string& path) { return AssetbundleModule::BundleFileName(path + ".prefab"); }

}  // namespace

std::string AssetbundleModule::BundleFileName(const std::string& path) { return BundleNames::OfAsset(path); }

std::string AssetbundleModule::LastPart(const std::string& name) { return BundleNames::LastPart(name); }

// Only the bundle name is lower-cased. For "Battle/Field" it starts with
// "scene/battle/field.vantor", while the scene loads pass LastPart of the untouched path, "Field",
// as the level name.
std::string AssetbundleModule::SceneBundleFileName(const std::string& scenePath) {
    return "scene/" + Engine::AsciiLower(scenePath) + ".vantor" + AppSetting::ExtName;
}

std::string AssetbundleModule::MaterialPath(const std::string& name) { return "Materials/" + name + ".mat"; }

std::string AssetbundleModule::AtlasPath(const std::string& name) { return BundleNames::AtlasPath(name); }

// ----- initialisation -----

void AssetbundleModule::Init(const ObjectArray& /*args*/) {
    if (IsInitialized) {
        CompleteInit();
        return;
    }
    AssetBundleManager::setLogMode(LogMode::JustErrors);
    AssetBundleManager::Initialize();
    caches_->spriteDict.clear();
    caches_->textureDict.clear();
    // Init returns before the manifest is there; the routine calls CompleteInit later.
    UpdateManager::Instance().StartCoroutine(LoadManifestRoutine());
}

Engine::Routine AssetbundleModule::LoadManifestRoutine() {
    const std::string game = AppSetting::MineGameName();
    auto op = AssetBundleManager::LoadManifest(game);
    // Without an operation there is nothing to wait for. Completion is still reported, so whoever
    // waits for this module can go on, but this branch leaves IsInitialized alone.
    if (!op) {
        CLog::AssetBundlesLog(game + "的Manifest文件加载失败");
        CompleteInit();
        co_return;
    }
    co_await WaitForOperation(op);
    // Set before the two frames of delay, so an Init call that falls into them takes the short
    // path and reports completion at once.
    IsInitialized = true;
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    CLog::AssetBundlesLog(kInitializedLine);
    CompleteInit();
}

// The module's own references to loaded objects go first, then the bundle core closes. Clearing
// the flag makes the next Init load the manifest again instead of only reporting completion.
void AssetbundleModule::Shutdown() {
    caches_->spriteDict.clear();
    caches_->textureDict.clear();
    caches_->objectDict.clear();
    AssetBundleManager::Shutdown();
    IsInitialized = false;
}

// ----- generic loads -----

Engine::Task<AssetbundleModule::ObjectPtr> AssetbundleModule::LoadObjectInternal(std::string bundleFileName,
                                                                                std::string assetName,
                                                                                std::string typeName) {
    auto op = AssetBundleManager::LoadAssetAsync(bundleFileName, assetName, typeName);
    // A refused request yields null without an error line; the line below is written when an
    // operation ended but left no live asset.
    if (!op) co_return nullptr;
    Engine::WaitUntil done{[op] { return op->IsDone(); }};
    co_await std::move(done);
    ObjectPtr asset = op->GetAssetObject();
    if (!Engine::IsAlive(asset.get())) {
        CLog::Error("加载资源失败:" + bundleFileName + "  AssName:" + assetName);
        co_return nullptr;
    }
    co_return asset;
}

void AssetbundleModule::SynLoadObject(const std::string& bundleFileName, const std::string& assetName,
                                      const std::string& typeName, std::function<void(const ObjectPtr&)> callback) {
    // A hit calls back inside this call, before SynLoadObject returns, so callers must be ready
    // for that. The key holds no type name: an object stored under one type is also found by a
    // request for another, and SynLoadAsset's cast then decides between the object and null.
    if (ObjectPtr cached = caches_->Live(bundleFileName + assetName)) {
        if (callback) callback(cached);
        return;
    }
    // The returned task is dropped and the outcome travels through the callback alone. The cache
    // is filled when the load ends, so requests for the same key before that each start a load of
    // their own.
    SynLoadObjectTask(caches_, bundleFileName, assetName, typeName, std::move(callback));
}

Engine::Task<> AssetbundleModule::SynLoadObjectTask(CachesPtr caches, std::string bundleFileName,
                                                    std::string assetName, std::string typeName,
                                                    std::function<void(const ObjectPtr&)> callback) {
    ObjectPtr asset = co_await LoadObjectInternal(bundleFileName, assetName, typeName);
    // Stored before the callback runs, so a callback that asks for the same key again is served
    // from the cache. A null result is stored too, but Live treats it as absent and the next
    // request loads again.
    caches->objectDict[bundleFileName + assetName] = asset;
    if (callback) callback(asset);
}

// ----- templates -----

Engine::Task<Engine::GameObject*> AssetbundleModule::LoadTemplate(CachesPtr caches, std::string path,
                                                                  std::string assetName) {
    const std::string name = TemplateName(path, assetName);
    const std::string bundle = TemplateBundle(path);
    // Same key form as SynLoadObject, so both share entries: path "UI/Main" with no asset name
    // gives "ui/main.prefab.vantor3dMain".
    const std::string key = bundle + name;
    ObjectPtr found = caches->Live(key);
    if (!found) {
        found = co_await LoadObjectInternal(bundle, name, AssetTypeName<Engine::GameObject>());
        caches->objectDict[key] = found;
    }
    // The raw pointer owns nothing and found ends with this coroutine; the entry in objectDict is
    // what holds the module's share of the template. An object that is no GameObject yields null.
    co_return dynamic_cast<Engine::GameObject*>(found.get());
}

Engine::Task<Engine::GameObject*> AssetbundleModule::LoadPrefab(std::string path, std::string assetName) {
    Engine::GameObject* original = co_await LoadTemplate(caches_, std::move(path), std::move(assetName));
    // The awaitable form reports a missing template as an exception, whereas SynLoadPrefabTask
    // passes null to its callback.
    if (!Engine::IsAlive(original)) throw std::invalid_argument(kNoTemplate);
    co_return Engine::GameObject::Instantiate(original);
}

void AssetbundleModule::SynLoadPrefab(const std::string& path, InstanceCallback callback,
                                      const std::string& assetName) {
    SynLoadPrefabTask(caches_, path, assetName, std::move(callback));
}

Engine::Task<> AssetbundleModule::SynLoadPrefabTask(CachesPtr caches, std::string path, std::string assetName,
                                                    InstanceCallback callback) {
    Engine::GameObject* original = co_await LoadTemplate(std::move(caches), std::move(path), std::move(assetName));
    Engine::GameObject* instance = Engine::IsAlive(original) ? Engine::GameObject::Instantiate(original) : nullptr;
    if (callback) callback(instance);
}

// ----- scenes -----

Engine::Task<> AssetbundleModule::LoadScene(std::string scenePath, bool isAdditive, ProgressCallback progress) {
    co_await LoadSceneFromBundle(SceneBundleFileName(scenePath), LastPart(scenePath), isAdditive, std::move(progress));
}

void AssetbundleModule::SynLoadScene(const std::string& scenePath, bool isAdditive, SceneCallback completed,
                                     ProgressCallback progress) {
    SynLoadSceneFromBundle(SceneBundleFileName(scenePath), LastPart(scenePath), isAdditive, std::move(progress),
                           std::move(completed));
}

Engine::Task<> AssetbundleModule::LoadSceneFromBundle(std::string sceneBundle, std::string levelName, bool isAdditive,
                                                      ProgressCallback progress) {
    const double start = Engine::Time::realtimeSinceStartup();
    if (auto op = AssetBundleManager::LoadLevelAsync(sceneBundle, levelName, isAdditive)) {
        // An operation already at 1 skips the loop and reports just the final 1. A null operation
        // makes no progress calls and goes straight to the log lines.
        while (op->Progress() < 1.0f) {
            co_await Engine::EndOfFrame{};
            if (progress) progress(op->Progress());
            // Ends the wait for an operation that is done while its progress is still below 1; the
            // loop condition alone would keep waiting.
            if (op->IsDone()) break;
        }
        // Guarantees a closing 1 however the loop ended. The value can arrive twice: readings of
        // 0.4 and then 1 give the calls 0.4, 1, 1.
        if (progress) progress(1.0f);
    }
    // Subtracted as doubles and narrowed afterwards, so a long uptime does not cost the short
    // difference its precision.
    const float elapsed = static_cast<float>(Engine::Time::realtimeSinceStartup() - start);
    Engine::Debug::Log("Finished loading scene " + levelName + " in " + ToText(elapsed) + " seconds");
    Engine::Debug::Log("当前场景 " + ActiveSceneName());
}

void AssetbundleModule::SynLoadSceneFromBundle(std::string sceneBundle, std::string levelName, bool isAdditive,
                                               ProgressCallback progress, SceneCallback completed) {
    SynLoadSceneTask(std::move(sceneBundle), std::move(levelName), isAdditive, std::move(progress),
                     std::move(completed));
}

Engine::Task<> AssetbundleModule::SynLoadSceneTask(std::string sceneBundle, std::string levelName, bool isAdditive,
                                                   ProgressCallback progress, SceneCallback completed) {
    co_await LoadSceneFromBundle(std::move(sceneBundle), std::move(levelName), isAdditive, std::move(progress));
    // Reads the active scene at this moment, which need not be levelName, for instance when a
    // scene was added beside the active one.
    if (completed) completed(ActiveSceneName());
}

// ----- materials and atlases -----

Engine::Task<std::shared_ptr<Engine::Material>> AssetbundleModule::LoadMaterial(const std::string& name) {
    // For "UI/Glow" the bundle path is "Materials/UI/Glow.mat" and the asset "Glow". LoadAsset
    // takes its strings by value, so name need not outlive this call.
    return LoadAsset<Engine::Material>(MaterialPath(name), LastPart(name));
}

void AssetbundleModule::SynLoadMaterial(const std::string& name,
                                        std::function<void(std::shared_ptr<Engine::Material>)> callback) {
    SynLoadAsset<Engine::Material>(MaterialPath(name), LastPart(name), std::move(callback));
}

Engine::Task<std::shared_ptr<Engine::SpriteAtlas>> AssetbundleModule::LoadSpriteAtlas(const std::string& name) {
    return LoadAsset<Engine::SpriteAtlas>(AtlasPath(name), LastPart(name));
}

void AssetbundleModule::SynLoadSpriteAtlas(const std::string& name,
                                           std::function<void(std::shared_ptr<Engine::SpriteAtlas>)> callback) {
    SynLoadAsset<Engine::SpriteAtlas>(AtlasPath(name), LastPart(name), std::move(callback));
}

// ----- caches -----

AssetbundleModule::ObjectPtr AssetbundleModule::Caches::Live(const std::string& key) const {
    // A destroyed object is reported as absent, but its entry stays in the map, and in
    // CachedObjectCount, until a later load replaces it.
    auto it = objectDict.find(key);
    return it != objectDict.end() && Engine::IsAlive(it->second.get()) ? it->second : nullptr;
}

// Unlike Live, this hands back the entry as stored, even if the engine object behind it has been
// destroyed; the caller has to check. GetSprite and GetTexture2D work the same way.
AssetbundleModule::ObjectPtr AssetbundleModule::GetObject(const std::string& key) const {
    auto it = caches_->objectDict.find(key);
    return it == caches_->objectDict.end() ? nullptr : it->second;
}

std::shared_ptr<Engine::Sprite> AssetbundleModule::GetSprite(const std::string& key) const {
    auto it = caches_->spriteDict.find(key);
    return it == caches_->spriteDict.end() ? nullptr : it->second;
}

void AssetbundleModule::AddSprite(const std::string& key, std::shared_ptr<Engine::Sprite> sprite) {
    caches_->spriteDict[key] = std::move(sprite);
}

std::shared_ptr<Engine::Texture2D> AssetbundleModule::GetTexture2D(const std::string& key) const {
    auto it = caches_->textureDict.find(key);
    return it == caches_->textureDict.end() ? nullptr : it->second;
}

void AssetbundleModule::AddGetTexture2D(const std::string& key, std::shared_ptr<Engine::Texture2D> texture) {
    caches_->textureDict[key] = std::move(texture);
}

void AssetbundleModule::AddObject(const std::string& key, ObjectPtr object) {
    caches_->objectDict[key] = std::move(object);
}

}  // namespace GameFramework
