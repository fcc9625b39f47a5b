#pragma once
// The task loading module (priority 120): loads assets, object templates, scenes,
// materials and sprite atlases through the bundle core, as awaitable tasks or
// through callbacks (the "Syn" forms), and keeps three caches: sprites callers
// built, textures cut out of atlases, and loaded engine objects. Its
// initialisation loads the game's bundle manifest into the core, which is what
// lets every bundle load of both live generations through.
//
// Naming: a bundle path is lower-cased and ".vantor3d" appended; asset names keep
// their case. Templates live in path + ".prefab" (asset: the caller's name, or the
// text after the last "/" of the path), scenes in "scene/" + lower-cased path +
// ".vantor.vantor3d" (level: the text after the last "/"), materials in
// "Materials/" + name + ".mat", atlases in "UIAtlas/" + name + ".spriteatlas".
//
// The object cache is filled by the callback forms and the template loads, keyed
// by bundle file name followed directly by the asset name; a null or destroyed
// entry counts as absent. The awaitable LoadAsset never caches. Every load adds
// references in the core and none is dropped here. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "core/registry/GameFrameModule.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace Engine {
class Sprite;
class Texture2D;
class Material;
class SpriteAtlas;
}  // namespace Engine

namespace GameFramework {

// The type name a typed load from a bundle asks for.
template <class T>
constexpr const char* AssetTypeName() {
    if constexpr (std::is_same_v<T, Engine::Object>)
        return "Object";
    else
        return T::kTypeName;
}

class AssetbundleModule : public GameFrameModule {
public:
    using ObjectPtr = std::shared_ptr<Engine::Object>;
    using ProgressCallback = std::function<void(float)>;
    using SceneCallback = std::function<void(const std::string&)>;
    using InstanceCallback = std::function<void(Engine::GameObject*)>;

    static constexpr const char* kInitializedLine = "AssetbundleModule初始化完成";

    int Priority() const override { return 120; }
    // The first call loads the manifest and reports completion two frames after its
    // operation ends; a call on an initialised module only reports completion.
    void Init(const ObjectArray& args) override;
    void Start() override {}
    void Update(float, float) override {}
    // Empties the caches, shuts the bundle core down and clears the flag.
    void Shutdown() override;

    // "加载资源失败:" + bundle file name + "  AssName:" + asset name when the asset is
    // missing; the task yields the asset of that type, or null.
    template <class T>
    static Engine::Task<std::shared_ptr<T>> LoadAssetInternal(std::string bundleFileName, std::string assetName) {
        ObjectPtr asset = co_await LoadObjectInternal(std::move(bundleFileName), std::move(assetName), AssetTypeName<T>());
        co_return std::dynamic_pointer_cast<T>(std::move(asset));
    }
    // Asks the core every time; nothing is cached.
    template <class T>
    static Engine::Task<std::shared_ptr<T>> LoadAsset(std::string bundlePath, std::string assetName) {
        return LoadAssetInternal<T>(BundleFileName(bundlePath), std::move(assetName));
    }
    // Served from the object cache when the key holds a live object (null when it is
    // no T, without loading); otherwise loaded, stored (null included) and handed over.
    template <class T>
    void SynLoadAsset(const std::string& bundlePath, const std::string& assetName,
                      std::function<void(std::shared_ptr<T>)> callback) {
        SynLoadObject(BundleFileName(bundlePath), assetName, AssetTypeName<T>(),
                      [callback = std::move(callback)](const ObjectPtr& asset) {
                          if (callback) callback(std::dynamic_pointer_cast<T>(asset));
                      });
    }

    // A new instance of the template for every request (only the template is
    // cached). A missing template fails the task with the engine's instantiate error.
    Engine::Task<Engine::GameObject*> LoadPrefab(std::string path, std::string assetName = {});
    // A missing template calls back with none after the load's error line.
    void SynLoadPrefab(const std::string& path, InstanceCallback callback, const std::string& assetName = {});

    Engine::Task<> LoadScene(std::string scenePath, bool isAdditive, ProgressCallback progress = {});
    void SynLoadScene(const std::string& scenePath, bool isAdditive, SceneCallback completed = {},
                      ProgressCallback progress = {});
    // Progress after each frame the level operation runs, then 1; then the two lines
    // "Finished loading scene <level> in <seconds> seconds" and "当前场景 <active>".
    static Engine::Task<> LoadSceneFromBundle(std::string sceneBundle, std::string levelName, bool isAdditive,
                                              ProgressCallback progress = {});
    // As above, then the completion gets the active scene's name.
    static void SynLoadSceneFromBundle(std::string sceneBundle, std::string levelName, bool isAdditive,
                                       ProgressCallback progress, SceneCallback completed);

    Engine::Task<std::shared_ptr<Engine::Material>> LoadMaterial(const std::string& name);
    void SynLoadMaterial(const std::string& name, std::function<void(std::shared_ptr<Engine::Material>)> callback);
    Engine::Task<std::shared_ptr<Engine::SpriteAtlas>> LoadSpriteAtlas(const std::string& name);
    void SynLoadSpriteAtlas(const std::string& name, std::function<void(std::shared_ptr<Engine::SpriteAtlas>)> callback);

    // The caches: the entry under the key, or null; adding replaces the entry.
    std::shared_ptr<Engine::Sprite> GetSprite(const std::string& key) const;
    void AddSprite(const std::string& key, std::shared_ptr<Engine::Sprite> sprite);
    std::shared_ptr<Engine::Texture2D> GetTexture2D(const std::string& key) const;
    void AddGetTexture2D(const std::string& key, std::shared_ptr<Engine::Texture2D> texture);
    ObjectPtr GetObject(const std::string& key) const;
    void AddObject(const std::string& key, ObjectPtr object);
    size_t CachedObjectCount() const { return caches_->objectDict.size(); }

    // lower(path) + ".vantor3d"
    static std::string BundleFileName(const std::string& path);
    // The text after the last "/", or all of it.
    static std::string LastPart(const std::string& name);
    // "scene/" + lower(path) + ".vantor.vantor3d"
    static std::string SceneBundleFileName(const std::string& scenePath);
    // "Materials/" + name + ".mat" and "UIAtlas/" + name + ".spriteatlas".
    static std::string MaterialPath(const std::string& name);
    static std::string AtlasPath(const std::string& name);

private:
    struct Caches {
        std::map<std::string, std::shared_ptr<Engine::Sprite>> spriteDict;
        std::map<std::string, std::shared_ptr<Engine::Texture2D>> textureDict;
        std::map<std::string, ObjectPtr> objectDict;
        // A live entry, or null.
        ObjectPtr Live(const std::string& key) const;
    };
    using CachesPtr = std::shared_ptr<Caches>;

    Engine::Routine LoadManifestRoutine();
    static Engine::Task<ObjectPtr> LoadObjectInternal(std::string bundleFileName, std::string assetName,
                                                      std::string typeName);
    // The callback core of the object cache.
    void SynLoadObject(const std::string& bundleFileName, const std::string& assetName, const std::string& typeName,
                       std::function<void(const ObjectPtr&)> callback);
    static Engine::Task<> SynLoadObjectTask(CachesPtr caches, std::string bundleFileName, std::string assetName,
                                            std::string typeName, std::function<void(const ObjectPtr&)> callback);
    // The template from the cache or loaded (and stored).
    static Engine::Task<Engine::GameObject*> LoadTemplate(CachesPtr caches, std::string path, std::string assetName);
    static Engine::Task<> SynLoadPrefabTask(CachesPtr caches, std::string path, std::string assetName,
                                            InstanceCallback callback);
    static Engine::Task<> SynLoadSceneTask(std::string sceneBundle, std::string levelName, bool isAdditive,
                                           ProgressCallback progress, SceneCallback completed);

    // Shared with the loads in flight, so that a load finishing after the module is
    // gone stores into caches nobody reads instead of freed memory.
    CachesPtr caches_ = std::make_shared<Caches>();
};

}  // namespace GameFramework
