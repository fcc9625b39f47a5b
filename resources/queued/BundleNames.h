#pragma once
// The bundle naming rule of every loading generation: a bundle is named after the
// asset path it is requested by (the caller's path with the asset's file extension),
// lower-cased, with the bundle extension ".vantor3d" added. Scenes live in
// "scene/" + the lower-cased scene path + ".vantor" and load by the text after the
// last "/" as given; sprite atlases are requested as "UIAtlas/" + name +
// ".spriteatlas". Asset names inside a bundle are not lower-cased.
#include <string>
#include <string_view>

#include "core/settings/AppSetting.h"
#include "platform/AsciiText.h"

namespace GameFramework::BundleNames {

inline constexpr std::string_view kAtlasFolder = "UIAtlas/";
inline constexpr std::string_view kAtlasExtension = ".spriteatlas";

// lower(path) + ".vantor3d"
inline std::string OfAsset(std::string_view path) { return Engine::AsciiLower(path) + AppSetting::ExtName; }
// lower(path + ".prefab") + ".vantor3d"
inline std::string OfPrefab(std::string_view path) { return OfAsset(std::string(path) + ".prefab"); }
// "scene/" + lower(path) + ".vantor", then ".vantor3d" unless it ends so already.
inline std::string OfScene(std::string_view scenePath) {
    std::string name = "scene/" + Engine::AsciiLower(scenePath) + ".vantor";
    const std::string_view ext = AppSetting::ExtName;
    if (name.size() < ext.size() || name.compare(name.size() - ext.size(), ext.size(), ext) != 0) name += ext;
    return name;
}
// The text after the last "/", case kept (all of it without one): the scene a scene
// path loads, the asset an atlas path names.
inline std::string LastPart(std::string_view scenePath) {
    const size_t slash = scenePath.rfind('/');
    return std::string(slash == std::string_view::npos ? scenePath : scenePath.substr(slash + 1));
}
// The load path of an atlas: "UIAtlas/" + name + ".spriteatlas".
inline std::string AtlasPath(std::string_view atlasName) {
    return std::string(kAtlasFolder) + std::string(atlasName) + std::string(kAtlasExtension);
}
// lower("UIAtlas/" + name + ".spriteatlas.vantor3d")
inline std::string OfAtlas(std::string_view atlasName) { return OfAsset(AtlasPath(atlasName)); }

}  // namespace GameFramework::BundleNames
