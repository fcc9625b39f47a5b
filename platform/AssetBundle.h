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
#include <boost/json.hpp>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/AsyncOperation.h"
#include "platform/Object.h"
#include "platform/ZipArchive.h"

namespace Engine {

// A text or bytes asset.
class TextAsset : public Object {
public:
    TextAsset(std::string name, std::vector<uint8_t> bytes);
    std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};

struct BundleAssetInfo {
    std::string path;  // full lower-case path, e.g. "assets/data/config/levelconfig.json"
    std::string type;  // "text", "bytes", ...
    std::string entry; // archive entry holding the asset's bytes
    boost::json::object meta;
};

class AssetBundle : public Object {
public:
    static constexpr const char* kIndexEntry = "bundle.json";

    // Null (and an error line) when the file or bytes are no bundle, or a bundle of the
    // same name is loaded already.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, uint64_t offset = 0);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<uint8_t> bytes);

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
    bool Contains(const std::string& name) const;
    const BundleAssetInfo* Find(const std::string& name) const;

    // The asset by full path or by file name (with or without extension, any case);
    // null when the bundle has no such asset or it is of another kind, and null with
    // an error line when its entry is missing or cannot be read.
    std::shared_ptr<TextAsset> LoadTextAsset(const std::string& name);
    std::shared_ptr<TextAsset> mainAsset();

    class AssetRequest : public AsyncOperation {
    public:
        std::shared_ptr<Object> asset;
    };
    std::shared_ptr<AssetRequest> LoadAssetAsync(const std::string& name);

    // Reads the inflated bytes of an archive entry; false with an error line when it
    // is missing or cannot be read.
    bool ReadEntry(const std::string& entry, std::vector<uint8_t>& out) const;

    // Unloads the bundle; with unloadAllLoadedObjects the assets loaded from it are
    // destroyed too.
    void Unload(bool unloadAllLoadedObjects);
    bool loaded() const { return loaded_; }
    static std::vector<std::string> LoadedBundleNames();

    AssetBundle();
    ~AssetBundle() override;

private:
    static std::shared_ptr<AssetBundle> Open(std::vector<uint8_t> bytes, const std::string& origin);
    std::string bundleName_;
    std::vector<BundleAssetInfo> assets_;
    std::map<std::string, std::shared_ptr<Object>> loadedAssets_;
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
