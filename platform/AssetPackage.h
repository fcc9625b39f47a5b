#pragma once
// The asset-package manager of the engine stand-in: named resource packages, each
// initialised in a play mode from a manifest of bundles and assets, loading assets,
// scenes and whole bundles through handles.
//
// Files of a built package (one folder, the built-in root):
//   "<package>.version"            the version text (one safe path component)
//   "<package>_<version>.json"     that version's manifest (below)
//   the bundle files, each named by its manifest entry (one safe path component)
// The manifest (JSON):
//   {"package":P,"version":V,
//    "bundles":[{"name":N,"file":F,"size":S,"md5":HEX,"loadMethod":M,
//                "tags":[..],"dependencies":[bundle names]}],
//    "assets":[{"location":L,"type":T,"bundle":N}]}
// A bundle file is an engine bundle (platform/AssetBundle.h) stored in the form its
// load method names: 0 plain, 1 at the offset the decryption hook gives, 2 the bytes
// the hook deciphers, 3 the hook's deciphering stream (libzip reads it as it needs,
// through a buffer of the hook's managed read size). Size and MD5 are those of
// the stored file and are checked before it opens.
//
// Play modes: editor simulation (1) reads the package folder that the simulated
// manifest path names, plain bundles only; offline (2) the built-in root; host (3)
// the built-in root with the built-in and delivery queries and the remote hook,
// and keeps a cache folder under the persistent-data folder, filled from the
// content server by the host operations below (AssetPackageHost.cpp). Any other
// mode fails the initialisation.
//
// Handles are async operations that complete in the message phase of a later frame
// (a synchronous load completes at once). A handle holds its bundle and the bundle's
// dependencies until it is released (or destroyed); UnloadUnusedAssets unloads the
// bundles no handle holds. Every location asked is recorded.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AssetBundle.h"
#include "platform/AsyncOperation.h"
#include "platform/Object.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace Engine {

enum class EPlayMode { EditorSimulateMode = 1, OfflinePlayMode = 2, HostPlayMode = 3, WebPlayMode = 4 };
enum class EOperationStatus { None, Processing, Succeed, Failed };

struct PackageBundle {
    std::string name;
    std::string fileName;
    uint64_t size = 0;
    std::string md5;  // lower-case hex of the stored file
    int loadMethod = 0;
    std::vector<std::string> tags;
    std::vector<std::string> dependencies;
};

struct PackageAsset {
    std::string location;
    std::string type;
    std::string bundle;
};

struct PackageManifest {
    std::string package;
    std::string version;
    std::vector<PackageBundle> bundles;
    std::vector<PackageAsset> assets;

    // None, with the reason in error, when the text is no manifest: not JSON, a field
    // missing or of the wrong kind, a load method outside 0-3, a file name that is not
    // one safe path component, a repeated bundle or location, an asset or dependency
    // naming an unlisted bundle.
    static std::optional<PackageManifest> Parse(std::string_view text, std::string& error);
    std::string ToJson() const;
    const PackageBundle* FindBundle(std::string_view name) const;
    // Locations compare in any case.
    const PackageAsset* FindAsset(std::string_view location) const;
};

namespace PackageFiles {
std::string VersionFileName(const std::string& package);
std::string ManifestFileName(const std::string& package, const std::string& version);
// A name that stays in its folder: not empty, not "." or "..", only letters, digits
// and "._-", at most 128 characters.
bool IsSafeComponent(std::string_view name);
// The version text of a version file (surrounding white space dropped); none, with
// the reason, when it is not one safe path component.
std::optional<std::string> ParseVersion(std::string_view bytes, std::string& error);
// Lower-case hex MD5 of the bytes.
std::string Md5Hex(const std::vector<uint8_t>& bytes);
// A digest's bytes as lower-case hex digits.
std::string DigestHex(const unsigned char* digest, unsigned int length);
}  // namespace PackageFiles

struct DecryptFileInfo {
    std::string BundleName;
    std::string FileLoadPath;
};

// A read-only stream of plain bytes.
class IPackageStream {
public:
    virtual ~IPackageStream() = default;
    // Up to count bytes; 0 at the end.
    virtual size_t Read(uint8_t* out, size_t count) = 0;
    virtual uint64_t Length() const = 0;
    // Moves to a byte position from the start.
    virtual void Seek(uint64_t position) = 0;
};

class IDecryptionServices {
public:
    virtual ~IDecryptionServices() = default;
    virtual uint64_t LoadFromFileOffset(const DecryptFileInfo& info) = 0;
    virtual std::vector<uint8_t> LoadFromMemory(const DecryptFileInfo& info) = 0;
    virtual std::unique_ptr<IPackageStream> LoadFromStream(const DecryptFileInfo& info) = 0;
    virtual uint32_t GetManagedReadBufferSize() = 0;
};

class IRemoteServices {
public:
    virtual ~IRemoteServices() = default;
    virtual std::string GetRemoteMainURL(const std::string& fileName) = 0;
    virtual std::string GetRemoteFallbackURL(const std::string& fileName) = 0;
};

class IBuildinQueryServices {
public:
    virtual ~IBuildinQueryServices() = default;
    virtual bool Query(const std::string& packageName, const std::string& fileName, const std::string& bundleName) = 0;
};

struct DeliveryFileInfo {
    std::string path;
    uint64_t offset = 0;
};

class IDeliveryQueryServices {
public:
    virtual ~IDeliveryQueryServices() = default;
    virtual bool Query(const std::string& packageName, const std::string& fileName) = 0;
    virtual DeliveryFileInfo GetDeliveryFileInfo(const std::string& packageName, const std::string& fileName) = 0;
};

struct InitializeParameters {
    EPlayMode playMode = EPlayMode::OfflinePlayMode;
    std::string simulateManifestFilePath;  // editor simulation
    std::shared_ptr<IDecryptionServices> decryptionServices;
    std::string buildinRootDirectory;
    std::shared_ptr<IBuildinQueryServices> buildinQueryServices;
    std::shared_ptr<IDeliveryQueryServices> deliveryQueryServices;
    std::shared_ptr<IRemoteServices> remoteServices;
};

// An operation of a package with its outcome.
class PackageOperation : public AsyncOperation {
public:
    EOperationStatus Status = EOperationStatus::None;
    std::string Error;
    bool IsDone() const { return isDone(); }
    void Finish(std::string error);  // empty error: succeeded
};
using InitializationOperation = PackageOperation;

class ResourcePackage;
class ResourceDownloaderOperation;

// A bundle opened by a package, shared by the handles that hold it.
struct PackageProvider {
    std::string name;
    std::shared_ptr<AssetBundle> bundle;
    int refs = 0;
};

// What every handle has: the outcome, the user-argument slot, the bundles it holds.
class PackageHandle : public PackageOperation {
public:
    ~PackageHandle() override;
    std::vector<std::any> UserArgs;
    // Lets go of the bundles; idempotent.
    void Release();
    bool IsValid() const { return !released_; }

private:
    friend class ResourcePackage;
    std::vector<std::shared_ptr<PackageProvider>> held_;
    bool released_ = false;
};

class AssetHandle : public PackageHandle {
public:
    std::shared_ptr<Object> AssetObject;
    // A new instance of the held object template; null when it holds none.
    GameObject* InstantiateSync(Transform* parent = nullptr) const;
};

class SceneHandle : public PackageHandle {
public:
    std::string SceneName;
};

class AllAssetsHandle : public PackageHandle {
public:
    std::vector<std::shared_ptr<Object>> AllAssetObjects;
};

struct AskedLocation {
    std::string kind;  // "asset", "assetSync", "allAssets", "scene"
    std::string location;
    std::string type;  // the type name asked ("Object" untyped)
};

// ---- host operations: the content server's version, manifests and bundles ----
//
// The content server (the remote hook's main address, its fallback after a failure
// of the main one; https, or http to this machine only) serves one folder:
//   "<package>.version"           the newest version text
//   "<package>_<version>.json"    that version's manifest
//   "<package>_<version>.hash"    lower-case hex MD5 of the manifest's bytes
//   the bundle files by their file names.
// The cache (under the persistent-data folder) keeps the same names:
//   PackageCache/<package>/<package>.version, _<version>.json, _<version>.hash
//   PackageCache/<package>/Bundles/<file name>
// and downloads go to PackageTemp/<package>/<file name>.<n>.download first: a file
// moves into Bundles/ only once its size and MD5 are those of its manifest entry, so
// the cache never holds a partial or unchecked file (the manifests and the saved
// version are written through that folder too). Host mode starts from the saved
// version's cached manifest when it reads, matches its hash and is not older than
// the built-in version (both decimal numbers); a bundle is read from the built-in
// root when the built-in manifest lists it with the same file name, size and MD5
// and the built-in query agrees, else from Bundles/.

class RequestPackageVersionOperation : public PackageOperation {
public:
    std::string PackageVersion;
};

class UpdatePackageManifestOperation : public PackageOperation {};

class PreDownloadContentOperation : public PackageOperation {
public:
    // A downloader of the version's bundles that carry no tag and are neither
    // built-in nor cached (tagged bundles come through tag downloaders). When the
    // pre-download did not succeed, a downloader with no file that fails at once.
    std::shared_ptr<ResourceDownloaderOperation> CreateResourceDownloader(int downloadingMaxNumber,
                                                                          int failedTryAgain, int timeoutSeconds);
    const PackageManifest* Manifest() const { return manifest_ ? &*manifest_ : nullptr; }

private:
    friend class ResourcePackage;
    std::weak_ptr<ResourcePackage> package_;
    std::optional<PackageManifest> manifest_;
};

// Downloads files into the cache, at most a number at once, each retried a number
// of times after a failure; the first file that fails after its retries fails the
// download (the others are stopped). Stays alive while it downloads.
class ResourceDownloaderOperation : public PackageOperation {
public:
    using DownloadProgress = std::function<void(int totalDownloadCount, int currentDownloadCount,
                                                int64_t totalDownloadBytes, int64_t currentDownloadBytes)>;
    using DownloadFileBegin = std::function<void(const std::string& fileName, int64_t sizeBytes)>;
    using DownloadOver = std::function<void(bool isSucceed)>;

    // Progress after each file that lands; the start of each file's first try;
    // the end of the download.
    DownloadProgress OnDownloadProgressCallback;
    DownloadFileBegin OnStartDownloadFileCallback;
    DownloadOver OnDownloadOverCallback;

    int TotalDownloadCount() const { return static_cast<int>(files_.size()); }
    int64_t TotalDownloadBytes() const { return totalBytes_; }
    int CurrentDownloadCount() const { return doneCount_; }
    int64_t CurrentDownloadBytes() const { return doneBytes_; }
    // Every try of every file, in order (main and fallback addresses alike).
    int RequestCount() const { return requests_; }
    // Starts the download once; with no file it succeeds at once.
    void BeginDownload();

    struct Job;
    ~ResourceDownloaderOperation() override;
    // Stops every download that is running, without its end callback (tests, through
    // AssetPackageManager::Destroy).
    static void StopAll();

private:
    friend class ResourcePackage;
    friend class PreDownloadContentOperation;
    void StartNext();
    void StartTry(const std::shared_ptr<Job>& job, bool fallback);
    void EndTry(const std::shared_ptr<Job>& job, std::string error);
    void End(std::string error);

    std::vector<PackageBundle> files_;
    std::shared_ptr<IRemoteServices> remote_;
    std::string cacheFolder_, tempFolder_;
    int maxNumber_ = 10, failedTryAgain_ = 3, timeoutSeconds_ = 60;
    int64_t totalBytes_ = 0, doneBytes_ = 0;
    int doneCount_ = 0, requests_ = 0;
    size_t next_ = 0;
    bool begun_ = false, ended_ = false;
    std::vector<std::shared_ptr<Job>> running_;
    std::string failOnBegin_;
};

namespace PackageFiles {
std::string ManifestHashFileName(const std::string& package, const std::string& version);
// A downloaded manifest as the pre-download takes it: its bytes must have the
// published MD5 (the hash file's text, white space around it dropped), read as a
// manifest (every file name one safe path component) of that package and version.
std::optional<PackageManifest> CheckDownloadedManifest(std::string_view bytes, std::string_view publishedHash,
                                                       const std::string& package, const std::string& version,
                                                       std::string& error);
// Whether an address may be asked for content: https, or http to 127.0.0.1,
// localhost or [::1]; no user information, blanks or control characters.
bool IsContentAddress(std::string_view url);
}  // namespace PackageFiles

class ResourcePackage : public std::enable_shared_from_this<ResourcePackage> {
public:
    explicit ResourcePackage(std::string name) : name_(std::move(name)) {}
    ~ResourcePackage();
    const std::string& PackageName() const { return name_; }

    // Reads the manifest in the message phase of a later frame.
    std::shared_ptr<InitializationOperation> InitializeAsync(InitializeParameters parameters);
    bool IsInitialized() const { return manifest_.has_value(); }
    EPlayMode PlayMode() const { return params_.playMode; }
    const InitializeParameters& Parameters() const { return params_; }
    const PackageManifest* Manifest() const { return manifest_ ? &*manifest_ : nullptr; }
    // Host mode's cache folder (empty in other modes).
    const std::string& CacheRoot() const { return cacheRoot_; }

    std::shared_ptr<AssetHandle> LoadAssetAsync(const std::string& location, const std::string& typeName = "Object");
    std::shared_ptr<AssetHandle> LoadAssetSync(const std::string& location, const std::string& typeName = "Object");
    template <class T>
    std::shared_ptr<AssetHandle> LoadAssetAsync(const std::string& location) {
        return LoadAssetAsync(location, T::kTypeName);
    }
    template <class T>
    std::shared_ptr<AssetHandle> LoadAssetSync(const std::string& location) {
        return LoadAssetSync(location, T::kTypeName);
    }
    // Every asset of the bundle that holds the location.
    std::shared_ptr<AllAssetsHandle> LoadAllAssetsAsync(const std::string& location,
                                                        const std::string& typeName = "Object");
    // The scene asset at the location, through the scene manager.
    std::shared_ptr<SceneHandle> LoadSceneAsync(const std::string& location, LoadSceneMode mode, bool suspendLoad,
                                                int priority);
    // The bundle holding the location; empty when the manifest lists no such location.
    std::string GetBundleName(const std::string& location) const;
    // Whether the manifest lists that bundle with exactly that file name.
    bool IsBuildinBundle(const std::string& fileName, const std::string& bundleName) const;
    // Unloads (with their objects) the bundles no handle holds.
    void UnloadUnusedAssets();
    // Names of the bundles open now.
    std::vector<std::string> LoadedBundleNames() const;

    const std::vector<AskedLocation>& AskedLocations() const { return asked_; }
    void ClearAskedLocations() { asked_.clear(); }

    // ---- host play mode (AssetPackageHost.cpp) ----
    // The version of the active manifest (empty before initialisation).
    std::string GetPackageVersion() const;
    // The manifest the built-in root holds (in offline mode the active one).
    const PackageManifest* BuildinManifest() const;
    // The content server's package version (its version file, main address first).
    std::shared_ptr<RequestPackageVersionOperation> RequestPackageVersionAsync(int timeoutSeconds);
    // Fetches and checks the manifest of a version and keeps it in the cache.
    std::shared_ptr<PreDownloadContentOperation> PreDownloadContentAsync(const std::string& packageVersion,
                                                                         int timeoutSeconds);
    // A downloader of the active manifest's bundles that carry one of the tags and
    // are neither built-in nor cached.
    std::shared_ptr<ResourceDownloaderOperation> CreateResourceDownloader(const std::vector<std::string>& tags,
                                                                          int downloadingMaxNumber,
                                                                          int failedTryAgain, int timeoutSeconds);
    // Makes the cached manifest of the version the active one; with autoSaveVersion
    // the next initialisation starts from it.
    std::shared_ptr<UpdatePackageManifestOperation> UpdatePackageManifestAsync(const std::string& packageVersion,
                                                                               bool autoSaveVersion,
                                                                               int timeoutSeconds);
    // Host mode's folders: the downloaded bundles, and the temporary files of
    // downloads in progress (emptied by every initialisation).
    std::string CacheBundleFolder() const;
    std::string DownloadTempFolder() const;

private:
    friend class PreDownloadContentOperation;
    // The bundles of a manifest that are neither built-in nor cached, in manifest order.
    std::vector<PackageBundle> MissingBundles(const PackageManifest& manifest,
                                              const std::vector<std::string>* tags) const;
    bool HasBuildinFile(const PackageBundle& bundle) const;
    bool HasCachedFile(const PackageBundle& bundle) const;
    std::string BundlePath(const PackageBundle& bundle) const;
    // The cached manifest of the version; none, with the reason, when it does not
    // read or does not match its hash.
    std::optional<PackageManifest> ReadCachedManifest(const std::string& version, std::string& error) const;
    std::shared_ptr<ResourceDownloaderOperation> MakeDownloader(std::vector<PackageBundle> files, int maxNumber,
                                                                int failedTryAgain, int timeoutSeconds);

    // Opens the bundle and its dependencies (dependencies first); the providers are
    // added to held. Empty error on success.
    std::string Acquire(const std::string& bundleName, std::vector<std::shared_ptr<PackageProvider>>& held,
                        int depth);
    std::string OpenBundle(const PackageBundle& bundle, std::shared_ptr<AssetBundle>& out) const;
    std::string BundleFolder() const;
    // Finds the asset and holds its bundles; empty error on success.
    std::string Prepare(const std::string& location, PackageHandle& handle, const PackageAsset*& asset);
    void FillAsset(AssetHandle& handle, const std::string& location, const std::string& typeName);
    std::string ReadManifest(const InitializeParameters& parameters);

    std::string name_;
    InitializeParameters params_;
    std::optional<PackageManifest> manifest_;
    std::optional<PackageManifest> buildinManifest_;
    std::string manifestFolder_;
    std::string cacheRoot_;
    std::map<std::string, std::shared_ptr<PackageProvider>> providers_;
    std::vector<AskedLocation> asked_;
};

class AssetPackageManager {
public:
    static void Initialize();
    static bool Initialized();
    static void SetOperationSystemMaxTimeSlice(int64_t milliseconds);
    static int64_t OperationSystemMaxTimeSlice();
    static std::shared_ptr<ResourcePackage> TryGetPackage(const std::string& name);
    // Null (and an error line) when a package of that name exists already.
    static std::shared_ptr<ResourcePackage> CreatePackage(const std::string& name);
    static void SetDefaultPackage(std::shared_ptr<ResourcePackage> package);
    static std::shared_ptr<ResourcePackage> DefaultPackage();
    // Drops every package (tests).
    static void Destroy();
};

class EditorSimulateModeHelper {
public:
    // The manifest path of the package's simulation build: the version file's manifest
    // in "<streaming assets>/PackageSimulate/<package>"
    // (the packer's "none" service writes such a build); empty when the version file
    // does not read.
    static std::string SimulateBuild(const std::string& packageName);
};

}  // namespace Engine
