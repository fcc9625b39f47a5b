/*
 * Carries a request from its factory to a single outcome, reading local addresses itself and
 * passing others to an installed transport. SendWebRequest creates the operation, then data comes
 * in through ReceiveHeaders and ReceiveBody, or whole through Finish. Finish and Abort both end
 * the request and complete the operation; once it has ended, later deliveries are ignored. With a
 * receiver set, the body goes out piece by piece through the caller's buffer instead of being
 * kept. The transport and its cancel function are shared by all requests.
 */
#include "platform/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Engine.h"
#include "platform/ZipArchive.h"

namespace Engine {
namespace {
// A function-local static is built on first use, so the transport can be installed during static
// initialisation of other code. It starts empty, which SendWebRequest tests for.
WebRequest::Transport& HttpTransport() {
    static WebRequest::Transport t;
    return t;
}
WebRequest::Cancel& HttpCancel() {
    static WebRequest::Cancel c;
    return c;
}
// Compares without regard to case, as HTTP header names require. The casts matter because tolower
// is undefined for negative char values.
bool SameHeaderName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

std::string PercentDecode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Both digits are checked first, so stoi cannot throw; "%zz" or a "%2" at the end stays as
        // written. "a%20b" becomes "a b", while '+' is left alone.
        if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            out.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(s[i]);
        }
    }
    return out;
}
// The bytes a local address names: a file, or for the Android form
// "jar:file://<archive>!/<entry>" an entry of the archive when <archive> is a ZIP
// file (the packaged app) and a file below it when it is a folder.
bool ReadLocal(const std::string& url, const std::string& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    if (url.starts_with("jar:file://")) {
        const std::string rest = url.substr(11);
        const size_t bang = rest.find("!/");
        if (bang != std::string::npos) {
            const std::string archive = PercentDecode(rest.substr(0, bang));
            // When the archive part is not a regular file, control falls through to path, where
            // ResolveLocal has already joined folder and entry. The error_code overloads keep a
            // failed lookup from throwing.
            if (std::filesystem::is_regular_file(archive, ec))
                return Zip::ReadEntry(archive, PercentDecode(rest.substr(bang + 2)), out);
        }
    }
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    out.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return true;
}
}  // namespace

WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)), method_(std::move(method)) {}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) { return std::make_shared<WebRequest>(url, "GET"); }

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, std::string body, const std::string& contentType) {
    auto r = std::make_shared<WebRequest>(url, "POST");
    r->body_ = std::move(body);
    r->SetRequestHeader("Content-Type", contentType);
    return r;
}

std::shared_ptr<WebRequest> WebRequest::PostForm(const std::string& url, std::vector<FormField> form) {
    auto r = std::make_shared<WebRequest>(url, "POST");
    r->form_ = std::move(form);
    return r;
}

std::optional<std::string> WebRequest::ResolveLocal(const std::string& url) {
    if (url.starts_with("jar:file://")) {
        // jar:file://<archive>!/<entry>
        const std::string rest = url.substr(11);
        const size_t bang = rest.find("!/");
        if (bang == std::string::npos) return PercentDecode(rest);
        return PercentDecode(rest.substr(0, bang)) + "/" + PercentDecode(rest.substr(bang + 2));
    }
    if (url.starts_with("file://")) {
        std::string p = url.substr(7);
        // "file:///abs" keeps its leading slash; "file://C:/x" style is not used here.
        return PercentDecode(p);
    }
    if (url.find("://") != std::string::npos) return std::nullopt;
    return url;
}

void WebRequest::SetHttpTransport(Transport t, Cancel cancel) {
    HttpTransport() = std::move(t);
    HttpCancel() = std::move(cancel);
}

void WebRequest::SetRequestHeader(const std::string& name, const std::string& value) {
    // A repeated name replaces the value in place and keeps the spelling first used, so the list
    // holds no duplicates.
    for (auto& [n, v] : headers_)
        if (SameHeaderName(n, name)) {
            v = value;
            return;
        }
    headers_.emplace_back(name, value);
}

std::optional<std::string> WebRequest::GetRequestHeader(const std::string& name) const {
    for (const auto& [n, v] : headers_)
        if (SameHeaderName(n, name)) return v;
    return std::nullopt;
}

// The span does not own its memory: the caller must keep the buffer alive while data can still
// arrive.
void WebRequest::SetReceiver(std::span<uint8_t> buffer, ReceiveData onData) {
    buffer_ = buffer;
    onData_ = std::move(onData);
}

std::optional<std::string> WebRequest::GetResponseHeader(const std::string& name) const {
    for (const auto& [n, v] : responseHeaders_)
        if (SameHeaderName(n, name)) return v;
    return std::nullopt;
}

void WebRequest::ReceiveHeaders(long code, Headers headers) {
    if (isDone() || aborted_) return;
    responseCode_ = code;
    responseHeaders_ = std::move(headers);
}

void WebRequest::ReceiveBody(const uint8_t* data, size_t size) {
    // A piece is bounded by both the buffer and kChunkBytes; an empty buffer makes it 0, and the
    // loop then does not run.
    const size_t piece = std::min<size_t>(buffer_.size(), kChunkBytes);
    // The state is tested again for each piece because the receiver may end the request from
    // inside its callback. Ten bytes through a four-byte buffer arrive as 4, 4 and 2.
    while (size > 0 && !isDone() && !aborted_ && onData_ && piece > 0) {
        const size_t n = std::min(piece, size);
        std::memcpy(buffer_.data(), data, n);
        data += n;
        size -= n;
        downloaded_ += n;
        if (!onData_(buffer_.data(), static_cast<int>(n))) {
            // Ends like an abort (the transfer cancelled), but as a refused body.
            Abort();
            error_ = "The receiver refused the data";
            result_ = WebRequestResult::DataProcessingError;
        }
    }
}

void WebRequest::Abort() {
    if (isDone() || aborted_) return;
    // Set before the cancel function runs, so that a Finish or ReceiveBody called from within it
    // is ignored.
    aborted_ = true;
    // Cancelling applies only to a request that was sent. The lock gives null when no shared_ptr
    // owns the object any more, and the call is then skipped.
    if (op_ && HttpCancel())
        if (auto self = weak_from_this().lock()) HttpCancel()(self);
    result_ = WebRequestResult::ConnectionError;
    error_ = kAbortedError;
    if (op_) op_->Complete();
}

void WebRequest::Finish(WebRequestResult r, long code, std::vector<uint8_t> data, std::string error) {
    if (isDone() || aborted_) return;
    responseCode_ = code;
    data_ = std::move(data);
    error_ = std::move(error);
    // A streaming request was already counted piece by piece in ReceiveBody, and data is empty
    // here, so its count must not be overwritten.
    if (!streaming()) downloaded_ = data_.size();
    progress_ = 1.0f;
    result_ = r;
    // Completion comes after the result, data and error are stored, so code that reacts to it
    // finds them in place.
    if (op_) op_->Complete();
}

std::shared_ptr<AsyncOperation> WebRequest::SendWebRequest() {
    // Sending again returns the same operation and does not start a second transfer.
    if (op_) return op_;
    op_ = std::make_shared<AsyncOperation>();
    // Needs an owning shared_ptr, as the factories provide; otherwise shared_from_this throws. The
    // copy held by the posted work keeps the request alive until it has run.
    auto self = shared_from_this();
    const auto local = ResolveLocal(url_);
    if (!local) {
        if (HttpTransport()) {
            HttpTransport()(self);
        } else {
            // The failure is posted, like the local read below, instead of being finished within
            // this call.
            EngineLoop::Post([self] {
                self->Finish(WebRequestResult::ConnectionError, 0, {}, "Cannot connect to destination host");
            });
        }
        return op_;
    }
    const std::string path = *local;
    const std::string url = url_;
    EngineLoop::Post([self, path, url] {
        std::vector<uint8_t> bytes;
        if (!ReadLocal(url, path, bytes)) {
            self->Finish(WebRequestResult::ConnectionError, 0, {}, "Cannot connect to destination host: " + path);
            return;
        }
        // Streaming takes precedence: downloadPath is not looked at when a receiver is set.
        if (self->streaming()) {
            self->ReceiveHeaders(200, {{"Content-Length", std::to_string(bytes.size())}});
            self->ReceiveBody(bytes.data(), bytes.size());
            // Does nothing if the receiver refused the data or aborted, since the request has then
            // already ended.
            self->Finish(WebRequestResult::Success, 200, {}, "");
            return;
        }
        if (!self->downloadPath.empty()) {
            std::ofstream out(self->downloadPath, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            if (!out.good()) {
                self->Finish(WebRequestResult::DataProcessingError, 200, {}, "Failed to write " + self->downloadPath);
                return;
            }
        }
        // The bytes are also kept in memory when they were written to downloadPath.
        self->Finish(WebRequestResult::Success, 200, std::move(bytes), "");
    });
    return op_;
}

}  // namespace Engine
