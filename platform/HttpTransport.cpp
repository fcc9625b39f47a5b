/*
 * Requests enter through the two callbacks that Install registers, which queue them under a mutex
 * and wake the worker. Run empties the queues, and Start turns a request into a Transfer holding
 * its curl handle and the buffers libcurl uses meanwhile. A plain transfer gathers its body in
 * OnWrite and reports once through Done; a streaming one posts headers and chunks as they arrive
 * and is paused while too many bytes await delivery. While the worker runs, it alone touches
 * active_ and the easy handles, so other threads leave flags or queue entries for it.
 */
#include "platform/HttpTransport.h"

#include <curl/curl.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WebRequest.h"

namespace Engine {

namespace HttpTransportDetail {

// The strings are literals, so the returned pointer stays valid for the life of the program, and
// the default case keeps it from being null.
const char* Reason(long status) {
    switch (status) {
        case 100: return "Continue";
        case 101: return "Switching Protocols";
        case 200: return "OK";
        case 201: return "Created";
        case 202: return "Accepted";
        case 203: return "Non-Authoritative Information";
        case 204: return "No Content";
        case 205: return "Reset Content";
        case 206: return "Partial Content";
        case 300: return "Multiple Choices";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 304: return "Not Modified";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 402: return "Payment Required";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 405: return "Method Not Allowed";
        case 406: return "Not Acceptable";
        case 407: return "Proxy Authentication Required";
        case 408: return "Request Timeout";
        case 409: return "Conflict";
        case 410: return "Gone";
        case 411: return "Length Required";
        case 412: return "Precondition Failed";
        case 413: return "Payload Too Large";
        case 414: return "URI Too Long";
        case 415: return "Unsupported Media Type";
        case 416: return "Range Not Satisfiable";
        case 417: return "Expectation Failed";
        case 422: return "Unprocessable Entity";
        case 426: return "Upgrade Required";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        case 505: return "HTTP Version Not Supported";
        default: return "Unknown";
    }
}

// The fixed text of a failed transfer.
std::string ConnectionError(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT: return HttpTransport::kRefusedError;
        case CURLE_COULDNT_RESOLVE_HOST: return HttpTransport::kUnknownHostError;
        case CURLE_OPERATION_TIMEDOUT: return HttpTransport::kTimeoutError;
        // These four mean that the connection ended too soon: no reply at all, a body shorter than
        // announced, or a failed read or write.
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_SEND_ERROR: return HttpTransport::kClosedError;
        default: return curl_easy_strerror(code);
    }
}

}  // namespace HttpTransportDetail

std::string HttpTransport::StatusError(long status) {
    return "HTTP/1.1 " + std::to_string(status) + " " + HttpTransportDetail::Reason(status);
}

namespace {

// Kept on the heap behind a unique_ptr so that its address stays fixed: libcurl holds raw pointers
// to it as callback data until Release. It has no destructor for the curl parts, so dropping one
// without Release would leak them.
struct Transfer {
    std::shared_ptr<WebRequest> request;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    std::vector<uint8_t> body;
    // CURLOPT_POSTFIELDS keeps the pointer without copying, so the bytes have to live here until
    // the transfer ends.
    std::string postBody;
    uint64_t limit = 0;
    bool overLimit = false;
    // Streaming receive: bytes handed to the main thread and not yet delivered.
    bool streaming = false;
    bool paused = false;
    // Set by OnStreamWrite and acted on by ResumeAndWatchStreams in a later pass, whereas paused
    // records that curl_easy_pause was called.
    bool wantPause = false;
    bool headersPosted = false;
    bool bodyWanted = true;
    // Shared with the posted chunks, which may be delivered after the transfer is gone. The worker
    // adds and the receiver subtracts, hence the atomic.
    std::shared_ptr<std::atomic<uint64_t>> pending = std::make_shared<std::atomic<uint64_t>>(0);
    // Start keeps this at 1 or more for a stream: with 0 the resume test pending < pauseBytes
    // could never hold and a paused stream would stay paused.
    uint64_t pauseBytes = 0;
    int64_t stallMs = 0;
    // Starts at creation, so time spent resolving and connecting counts towards the stall limit
    // too.
    std::chrono::steady_clock::time_point lastByte = std::chrono::steady_clock::now();
    WebRequest::Headers responseHeaders;
};

// Posts the status and headers of a streaming transfer once, before any body.
void PostHeaders(Transfer& t) {
    if (t.headersPosted) return;
    t.headersPosted = true;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.bodyWanted = status >= 200 && status <= 299;
    // The header list is copied because the worker may still append to the original, for instance
    // trailers after a chunked body, while the message waits.
    EngineLoop::Post([request = t.request, status, headers = t.responseHeaders]() mutable {
        request->ReceiveHeaders(status, std::move(headers));
    });
}

size_t OnStreamWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->lastByte = std::chrono::steady_clock::now();
    PostHeaders(*t);
    // Returning n counts the bytes as consumed. Any other count would make libcurl end the
    // transfer with a write error, so the unwanted body of a non-2xx reply is accepted and
    // dropped.
    if (!t->bodyWanted || n == 0) return n;
    // Past the pause size the socket is left unread (the worker pauses the
    // transfer after this call) until the main thread catches up.
    if (t->pending->fetch_add(n) + n >= t->pauseBytes) t->wantPause = true;
    // The bytes are copied because libcurl's buffer is valid only during this call. pending drops
    // after ReceiveBody returns, so bytes still being handled count towards the pause size.
    EngineLoop::Post([request = t->request, pending = t->pending, bytes = std::vector<uint8_t>(data, data + n)] {
        request->ReceiveBody(bytes.data(), bytes.size());
        pending->fetch_sub(bytes.size());
    });
    return n;
}

// libcurl calls this once per complete header line. "Content-Type: text/plain" plus its line
// ending is stored as "Content-Type" and "text/plain"; the split is at the first colon, so later
// ones stay in the value. The blank line that ends the headers has no colon and is skipped. Start
// registers this for streaming transfers alone, so a plain one keeps responseHeaders empty.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    t->lastByte = std::chrono::steady_clock::now();
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.starts_with("HTTP/")) {
        t->responseHeaders.clear();  // a new reply (after a 1xx) starts its own list
        return n;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return n;
    size_t start = colon + 1;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    t->responseHeaders.emplace_back(line.substr(0, colon), line.substr(start));
    return n;
}

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // A body of exactly the limit passes. With the default of 8388608 bytes, the chunk that would
    // take the total to 8388609 or more is refused whole, and overLimit lets Done tell this from
    // other write errors.
    if (t->body.size() + n > t->limit) {
        t->overLimit = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.insert(t->body.end(), data, data + n);
    return n;
}

// The certificates of a PEM file; none when it cannot be read.
std::vector<X509*> ReadCertificates(const std::string& path) {
    std::vector<X509*> out;
    BIO* bio = BIO_new_file(path.c_str(), "r");
    if (!bio) {
        ERR_clear_error();
        return out;
    }
    while (X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) out.push_back(cert);
    ERR_clear_error();  // the end of the file reads as an error
    BIO_free(bio);
    return out;
}

// Adds the extra certificates to the trust store curl has set up for a transfer,
// which holds the system's already.
CURLcode AddExtraCertificates(CURL*, void* sslctx, void* user) {
    // The store takes its own reference to each certificate, so the vector's references stay
    // usable for the next connection.
    const auto* certs = static_cast<const std::vector<X509*>*>(user);
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslctx));
    if (!store) return CURLE_SSL_CERTPROBLEM;
    // A certificate already in the store is no failure.
    for (X509* cert : *certs) (void)X509_STORE_add_cert(store, cert);
    // A refused add can leave an entry in OpenSSL's per-thread error queue, which a later TLS call
    // on this thread could mistake for its own failure.
    ERR_clear_error();
    return CURLE_OK;
}

// Add, Cancel and AbortAll are meant for other threads: they change state under mutex_ and then
// call curl_multi_wakeup, which libcurl allows from any thread. The private methods run on the
// worker thread, except that the destructor calls Release after the join.
class Worker {
public:
    explicit Worker(const HttpTransportOptions& options) : options_(options) {
        if (!options_.extraCaFile.empty()) {
            extraCertificates_ = ReadCertificates(options_.extraCaFile);
            if (extraCertificates_.empty())
                Debug::LogError("HttpTransport: no certificate read from the extra CA file " + options_.extraCaFile +
                                "; only the system's certificates are trusted");
        }
        multi_ = curl_multi_init();
        // Finished transfers leave their connections for the next ones to the same host.
        curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, 64L);
        // Started last, in the constructor body, when the certificates, the multi handle and the
        // members declared after thread_ are ready for Run.
        thread_ = std::thread([this] { Run(); });
    }
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        curl_multi_wakeup(multi_);
        // After the join nothing else uses active_ or multi_. Easy handles must leave the multi
        // handle before it is cleaned up, and the certificates go last because the transfers point
        // at them. Transfers released here post no result.
        thread_.join();
        for (auto& [easy, t] : active_) Release(*t);
        curl_multi_cleanup(multi_);
        for (X509* cert : extraCertificates_) X509_free(cert);
    }
    void Add(std::shared_ptr<WebRequest> request) {
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(request));
        }
        curl_multi_wakeup(multi_);
    }
    void Cancel(std::shared_ptr<WebRequest> request) {
        {
            std::lock_guard lock(mutex_);
            cancels_.push_back(std::move(request));
        }
        curl_multi_wakeup(multi_);
    }
    // Requests not yet started are dropped here, running ones by Run in its next pass. The call
    // blocks until Run clears abort_, so it must not be made on the worker thread, which would
    // wait for itself.
    void AbortAll() {
        {
            std::lock_guard lock(mutex_);
            incoming_.clear();
            abort_ = true;
        }
        curl_multi_wakeup(multi_);
        std::unique_lock lock(mutex_);
        aborted_.wait(lock, [this] { return !abort_ || stop_; });
    }

private:
    // The easy handle leaves the multi handle before its cleanup, and the header list and form are
    // freed after the handle that refers to them. The Transfer itself remains: callers erase it
    // from active_ and read what they need from t.easy beforehand.
    void Release(Transfer& t) {
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        curl_slist_free_all(t.headers);
        curl_mime_free(t.mime);
    }
    void Start(std::shared_ptr<WebRequest> request) {
        auto t = std::make_unique<Transfer>();
        t->request = std::move(request);
        t->limit = options_.maxBodyBytes;
        t->easy = curl_easy_init();
        CURL* e = t->easy;
        curl_easy_setopt(e, CURLOPT_URL, t->request->url().c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!extraCertificates_.empty()) {
            curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &AddExtraCertificates);
            curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &extraCertificates_);
        }
        // Without this libcurl may use signals for name lookup time-outs, which does not suit a
        // program with several threads.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeoutSeconds) * 1000L);
        // The finer setting wins: timeoutMilliseconds 1500 with timeout 5 gives 1500 ms, timeout 5
        // alone gives 5000 ms, and neither gives the default, 30 s unless changed. The 64-bit
        // product cannot overflow.
        int64_t totalMs = int64_t{options_.defaultTotalTimeoutSeconds} * 1000;
        if (t->request->timeoutMilliseconds > 0)
            totalMs = t->request->timeoutMilliseconds;
        else if (t->request->timeout > 0)
            totalMs = int64_t{t->request->timeout} * 1000;
        t->streaming = t->request->streaming();
        if (t->streaming) {
            // Bounded by the stall limit and by its owner, not by a total time.
            t->pauseBytes = std::max<uint64_t>(t->request->streamPauseBytes, 1);
            t->stallMs = t->request->stallMilliseconds;
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, 0L);
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnStreamWrite);
            curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &OnHeader);
            curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
        } else {
            // Capped because long has 32 bits on some platforms; the cap of 2147483647 ms is
            // nearly 25 days.
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::min<int64_t>(totalMs, 0x7fffffff)));
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnWrite);
        }
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        // An empty value goes out as "Name:" ("Name;" is libcurl's form for it).
        for (const auto& [name, value] : t->request->requestHeaders())
            t->headers = curl_slist_append(t->headers, (value.empty() ? name + ";" : name + ": " + value).c_str());
        // libcurl keeps a pointer to the list rather than a copy, so it is freed in Release and
        // not here.
        if (t->headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
        // A form takes precedence over the method: with fields present the request goes out as a
        // multipart POST and body() is not read.
        if (!t->request->form().empty()) {
            // libcurl copies each field's bytes and writes the boundary and the
            // form's content type.
            t->mime = curl_mime_init(e);
            for (const auto& field : t->request->form()) {
                curl_mimepart* part = curl_mime_addpart(t->mime);
                curl_mime_name(part, field.name.c_str());
                curl_mime_data(part, field.value.data(), field.value.size());
            }
            curl_easy_setopt(e, CURLOPT_MIMEPOST, t->mime);
        } else if (t->request->method() == "POST") {
            t->postBody = t->request->body();
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
            // The explicit size lets the body contain zero bytes, at which libcurl would otherwise
            // stop measuring.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
        }
        curl_multi_add_handle(multi_, e);
        active_.emplace(e, std::move(t));
    }
    // The status and the late PostHeaders need the easy handle, so both come before Release
    // destroys it. The byte limit is tested first because it also shows up as a curl error, then
    // curl's code, then the status: a 404 cut off halfway is a connection error, a complete one
    // "HTTP/1.1 404 Not Found".
    void Done(CURL* easy, CURLcode code) {
        auto it = active_.find(easy);
        if (it == active_.end()) return;
        std::unique_ptr<Transfer> t = std::move(it->second);
        active_.erase(it);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        // A reply without a body did not pass through OnStreamWrite, so its headers are posted
        // here. Status 0 means that no reply came.
        if (t->streaming && status != 0) PostHeaders(*t);
        WebRequestResult result = WebRequestResult::Success;
        std::string error;
        if (t->overLimit) {
            result = WebRequestResult::DataProcessingError;
            error = "the body exceeds the byte limit";
        } else if (code != CURLE_OK) {
            result = WebRequestResult::ConnectionError;
            error = HttpTransportDetail::ConnectionError(code);
        } else if (status < 200 || status > 299) {
            // Only 2xx delivers the body: a redirect (never followed) or any other
            // status is a failed request, its body dropped.
            result = WebRequestResult::ProtocolError;
            error = HttpTransport::StatusError(status);
        }
        Release(*t);
        auto request = t->request;
        std::vector<uint8_t> body = result == WebRequestResult::Success ? std::move(t->body) : std::vector<uint8_t>();
        EngineLoop::Post([request, result, status, body = std::move(body), error]() mutable {
            request->Finish(result, status, std::move(body), error);
        });
    }
    void Run() {
        for (;;) {
            std::deque<std::shared_ptr<WebRequest>> starting;
            std::vector<std::shared_ptr<WebRequest>> cancels;
            {
                std::lock_guard lock(mutex_);
                if (stop_) return;
                // AbortAll has emptied incoming_ itself, so whatever the queue holds now was added
                // later and starts in this same pass.
                if (abort_) {
                    for (auto& [easy, t] : active_) Release(*t);
                    active_.clear();
                    cancels_.clear();
                    abort_ = false;
                    aborted_.notify_all();
                }
                // Swapping the queues out lets the curl work below run without the lock, so Add
                // and Cancel do not wait for it.
                starting.swap(incoming_);
                cancels.swap(cancels_);
            }
            // Cancels go before starts, so a request added and cancelled between two passes never
            // reaches libcurl. One that has already finished matches nothing and is ignored.
            for (const auto& request : cancels) {
                std::erase(starting, request);
                for (auto it = active_.begin(); it != active_.end(); ++it)
                    if (it->second->request == request) {
                        // Taken off the multi handle mid-transfer: libcurl closes its connection.
                        Release(*it->second);
                        active_.erase(it);
                        break;
                    }
            }
            for (auto& r : starting) Start(std::move(r));
            const bool anyPaused = ResumeAndWatchStreams();
            int running = 0;
            curl_multi_perform(multi_, &running);
            int queued = 0;
            // msg belongs to libcurl and becomes invalid once its handle is removed, which Done
            // does through Release, so the handle and result are passed by value.
            while (CURLMsg* msg = curl_multi_info_read(multi_, &queued))
                if (msg->msg == CURLMSG_DONE) Done(msg->easy_handle, msg->data.result);
            // The receiver lowers pending without waking the worker, so a paused stream is checked
            // again after at most about 1 ms. Otherwise the wait is up to 100 ms, which also
            // limits how promptly a stall is noticed.
            curl_multi_poll(multi_, nullptr, 0, anyPaused ? 1 : 100, nullptr);
        }
    }
    // Resumes paused streams whose receiver has caught up and fails the ones that
    // stalled; true while a stream stays paused.
    bool ResumeAndWatchStreams() {
        const auto now = std::chrono::steady_clock::now();
        bool anyPaused = false;
        // The loop header has no step because the stall branch continues from the iterator that
        // erase returns.
        for (auto it = active_.begin(); it != active_.end();) {
            Transfer& t = *it->second;
            if (!t.streaming) {
                ++it;
                continue;
            }
            if (t.wantPause && !t.paused) {
                t.wantPause = false;
                t.paused = true;
                curl_easy_pause(t.easy, CURLPAUSE_RECV);
            }
            // With a pause size of 1000, two chunks of 600 bring pending to 1200 and pause the
            // stream; once one is delivered, pending is 600 and it resumes. Resuming may call
            // OnStreamWrite at once with buffered data, which can set wantPause again for the next
            // pass.
            if (t.paused) {
                if (t.pending->load() < t.pauseBytes) {
                    t.paused = false;
                    t.lastByte = now;
                    curl_easy_pause(t.easy, CURLPAUSE_CONT);
                } else {
                    t.lastByte = now;  // a pause of ours is no stall
                    anyPaused = true;
                }
            }
            const auto silent = std::chrono::duration_cast<std::chrono::milliseconds>(now - t.lastByte).count();
            if (!t.paused && t.stallMs > 0 && silent >= t.stallMs) {
                // Copied out first, because erase destroys the Transfer that t refers to.
                auto request = t.request;
                Release(t);
                it = active_.erase(it);
                EngineLoop::Post([request] {
                    request->Finish(WebRequestResult::ConnectionError, request->responseCode(), {}, WebRequest::kStallError);
                });
                continue;
            }
            ++it;
        }
        return anyPaused;
    }

    HttpTransportOptions options_;
    std::vector<X509*> extraCertificates_;
    CURLM* multi_ = nullptr;
    std::thread thread_;
    // Guards incoming_, cancels_, stop_ and abort_.
    std::mutex mutex_;
    std::condition_variable aborted_;
    std::deque<std::shared_ptr<WebRequest>> incoming_;
    std::vector<std::shared_ptr<WebRequest>> cancels_;
    bool stop_ = false;
    bool abort_ = false;
    std::map<CURL*, std::unique_ptr<Transfer>> active_;  // worker thread only
};

// Held through each public call that uses g_worker, so AbortAll cannot meet a worker that another
// thread is destroying in Uninstall.
std::mutex g_installMutex;
std::unique_ptr<Worker> g_worker;

}  // namespace

void HttpTransport::Install(const HttpTransportOptions& options) {
    std::lock_guard lock(g_installMutex);
    // A static local, so curl_global_init runs once per process however often the transport is
    // installed.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
    g_worker = std::make_unique<Worker>(options);
    Worker* worker = g_worker.get();
    WebRequest::SetHttpTransport([worker](std::shared_ptr<WebRequest> request) { worker->Add(std::move(request)); },
                                 [worker](std::shared_ptr<WebRequest> request) { worker->Cancel(std::move(request)); });
}

void HttpTransport::Uninstall() {
    std::lock_guard lock(g_installMutex);
    if (!g_worker) return;
    // Goes first because the registered callbacks hold a bare pointer to the worker that the next
    // line destroys.
    WebRequest::SetHttpTransport(nullptr);
    g_worker.reset();
}

void HttpTransport::AbortAll() {
    std::lock_guard lock(g_installMutex);
    if (g_worker) g_worker->AbortAll();
}

bool HttpTransport::Installed() {
    std::lock_guard lock(g_installMutex);
    return g_worker != nullptr;
}

}  // namespace Engine
