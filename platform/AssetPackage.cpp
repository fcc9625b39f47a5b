/*
 * Loads game assets from packages of bundle files described by a JSON manifest. Initialising a
 * package reads a manifest for the chosen play mode. A load request then finds the asset in it,
 * opens that asset's bundle after the bundles it depends on, checks size and MD5, and finishes a
 * handle with the result. Providers shared by the handles count how many of them use each bundle;
 * releasing a handle only lowers the counts, and UnloadUnusedAssets closes what has none left.
 * Failures travel as text, an empty string meaning success, and end up in the operation's Error.
 */
#include "platform/AssetPackage.h"

#include <openssl/evp.h>

#include <algorithm>
#include <charconv>
#include <boost/json.hpp>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>

#include "platform/Application.h"
#include "platform/AsciiText.h"
#include "platform/Engine.h"
#include "platform/FileIO.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Template.h"

namespace Engine {

namespace AssetPackageDetail {

// FillAsset compares an error with this text to tell a cancelled load from a real failure, so both
// places must use this one constant.
constexpr const char* kReleasedBeforeLoad = "the handle was released before its load";

// The asked-for bundle has depth 0 and depth 32 still passes, so a chain of 33 bundles opens and a
// 34th fails. A dependency cycle ends at this limit too.
constexpr int kMaxDependencyDepth = 32;
constexpr size_t kMaxVersionBytes = 4096;

// State shared by the static AssetPackageManager calls. The map owns the packages by name, and
// defaultPackage is a second owner, so a package stays alive as long as either, or a caller, holds
// it.
struct ManagerState {
    bool initialized = false;
    int64_t timeSlice = 30;
    std::map<std::string, std::shared_ptr<ResourcePackage>> packages;
    std::shared_ptr<ResourcePackage> defaultPackage;
};

// A function-local static is built on first use, so code running during static initialisation of
// another translation unit can already call the manager.
ManagerState& M() {
    static ManagerState state;
    return state;
}

bool ReadText(const boost::json::object& o, const char* key, std::string& out, std::string& error) {
    const auto* v = o.if_contains(key);
    // The comma expression stores the message first and then yields false as the return value. The
    // same form with std::nullopt is used throughout the parser.
    if (!v || !v->is_string()) return error = std::string("\"") + key + "\" is missing or no text", false;
    out = std::string(v->as_string());
    return true;
}

bool ReadTexts(const boost::json::object& o, const char* key, std::vector<std::string>& out, std::string& error) {
    const auto* v = o.if_contains(key);
    // An absent list is valid and leaves out as it was, unlike a missing text in ReadText, which
    // is an error.
    if (!v) return true;
    if (!v->is_array()) return error = std::string("\"") + key + "\" is no list", false;
    for (const auto& e : v->as_array()) {
        if (!e.is_string()) return error = std::string("\"") + key + "\" holds a value that is no text", false;
        out.emplace_back(e.as_string());
    }
    return true;
}

// Turns the exceptions of FileIO into the error text the callers pass on. Empty means that out
// holds the whole file.
std::string ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    try {
        out = FileIO::ReadAll(path, FileIO::DefaultMaxReadBytes);
        return {};
    } catch (const std::exception& e) {
        return e.what();
    }
}

// A package stream as libzip reads it: through a buffer of the managed read size.
class BufferedStream : public Zip::SourceStream {
public:
    BufferedStream(std::unique_ptr<IPackageStream> stream, uint32_t bufferSize)
        : stream_(std::move(stream)), buffer_(std::max<uint32_t>(1, bufferSize)) {}
    uint64_t Length() const override { return stream_->Length(); }
    void Seek(uint64_t position) override { stream_->Seek(position); }
    // Repeats short reads until count is met or the stream returns 0, so a result below count
    // means the end. With a 4-byte buffer and count 10 it asks for 4, 4 and 2 bytes. No bytes are
    // kept between calls, which is why Seek can go straight to the stream.
    size_t Read(uint8_t* out, size_t count) override {
        size_t got = 0;
        while (got < count) {
            const size_t n = stream_->Read(buffer_.data(), std::min(buffer_.size(), count - got));
            if (n == 0) break;
            std::copy_n(buffer_.begin(), n, out + got);
            got += n;
        }
        return got;
    }

private:
    std::unique_ptr<IPackageStream> stream_;
    std::vector<uint8_t> buffer_;
};

// Whether a version is older than another, both read as decimal numbers (an app
// installed over an older one brings a newer built-in root than its cache holds);
// false when either is no number.
bool OlderVersion(const std::string& version, const std::string& than) {
    int64_t a = 0, b = 0;
    const auto ra = std::from_chars(version.data(), version.data() + version.size(), a);
    const auto rb = std::from_chars(than.data(), than.data() + than.size(), b);
    if (ra.ec != std::errc() || ra.ptr != version.data() + version.size() || rb.ec != std::errc() ||
        rb.ptr != than.data() + than.size())
        return false;
    return a < b;
}

// The Android streaming-assets address "jar:file://<data>!/<path>" as the folder it
// names in the stand-in's packaged content; any other path as it is.
std::string LocalFolder(const std::string& path) {
    constexpr std::string_view scheme = "jar:file://";
    const size_t bang = path.find("!/");
    if (path.rfind(scheme, 0) != 0 || bang == std::string::npos) return path;
    return path.substr(scheme.size(), bang - scheme.size()) + "/" + path.substr(bang + 2);
}

}  // namespace AssetPackageDetail

// ---- manifest and version files ----

std::optional<PackageManifest> PackageManifest::Parse(std::string_view text, std::string& error) {
    using namespace AssetPackageDetail;
    boost::system::error_code ec;
    boost::json::value doc = boost::json::parse(text, ec);
    if (ec) return error = "manifest is no JSON: " + ec.message(), std::nullopt;
    if (!doc.is_object()) return error = "manifest is no JSON object", std::nullopt;
    const auto& o = doc.as_object();
    PackageManifest m;
    if (!ReadText(o, "package", m.package, error) || !ReadText(o, "version", m.version, error)) return std::nullopt;
    const auto* bundles = o.if_contains("bundles");
    const auto* assets = o.if_contains("assets");
    if (!bundles || !bundles->is_array()) return error = "\"bundles\" is missing or no list", std::nullopt;
    if (!assets || !assets->is_array()) return error = "\"assets\" is missing or no list", std::nullopt;
    std::set<std::string> names;
    for (const auto& b : bundles->as_array()) {
        if (!b.is_object()) return error = "a bundle is no object", std::nullopt;
        const auto& bo = b.as_object();
        PackageBundle pb;
        if (!ReadText(bo, "name", pb.name, error) || !ReadText(bo, "file", pb.fileName, error) ||
            !ReadText(bo, "md5", pb.md5, error))
            return std::nullopt;
        const auto* size = bo.if_contains("size");
        // Boost.JSON gives integers that fit as int64 and only larger ones as uint64, so both
        // kinds must be accepted. A negative or fractional number such as 10.0 is refused.
        if (!size || !(size->is_uint64() || size->is_int64()) || (size->is_int64() && size->as_int64() < 0))
            return error = "bundle \"" + pb.name + "\" has no size", std::nullopt;
        pb.size = size->is_uint64() ? size->as_uint64() : static_cast<uint64_t>(size->as_int64());
        const auto* method = bo.if_contains("loadMethod");
        // OpenBundle switches on this value and treats whatever is not 0, 1 or 2 as the stream
        // method, so the range has to be settled here.
        if (!method || !method->is_int64() || method->as_int64() < 0 || method->as_int64() > 3)
            return error = "bundle \"" + pb.name + "\" has no load method 0-3", std::nullopt;
        pb.loadMethod = static_cast<int>(method->as_int64());
        if (!ReadTexts(bo, "tags", pb.tags, error) || !ReadTexts(bo, "dependencies", pb.dependencies, error))
            return std::nullopt;
        if (pb.name.empty()) return error = "a bundle has an empty name", std::nullopt;
        // The file name is later used to build a path, so it must be a single path component that
        // cannot lead to another folder.
        if (!PackageFiles::IsSafeComponent(pb.fileName))
            return error = "bundle \"" + pb.name + "\" has an unsafe file name", std::nullopt;
        if (!names.insert(pb.name).second) return error = "bundle \"" + pb.name + "\" is listed twice", std::nullopt;
        m.bundles.push_back(std::move(pb));
    }
    // Checked only after all bundles are read, so that a bundle may depend on one listed after it.
    for (const auto& b : m.bundles)
        for (const auto& d : b.dependencies)
            if (!names.count(d))
                return error = "bundle \"" + b.name + "\" depends on the unlisted \"" + d + "\"", std::nullopt;
    std::set<std::string> locations;
    for (const auto& a : assets->as_array()) {
        if (!a.is_object()) return error = "an asset is no object", std::nullopt;
        const auto& ao = a.as_object();
        PackageAsset pa;
        if (!ReadText(ao, "location", pa.location, error) || !ReadText(ao, "type", pa.type, error) ||
            !ReadText(ao, "bundle", pa.bundle, error))
            return std::nullopt;
        if (!names.count(pa.bundle))
            return error = "asset \"" + pa.location + "\" names the unlisted bundle \"" + pa.bundle + "\"", std::nullopt;
        // Uniqueness ignores ASCII case because FindAsset does: "UI/Menu" and "ui/menu" would be
        // the same key, and the second could never be found.
        if (!locations.insert(AsciiLower(pa.location)).second)
            return error = "asset \"" + pa.location + "\" is listed twice", std::nullopt;
        m.assets.push_back(std::move(pa));
    }
    return m;
}

// Writes the same keys that Parse reads, so a manifest accepted there can be written out and
// parsed again. A new field has to be added in both places.
std::string PackageManifest::ToJson() const {
    boost::json::array bundlesOut;
    for (const auto& b : bundles) {
        boost::json::array tagsOut(b.tags.begin(), b.tags.end());
        boost::json::array depsOut(b.dependencies.begin(), b.dependencies.end());
        bundlesOut.push_back(boost::json::object{{"name", b.name},
                                                 {"file", b.fileName},
                                                 {"size", b.size},
                                                 {"md5", b.md5},
                                                 {"loadMethod", b.loadMethod},
                                                 {"tags", std::move(tagsOut)},
                                                 {"dependencies", std::move(depsOut)}});
    }
    boost::json::array assetsOut;
    for (const auto& a : assets)
        assetsOut.push_back(boost::json::object{{"location", a.location}, {"type", a.type}, {"bundle", a.bundle}});
    boost::json::object doc{{"package", package},
                            {"version", version},
                            {"bundles", std::move(bundlesOut)},
                            {"assets", std::move(assetsOut)}};
    return boost::json::serialize(doc);
}

// Bundle names match exactly, with case. The pointer refers into the bundles vector and is valid
// only while that vector is unchanged.
const PackageBundle* PackageManifest::FindBundle(std::string_view name) const {
    for (const auto& b : bundles)
        if (b.name == name) return &b;
    return nullptr;
}

// Locations match without regard to ASCII case. As in FindBundle, the result points into the
// manifest and must not outlive it.
const PackageAsset* PackageManifest::FindAsset(std::string_view location) const {
    const std::string wanted = AsciiLower(location);
    for (const auto& a : assets)
        if (AsciiLower(a.location) == wanted) return &a;
    return nullptr;
}

namespace PackageFiles {

std::string VersionFileName(const std::string& package) { return package + ".version"; }
// Package "base" with version "12" gives "base_12.json", so manifests of several versions can lie
// side by side while the version file selects one.
std::string ManifestFileName(const std::string& package, const std::string& version) {
    return package + "_" + version + ".json";
}

// Accepts 1 to 128 ASCII letters, digits, dots, underscores and hyphens. Slashes, backslashes and
// colons are thus out, and the names "." and ".." are refused separately because their characters
// would pass.
bool IsSafeComponent(std::string_view name) {
    if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::string> ParseVersion(std::string_view bytes, std::string& error) {
    // The limit applies to the raw bytes, before the surrounding white space is cut off.
    if (bytes.size() > AssetPackageDetail::kMaxVersionBytes) return error = "version file is too long", std::nullopt;
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!bytes.empty() && space(bytes.front())) bytes.remove_prefix(1);
    while (!bytes.empty() && space(bytes.back())) bytes.remove_suffix(1);
    // The version becomes part of a manifest file name, so it must meet the same rules. A file of
    // only white space is empty by now and fails here, while "12\r\n" has become "12".
    if (!IsSafeComponent(bytes)) return error = "version text is no safe file name", std::nullopt;
    return std::string(bytes);
}

std::string Md5Hex(const std::vector<uint8_t>& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // EVP_Digest returns 1 on success; on failure the result is an empty string instead of a
    // digest.
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &len, EVP_md5(), nullptr) != 1) return {};
    return DigestHex(digest, len);
}

// Writes the high half of each byte first, in lower case: byte 0xA5 becomes "a5". Texts compared
// with the result must be lower case as well.
std::string DigestHex(const unsigned char* digest, unsigned int length) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

}  // namespace PackageFiles

// ---- operations and handles ----

void PackageOperation::Finish(std::string error) {
    if (isDone()) return;
    Error = std::move(error);
    Status = Error.empty() ? EOperationStatus::Succeed : EOperationStatus::Failed;
    Complete();
}

PackageHandle::~PackageHandle() { Release(); }

// Gives back one count for each held bundle without closing it. The released_ flag makes an
// explicit call followed by the destructor count only once, and the handle cannot be used for a
// load afterwards.
void PackageHandle::Release() {
    if (released_) return;
    released_ = true;
    for (auto& p : held_)
        if (p->refs > 0) --p->refs;
    held_.clear();
}

// Returns null both when no asset was loaded and when the asset is not a GameObject, since the
// dynamic_cast yields null in either case.
GameObject* AssetHandle::InstantiateSync(Transform* parent) const {
    auto* original = dynamic_cast<const GameObject*>(AssetObject.get());
    return original ? GameObject::Instantiate(original, parent) : nullptr;
}

// ---- the package ----

ResourcePackage::~ResourcePackage() {
    for (auto& [name, p] : providers_)
        if (p->bundle) p->bundle->Unload(true);
}

// Chooses the manifest for the play mode and returns an error text, or empty on success. Because
// manifest_ is assigned last, and InitializeAsync takes it as the mark of an initialised package,
// a failed attempt can be repeated.
std::string ResourcePackage::ReadManifest(const InitializeParameters& parameters) {
    using namespace AssetPackageDetail;
    std::string manifestPath;
    // An earlier failed attempt in host mode may have left a cache path that must not carry over
    // into another mode.
    cacheRoot_.clear();
    switch (parameters.playMode) {
    case EPlayMode::EditorSimulateMode:
        if (parameters.simulateManifestFilePath.empty()) return "no simulated manifest path";
        manifestPath = parameters.simulateManifestFilePath;
        manifestFolder_ = std::filesystem::path(manifestPath).parent_path().string();
        break;
    case EPlayMode::OfflinePlayMode:
    case EPlayMode::HostPlayMode: {
        if (!parameters.decryptionServices) return "no decryption services";
        if (parameters.playMode == EPlayMode::HostPlayMode &&
            (!parameters.buildinQueryServices || !parameters.deliveryQueryServices || !parameters.remoteServices))
            return "host play mode needs the built-in query, the delivery query and the remote services";
        manifestFolder_ = LocalFolder(parameters.buildinRootDirectory);
        std::vector<uint8_t> bytes;
        const std::string versionPath = manifestFolder_ + "/" + PackageFiles::VersionFileName(name_);
        if (std::string err = ReadFile(versionPath, bytes); !err.empty()) return "version file: " + err;
        std::string error;
        auto version = PackageFiles::ParseVersion(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                                                   bytes.size()),
                                                  error);
        if (!version) return error;
        manifestPath = manifestFolder_ + "/" + PackageFiles::ManifestFileName(name_, *version);
        break;
    }
    default:
        return "play mode " + std::to_string(static_cast<int>(parameters.playMode)) + " is not supported";
    }
    std::vector<uint8_t> bytes;
    if (std::string err = ReadFile(manifestPath, bytes); !err.empty()) return "manifest: " + err;
    std::string error;
    auto manifest =
        PackageManifest::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
    if (!manifest) return error;
    // Guards against a file that is valid but belongs to another package, whose bundles would
    // otherwise be served under this name.
    if (manifest->package != name_) return "manifest is of package \"" + manifest->package + "\"";
    // A copy, because manifest may be replaced by a cached one below, while IsBuildinBundle must
    // go on answering from the manifest in the built-in root.
    buildinManifest_ = *manifest;
    if (parameters.playMode == EPlayMode::HostPlayMode) {
        cacheRoot_ = Application::persistentDataPath() + "/PackageCache/" + name_;
        try {
            FileIO::MakeFolders(CacheBundleFolder());
            // What a download left behind when the app ended under it.
            std::error_code ec;
            // The error code overload does not throw, so a failed removal is ignored here. The
            // folder is then created anew.
            std::filesystem::remove_all(DownloadTempFolder(), ec);
            FileIO::MakeFolders(DownloadTempFolder());
        } catch (const std::exception& e) {
            buildinManifest_.reset();
            return std::string("cache folder: ") + e.what();
        }
        // A version saved by an update starts from its cached manifest.
        std::vector<uint8_t> saved;
        // A missing version file is the normal state before a first update, so a failed read is
        // passed over silently and the built-in manifest stays in use.
        if (ReadFile(cacheRoot_ + "/" + PackageFiles::VersionFileName(name_), saved).empty()) {
            std::string why;
            auto version = PackageFiles::ParseVersion(
                std::string_view(reinterpret_cast<const char*>(saved.data()), saved.size()), why);
            std::optional<PackageManifest> cached;
            // With "9" saved and "10" built in, the built-in manifest is used; equal versions keep
            // the cached one. An unusable saved version is logged but does not fail the
            // initialisation.
            if (version && OlderVersion(*version, manifest->version))
                why = "version " + *version + " is older than the built-in " + manifest->version;
            else if (version)
                cached = ReadCachedManifest(*version, why);
            if (cached) manifest = std::move(cached);
            else Debug::LogError("package \"" + name_ + "\": the saved version is not used: " + why);
        }
    }
    manifest_ = std::move(*manifest);
    return {};
}

std::shared_ptr<InitializationOperation> ResourcePackage::InitializeAsync(InitializeParameters parameters) {
    auto op = std::make_shared<InitializationOperation>();
    op->Status = EOperationStatus::Processing;
    // The posted work holds the package weakly, so a pending operation does not keep it alive.
    // This needs a package owned by a shared_ptr, as CreatePackage makes it; otherwise the weak
    // pointer is empty and the operation fails.
    std::weak_ptr<ResourcePackage> self = weak_from_this();
    EngineLoop::Post([self, op, parameters = std::move(parameters)]() mutable {
        auto package = self.lock();
        if (!package) return op->Finish("the package is gone");
        // Checked when the posted work runs, not at the call, so of two requests queued together
        // the first can succeed and the second fails without touching its result.
        if (package->manifest_) return op->Finish("package \"" + package->name_ + "\" is initialised already");
        std::string error = package->ReadManifest(parameters);
        // Stored only on success. OpenBundle takes the decryption services from here on every
        // later load.
        if (error.empty()) package->params_ = std::move(parameters);
        else Debug::LogError("package \"" + package->name_ + "\": " + error);
        op->Finish(std::move(error));
    });
    return op;
}

std::string ResourcePackage::BundleFolder() const { return manifestFolder_; }

// Verifies the stored file as a whole and then opens it by the bundle's load method. The checks
// cover the bytes as they lie on disk, before any decryption, so the manifest's size and MD5 must
// describe that form.
std::string ResourcePackage::OpenBundle(const PackageBundle& bundle, std::shared_ptr<AssetBundle>& out) const {
    const std::string path = BundlePath(bundle);
    std::vector<uint8_t> stored;
    if (std::string err = AssetPackageDetail::ReadFile(path, stored); !err.empty())
        return "bundle \"" + bundle.name + "\": " + err;
    // The size comes first because it is cheaper than a digest and its message tells more about a
    // truncated file.
    if (stored.size() != bundle.size)
        return "bundle \"" + bundle.name + "\": size " + std::to_string(stored.size()) + " is not " +
               std::to_string(bundle.size);
    if (PackageFiles::Md5Hex(stored) != AsciiLower(bundle.md5)) return "bundle \"" + bundle.name + "\": MD5 mismatch";
    const DecryptFileInfo info{bundle.name, path};
    auto& hook = params_.decryptionServices;
    // Only method 0 works without the services. ReadManifest does not ask for them in simulate
    // mode, so the check is needed here.
    if (bundle.loadMethod != 0 && !hook) return "bundle \"" + bundle.name + "\" needs a decryption hook";
    try {
        switch (bundle.loadMethod) {
        case 0:
            out = AssetBundle::LoadFromMemory(std::move(stored));
            break;
        case 1: {
            const uint64_t offset = hook->LoadFromFileOffset(info);
            // For a file of 100 bytes an offset of 100 still passes and 101 is refused.
            if (offset > stored.size()) return "bundle \"" + bundle.name + "\": offset past the end";
            out = AssetBundle::LoadFromFile(path, offset);
            break;
        }
        case 2:
            out = AssetBundle::LoadFromMemory(hook->LoadFromMemory(info));
            break;
        default: {
            auto stream = hook->LoadFromStream(info);
            if (!stream) return "bundle \"" + bundle.name + "\": no stream";
            out = AssetBundle::LoadFromStream(
                std::make_unique<AssetPackageDetail::BufferedStream>(std::move(stream), hook->GetManagedReadBufferSize()));
            break;
        }
        }
    } catch (const std::exception& e) {
        return "bundle \"" + bundle.name + "\": " + e.what();
    }
    if (!out) return "bundle \"" + bundle.name + "\" does not open";
    return {};
}

// Opens a bundle after its dependencies and adds each one to held once. If A needs B and C, which
// both need D, held becomes D, B, C, A. On failure the dependencies already counted stay in held,
// and the caller has to release them.
std::string ResourcePackage::Acquire(const std::string& bundleName,
                                     std::vector<std::shared_ptr<PackageProvider>>& held, int depth) {
    if (depth > AssetPackageDetail::kMaxDependencyDepth) return "bundle \"" + bundleName + "\": dependencies too deep";
    // One count per bundle and handle: Release lowers the count once for each entry in held, so a
    // bundle reached by two routes must not be added again.
    for (const auto& p : held)
        if (p->name == bundleName) return {};
    const PackageBundle* bundle = manifest_->FindBundle(bundleName);
    if (!bundle) return "bundle \"" + bundleName + "\" is not listed";
    for (const auto& dep : bundle->dependencies)
        if (std::string err = Acquire(dep, held, depth + 1); !err.empty()) return err;
    auto& provider = providers_[bundleName];
    // A provider whose bundle is no longer loaded is refilled instead of replaced, so handles that
    // still hold it keep counting on the same object.
    if (!provider || !provider->bundle || !provider->bundle->loaded()) {
        std::shared_ptr<AssetBundle> opened;
        if (std::string err = OpenBundle(*bundle, opened); !err.empty()) {
            // The lookup above may have created an empty entry. Leaving it would give
            // UnloadUnusedAssets and the destructor a null provider to dereference. An entry that
            // already had a bundle stays.
            if (!provider || !provider->bundle) providers_.erase(bundleName);
            return err;
        }
        if (!provider) provider = std::make_shared<PackageProvider>();
        provider->name = bundleName;
        provider->bundle = std::move(opened);
    }
    ++provider->refs;
    held.push_back(provider);
    return {};
}

// The common first step of all loads: finds the asset, opens what it needs and ties the counts to
// the handle. On success asset points into manifest_.
std::string ResourcePackage::Prepare(const std::string& location, PackageHandle& handle, const PackageAsset*& asset) {
    // A handle let go before its load landed takes no bundle: nothing would release it.
    if (!handle.IsValid()) return AssetPackageDetail::kReleasedBeforeLoad;
    if (!manifest_) return "package \"" + name_ + "\" is not initialised";
    asset = manifest_->FindAsset(location);
    if (!asset) return "no asset at \"" + location + "\"";
    std::vector<std::shared_ptr<PackageProvider>> held;
    std::string err = Acquire(asset->bundle, held, 0);
    // Handed over even after a failure, so that the Release on the next line gives back the
    // dependencies that were counted before the error.
    handle.held_ = std::move(held);
    if (!err.empty()) handle.Release();
    return err;
}

// Shared by the synchronous and the posted load, and finishes the handle on every path. If the
// bundles open but the asset does not load, the handle keeps its counts until it is released.
void ResourcePackage::FillAsset(AssetHandle& handle, const std::string& location, const std::string& typeName) {
    const PackageAsset* asset = nullptr;
    std::string err = Prepare(location, handle, asset);
    if (err.empty()) {
        // The bundle is asked in lower case with the manifest's own spelling of the location, so
        // the caller's use of case does not matter.
        handle.AssetObject = providers_[asset->bundle]->bundle->LoadAsset(AsciiLower(asset->location), typeName);
        if (!handle.AssetObject) err = "asset \"" + location + "\" does not load as " + typeName;
    }
    // Letting go of a handle before its load is the caller's choice, so it goes into the handle's
    // Error but not into the log.
    if (!err.empty() && err != AssetPackageDetail::kReleasedBeforeLoad) Debug::LogError(err);
    handle.Finish(std::move(err));
}

std::shared_ptr<AssetHandle> ResourcePackage::LoadAssetAsync(const std::string& location,
                                                             const std::string& typeName) {
    // Requests are recorded at the call, before it is known whether the package is initialised or
    // the asset exists.
    asked_.push_back({"asset", location, typeName});
    auto handle = std::make_shared<AssetHandle>();
    handle->Status = EOperationStatus::Processing;
    std::weak_ptr<ResourcePackage> self = weak_from_this();
    // The lambda owns the handle, so the handle lives until the work has run even if the caller
    // drops it, and it is finished even when the package is gone.
    EngineLoop::Post([self, handle, location, typeName] {
        if (auto package = self.lock()) package->FillAsset(*handle, location, typeName);
        else handle->Finish("the package is gone");
    });
    return handle;
}

// Runs the load directly instead of posting it, so the returned handle is already finished, with
// either the asset or an error.
std::shared_ptr<AssetHandle> ResourcePackage::LoadAssetSync(const std::string& location,
                                                            const std::string& typeName) {
    asked_.push_back({"assetSync", location, typeName});
    auto handle = std::make_shared<AssetHandle>();
    FillAsset(*handle, location, typeName);
    return handle;
}

std::shared_ptr<AllAssetsHandle> ResourcePackage::LoadAllAssetsAsync(const std::string& location,
                                                                     const std::string& typeName) {
    asked_.push_back({"allAssets", location, typeName});
    auto handle = std::make_shared<AllAssetsHandle>();
    handle->Status = EOperationStatus::Processing;
    std::weak_ptr<ResourcePackage> self = weak_from_this();
    EngineLoop::Post([self, handle, location, typeName] {
        auto package = self.lock();
        if (!package) return handle->Finish("the package is gone");
        const PackageAsset* asset = nullptr;
        std::string err = package->Prepare(location, *handle, asset);
        if (err.empty()) {
            auto bundle = package->providers_[asset->bundle]->bundle;
            // The location only selects the bundle; the loop then tries everything in it. Objects
            // that do not load as typeName are skipped, so a bundle without a match gives an empty
            // list and still succeeds.
            for (const auto& info : bundle->assets())
                if (auto obj = bundle->LoadAsset(info.path, typeName)) handle->AllAssetObjects.push_back(obj);
        }
        if (!err.empty()) Debug::LogError(err);
        handle->Finish(std::move(err));
    });
    return handle;
}

std::shared_ptr<SceneHandle> ResourcePackage::LoadSceneAsync(const std::string& location, LoadSceneMode mode,
                                                             bool /*suspendLoad*/, int priority) {
    asked_.push_back({"scene", location, SceneAsset::kTypeName});
    auto handle = std::make_shared<SceneHandle>();
    handle->Status = EOperationStatus::Processing;
    handle->priority = priority;
    std::weak_ptr<ResourcePackage> self = weak_from_this();
    EngineLoop::Post([self, handle, location, mode] {
        auto package = self.lock();
        if (!package) return handle->Finish("the package is gone");
        const PackageAsset* asset = nullptr;
        std::string err = package->Prepare(location, *handle, asset);
        if (err.empty()) {
            const std::string name = AsciiLower(asset->location);
            auto op = SceneManager::LoadSceneAsync(name, mode);
            if (op) {
                handle->SceneName = name;
                // The handle finishes only when the scene operation completes. The callback shares
                // ownership of it, so the handle, and with it the counts on the scene's bundles,
                // lasts at least until then.
                op->OnCompleted([handle](AsyncOperation&) { handle->Finish({}); });
                return;
            }
            err = "scene \"" + location + "\" does not load";
        }
        Debug::LogError(err);
        handle->Finish(std::move(err));
    });
    return handle;
}

// Gives an empty string both before initialisation and for an unknown location.
std::string ResourcePackage::GetBundleName(const std::string& location) const {
    if (!manifest_) return {};
    const PackageAsset* asset = manifest_->FindAsset(location);
    return asset ? asset->bundle : std::string();
}

// Both names must match: a bundle that an update lists under the same name but with a new file
// name is not the built-in one.
bool ResourcePackage::IsBuildinBundle(const std::string& fileName, const std::string& bundleName) const {
    if (!buildinManifest_) return false;
    const PackageBundle* bundle = buildinManifest_->FindBundle(bundleName);
    return bundle && bundle->fileName == fileName;
}

// Closes the bundles whose count has fallen to zero. A dependency cannot go early, because every
// handle counts the dependencies along with the bundle it asked for.
void ResourcePackage::UnloadUnusedAssets() {
    for (auto it = providers_.begin(); it != providers_.end();) {
        if (it->second->refs <= 0) {
            if (it->second->bundle) it->second->bundle->Unload(true);
            // Erasing invalidates the iterator, so the loop goes on from the one that erase
            // returns.
            it = providers_.erase(it);
        } else {
            ++it;
        }
    }
}

std::vector<std::string> ResourcePackage::LoadedBundleNames() const {
    std::vector<std::string> out;
    for (const auto& [name, p] : providers_)
        if (p->bundle && p->bundle->loaded()) out.push_back(name);
    return out;
}

// ---- the manager ----

void AssetPackageManager::Initialize() { AssetPackageDetail::M().initialized = true; }
bool AssetPackageManager::Initialized() { return AssetPackageDetail::M().initialized; }
void AssetPackageManager::SetOperationSystemMaxTimeSlice(int64_t milliseconds) {
    AssetPackageDetail::M().timeSlice = milliseconds;
}
int64_t AssetPackageManager::OperationSystemMaxTimeSlice() { return AssetPackageDetail::M().timeSlice; }

std::shared_ptr<ResourcePackage> AssetPackageManager::TryGetPackage(const std::string& name) {
    auto& packages = AssetPackageDetail::M().packages;
    auto it = packages.find(name);
    return it == packages.end() ? nullptr : it->second;
}

// A name can be taken once; a second request is logged and returns null instead of the existing
// package, which TryGetPackage gives.
std::shared_ptr<ResourcePackage> AssetPackageManager::CreatePackage(const std::string& name) {
    auto& packages = AssetPackageDetail::M().packages;
    if (packages.count(name)) {
        Debug::LogError("package \"" + name + "\" exists already");
        return nullptr;
    }
    auto package = std::make_shared<ResourcePackage>(name);
    packages[name] = package;
    return package;
}

void AssetPackageManager::SetDefaultPackage(std::shared_ptr<ResourcePackage> package) {
    AssetPackageDetail::M().defaultPackage = std::move(package);
}
std::shared_ptr<ResourcePackage> AssetPackageManager::DefaultPackage() { return AssetPackageDetail::M().defaultPackage; }

// Downloads are stopped before the packages are let go. Resetting the state restores the defaults,
// such as the time slice of 30, and drops both owning references; a package that a caller still
// holds lives on.
void AssetPackageManager::Destroy() {
    ResourceDownloaderOperation::StopAll();
    AssetPackageDetail::M() = AssetPackageDetail::ManagerState{};
}

// Builds nothing: it reads the version file in the package's simulate folder and returns the path
// of the manifest it names, without checking that this file exists. On failure the path is empty,
// which ReadManifest reports as a missing simulated manifest path.
std::string EditorSimulateModeHelper::SimulateBuild(const std::string& packageName) {
    const std::string folder =
        AssetPackageDetail::LocalFolder(Application::streamingAssetsPath()) + "/PackageSimulate/" + packageName;
    std::vector<uint8_t> bytes;
    if (!AssetPackageDetail::ReadFile(folder + "/" + PackageFiles::VersionFileName(packageName), bytes).empty())
        return {};
    std::string error;
    auto version =
        PackageFiles::ParseVersion(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
    return version ? folder + "/" + PackageFiles::ManifestFileName(packageName, *version) : std::string();
}

}  // namespace Engine
