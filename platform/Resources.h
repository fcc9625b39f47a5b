#pragma once
// Built-in resources of the engine stand-in: assets by path that ship with the app
// outside any bundle, under "Resources/" in the app's data folder (a folder, or the
// packaged app as a ZIP file). A path names the file without its extension;
// ".txt", ".json" and ".bytes" are tried after the exact name. Object templates
// are placed by path or read from "Resources/<path>.prefab". Also the engine's release of
// unused assets and the runtime's full collection.
#include <memory>
#include <string>

#include "platform/AssetBundle.h"
#include "platform/AsyncOperation.h"

namespace Engine {

class GameObject;
class Material;
class Font;
class AudioClip;

class Resources {
public:
    // The text asset of a built-in resource; null when there is none.
    static std::shared_ptr<TextAsset> LoadText(const std::string& path);
    // The material "Resources/<path>.mat" (Material.h's JSON); null when there is
    // none or it does not read (an error line then).
    static std::shared_ptr<Material> LoadMaterial(const std::string& path);
    // The audio clip "Resources/<path>.wav", else "Resources/<path>.ogg" (AudioClip.h);
    // null when there is neither or it does not decode (an error line then).
    static std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path);
    // The font "Resources/<path>" with ".ttf", ".ttc" or ".otf"; else the font file
    // that "Resources/<path>.fontref" names (one line: a file under the system's
    // font folder "/usr/share/fonts/"); null when there is none.
    static std::shared_ptr<Font> LoadFont(const std::string& path);
    // The object template placed under the path, else the one read from the app's
    // data file "Resources/<path>.prefab" (read once); null when there is neither.
    static GameObject* LoadTemplate(const std::string& path);
    // Places an object template under a path (kept inactive, across scene loads).
    static void PlaceTemplate(const std::string& path, GameObject* original);
    // Releases the assets nothing references any more; completes in a later frame.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    static int unloadUnusedCount();
    // Forgets placed templates and counts (engine reset).
    static void ResetForTests();
};

// The runtime's garbage collector: memory is released as it goes, so a full
// collection only counts the request.
class GC {
public:
    static void Collect();
    static int collectionCount();
};

}  // namespace Engine
