#pragma once
// The static front of task loading: builds bundle paths from short names
// ("Textures/", "Prefabs/", "Model/" in front), calls the task loading module and
// hands results back as awaitable tasks or through callbacks matched to their
// request by a load id. The id of a callback request is reported through
// LoadTakId before any loading starts, so it is known even when the result comes
// from the module's object cache inside the call. Main thread only; the module is
// created on first use (its sprite and texture caches need its Init).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/registry/GameFrameEntry.h"
#include "platform/AudioClip.h"
#include "platform/Routine.h"
#include "platform/Texture.h"
#include "resources/task/AssetbundleModule.h"

namespace GameFramework {

class LoadHelper {
public:
    using TakIdCallback = std::function<void(int)>;
    template <class T>
    using ResultCallback = std::function<void(int, std::shared_ptr<T>)>;
    using InstanceCallback = std::function<void(int, Engine::GameObject*)>;

    // The last id handed out (0 at start).
    static inline int32_t lastLoadID = 0;
    // 1, 2, ..., 2147483646, then 0, 1, ...: the largest value is never handed out.
    static int32_t NextLoadID();
    static void ResetForTests() { lastLoadID = 0; }

    // The text of the last path part before its first ".".
    static std::string FirstPiece(const std::string& name);

    // The asset of that name (the first piece of the path when none is given);
    // never cached.
    template <class T>
    static Engine::Task<std::shared_ptr<T>> LoadAsset(const std::string& assetBundleName,
                                                      const std::string& assetName = {}) {
        return AssetbundleModule::LoadAsset<T>(assetBundleName, AssetNameOf(assetBundleName, assetName));
    }
    // Through the module's object cache.
    template <class T>
    static void LoadAsset(const std::string& assetBundleName, ResultCallback<T> CallBack, const TakIdCallback& LoadTakId,
                          const std::string& assetName = {}) {
        LoadWithId<T>(assetBundleName, AssetNameOf(assetBundleName, assetName), std::move(CallBack), LoadTakId);
    }

    // The clip of the bundle path as passed (normally with its file extension;
    // asset: the first piece of the path); null when it cannot be loaded. Never cached.
    static Engine::Task<std::shared_ptr<Engine::AudioClip>> LoadSound(const std::string& name) {
        return AssetbundleModule::LoadAsset<Engine::AudioClip>(name, FirstPiece(name));
    }

    // The texture "Textures/" + name + ".png" (asset: the last part of the name);
    // the awaitable form never caches, the callback form goes through the object cache.
    static Engine::Task<std::shared_ptr<Engine::Texture2D>> LoadTexture(const std::string& name);
    static void LoadTexture(const std::string& name, ResultCallback<Engine::Texture2D> CallBack,
                            const TakIdCallback& LoadTakId);
    // A sprite over the whole texture "Textures/" + name + ".png" (pivot at the
    // lower-left corner, named after the texture), cached under the name as passed.
    static Engine::Task<std::shared_ptr<Engine::Sprite>> LoadSprite(std::string name);
    // The same over the texture at the path as passed, whose last part carries the
    // file extension (asset: the last part without it); a last part without "."
    // fails the task.
    static Engine::Task<std::shared_ptr<Engine::Sprite>> LoadSpriteForAll(std::string path);
    // A texture holding the pixels of the atlas's sprite, cached under
    // uiAtlas + "/" + spriteName; null when the atlas or the sprite is missing.
    static Engine::Task<std::shared_ptr<Engine::Texture2D>> LoadTexture2DForAtlas(std::string uiAtlas,
                                                                               std::string spriteName);

    // A new instance of "Prefabs/" + name; a missing template fails the task.
    static Engine::Task<Engine::GameObject*> LoadPrefab(const std::string& PrefabsName);
    // A missing template calls back with the id and none.
    static void LoadPrefab(const std::string& PrefabsName, InstanceCallback CallBack, const TakIdCallback& LoadTakId);
    // The same under "Model/".
    static Engine::Task<Engine::GameObject*> LoadModelPrefab(const std::string& PrefabsName);
    static void LoadModelPrefab(const std::string& PrefabsName, InstanceCallback CallBack,
                                const TakIdCallback& LoadTakId);

    static Engine::Task<> LoadScene(const std::string& sceneName, bool isAdditive,
                                    AssetbundleModule::ProgressCallback cbProgress = {});
    // CallBack gets the id once the scene load has ended.
    static void LoadScene(const std::string& sceneName, std::function<void(int)> CallBack,
                          const TakIdCallback& LoadTakId, bool isAdditive,
                          AssetbundleModule::ProgressCallback cbProgress = {});

private:
    template <class T>
    static void LoadWithId(const std::string& bundlePath, const std::string& assetName, ResultCallback<T> CallBack,
                           const TakIdCallback& LoadTakId) {
        const int id = Announce(LoadTakId);
        Module()->SynLoadAsset<T>(bundlePath, assetName, [id, CallBack = std::move(CallBack)](std::shared_ptr<T> asset) {
            if (CallBack) CallBack(id, std::move(asset));
        });
    }
    static std::string TexturePath(const std::string& name) { return "Textures/" + name + ".png"; }
    static Engine::Task<std::shared_ptr<Engine::Sprite>> SpriteOverTexture(std::string key, std::string bundlePath,
                                                                           std::string assetName);
    static std::shared_ptr<AssetbundleModule> Module() { return GameFrameEntry::GetModule<AssetbundleModule>(); }
    // Takes the next id and reports it.
    static int Announce(const TakIdCallback& LoadTakId);
    static std::string AssetNameOf(const std::string& bundlePath, const std::string& assetName) {
        return assetName.empty() ? FirstPiece(bundlePath) : assetName;
    }
    static void LoadTemplate(const std::string& path, InstanceCallback CallBack, const TakIdCallback& LoadTakId);
    static Engine::Task<> LoadSceneTask(std::string sceneName, int id, std::function<void(int)> CallBack,
                                        bool isAdditive, AssetbundleModule::ProgressCallback cbProgress);
};

}  // namespace GameFramework
