#pragma once
// Asset bundles of the engine stand-in: a ZIP archive with an index entry
// ("bundle.json") that lists the assets in build order (full lower-case path, type,
// metadata) and one archive entry per asset. The first listed asset is the main
// asset. A bundle opens from a file (optionally at an offset, for files with a
// header in front) or from memory; loads are synchronous or async operations whose
// result is null on failure. Opening reads the archive's directory and the index;
// an asset's entry is inflated (within the archive limits of ZipArchive.h, its
// CRC-32 checked) when the asset loads. A bundle whose entries record more than
// the bundle limit in all is refused at open.
#include <boost/container_hash/hash.hpp>
#include <boost/json.hpp>
#include <boost/unordered/unordered_flat_map.hpp>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AsyncOperation.h"
#include "platform/LoadedObjects.h"
#include "platform/Object.h"
#include "platform/ZipArchive.h"

namespace Engine {

// A text or bytes asset.
class TextAsset : public LoadedAsset {
public:
    // The type name a typed load asks for (asset kinds "text" and "bytes").
    static constexpr const char* kTypeName = "TextAsset";
    TextAsset(std::string name, std::vector<uint8_t> bytes);
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

// The bundle manifest of a game (asset kind "manifest"): every bundle in build
// order with its direct and all (direct and indirect) dependencies, each list in a
// stable order, and the bundles that have variants. Stored as JSON:
//   {"bundles":[{"name":N,"direct":[..],"all":[..]}],"variants":[..]}
class AssetBundleManifest : public Object {
public:
    static constexpr const char* kTypeName = "AssetBundleManifest";
    struct Entry {
        std::string name;
        std::vector<std::string> direct;
        std::vector<std::string> all;
    };
    std::vector<std::string> GetAllAssetBundles() const;
    std::vector<std::string> GetAllAssetBundlesWithVariant() const { return variants; }
    // Empty for a bundle the manifest does not list.
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;
    std::vector<std::string> GetDirectDependencies(const std::string& bundle) const;

    // Null when the text is no manifest (a field of the wrong kind, a repeated
    // bundle name).
    static std::shared_ptr<AssetBundleManifest> FromJson(std::string_view text);
    std::string ToJson() const;

    std::vector<Entry> entries;
    std::vector<std::string> variants;

private:
    const Entry* FindEntry(const std::string& bundle) const;
};

struct BundleAssetInfo {
    std::string path;  // full lower-case path, e.g. "assets/data/config/levelconfig.json"
    std::string type;  // "text", "bytes", ...
    std::string entry; // archive entry holding the asset's bytes
    boost::json::object meta;
};

class SceneAsset;

// Asset kinds and what loads give: "text"/"bytes" TextAsset, "manifest"
// AssetBundleManifest, "texture" Texture2D (a PNG; a typed Sprite load gives its
// sprite, the rect, pivot and pixelsPerUnit of the metadata or the whole image,
// centre and 100), "atlas" SpriteAtlas, "material" Material, "prefab" an object
// template (type name "GameObject"), "scene" SceneAsset, "clip" AudioClip (WAV or
// OGG Vorbis bytes; the index's metadata holds its "length" in seconds), "mesh" Mesh
// (platform/Mesh.h). A TextAsset load of the kinds stored as JSON (templates, scenes,
// materials, atlases, meshes) gives their text.
class AssetBundle : public Object {
public:
    static constexpr const char* kIndexEntry = "bundle.json";

    // Null (and an error line) when the file or bytes are no bundle, or a bundle of the
    // same name is loaded already.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, uint64_t offset = 0);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes);
    // Read through the stream while loaded (directory at open, entries as they load).
    static std::shared_ptr<AssetBundle> LoadFromStream(std::unique_ptr<Zip::SourceStream> stream);

    class CreateRequest : public AsyncOperation {
    public:
        std::shared_ptr<AssetBundle> assetBundle;
    };
    // Completes in the message phase of a later frame.
    static std::shared_ptr<CreateRequest> LoadFromFileAsync(const std::string& path, uint64_t offset = 0);
    static std::shared_ptr<CreateRequest> LoadFromMemoryAsync(std::vector<uint8_t> bytes);

    const std::string& bundleName() const { return bundleName_; }
    std::vector<std::string> GetAllAssetNames() const;
    const std::vector<BundleAssetInfo>& assets() const { return assets_; }
    // Names in any case: the full path, the full path without its extension, the file
    // name with or without its extension, in that order.
    bool Contains(const std::string& name) const;
    const BundleAssetInfo* Find(const std::string& name) const;
    // The same lookup among the assets a typed load of that type name may give
    // ("Object" takes every kind).
    const BundleAssetInfo* Find(const std::string& name, const std::string& typeName) const;

    // The asset by full path or by file name (each with or without extension, any case);
    // null when the bundle has no such asset or it is of another kind, and null with
    // an error line when its entry is missing or cannot be read.
    std::shared_ptr<TextAsset> LoadTextAsset(const std::string& name);
    std::shared_ptr<TextAsset> mainAsset();
    // The first listed asset as its kind gives it (untyped).
    std::shared_ptr<Object> mainObject();
    // Typed load by name: the asset when its kind is one the type name takes
    // (see the kinds above; "Object" takes any), else null. Loading an asset twice
    // gives the same object; an object template stays outside every scene and is
    // kept until the bundle unloads.
    std::shared_ptr<Object> LoadAsset(const std::string& name, const std::string& typeName);
    template <class T>
    std::shared_ptr<T> LoadAsset(const std::string& name) {
        return std::dynamic_pointer_cast<T>(LoadAsset(name, T::kTypeName));
    }

    class AssetRequest : public AsyncOperation {
    public:
        std::shared_ptr<Object> asset;
    };
    std::shared_ptr<AssetRequest> LoadAssetAsync(const std::string& name, const std::string& typeName = "Object");

    // Reads the inflated bytes of an archive entry; false with an error line when it
    // is missing or cannot be read.
    bool ReadEntry(const std::string& entry, std::vector<uint8_t>& out) const;

    // Unloads the bundle; with unloadAllLoadedObjects the assets loaded from it are
    // destroyed too.
    void Unload(bool unloadAllLoadedObjects);
    bool loaded() const { return loaded_; }
    static std::vector<std::string> LoadedBundleNames();
    // Unloads every bundle still loaded (with their assets when asked).
    static void UnloadAllAssetBundles(bool unloadAllObjects);
    // The scene of that name among the loaded bundles' scenes, in load order.
    static std::shared_ptr<SceneAsset> FindLoadedScene(const std::string& name);

    AssetBundle();
    ~AssetBundle() override;

private:
    static std::shared_ptr<AssetBundle> Open(std::vector<uint8_t> bytes, const std::string& origin);
    // Reads the index of an opened archive; null (and an error line) when it is no bundle.
    static std::shared_ptr<AssetBundle> Open(std::unique_ptr<Zip::Archive> archive, const std::string& error,
                                             const std::string& origin);
    using AssetLookupFn = std::function<std::shared_ptr<Object>(const std::string&, const std::string&)>;
    std::shared_ptr<Object> Make(const BundleAssetInfo& info, const std::string& made);
    std::shared_ptr<Object> ReadAtlas(std::string_view text,
                                      const std::function<std::shared_ptr<Object>(const std::string&)>& refused);
    AssetLookupFn AssetLookup();
    // Listed assets by a lookup key, each key's assets in index order.
    class KeyIndex {
    public:
        void Reserve(size_t keys, size_t slots);
        void Add(std::string_view key, uint32_t asset);
        // The first asset of the key that fits, or null.
        template <class Fits>
        const BundleAssetInfo* First(std::string_view key, const std::vector<BundleAssetInfo>& assets, Fits fits) const;

    private:
        struct Slot {
            uint32_t asset;
            uint32_t next;  // the key's next slot, or kEnd
        };
        static constexpr uint32_t kEnd = UINT32_MAX;
        boost::unordered_flat_map<std::string_view, std::pair<uint32_t, uint32_t>, boost::hash<std::string_view>>
            heads_;  // first and last slot
        std::vector<Slot> slots_;
    };
    // Indexes the listed assets by path and by file name with and without extension.
    void IndexAssets();
    std::string bundleName_;
    std::vector<BundleAssetInfo> assets_;
    // The keys point into the asset paths, which stay as they are from open on.
    KeyIndex byPath_;
    KeyIndex byFileName_;
    // By path and the type made; unloading destroys them in that order.
    boost::unordered_flat_map<std::string, std::shared_ptr<Object>, boost::hash<std::string>> loadedAssets_;
    std::vector<std::string> making_;  // the assets being made, innermost last, against self-reference
    std::unique_ptr<Zip::Archive> archive_;  // the archive bytes and directory while loaded
    bool loaded_ = false;
};

// Builds a bundle archive in memory (the packing tool and tests).
class BundleWriter {
public:
    explicit BundleWriter(std::string bundleName);
    // Adds an asset; the path is stored lower-cased.
    void Add(const std::string& path, const std::string& type, const std::vector<uint8_t>& bytes,
             boost::json::object meta = {});
    void AddText(const std::string& path, const std::string& text);
    // The archive bytes; empty on failure.
    std::vector<uint8_t> Build() const;
    bool WriteTo(const std::string& file) const;

private:
    std::string name_;
    struct Item {
        BundleAssetInfo info;
        std::vector<uint8_t> bytes;
    };
    std::vector<Item> items_;
};

}  // namespace Engine
