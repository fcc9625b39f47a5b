#pragma once
// The download worker over the engine's web request with a streaming receiver:
// every piece of the body (at most 4096 bytes, copied into the worker's one
// buffer) raises the bytes event and then the length event, on the main thread.
// The request is polled every frame; a finished one raises the completion with the
// received byte count, a failed one the error (marked for deletion of the
// temporary file for status 416 and for a length past 2^31-1, which fails as
// "Internal download error."). The worker keeps a finished request until its owner
// resets it; Reset aborts a request in flight, so nothing of it arrives later, and
// a Download while a request is held aborts that one first.
//
// Settings: how many undelivered bytes pause the transfer (kDefaultPauseBytes) and
// how long the transfer may go without a byte (kDefaultStallSeconds).
#include <any>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/events/DelegateList.h"
#include "net/download/DownloadAgentHelperBase.h"
#include "platform/WebRequest.h"

namespace GameFramework {

class VantorWebRequestDownloadAgentHelper : public DownloadAgentHelperBase {
public:
    static constexpr int kCachedBytesLength = 4096;
    static constexpr uint64_t kDefaultPauseBytes = uint64_t{1} << 20;
    static constexpr float kDefaultStallSeconds = 60.0f;
    static constexpr const char* kLengthError = "Internal download error.";

    // The settings of the workers made from now on (tests use small ones).
    static inline uint64_t PauseBytes = kDefaultPauseBytes;
    static inline float StallSeconds = kDefaultStallSeconds;

    ~VantorWebRequestDownloadAgentHelper() override;

    void AddDownloadAgentHelperUpdateBytes(const DownloadAgentHelperUpdateBytesHandler& h) override { bytes_.Add(h); }
    void RemoveDownloadAgentHelperUpdateBytes(const DownloadAgentHelperUpdateBytesHandler& h) override {
        bytes_.Remove(h);
    }
    void AddDownloadAgentHelperUpdateLength(const DownloadAgentHelperUpdateLengthHandler& h) override { length_.Add(h); }
    void RemoveDownloadAgentHelperUpdateLength(const DownloadAgentHelperUpdateLengthHandler& h) override {
        length_.Remove(h);
    }
    void AddDownloadAgentHelperComplete(const DownloadAgentHelperCompleteHandler& h) override { complete_.Add(h); }
    void RemoveDownloadAgentHelperComplete(const DownloadAgentHelperCompleteHandler& h) override {
        complete_.Remove(h);
    }
    void AddDownloadAgentHelperError(const DownloadAgentHelperErrorHandler& h) override { error_.Add(h); }
    void RemoveDownloadAgentHelperError(const DownloadAgentHelperErrorHandler& h) override { error_.Remove(h); }

    void Download(const std::string& downloadUri, const std::any& userData) override;
    void Download(const std::string& downloadUri, int32_t fromPosition, const std::any& userData) override;
    void Download(const std::string& downloadUri, int32_t fromPosition, int32_t toPosition,
                  const std::any& userData) override;
    void Reset() override;
    // Disposes the worker and destroys its object.
    void Shutdown() override;
    void Dispose();

    void Update() override;
    void OnDestroy() override { Dispose(); }

    const std::shared_ptr<Engine::WebRequest>& CurrentRequest() const { return request_; }

private:
    bool HandlersSet() const;
    void Send(const std::string& downloadUri, const std::string& range);
    // The receiver's data operation.
    bool ReceiveData(Engine::WebRequest* request, const uint8_t* data, int length);
    void RaiseError(bool deleteDownloading, const std::string& message);

    std::array<uint8_t, kCachedBytesLength> cachedBytes_{};
    std::shared_ptr<Engine::WebRequest> request_;
    bool disposed_ = false;
    int64_t received_ = 0;
    bool tooLong_ = false;
    DelegateList<void(Engine::Object*, const DownloadAgentHelperUpdateBytesEventArgs&)> bytes_;
    DelegateList<void(Engine::Object*, const DownloadAgentHelperUpdateLengthEventArgs&)> length_;
    DelegateList<void(Engine::Object*, const DownloadAgentHelperCompleteEventArgs&)> complete_;
    DelegateList<void(Engine::Object*, const DownloadAgentHelperErrorEventArgs&)> error_;
};

}  // namespace GameFramework
