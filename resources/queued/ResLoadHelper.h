#pragma once
// The static front of queued loading: adds the conventional folders of the asset
// kinds to short names, refuses every call while package loading is switched on
// (AppSetting::UseNewRes), and resolves a short asset name to the full asset path
// inside a bundle. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Routine.h"
#include "platform/Texture.h"
#include "resources/queued/ResourcesModule.h"

namespace GameFramework {

class ResLoadHelper {
public:
    // False, with the refusal line, while package loading is switched on.
    static bool CheckQueuedMode();

    static std::shared_ptr<ResLoader> LoadAsset(const std::string& path, const LoadAssetCompleteHandler& onComplete,
                                                const ObjectArray& args = {});
    static void LoadAssetNow(const std::string& path, const LoadAssetCompleteHandler& onComplete,
                             const ObjectArray& args = {});
    static void LoadAssetNoExtName(const std::string& path, const LoadAssetCompleteHandler& onComplete,
                                   const ObjectArray& args = {});
    // "Prefabs/" + name
    static void LoadPrefab(const std::string& name, const LoadAssetCompleteHandler& onComplete,
                           const ObjectArray& args = {});
    static void LoadPrefabOri(const std::string& path, const LoadAssetCompleteHandler& onComplete,
                              const ObjectArray& args = {});
    // "Model/" + name
    static void LoadModelPrefab(const std::string& name, const LoadAssetCompleteHandler& onComplete,
                                const ObjectArray& args = {});
    // "Textures/" + name (the name carries its file extension)
    static void LoadTexture(const std::string& name, const LoadAssetCompleteHandler& onComplete,
                            const ObjectArray& args = {});
    // "Materials/" + name + ".mat"
    static void LoadMaterial(const std::string& name, const LoadAssetCompleteHandler& onComplete,
                             const ObjectArray& args = {});
    static void LoadScene(const std::string& scenePath, const LoadAssetCompleteHandler& onComplete,
                          bool isAdditive = false, const LoadProgressHandler& onProgress = nullptr);

    // Through task loading: AssetbundleModule.SynLoadSpriteAtlas of the atlas name.
    static void LoadSpriteAtlas(const std::string& atlasName,
                                std::function<void(std::shared_ptr<Engine::SpriteAtlas>)> callback);
    // Awaits task loading's LoadAsset of "UIAtlas/" + name + ".spriteatlas" with the
    // text after the last "/" as asset name; null at once while refused. A failure of
    // the load faults the task.
    static Engine::Task<std::shared_ptr<Engine::SpriteAtlas>> LoadSpriteAtlasAsync(std::string atlasName);

    // The full asset path inside the bundle that ends with the short name at a path
    // boundary; the lower-cased short name (and a log line) when none or several do.
    static std::string GetIntactBundleName(const std::string& shortName, Engine::AssetBundle& bundle);

    // Emptied by the module's shutdown.
    static void ClearNameCaches();
    static const std::map<std::string, std::string>& intactNameCache() { return intactNameCache_; }

private:
    static std::shared_ptr<ResourcesModule> Module();
    static inline std::map<std::string, std::string> intactNameCache_;
    static inline std::map<std::string, std::vector<std::string>> assetNamesCache_;
};

}  // namespace GameFramework
