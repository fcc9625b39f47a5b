#pragma once
// Web requests of the engine stand-in. Local addresses ("file://", the Android
// "jar:file://<data>!/assets/..." form, whose <data> is the packaged app as a ZIP
// file or as a folder, and plain paths) are served from disk; the
// result arrives in the platform-message phase of a later frame, like a real
// request. Other schemes go to the http transport when one is installed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

    // Starts the request; the operation completes when the result is in.
    std::shared_ptr<AsyncOperation> SendWebRequest();

    const std::string& url() const { return url_; }
    const std::string& method() const { return method_; }
    void SetRequestHeader(const std::string& name, const std::string& value) { headers_[name] = value; }
    const std::map<std::string, std::string>& requestHeaders() const { return headers_; }
    const std::string& body() const { return body_; }
    int timeout = 0;  // seconds, 0 = none
    // Download straight to a file instead of memory (empty: memory).
    std::string downloadPath;

    bool isDone() const { return result_ != WebRequestResult::InProgress; }
    WebRequestResult result() const { return result_; }
    const std::string& error() const { return error_; }
    long responseCode() const { return responseCode_; }
    const std::vector<uint8_t>& data() const { return data_; }
    std::string text() const { return std::string(data_.begin(), data_.end()); }
    uint64_t downloadedBytes() const { return downloaded_; }
    float downloadProgress() const { return progress_; }

    // Completion from a transport (main thread).
    void Finish(WebRequestResult r, long code, std::vector<uint8_t> data, std::string error);
    void ReportProgress(uint64_t bytes, float progress) {
        downloaded_ = bytes;
        progress_ = progress;
    }

    // The local file an address names, or none for a remote address.
    static std::optional<std::string> ResolveLocal(const std::string& url);

    using Transport = std::function<void(std::shared_ptr<WebRequest>)>;
    static void SetHttpTransport(Transport t);

    WebRequest(std::string url, std::string method);

private:
    std::string url_, method_, body_;
    std::map<std::string, std::string> headers_;
    WebRequestResult result_ = WebRequestResult::InProgress;
    std::string error_;
    long responseCode_ = 0;
    std::vector<uint8_t> data_;
    uint64_t downloaded_ = 0;
    float progress_ = 0;
    std::shared_ptr<AsyncOperation> op_;
};

}  // namespace Engine
