#pragma once
// Where a bundle or raw file of the current game lives and how it is stored: the
// only way the rest of the system learns a bundle's file location. The streaming
// kind serves the list shipped in the app's streaming assets, the sandbox kind a
// list shipped in a store asset pack. A name the list does not hold gives the
// warning "Not found element in patch manifest : " + name and a location with an
// empty LocalPath.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/settings/GamePackQueries.h"
#include "resources/bundles/PatchManifest.h"

namespace GameFramework {

class BundleAssetInfo {
public:
    // The short form: no version, not encrypted, no stored name or seed, in the app.
    BundleAssetInfo(std::string bundleName, std::string localPath);
    // Writes the creation line on the detailed bundle channel when the log is on
    // (the seed is a key: its line shows "randomSeed[]").
    BundleAssetInfo(std::string bundleName, std::string localPath, std::string remoteURL, int32_t version,
                    bool isEncrypAB, std::string obfuscatorName, std::optional<std::string> randomSeed,
                    bool isInApp);

    const std::string& BundleName() const { return bundleName_; }
    const std::string& ObfuscatorName() const { return obfuscatorName_; }
    // Empty: the bundle is not in the list.
    const std::string& LocalPath() const { return localPath_; }
    const std::string& RemoteURL() const { return remoteURL_; }
    int32_t Version() const { return version_; }
    bool IsEncrypAB = false;
    std::optional<std::string> RandomSeed;
    bool isInApp = true;
    // The list's digest and size of the stored file (checked in the web resource mode).
    std::string MD5;
    uint64_t Size = 0;

private:
    std::string bundleName_;
    std::string obfuscatorName_;
    std::string localPath_;
    std::string remoteURL_;
    int32_t version_ = 0;
};

class RawAssetInfo {
public:
    RawAssetInfo(std::string assetName, std::string localPath);
    RawAssetInfo(std::string assetName, std::string localPath, std::string remoteURL, int32_t version, bool isInApp);

    const std::string& AssetName() const { return assetName_; }
    const std::string& LocalPath() const { return localPath_; }
    const std::string& RemoteURL() const { return remoteURL_; }
    int32_t Version() const { return version_; }
    bool IsInAPP() const { return isInApp_; }

private:
    std::string assetName_;
    std::string localPath_;
    std::string remoteURL_;
    int32_t version_ = 0;
    bool isInApp_ = true;
};

class IBundleServices {
public:
    virtual ~IBundleServices() = default;
    virtual bool CheckContentIntegrity(const std::string& bundleName) = 0;
    virtual BundleAssetInfo GetAssetBundleInfo(const std::string& bundleName) = 0;
    virtual RawAssetInfo GetRawAssetInfo(const std::string& assetName) = 0;
    virtual bool CheckHaveLocalAsset(const std::string& bundleName) = 0;
};

class StreamingBundleServices : public IBundleServices {
public:
    // Builds the manifest from the list text, replacing an earlier one; false (and
    // no manifest) when the list is malformed.
    bool ReadStreamingPatchManifest(std::string_view listText);
    const std::shared_ptr<PatchManifest>& manifest() const { return manifest_; }

    bool CheckContentIntegrity(const std::string&) override { return true; }
    // LocalPath: AppSetting::ABStreamingAssetsPath() + the stored name; in the app.
    BundleAssetInfo GetAssetBundleInfo(const std::string& bundleName) override;
    RawAssetInfo GetRawAssetInfo(const std::string& assetName) override;
    bool CheckHaveLocalAsset(const std::string& bundleName) override;

private:
    std::shared_ptr<PatchManifest> manifest_;
};

class SandboxBundleServices : public IBundleServices {
public:
    // The manifest of the list text (none when it is malformed), the pack folder
    // with "/" appended, the pack type.
    SandboxBundleServices(std::string_view listText, const std::string& packFolder, GPAssetPackType packType);
    const std::shared_ptr<PatchManifest>& manifest() const { return manifest_; }
    const std::string& rootPath() const { return rootPath_; }
    GPAssetPackType packType() const { return packType_; }

    bool CheckContentIntegrity(const std::string&) override { return true; }
    // LocalPath: rootPath + the stored name; in the app only for an install-time pack.
    BundleAssetInfo GetAssetBundleInfo(const std::string& bundleName) override;
    RawAssetInfo GetRawAssetInfo(const std::string& assetName) override;
    bool CheckHaveLocalAsset(const std::string&) override { return true; }

private:
    std::shared_ptr<PatchManifest> manifest_;
    std::string rootPath_;
    GPAssetPackType packType_;
};

}  // namespace GameFramework
