/*
 * Answers where a named bundle or raw file is stored by looking the name up in a parsed patch
 * manifest and joining a root folder with the stored name. Both service kinds go through the same
 * lookup helpers and differ in the root and in-app flag they pass. A manifest that did not parse
 * stays null and behaves like a list without the name, so callers get a location with an empty
 * path instead of a failure.
 */
#include "resources/bundles/BundleServices.h"

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"

namespace GameFramework {
namespace {

// The result is null for an unknown name and for a null manifest alike, so callers must test it
// before use.
const PatchElement* Listed(const std::shared_ptr<PatchManifest>& manifest, const std::string& name) {
    const PatchElement* e = manifest ? manifest->TryGetValue(name) : nullptr;
    if (!e) CLog::Warning("Not found element in patch manifest : " + name);
    return e;
}

BundleAssetInfo ListedBundle(const std::shared_ptr<PatchManifest>& manifest, const std::string& name,
                             const std::string& root, bool inApp) {
    const PatchElement* e = Listed(manifest, name);
    // The short form keeps its defaults, unencrypted and in the app whatever inApp says, so only
    // the empty path marks the bundle as unlisted.
    if (!e) return BundleAssetInfo(name, std::string());
    // The root is joined without a separator and must end in one: "packs/" and "ab12" give
    // "packs/ab12". The encryption flag and the seed come from the manifest, so they are the same
    // for all bundles of one list.
    BundleAssetInfo info(name, root + e->ObfuscatorName, std::string(), e->Version, manifest->IsEncrypAB,
                         e->ObfuscatorName, manifest->RandomSeed(), inApp);
    // Neither constructor takes the digest and size. Left at the default size of 0, a web request
    // would reject any file that has content.
    info.MD5 = e->MD5;
    info.Size = e->Size;
    return info;
}

RawAssetInfo ListedRaw(const std::shared_ptr<PatchManifest>& manifest, const std::string& name,
                       const std::string& root, bool inApp) {
    const PatchElement* e = Listed(manifest, name);
    if (!e) return RawAssetInfo(name, std::string());
    return RawAssetInfo(name, root + e->ObfuscatorName, std::string(), e->Version, inApp);
}

}  // namespace

BundleAssetInfo::BundleAssetInfo(std::string bundleName, std::string localPath)
    : bundleName_(std::move(bundleName)), localPath_(std::move(localPath)) {}

BundleAssetInfo::BundleAssetInfo(std::string bundleName, std::string localPath, std::string remoteURL,
                                 int32_t version, bool isEncrypAB, std::string obfuscatorName,
                                 std::optional<std::string> randomSeed, bool inApp)
    : IsEncrypAB(isEncrypAB),
      RandomSeed(std::move(randomSeed)),
      isInApp(inApp),
      bundleName_(std::move(bundleName)),
      obfuscatorName_(std::move(obfuscatorName)),
      localPath_(std::move(localPath)),
      remoteURL_(std::move(remoteURL)),
      version_(version) {
    // The text is built from the members because the string parameters have been moved from by
    // now. Testing the channel first avoids assembling it for nothing.
    if (CLog::Passes(LogTAG::AssetBundlesDetailed))
        CLog::Log(LogTAG::AssetBundlesDetailed, "CreateBundleAssetInfo:BundleName=[" + bundleName_ + "] LocalPath=[" +
                                                    localPath_ + "] RemoteURL=[" + remoteURL_ + "] Version=[" +
                                                    std::to_string(version_) + "]  IsEncrypAB=[" +
                                                    (IsEncrypAB ? "True" : "False") + "] obfuscatorName[" +
                                                    obfuscatorName_ + "] randomSeed[] isInApp[" +
                                                    (isInApp ? "True" : "False") + "]");
}

// Delegating means the creation line is logged for an unlisted raw file too, while the short
// bundle form logs nothing.
RawAssetInfo::RawAssetInfo(std::string assetName, std::string localPath)
    : RawAssetInfo(std::move(assetName), std::move(localPath), std::string(), 0, true) {}

RawAssetInfo::RawAssetInfo(std::string assetName, std::string localPath, std::string remoteURL, int32_t version,
                           bool isInApp)
    : assetName_(std::move(assetName)),
      localPath_(std::move(localPath)),
      remoteURL_(std::move(remoteURL)),
      version_(version),
      isInApp_(isInApp) {
    CLog::AssetBundlesLog("CreateRawAssetInfo:AssetName=[" + assetName_ + "] LocalPath=[" + localPath_ +
                          "] RemoteURL=[" + remoteURL_ + "] Version=[" + std::to_string(version_) + "]");
}

bool StreamingBundleServices::ReadStreamingPatchManifest(std::string_view listText) {
    // Locations handed out earlier hold their own copies of the strings and flags, so replacing
    // the manifest does not change them.
    manifest_ = PatchManifest::Parse(listText);
    return manifest_ != nullptr;
}

BundleAssetInfo StreamingBundleServices::GetAssetBundleInfo(const std::string& bundleName) {
    return ListedBundle(manifest_, bundleName, AppSetting::ABStreamingAssetsPath(), true);
}

RawAssetInfo StreamingBundleServices::GetRawAssetInfo(const std::string& assetName) {
    return ListedRaw(manifest_, assetName, AppSetting::ABStreamingAssetsPath(), true);
}

bool StreamingBundleServices::CheckHaveLocalAsset(const std::string& bundleName) {
    // Answers from the list without going through Listed and its warning; without a manifest the
    // answer is false.
    return manifest_ && manifest_->ContainsByBundleName(bundleName);
}

// A malformed list raises no signal here: manifest_ is null and later lookups come back unlisted,
// so manifest() is the place to check.
SandboxBundleServices::SandboxBundleServices(std::string_view listText, const std::string& packFolder,
                                             GPAssetPackType packType)
    : manifest_(PatchManifest::Parse(listText)), rootPath_(packFolder + "/"), packType_(packType) {}

BundleAssetInfo SandboxBundleServices::GetAssetBundleInfo(const std::string& bundleName) {
    return ListedBundle(manifest_, bundleName, rootPath_, packType_ == GPAssetPackType::InstallTime);
}

RawAssetInfo SandboxBundleServices::GetRawAssetInfo(const std::string& assetName) {
    // A listed raw file counts as outside the app for every pack type, unlike a bundle.
    return ListedRaw(manifest_, assetName, rootPath_, false);
}

}  // namespace GameFramework
