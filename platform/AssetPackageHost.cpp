// The host play mode's operations of a resource package: the content server's
// version, the pre-download of a version's manifest, downloaders that fill the cache
// and the update of the active manifest (layout in AssetPackage.h).
#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <set>

#include "platform/Application.h"
#include "platform/AsciiText.h"
#include "platform/AssetPackage.h"
#include "platform/Engine.h"
#include "platform/FileIO.h"
#include "platform/Log.h"
#include "platform/WebRequest.h"

namespace Engine {

namespace AssetPackageHostDetail {

using Done = std::function<void(std::string error, std::vector<uint8_t> bytes)>;

// The result is a view into the caller's bytes and lives no longer than they do. Text of blanks
// alone gives an empty view.
std::string_view Trim(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Shares the vector's storage, so the view is good only while the vector lives and is not resized.
std::string_view View(const std::vector<uint8_t>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A reason that may quote names from a downloaded file, as a log line may carry it:
// printable ASCII only, at most 200 characters.
std::string SafeText(std::string_view text) {
    std::string out;
    for (char c : text.substr(0, 200)) {
        const auto u = static_cast<unsigned char>(c);
        out += u < 0x20 || u >= 0x7f ? '?' : c;
    }
    // Dots mark a cut: text of 250 characters keeps its first 200 and gains "...", text of exactly
    // 200 stays as it is.
    if (text.size() > 200) out += "...";
    return out;
}

constexpr const char* kRefusedAddress = "the address is refused (https, or http to this machine only)";

// One GET of a small file into memory.
void FetchOne(const std::string& url, int timeoutSeconds, Done done) {
    // The refusal is posted instead of being answered here, so the caller's code after FetchOne
    // runs before done, as with a real transfer.
    if (!PackageFiles::IsContentAddress(url)) {
        EngineLoop::Post([done = std::move(done)] { done(kRefusedAddress, {}); });
        return;
    }
    auto request = WebRequest::Get(url);
    request->timeout = timeoutSeconds;
    // The callback holds the request, so its result, error and data can still be read when the
    // transfer ends.
    request->SendWebRequest()->OnCompleted([request, done = std::move(done)](AsyncOperation&) {
        if (request->result() != WebRequestResult::Success) done(request->error(), {});
        else done({}, request->data());
    });
}

// A file of the content server: the main address, then the fallback when the main
// one failed and the fallback is another address. The error names the file only.
void Fetch(const std::shared_ptr<IRemoteServices>& remote, const std::string& fileName, int timeoutSeconds,
           Done done) {
    // Both addresses are asked for up front and copied into the callbacks, so the remote hook is
    // not called again once the transfers run.
    const std::string main = remote->GetRemoteMainURL(fileName);
    const std::string fallback = remote->GetRemoteFallbackURL(fileName);
    FetchOne(main, timeoutSeconds, [=](std::string error, std::vector<uint8_t> bytes) {
        if (error.empty()) return done({}, std::move(bytes));
        // Asking the same address a second time would add nothing, so the main address's error is
        // final here.
        if (fallback == main) return done(fileName + ": " + error, {});
        FetchOne(fallback, timeoutSeconds, [=](std::string error2, std::vector<uint8_t> bytes2) {
            // When both addresses fail, only the fallback's error reaches done; the main one's is
            // dropped.
            done(error2.empty() ? std::string() : fileName + ": " + error2, std::move(bytes2));
        });
    });
}

// MD5 over pieces, as lower-case hex.
class Md5Stream {
public:
    // Without a context ok_ stays false and Hex() gives an empty text, which equals no real
    // digest, so a failed setup shows up as a mismatch and not as a crash.
    Md5Stream() : ctx_(EVP_MD_CTX_new()) { Reset(); }
    ~Md5Stream() { EVP_MD_CTX_free(ctx_); }
    // Two objects sharing one context would both free it, so copying is ruled out.
    Md5Stream(const Md5Stream&) = delete;
    Md5Stream& operator=(const Md5Stream&) = delete;
    void Reset() { ok_ = ctx_ && EVP_DigestInit_ex(ctx_, EVP_md5(), nullptr) == 1; }
    // A failure sticks: once ok_ is false later pieces are skipped, and Hex() stays empty until
    // Reset() starts afresh.
    void Add(const uint8_t* data, size_t size) { ok_ = ok_ && EVP_DigestUpdate(ctx_, data, size) == 1; }
    // Finishing uses up the running digest, so call this once per message and Reset() before the
    // next one.
    std::string Hex() {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        if (!ok_ || EVP_DigestFinal_ex(ctx_, digest, &len) != 1) return {};
        return PackageFiles::DigestHex(digest, len);
    }

private:
    EVP_MD_CTX* ctx_;
    bool ok_ = false;
};

// Reads the file in pieces of 65536 bytes, so its size does not decide the memory used. An empty
// result stands for every failure: the file does not open, a read fails, or its length is not
// size.
std::string FileMd5(const std::string& path, uint64_t size) {
    try {
        // O_NOFOLLOW makes the open fail when the last path component is a symbolic link, so only
        // a file that itself stands under that name is hashed.
        FileIO::Fd fd(FileIO::Open(path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!fd.valid()) return {};
        Md5Stream md5;
        std::vector<uint8_t> buffer(1 << 16);
        uint64_t total = 0;
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
            if (n < 0) return {};
            if (n == 0) break;
            total += static_cast<uint64_t>(n);
            // Stops as soon as the file proves too long, without reading the rest.
            if (total > size) return {};
            md5.Add(buffer.data(), static_cast<size_t>(n));
        }
        return total == size ? md5.Hex() : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

// One shared tag is enough, compared exactly, case included. A bundle without tags, or an empty
// list of wanted tags, gives false.
bool HasTag(const PackageBundle& bundle, const std::vector<std::string>& tags) {
    for (const auto& t : bundle.tags)
        if (std::find(tags.begin(), tags.end(), t) != tags.end()) return true;
    return false;
}

std::string HostRefusal(const std::string& package) {
    return "package \"" + package + "\" is not initialised in host play mode";
}

// Downloaders that are downloading, kept here so that they go on by themselves.
std::set<std::shared_ptr<ResourceDownloaderOperation>>& Downloading() {
    // Holding a shared pointer here keeps a download going after its caller has let go of it;
    // End() and StopAll() take it out again.
    static std::set<std::shared_ptr<ResourceDownloaderOperation>> set;
    return set;
}

// Shared by manifests and bundles of all packages, so two tries of one file never write to the
// same temporary name: "a.bundle.0.download", then "a.bundle.1.download".
std::atomic<uint64_t> g_tempCounter{0};

// A temporary file's name in the download folder, never used twice by this process.
std::string TempName(const std::string& tempFolder, const std::string& fileName) {
    return tempFolder + "/" + fileName + "." + std::to_string(g_tempCounter.fetch_add(1)) + ".download";
}

// Writes a file of the cache through the download folder, so that no partial file
// ever stands in the cache, and moves it over the target.
void WriteIntoCache(const std::string& tempFolder, const std::string& target, std::span<const uint8_t> bytes) {
    const std::string temp = TempName(tempFolder, std::filesystem::path(target).filename().string());
    try {
        FileIO::Fd fd = FileIO::CreateForWrite(temp);
        FileIO::WriteAll(fd.get(), temp, bytes);
        // The bytes are flushed before the rename; in the other order a crash could leave the
        // final name on a file whose content had not reached the disk.
        FileIO::Fsync(fd.get(), temp);
        fd.Close(temp);
        FileIO::RenameDurably(temp, target);
    } catch (...) {
        ::unlink(temp.c_str());
        // The temporary file is removed first, then the error goes on to the caller, which turns
        // it into the operation's error text.
        throw;
    }
}

}  // namespace AssetPackageHostDetail

// ---- checks ----

namespace PackageFiles {

std::string ManifestHashFileName(const std::string& package, const std::string& version) {
    return package + "_" + version + ".hash";
}

// Used both for a fresh download and for the cached copy, so the two obey the same rules. The
// checks build on each other: form of the hash, digest of the bytes, parsing, identity, then file
// names. Each failure sets error and returns none.
std::optional<PackageManifest> CheckDownloadedManifest(std::string_view bytes, std::string_view publishedHash,
                                                       const std::string& package, const std::string& version,
                                                       std::string& error) {
    const std::string_view hash = AssetPackageHostDetail::Trim(publishedHash);
    const bool hex = hash.size() == 32 && std::all_of(hash.begin(), hash.end(), [](char c) {
                         // Digits in either case pass, because the comparison below lowers them
                         // first.
                         return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
                     });
    if (!hex) return error = "the published MD5 of the manifest is no MD5", std::nullopt;
    // The digest is taken over the raw bytes before parsing, so a truncated or altered text is
    // reported as such and never reaches the parser.
    if (Md5Hex(std::vector<uint8_t>(bytes.begin(), bytes.end())) != AsciiLower(hash))
        return error = "the manifest does not match its published MD5", std::nullopt;
    auto manifest = PackageManifest::Parse(bytes, error);
    // The parser's reason may quote text from the manifest, so it is made printable before it can
    // reach a log line.
    if (!manifest) return error = "manifest: " + AssetPackageHostDetail::SafeText(error), std::nullopt;
    if (manifest->package != package || manifest->version != version)
        return error = "the manifest is not of version \"" + version + "\" of package \"" + package + "\"",
               std::nullopt;
    // The cache stores bundles by file name alone; two entries with one name would overwrite each
    // other there, so a repeated name rejects the whole manifest.
    std::set<std::string> files;
    for (const auto& b : manifest->bundles)
        if (!files.insert(b.fileName).second)
            return error = "the manifest names the file \"" + b.fileName + "\" twice", std::nullopt;
    return manifest;
}

// Works on the text alone and resolves no host name. The scheme must be written in lower case.
bool IsContentAddress(std::string_view url) {
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f || c == '"' || c == '\\') return false;
    }
    const bool https = url.starts_with("https://");
    if (!https && !url.starts_with("http://")) return false;
    const std::string_view rest = url.substr(https ? 8 : 7);
    // The authority ends at the first slash, question mark or hash sign, or at the end of the text
    // when there is none.
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // User information would break the cut at the first colon further down: "localhost:x@other"
    // would yield "localhost" although the host is "other".
    if (authority.empty() || authority.find('@') != std::string_view::npos) return false;
    if (https) return true;
    std::string_view host = authority;
    // A bracketed IPv6 host contains colons itself, so it ends at the closing bracket;
    // "[::1]:8080" gives "[::1]", and anything but a port sign after the bracket is refused.
    if (host.starts_with("[")) {
        const size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        const std::string_view after = host.substr(close + 1);
        if (!after.empty() && after.front() != ':') return false;
        host = host.substr(0, close + 1);
    } else {
        // Without a colon find() gives npos and the whole authority is the host; "localhost:8080"
        // gives "localhost".
        host = host.substr(0, host.find(':'));
    }
    // The whole host must match, so a longer name that merely starts with "localhost" is refused.
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}

}  // namespace PackageFiles

// ---- the package's host side ----

std::string ResourcePackage::GetPackageVersion() const { return manifest_ ? manifest_->version : std::string(); }

const PackageManifest* ResourcePackage::BuildinManifest() const {
    return buildinManifest_ ? &*buildinManifest_ : nullptr;
}

// An empty root must stay empty; adding the suffix would name a folder at the file system's root.
std::string ResourcePackage::CacheBundleFolder() const { return cacheRoot_.empty() ? cacheRoot_ : cacheRoot_ + "/Bundles"; }

// Climbs from PackageCache/<package> to the folder above PackageCache, so "data/PackageCache/Main"
// gives "data/PackageTemp/Main". Cache and temporary files thus share one parent folder, which
// suits the renames from one to the other. A trailing slash on the root would shift the result by
// one level.
std::string ResourcePackage::DownloadTempFolder() const {
    if (cacheRoot_.empty()) return {};
    const std::filesystem::path cache(cacheRoot_);
    return (cache.parent_path().parent_path() / "PackageTemp" / name_).string();
}

// The built-in copy counts only when it is the same content as the wanted bundle, since a newer
// manifest may list the same bundle name with other bytes. The file itself is not hashed here.
bool ResourcePackage::HasBuildinFile(const PackageBundle& bundle) const {
    if (!buildinManifest_) return false;
    const PackageBundle* own = buildinManifest_->FindBundle(bundle.name);
    if (!own || own->size != bundle.size || AsciiLower(own->md5) != AsciiLower(bundle.md5)) return false;
    // Without a query hook the manifest and the disk decide alone; a hook can only veto.
    if (params_.buildinQueryServices && !params_.buildinQueryServices->Query(name_, bundle.fileName, bundle.name))
        return false;
    if (own->fileName != bundle.fileName) return false;
    std::error_code ec;
    // With the error code given, a path that cannot be examined yields false instead of an
    // exception.
    return std::filesystem::is_regular_file(manifestFolder_ + "/" + bundle.fileName, ec);
}

// Reads and hashes the whole file on each call, so the cost grows with the bundle's size.
bool ResourcePackage::HasCachedFile(const PackageBundle& bundle) const {
    if (cacheRoot_.empty()) return false;
    const std::string path = CacheBundleFolder() + "/" + bundle.fileName;
    std::error_code ec;
    // The size is compared first because it is cheap and spares hashing a file that cannot match.
    // A missing file sets ec and also ends here.
    if (std::filesystem::file_size(path, ec) != bundle.size || ec) return false;
    return AssetPackageHostDetail::FileMd5(path, bundle.size) == AsciiLower(bundle.md5);
}

// Names where the bundle belongs without promising that the file is there: in host mode, one that
// is neither built-in nor downloaded still gets its path in the cache.
std::string ResourcePackage::BundlePath(const PackageBundle& bundle) const {
    if (params_.playMode != EPlayMode::HostPlayMode || cacheRoot_.empty() || HasBuildinFile(bundle))
        return manifestFolder_ + "/" + bundle.fileName;
    return CacheBundleFolder() + "/" + bundle.fileName;
}

std::vector<PackageBundle> ResourcePackage::MissingBundles(const PackageManifest& manifest,
                                                           const std::vector<std::string>* tags) const {
    std::vector<PackageBundle> out;
    for (const auto& b : manifest.bundles) {
        // A null list selects the bundles without tags, a given list those that share a tag with
        // it. An empty list is not the same as null: it selects nothing.
        if (tags ? !AssetPackageHostDetail::HasTag(b, *tags) : !b.tags.empty()) continue;
        // The built-in check comes first because it reads no file content, while the cache check
        // hashes the file.
        if (HasBuildinFile(b) || HasCachedFile(b)) continue;
        out.push_back(b);
    }
    return out;
}

std::optional<PackageManifest> ResourcePackage::ReadCachedManifest(const std::string& version,
                                                                  std::string& error) const {
    std::vector<uint8_t> bytes, hash;
    try {
        bytes = FileIO::ReadAll(cacheRoot_ + "/" + PackageFiles::ManifestFileName(name_, version),
                                FileIO::DefaultMaxReadBytes);
        // A hash file needs 32 digits and perhaps a line end, so a small read limit is ample.
        hash = FileIO::ReadAll(cacheRoot_ + "/" + PackageFiles::ManifestHashFileName(name_, version), 4096);
    } catch (const std::exception& e) {
        return error = std::string("cached manifest: ") + e.what(), std::nullopt;
    }
    return PackageFiles::CheckDownloadedManifest(AssetPackageHostDetail::View(bytes),
                                                 AssetPackageHostDetail::View(hash), name_, version, error);
}

std::shared_ptr<RequestPackageVersionOperation> ResourcePackage::RequestPackageVersionAsync(int timeoutSeconds) {
    using namespace AssetPackageHostDetail;
    auto op = std::make_shared<RequestPackageVersionOperation>();
    // Set before anything is started, so the caller never sees the initial None state.
    op->Status = EOperationStatus::Processing;
    if (!manifest_ || params_.playMode != EPlayMode::HostPlayMode || !params_.remoteServices) {
        EngineLoop::Post([op, error = HostRefusal(name_)] { op->Finish(error); });
        return op;
    }
    Fetch(params_.remoteServices, PackageFiles::VersionFileName(name_), timeoutSeconds,
          [op](std::string error, std::vector<uint8_t> bytes) {
              if (!error.empty()) return op->Finish(std::move(error));
              auto version = PackageFiles::ParseVersion(View(bytes), error);
              if (!version) return op->Finish("the server's version file: " + error);
              // Stored before Finish(), so that whoever is told of the end can already read the
              // version.
              op->PackageVersion = *version;
              op->Finish({});
          });
    return op;
}

std::shared_ptr<PreDownloadContentOperation> ResourcePackage::PreDownloadContentAsync(
    const std::string& packageVersion, int timeoutSeconds) {
    using namespace AssetPackageHostDetail;
    auto op = std::make_shared<PreDownloadContentOperation>();
    op->Status = EOperationStatus::Processing;
    // Held weakly, so a pending or kept operation does not keep its package alive.
    op->package_ = weak_from_this();
    std::string refusal;
    if (!manifest_ || params_.playMode != EPlayMode::HostPlayMode || !params_.remoteServices)
        refusal = HostRefusal(name_);
    else if (!PackageFiles::IsSafeComponent(packageVersion))
        refusal = "version text is no safe file name";
    if (!refusal.empty()) {
        EngineLoop::Post([op, refusal] { op->Finish(refusal); });
        return op;
    }
    auto remote = params_.remoteServices;
    const std::string name = name_, version = packageVersion;
    // The hash is fetched first and the manifest only after it arrived. Each of the two may need
    // the main and the fallback address, and every request gets the full timeout, so the wait can
    // reach four times timeoutSeconds. The active manifest is not touched;
    // UpdatePackageManifestAsync switches to the new one.
    Fetch(remote, PackageFiles::ManifestHashFileName(name, version), timeoutSeconds,
          [op, remote, name, version, timeoutSeconds](std::string error, std::vector<uint8_t> hash) {
              if (!error.empty()) return op->Finish(std::move(error));
              Fetch(remote, PackageFiles::ManifestFileName(name, version), timeoutSeconds,
                    [op, name, version, hash](std::string error2, std::vector<uint8_t> bytes) {
                        if (!error2.empty()) return op->Finish(std::move(error2));
                        auto manifest =
                            PackageFiles::CheckDownloadedManifest(View(bytes), View(hash), name, version, error2);
                        if (!manifest) return op->Finish(std::move(error2));
                        // The package may have been destroyed while the transfers ran, so it is
                        // locked again before its folders are used.
                        auto package = op->package_.lock();
                        if (!package || package->cacheRoot_.empty()) return op->Finish("the package is gone");
                        try {
                            // The hash first: a manifest is only read with its hash beside it.
                            const std::string root = package->cacheRoot_ + "/";
                            const std::string temp = package->DownloadTempFolder();
                            WriteIntoCache(temp, root + PackageFiles::ManifestHashFileName(name, version), hash);
                            // The received bytes are stored as they came; writing the parsed
                            // manifest out anew could change them and break the match with the
                            // hash.
                            WriteIntoCache(temp, root + PackageFiles::ManifestFileName(name, version), bytes);
                        } catch (const std::exception& e) {
                            return op->Finish(std::string("cache: ") + e.what());
                        }
                        // The manifest must be in place before Finish(), since a completion
                        // callback may at once ask for a downloader.
                        op->manifest_ = std::move(manifest);
                        op->Finish({});
                    });
          });
    return op;
}

std::shared_ptr<ResourceDownloaderOperation> ResourcePackage::MakeDownloader(std::vector<PackageBundle> files,
                                                                             int maxNumber, int failedTryAgain,
                                                                             int timeoutSeconds) {
    auto d = std::make_shared<ResourceDownloaderOperation>();
    d->Status = EOperationStatus::Processing;
    // Summed before the list is moved away on the next line.
    for (const auto& f : files) d->totalBytes_ += static_cast<int64_t>(f.size);
    d->files_ = std::move(files);
    d->remote_ = params_.remoteServices;
    d->cacheFolder_ = CacheBundleFolder();
    d->tempFolder_ = DownloadTempFolder();
    // At least one slot is needed: with zero StartNext() would start nothing, and a download with
    // files would never end.
    d->maxNumber_ = std::max(1, maxNumber);
    d->failedTryAgain_ = std::max(0, failedTryAgain);
    d->timeoutSeconds_ = std::max(1, timeoutSeconds);
    return d;
}

std::shared_ptr<ResourceDownloaderOperation> ResourcePackage::CreateResourceDownloader(
    const std::vector<std::string>& tags, int downloadingMaxNumber, int failedTryAgain, int timeoutSeconds) {
    if (!manifest_ || params_.playMode != EPlayMode::HostPlayMode || !params_.remoteServices) {
        auto d = MakeDownloader({}, downloadingMaxNumber, failedTryAgain, timeoutSeconds);
        // The caller gets a downloader in any case, never null; the reason is kept and reported
        // when BeginDownload() is called.
        d->failOnBegin_ = AssetPackageHostDetail::HostRefusal(name_);
        Debug::LogError(d->failOnBegin_);
        return d;
    }
    // The list is worked out now, hashing the cached candidates during this call, and copied, so a
    // later manifest update does not change what this downloader fetches.
    return MakeDownloader(MissingBundles(*manifest_, &tags), downloadingMaxNumber, failedTryAgain, timeoutSeconds);
}

std::shared_ptr<ResourceDownloaderOperation> PreDownloadContentOperation::CreateResourceDownloader(
    int downloadingMaxNumber, int failedTryAgain, int timeoutSeconds) {
    auto package = package_.lock();
    // Needs a finished, successful pre-download and a living package, because the folders and the
    // built-in check belong to the package.
    if (!package || Status != EOperationStatus::Succeed || !manifest_) {
        auto d = std::make_shared<ResourceDownloaderOperation>();
        d->Status = EOperationStatus::Processing;
        d->failOnBegin_ = Error.empty() ? "the pre-download has not succeeded" : Error;
        return d;
    }
    return package->MakeDownloader(package->MissingBundles(*manifest_, nullptr), downloadingMaxNumber,
                                   failedTryAgain, timeoutSeconds);
}

std::shared_ptr<UpdatePackageManifestOperation> ResourcePackage::UpdatePackageManifestAsync(
    const std::string& packageVersion, bool autoSaveVersion, int /*timeoutSeconds*/) {
    auto op = std::make_shared<UpdatePackageManifestOperation>();
    op->Status = EOperationStatus::Processing;
    std::weak_ptr<ResourcePackage> self = weak_from_this();
    // The work runs in one posted step, so callers can attach to the operation first and no other
    // frame sees a half-made switch.
    EngineLoop::Post([self, op, packageVersion, autoSaveVersion] {
        auto package = self.lock();
        if (!package) return op->Finish("the package is gone");
        if (!package->manifest_ || package->params_.playMode != EPlayMode::HostPlayMode || package->cacheRoot_.empty())
            return op->Finish(AssetPackageHostDetail::HostRefusal(package->name_));
        if (!PackageFiles::IsSafeComponent(packageVersion)) return op->Finish("version text is no safe file name");
        std::string error;
        // Reads the cache only and asks no server, so a pre-download of this version must have
        // stored its manifest before, in this run or an earlier one.
        auto manifest = package->ReadCachedManifest(packageVersion, error);
        if (!manifest) return op->Finish(std::move(error));
        // Saving comes before the switch: when it fails the operation ends with the old manifest
        // still active and its bundles still open.
        if (autoSaveVersion) {
            try {
                AssetPackageHostDetail::WriteIntoCache(
                    package->DownloadTempFolder(),
                    package->cacheRoot_ + "/" + PackageFiles::VersionFileName(package->name_),
                    std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(packageVersion.data()),
                                             packageVersion.size()));
            } catch (const std::exception& e) {
                return op->Finish(std::string("cache: ") + e.what());
            }
        }
        // A bundle that changed and that no handle holds is unloaded, so the next
        // load opens the new file; one still held stays until it is let go of and
        // unloaded.
        for (auto it = package->providers_.begin(); it != package->providers_.end();) {
            // Compares with the manifest still active, so the new one may be put in place only
            // after this loop.
            const PackageBundle* before = package->manifest_->FindBundle(it->first);
            const PackageBundle* after = manifest->FindBundle(it->first);
            // A bundle the new manifest no longer lists has no "after" entry and so counts as
            // changed.
            const bool same = before && after && before->fileName == after->fileName && before->size == after->size &&
                              AsciiLower(before->md5) == AsciiLower(after->md5);
            if (!same && it->second->refs <= 0) {
                if (it->second->bundle) it->second->bundle->Unload(true);
                // erase() hands back the next element; stepping the erased iterator would be
                // invalid, hence no increment in the loop's head.
                it = package->providers_.erase(it);
            } else {
                ++it;
            }
        }
        package->manifest_ = std::move(manifest);
        op->Finish({});
    });
    return op;
}

// ---- the downloader ----

struct ResourceDownloaderOperation::Job {
    // One file's state across all its tries; StartTry() resets the parts that belong to a single
    // try.
    PackageBundle file;
    // Counts failed rounds, not requests: a main try followed by its fallback adds one.
    int failures = 0;
    bool fallback = false;
    std::shared_ptr<WebRequest> request;
    FileIO::Fd out;
    std::string tempPath;
    AssetPackageHostDetail::Md5Stream md5;
    uint64_t received = 0;
    std::string writeError;
    std::vector<uint8_t> buffer = std::vector<uint8_t>(WebRequest::kChunkBytes);

    // The descriptor is let go of before the name is removed, and the cleared path makes a second
    // call harmless.
    void DropTemp() {
        out = FileIO::Fd();
        if (!tempPath.empty()) ::unlink(tempPath.c_str());
        tempPath.clear();
    }
};

// By now the weak pointers to this object no longer lock, so a completion caused by Abort()
// returns without touching it.
ResourceDownloaderOperation::~ResourceDownloaderOperation() {
    for (auto& job : running_) {
        if (job->request) job->request->Abort();
        job->DropTemp();
    }
}

void ResourceDownloaderOperation::StopAll() {
    // The set is moved into a local first, so callbacks run by Finish() may change the shared set
    // without disturbing the loop below, and the local keeps each downloader alive meanwhile.
    auto all = std::move(AssetPackageHostDetail::Downloading());
    AssetPackageHostDetail::Downloading().clear();
    for (const auto& d : all) {
        // Must precede Abort(), because a completion that runs during it checks this flag and
        // would otherwise start a retry.
        d->ended_ = true;
        for (auto& job : d->running_) {
            if (job->request) job->request->Abort();
            job->DropTemp();
        }
        d->running_.clear();
        d->Finish("the download was stopped");
    }
}

void ResourceDownloaderOperation::BeginDownload() {
    if (begun_) return;
    begun_ = true;
    // Ends before the downloader enters the shared set, so the end callback runs inside this very
    // call; set the callbacks before calling.
    if (!failOnBegin_.empty()) return End(failOnBegin_);
    if (files_.empty()) return End({});
    // Needs a downloader owned by a shared pointer. It enters the set before any file starts, so
    // it survives a callback that drops the caller's last reference.
    AssetPackageHostDetail::Downloading().insert(std::static_pointer_cast<ResourceDownloaderOperation>(shared_from_this()));
    StartNext();
}

// Fills the free slots in list order. With five files and two slots it starts the first two and
// stops with next_ at 2; each file that lands frees a slot for one more.
void ResourceDownloaderOperation::StartNext() {
    while (!ended_ && running_.size() < static_cast<size_t>(maxNumber_) && next_ < files_.size()) {
        auto job = std::make_shared<Job>();
        job->file = files_[next_++];
        // The job takes its slot before the callback runs, so a StopAll() from there finds it.
        running_.push_back(job);
        if (OnStartDownloadFileCallback) OnStartDownloadFileCallback(job->file.fileName, static_cast<int64_t>(job->file.size));
        // The callback may have stopped the download; starting the try would then leave a transfer
        // nobody tracks.
        if (ended_) return;
        StartTry(job, false);
    }
}

void ResourceDownloaderOperation::StartTry(const std::shared_ptr<Job>& job, bool fallback) {
    ++requests_;
    job->fallback = fallback;
    job->received = 0;
    job->writeError.clear();
    job->md5.Reset();
    std::weak_ptr<ResourceDownloaderOperation> self =
        std::static_pointer_cast<ResourceDownloaderOperation>(shared_from_this());
    // The job holds the request and the request holds its callbacks, so a strong pointer here
    // would close a ring and neither would be freed.
    std::weak_ptr<Job> weakJob = job;
    const std::string url =
        fallback ? remote_->GetRemoteFallbackURL(job->file.fileName) : remote_->GetRemoteMainURL(job->file.fileName);
    std::string refusal;
    if (!PackageFiles::IsContentAddress(url)) {
        refusal = AssetPackageHostDetail::kRefusedAddress;
    } else {
        job->tempPath = AssetPackageHostDetail::TempName(tempFolder_, job->file.fileName);
        try {
            job->out = FileIO::CreateForWrite(job->tempPath);
        } catch (const std::exception& e) {
            // No file was opened, so DropTemp() must find no name to remove.
            job->tempPath.clear();
            refusal = std::string("temporary file: ") + e.what();
        }
    }
    // Posting also keeps the stack flat: EndTry() may call StartTry() again at once, and a run of
    // refusals would otherwise nest.
    if (!refusal.empty()) {
        // Ends on a later frame, as a transfer would.
        EngineLoop::Post([self, weakJob, refusal] {
            auto d = self.lock();
            auto j = weakJob.lock();
            if (d && j) d->EndTry(j, refusal);
        });
        return;
    }
    auto request = WebRequest::Get(url);
    // Widened before multiplying, since 3000000 seconds times 1000 would overflow a 32-bit int.
    request->stallMilliseconds = int64_t{timeoutSeconds_} * 1000;
    request->SetReceiver(job->buffer, [weakJob](const uint8_t* data, int length) {
        auto j = weakJob.lock();
        if (!j || length < 0) return false;
        const auto n = static_cast<uint64_t>(length);
        // Tested before writing, so the temporary file never outgrows the manifest's size: with
        // size 100 and 90 received, a piece of 20 is refused because 110 exceeds 100.
        if (j->received + n > j->file.size) {
            j->writeError = "more bytes than the manifest's size " + std::to_string(j->file.size);
            return false;
        }
        try {
            FileIO::WriteAll(j->out.get(), j->tempPath, std::span<const uint8_t>(data, n));
        } catch (const std::exception& e) {
            j->writeError = e.what();
            return false;
        }
        // Hashed as the bytes arrive, so the finished file need not be read again; a piece that
        // failed to write is not counted.
        j->md5.Add(data, n);
        j->received += n;
        return true;
    });
    job->request = request;
    WebRequest* raw = request.get();
    request->SendWebRequest()->OnCompleted([self, weakJob, raw](AsyncOperation&) {
        auto d = self.lock();
        auto j = weakJob.lock();
        // The raw pointer tells the tries apart: a completion whose request the job has since
        // dropped or replaced is ignored. It is read only after this test shows that the job still
        // holds it.
        if (!d || !j || j->request.get() != raw || d->ended_) return;
        std::string error;
        // The receiver's own reason comes first, being more exact than the request's error after a
        // refused piece.
        if (!j->writeError.empty()) error = j->writeError;
        else if (raw->result() != WebRequestResult::Success) error = raw->error();
        else if (j->received != j->file.size)
            error = "size " + std::to_string(j->received) + " is not " + std::to_string(j->file.size);
        else if (j->md5.Hex() != AsciiLower(j->file.md5)) error = "MD5 mismatch";
        d->EndTry(j, std::move(error));
    });
}

void ResourceDownloaderOperation::EndTry(const std::shared_ptr<Job>& job, std::string error) {
    if (ended_) return;
    // Marks this try as over, so a late completion of the same request no longer matches.
    job->request.reset();
    if (error.empty()) {
        try {
            // Flush, close, then rename: the bundle gets its cache name only when its checked
            // bytes are complete on disk. A failure in any of these steps counts as a failed try.
            FileIO::Fsync(job->out.get(), job->tempPath);
            job->out.Close(job->tempPath);
            FileIO::RenameDurably(job->tempPath, cacheFolder_ + "/" + job->file.fileName);
            job->tempPath.clear();
        } catch (const std::exception& e) {
            error = std::string("cache: ") + e.what();
        }
    }
    if (!error.empty()) {
        job->DropTemp();
        Debug::LogWarning("download of \"" + job->file.fileName + "\" failed: " + error);
        // The fallback is tried once per round, then a failure is counted and the main address
        // starts again. With failedTryAgain_ at 3 and two different addresses that makes up to
        // four rounds, or eight requests; with one address, four.
        const bool otherFallback =
            remote_->GetRemoteFallbackURL(job->file.fileName) != remote_->GetRemoteMainURL(job->file.fileName);
        if (!job->fallback && otherFallback) return StartTry(job, true);
        if (++job->failures <= failedTryAgain_) return StartTry(job, false);
        // One file out of tries ends the whole download; files already moved into the cache stay
        // there, and a new downloader will skip them.
        return End("download of \"" + job->file.fileName + "\" failed: " + error);
    }
    // The callers pass their own pointer and not an element of running_, so the job can still be
    // read after it leaves the list.
    std::erase(running_, job);
    ++doneCount_;
    doneBytes_ += static_cast<int64_t>(job->file.size);
    if (OnDownloadProgressCallback)
        OnDownloadProgressCallback(TotalDownloadCount(), doneCount_, totalBytes_, doneBytes_);
    // The progress callback may have stopped the download.
    if (ended_) return;
    // Success needs both an empty running list and no file waiting; the last file to land, not the
    // last in the list, brings this about.
    if (running_.empty() && next_ >= files_.size()) return End({});
    StartNext();
}

void ResourceDownloaderOperation::End(std::string error) {
    if (ended_) return;
    // Set before the aborts below, so their completions return early and this function takes
    // effect once.
    ended_ = true;
    std::shared_ptr<ResourceDownloaderOperation> keep;
    auto& downloading = AssetPackageHostDetail::Downloading();
    for (auto it = downloading.begin(); it != downloading.end(); ++it)
        if (it->get() == this) {
            // The set may hold the last reference; without this copy, erasing the entry could
            // destroy the object while it is still running this function.
            keep = *it;
            downloading.erase(it);
            break;
        }
    auto jobs = std::move(running_);
    running_.clear();
    for (auto& job : jobs) {
        if (job->request) job->request->Abort();
        job->DropTemp();
    }
    // Read before the text is moved into Finish(). Status and Error are settled by the time the
    // end callback runs.
    const bool succeed = error.empty();
    Finish(std::move(error));
    if (OnDownloadOverCallback) OnDownloadOverCallback(succeed);
}

}  // namespace Engine
