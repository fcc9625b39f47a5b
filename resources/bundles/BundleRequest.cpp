/*
 * Picks the way a stored bundle is fetched and turns the finished fetch into an engine bundle.
 * Each request kind starts its engine operation in its constructor, a refused web address aside,
 * so the work is under way before the first poll. IsDone does the rest: the poll that finds the
 * operation finished also deciphers or checks the bytes and sets the bundle. A failed request
 * reports done as well, with the bundle left null.
 */
#include "resources/bundles/BundleRequest.h"

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/AsciiText.h"
#include "resources/queued/ResourcesModule.h"
#include "serialization/crypto/MD5Utils.h"
#include "serialization/files/FileCryptoHelper.h"

namespace GameFramework {
namespace {
bool StartsWith(const std::string& s, std::string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }
}  // namespace

std::shared_ptr<BundleRequest> BundleRequest::Create(const std::string& bundleName, const BundleAssetInfo& info) {
    // This test comes before the web mode test, so an encrypted "data/" bundle is deciphered in
    // that mode too. An unencrypted one falls through to the plain kinds below.
    if (info.IsEncrypAB && StartsWith(bundleName, "data/")) {
        std::string address;
        if (!info.isInApp)
            address = "file:///" + info.LocalPath();
        else if (std::dynamic_pointer_cast<SandboxBundleServices>(ResourcesModule::bundleServices))
            address = info.LocalPath();
        else
            address = AppSetting::StreamingAssetsURL() + info.ObfuscatorName();
        if (CLog::Passes(LogTAG::AssetBundlesDetailed))
            CLog::Log(LogTAG::AssetBundlesDetailed, "配置表资源加载路径：" + address);
        // A location without a seed is passed on as an empty one, so the request does not tell the
        // two apart.
        return std::make_shared<DecryptingBundleRequest>(address, info.RandomSeed.value_or(std::string()));
    }
    if (CLog::Passes(LogTAG::AssetBundlesDetailed))
        CLog::Log(LogTAG::AssetBundlesDetailed, "资源加载路径：" + info.LocalPath());
    if (AppSetting::IsDYResMode_Web()) return std::make_shared<WebBundleRequest>(info.LocalPath(), info.Size, info.MD5);
    // The 0 is the checksum, which the constructor ignores. The offset skips the header bytes of
    // an encrypted bundle and stays 0 for a plain one.
    return std::make_shared<FileBundleRequest>(info.LocalPath(), 0,
                                               info.IsEncrypAB ? static_cast<uint64_t>(AppSetting::BundleOffset) : 0);
}

FileBundleRequest::FileBundleRequest(const std::string& path, uint32_t /*checksum*/, uint64_t offset)
    : request_(Engine::AssetBundle::LoadFromFileAsync(path, offset)) {}

bool FileBundleRequest::IsDone() {
    if (!request_->isDone()) return false;
    m_assetBundle = request_->assetBundle;
    return true;
}

DecryptingBundleRequest::DecryptingBundleRequest(const std::string& address, std::string seed)
    : request_(Engine::WebRequest::Get(address)), seed_(std::move(seed)) {
    request_->SendWebRequest();
}

bool DecryptingBundleRequest::IsError() {
    return request_->result() == Engine::WebRequestResult::ConnectionError ||
           request_->result() == Engine::WebRequestResult::ProtocolError;
}

bool DecryptingBundleRequest::IsDone() {
    // Later polls stop here, so the bytes are deciphered and loaded only once.
    if (finished_) return true;
    if (IsError()) return finished_ = true;
    if (!request_->isDone()) return false;
    // Set before the deciphering, so that an exception or an empty result still leaves the request
    // done.
    finished_ = true;
    const auto& bytes = request_->data();
    try {
        auto plain = FileCryptoHelper::DecryptBytes(std::span<const uint8_t>(bytes.data(), bytes.size()), seed_);
        if (!plain.empty()) m_assetBundle = Engine::AssetBundle::LoadFromMemory(std::move(plain));
    } catch (const std::exception&) {
        // Bytes that do not decipher under the key hold no bundle.
    }
    return true;
}

bool WebBundleRequest::IsAllowedAddress(const std::string& address) {
    const std::string lower = Engine::AsciiLower(address);
    if (StartsWith(lower, "https://")) return true;
    if (!StartsWith(lower, "http://")) return true;  // local addresses (file:// and paths)
    // Skips the 7 characters of the scheme. The cuts below then turn "u@localhost:8080/x" into
    // "u@localhost:8080", "localhost:8080" and "localhost".
    std::string host = lower.substr(7);
    host = host.substr(0, host.find_first_of("/?#"));
    // The path is already gone, so an '@' inside it cannot be taken for the end of a user part.
    if (const size_t at = host.rfind('@'); at != std::string::npos) host = host.substr(at + 1);
    // A bracketed host contains colons itself and has to be decided before the port is cut at the
    // first ':'.
    if (!host.empty() && host.front() == '[') return host.rfind("[::1]", 0) == 0;
    host = host.substr(0, host.find(':'));
    if (host == "localhost") return true;
    // A dotted IPv4 address in 127.0.0.0/8.
    int parts = 0;
    // Each part must be one to three digits and the first must be "127". For "127.1" both parts
    // pass, but the count ends at 2 and the address is refused.
    for (size_t start = 0;;) {
        const size_t dot = host.find('.', start);
        const std::string part = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        if (++parts == 1 && part != "127") return false;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

WebBundleRequest::WebBundleRequest(const std::string& address, uint64_t expectedSize, std::string expectedMD5)
    : expectedSize_(expectedSize), expectedMD5_(Engine::AsciiLower(expectedMD5)) {
    if (!IsAllowedAddress(address)) {
        CLog::Error("资源地址必须使用https：" + address);
        // Nothing is sent and request_ stays null; this flag makes IsDone return before it would
        // use that pointer, and IsError reports the null as an error.
        finished_ = true;
        return;
    }
    request_ = Engine::WebRequest::Get(address);
    request_->SendWebRequest();
}

bool WebBundleRequest::IsError() {
    return !request_ || request_->result() == Engine::WebRequestResult::ConnectionError ||
           request_->result() == Engine::WebRequestResult::ProtocolError;
}

bool WebBundleRequest::IsDone() {
    if (finished_) return true;
    if (!request_->isDone()) return false;
    finished_ = true;
    if (IsError()) return true;
    const auto& bytes = request_->data();
    // Bytes that are not the listed file are never opened.
    if (bytes.size() != expectedSize_ || MD5Utils::MD5ByteFile(bytes) != expectedMD5_) return true;
    m_assetBundle = Engine::AssetBundle::LoadFromMemory(bytes);
    return true;
}

}  // namespace GameFramework
