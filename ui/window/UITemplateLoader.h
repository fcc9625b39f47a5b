#pragma once
// Where the windows' templates come from: one call that loads the template at a
// path, instantiates its asset of a name and calls back with the instance (null
// when the template or the asset was not delivered) and the loaded handle; and
// one call that releases a template's bundle. The UI module loads through it.
// Until the queued loading module serves templates, the default answers from the
// templates placed among the built-in resources by path, on the next frame, with
// no handle, and releases nothing.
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
    // The default loading: the template placed among the built-in resources under
    // the path, when its root is named after the asset, next frame, no handle.
    static void LoadPlaced(const std::string& templatePath, const std::string& assetName, bool active, Delivered done);

    // Replace the loading (tests, or the loading module once it serves templates).
    static inline LoadFn loadFn;
    static inline ReleaseFn releaseFn;
    static void ResetForTests();
};

}  // namespace GameFramework
