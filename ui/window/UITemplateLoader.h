#pragma once
// Where the windows' templates come from: one call that loads the template at a
// path, instantiates its asset of a name and calls back with the instance (null
// when the template or the asset was not delivered) and the loaded handle; and
// one call that releases a template's bundle. The UI module loads through it while
// package loading is off (with it on, the package serves the templates). By
// default the queued loading module serves (ResourcesModule.LoadPrefab of the path,
// the handle's Instantiate, UnloadUnusedBundle); tests and tools may install their
// own loading, for example LoadPlaced, the templates among the built-in resources.
#include <functional>
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "resources/queued/ResourcesInfo.h"

namespace GameFramework {

class UITemplateLoader {
public:
    using Delivered = std::function<void(Engine::GameObject* instance, std::shared_ptr<ResourcesInfo> handle)>;
    // (template path such as "UI/Main/MainUI", asset name, instance active, callback)
    using LoadFn = std::function<void(const std::string&, const std::string&, bool, Delivered)>;
    // (template path with its extension, such as "UI/Main/MainUI.prefab")
    using ReleaseFn = std::function<void(const std::string&)>;

    static void Load(const std::string& templatePath, const std::string& assetName, bool active, Delivered done);
    static void Release(const std::string& templatePathWithExtension);
    // Lets the loading module start what was just requested (its per-frame update
    // with no elapsed time), as the UI root's load does.
    static void Tick();
    // The default loading: the template placed among the built-in resources under
    // the path, when its root is named after the asset, next frame, no handle.
    static void LoadPlaced(const std::string& templatePath, const std::string& assetName, bool active, Delivered done);

    // Replace the loading (tests, or the loading module once it serves templates).
    static inline LoadFn loadFn;
    static inline ReleaseFn releaseFn;
    static void ResetForTests();
};

}  // namespace GameFramework
