#pragma once
// One request per bundle that is not loaded yet, turning the stored form into an
// engine bundle. The bundle core polls IsDone once per frame and drops the request
// after the first true; a done request without a bundle is its error signal.
// Stored forms: a plain bundle file read from byte 0; an encrypted bundle, 512
// header bytes in front of the plain file, read from byte 512; an encrypted config
// bundle (name under "data/"), the whole file enciphered with XXTEA under the
// list's seed, or the default config key when the seed is empty.
#include <memory>
#include <string>
#include <vector>

#include "platform/AssetBundle.h"
#include "platform/WebRequest.h"
#include "resources/bundles/BundleServices.h"

namespace GameFramework {

class BundleRequest {
public:
    virtual ~BundleRequest() = default;
    // The enumerator step: true while the request is not done.
    bool MoveNext() { return !IsDone(); }
    virtual bool IsDone() = 0;
    virtual bool IsError() = 0;
    virtual float Progress() = 0;
    const std::shared_ptr<Engine::AssetBundle>& assetBundle() const { return m_assetBundle; }

    // The request for a bundle as its location says it is stored.
    static std::shared_ptr<BundleRequest> Create(const std::string& bundleName, const BundleAssetInfo& info);

protected:
    std::shared_ptr<Engine::AssetBundle> m_assetBundle;
};

// The engine's asynchronous load from a file at a byte offset (no checksum test).
class FileBundleRequest : public BundleRequest {
public:
    FileBundleRequest(const std::string& path, uint32_t checksum, uint64_t offset);
    bool IsDone() override;
    bool IsError() override { return false; }
    float Progress() override { return request_->progress(); }

private:
    std::shared_ptr<Engine::AssetBundle::CreateRequest> request_;
};

// Downloads the enciphered bundle into memory, deciphers it under the seed (the
// default config key when it is empty) and loads it from memory.
class DecryptingBundleRequest : public BundleRequest {
public:
    DecryptingBundleRequest(const std::string& address, std::string seed);
    bool IsDone() override;
    bool IsError() override;
    float Progress() override { return request_->downloadProgress(); }

private:
    std::shared_ptr<Engine::WebRequest> request_;
    std::string seed_;
    bool finished_ = false;
};

// The web resource mode: the bundle by web request. Before opening, the bytes must
// match the list's size and MD5 (else no bundle); an http(s) address must be https
// unless it is a loopback address.
class WebBundleRequest : public BundleRequest {
public:
    WebBundleRequest(const std::string& address, uint64_t expectedSize, std::string expectedMD5);
    bool IsDone() override;
    bool IsError() override;
    float Progress() override { return request_ ? request_->downloadProgress() : 1.0f; }

    // Whether an address may be fetched in the web resource mode.
    static bool IsAllowedAddress(const std::string& address);

private:
    std::shared_ptr<Engine::WebRequest> request_;
    uint64_t expectedSize_;
    std::string expectedMD5_;
    bool finished_ = false;
};

}  // namespace GameFramework
