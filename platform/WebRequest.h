#pragma once
// Web requests of the engine stand-in. Local addresses ("file://", the Android
// "jar:file://<data>!/assets/..." form, whose <data> is the packaged app as a ZIP
// file or as a folder, and plain paths) are served from disk; the
// result arrives in the platform-message phase of a later frame, like a real
// request. Other schemes go to the http transport when one is installed.
//
// Headers go out in the order they were first set; a name set again (in any
// letter case) keeps its place and takes the last value. A request can be aborted
// while it runs: it ends at once with "Request aborted", its transfer is cancelled
// (the connection closed) and no later result reaches it.
#include <cstdint>
#include <functional>
#include <utility>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/AsyncOperation.h"

namespace Engine {

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    static std::shared_ptr<WebRequest> Get(const std::string& url);
    static std::shared_ptr<WebRequest> Post(const std::string& url, std::string body,
                                            const std::string& contentType = "application/json");
    // A multipart form ("multipart/form-data"): text fields and binary fields in
    // order, none with a file name or a content type of its own.
    struct FormField {
        std::string name;
        std::string value;  // the field's bytes
    };
    static std::shared_ptr<WebRequest> PostForm(const std::string& url, std::vector<FormField> form);
    const std::vector<FormField>& form() const { return form_; }

    // Starts the request; the operation completes when the result is in.
    std::shared_ptr<AsyncOperation> SendWebRequest();

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    using Headers = std::vector<std::pair<std::string, std::string>>;
    void SetRequestHeader(const std::string& name, const std::string& value);
    // The value of a header by name (any letter case), or none.
    std::optional<std::string> GetRequestHeader(const std::string& name) const;
    const Headers& requestHeaders() const { return headers_; }
    const std::string& body() const { return body_; }
    int timeout = 0;  // seconds, 0 = the transport's default
    // The total time-out in milliseconds; when above 0 it stands in place of `timeout`.
    int64_t timeoutMilliseconds = 0;
    // Download straight to a file instead of memory (empty: memory).
    std::string downloadPath;

    static constexpr int kChunkBytes = 4096;
    static constexpr const char* kStallError = "No data received within the stall limit";
    using ReceiveData = std::function<bool(const uint8_t* data, int length)>;
    // Installs the receiver (before SendWebRequest); the buffer must outlive the request.
    void SetReceiver(std::span<uint8_t> buffer, ReceiveData onData);
    bool streaming() const { return static_cast<bool>(onData_); }
    uint64_t streamPauseBytes = uint64_t{1} << 20;
    int64_t stallMilliseconds = 60000;
    // The value of a response header by name (any letter case), or none.
    std::optional<std::string> GetResponseHeader(const std::string& name) const;
    const Headers& responseHeaders() const { return responseHeaders_; }

    // From a streaming transport (main thread): the status and headers, then the
    // pieces of the body; a refused piece ends the request. Ignored once done or aborted.
    void ReceiveHeaders(long code, Headers headers);
    void ReceiveBody(const uint8_t* data, size_t size);

    bool isDone() const { return result_ != WebRequestResult::InProgress; }
    WebRequestResult result() const { return result_; }
    const std::string& error() const { return error_; }
    long responseCode() const { return responseCode_; }
    const std::vector<uint8_t>& data() const { return data_; }
    std::string text() const { return std::string(data_.begin(), data_.end()); }
    uint64_t downloadedBytes() const { return downloaded_; }
    float downloadProgress() const { return progress_; }

    // Ends a request that is not done yet with a connection error "Request aborted"
    // and cancels its transfer; whatever the transport answers later is dropped.
    // Main thread.
    void Abort();
    bool aborted() const { return aborted_; }
    static constexpr const char* kAbortedError = "Request aborted";

    // Completion from a transport (main thread); ignored once done or aborted.
    void Finish(WebRequestResult r, long code, std::vector<uint8_t> data, std::string error);
    void ReportProgress(uint64_t bytes, float progress) {
        downloaded_ = bytes;
        progress_ = progress;
    }

    // The local file an address names, or none for a remote address.
    static std::optional<std::string> ResolveLocal(const std::string& url);

    using Transport = std::function<void(std::shared_ptr<WebRequest>)>;
    // Cancels the transfer of a request that the transport was given.
    using Cancel = std::function<void(std::shared_ptr<WebRequest>)>;
    static void SetHttpTransport(Transport t, Cancel cancel = {});

    WebRequest(std::string url, std::string method);

private:
    std::string url_, method_, body_;
    std::vector<FormField> form_;
    Headers headers_;
    bool aborted_ = false;
    WebRequestResult result_ = WebRequestResult::InProgress;
    std::string error_;
    long responseCode_ = 0;
    std::vector<uint8_t> data_;
    uint64_t downloaded_ = 0;
    float progress_ = 0;
    std::shared_ptr<AsyncOperation> op_;
    Headers responseHeaders_;
    std::span<uint8_t> buffer_;
    ReceiveData onData_;
};

}  // namespace Engine
