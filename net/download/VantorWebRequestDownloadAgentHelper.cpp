/*
 * Runs one web request at a time and turns its progress into the worker's events. Download builds
 * the range text and Send starts the request; ReceiveData then passes on each piece, while Update
 * watches for the end and raises completion or error. Both sides share request_, received_ and
 * tooLong_, which Reset clears between transfers.
 */
#include "net/download/VantorWebRequestDownloadAgentHelper.h"

#include <cmath>
#include <limits>

#include "core/log/CLog.h"

namespace GameFramework {

namespace DownloadWorkerDetail {
constexpr int64_t kMaxLength = std::numeric_limits<int32_t>::max();

// The announced length of a reply, or -1 when it has none that reads as a number.
int64_t ContentLength(const Engine::WebRequest& request) {
    const auto value = request.GetResponseHeader("Content-Length");
    // Up to 18 digits fit in int64_t, so the sum below cannot overflow. A longer value counts as
    // unknown.
    if (!value || value->empty() || value->size() > 18) return -1;
    int64_t n = 0;
    for (char c : *value) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}
}  // namespace DownloadWorkerDetail

// The receiver captures this and writes to a member buffer, so the request must be aborted before
// they go.
VantorWebRequestDownloadAgentHelper::~VantorWebRequestDownloadAgentHelper() { Dispose(); }

bool VantorWebRequestDownloadAgentHelper::HandlersSet() const {
    return !bytes_.Empty() && !length_.Empty() && !complete_.Empty() && !error_.Empty();
}

void VantorWebRequestDownloadAgentHelper::Download(const std::string& downloadUri, const std::any&) {
    if (!HandlersSet()) {
        CLog::Error("Download agent helper handler is invalid.");
        return;
    }
    Send(downloadUri, "");
}

void VantorWebRequestDownloadAgentHelper::Download(const std::string& downloadUri, int32_t fromPosition,
                                                   const std::any&) {
    if (!HandlersSet()) return;
    // Position 500 gives "bytes=500-": everything from byte 500 on.
    Send(downloadUri, "bytes=" + std::to_string(fromPosition) + "-");
}

void VantorWebRequestDownloadAgentHelper::Download(const std::string& downloadUri, int32_t fromPosition,
                                                   int32_t toPosition, const std::any&) {
    if (!HandlersSet()) {
        CLog::Error("Download agent helper handler is invalid.");
        return;
    }
    // Both ends are inclusive: 500 and 999 give "bytes=500-999", which is 500 bytes.
    Send(downloadUri, "bytes=" + std::to_string(fromPosition) + "-" + std::to_string(toPosition));
}

void VantorWebRequestDownloadAgentHelper::Send(const std::string& downloadUri, const std::string& range) {
    // One request at a time: a request still held is aborted first.
    Reset();
    auto request = Engine::WebRequest::Get(downloadUri);
    if (!range.empty()) request->SetRequestHeader("Range", range);
    request->streamPauseBytes = PauseBytes;
    // Rounding up keeps a tiny positive setting from becoming 0: 0.0005 s is 0.5 ms and gives 1.
    const double stallMs = std::ceil(static_cast<double>(StallSeconds) * 1000.0);
    request->stallMilliseconds = std::isfinite(stallMs) && stallMs > 0 && stallMs < 9.0e15 ? static_cast<int64_t>(stallMs) : 0;
    // A raw pointer identifies the request without the receiver sharing its ownership.
    Engine::WebRequest* raw = request.get();
    request->SetReceiver(cachedBytes_, [this, raw](const uint8_t* data, int length) {
        return ReceiveData(raw, data, length);
    });
    received_ = 0;
    tooLong_ = false;
    // Must be set before sending, as ReceiveData drops data from any request other than request_.
    request_ = std::move(request);
    request_->SendWebRequest();
}

bool VantorWebRequestDownloadAgentHelper::ReceiveData(Engine::WebRequest* request, const uint8_t* data, int length) {
    if (disposed_ || length < 1 || !request_ || request_.get() != request) return true;
    // Lengths are 32-bit: a reply that announces or brings more ends here.
    if (received_ + length > DownloadWorkerDetail::kMaxLength ||
        DownloadWorkerDetail::ContentLength(*request) > DownloadWorkerDetail::kMaxLength) {
        // Lets Update report the length error instead of the stopped request's own result.
        tooLong_ = true;
        return false;
    }
    received_ += length;
    auto b = DownloadAgentHelperUpdateBytesEventArgs::Create(data, kCachedBytesLength, 0, length);
    bytes_.Invoke(this, *b);
    b->Clear();
    auto l = DownloadAgentHelperUpdateLengthEventArgs::Create(length);
    length_.Invoke(this, *l);
    l->Clear();
    return true;
}

void VantorWebRequestDownloadAgentHelper::RaiseError(bool deleteDownloading, const std::string& message) {
    auto e = DownloadAgentHelperErrorEventArgs::Create(deleteDownloading, message);
    error_.Invoke(this, *e);
    e->Clear();
}

void VantorWebRequestDownloadAgentHelper::Update() {
    if (!request_ || !request_->isDone()) return;
    // This copy keeps the request alive if a handler calls Reset. request_ itself stays set, so
    // without a Reset the next Update raises the event again.
    std::shared_ptr<Engine::WebRequest> request = request_;
    // The second test catches a success whose header announces too much although no piece reached
    // ReceiveData.
    if (tooLong_ || (request->result() == Engine::WebRequestResult::Success &&
                     DownloadWorkerDetail::ContentLength(*request) > DownloadWorkerDetail::kMaxLength)) {
        RaiseError(true, kLengthError);
        return;
    }
    if (request->result() != Engine::WebRequestResult::Success) {
        RaiseError(request->responseCode() == RangeNotSatisfiableErrorCode, request->error());
        return;
    }
    auto e = DownloadAgentHelperCompleteEventArgs::Create(static_cast<int32_t>(request->downloadedBytes()));
    complete_.Invoke(this, *e);
    e->Clear();
}

void VantorWebRequestDownloadAgentHelper::Reset() {
    if (request_) {
        request_->Abort();
        request_.reset();
    }
    cachedBytes_.fill(0);
    received_ = 0;
    tooLong_ = false;
}

void VantorWebRequestDownloadAgentHelper::Shutdown() {
    // Stops the request before the object is destroyed.
    Dispose();
    Engine::Object::Destroy(gameObject());
}

void VantorWebRequestDownloadAgentHelper::Dispose() {
    // Shutdown, OnDestroy and the destructor all lead here, so repeated calls must do nothing.
    if (disposed_) return;
    if (request_) {
        request_->Abort();
        request_.reset();
    }
    disposed_ = true;
}

}  // namespace GameFramework
