#pragma once
// The http(s) transport of the web request over libcurl: one worker thread drives
// every transfer through a multi handle; results come back to the main thread in
// the platform-message phase. Only http and https, certificates checked, no
// redirects; only a 2xx status is success (a 3xx or any other status fails as a
// protocol error "HTTP/1.1 <code> <reason>", without its body); a connect time-out,
// the request's total time-out (its `timeoutMilliseconds`, else its `timeout`, else
// the default) and a byte limit on the body (over it the request fails as a data
// error). Quit and reset abort the transfers in flight (they never finish); an
// aborted request's transfer is cancelled and its connection closed. Headers go out
// as the request lists them, an empty POST body as "Content-Length: 0". A failed
// connection ends with one fixed text per cause (kRefusedError, ...), any other
// failure with libcurl's text for its code; nothing of a header or body is logged.
// Connections are kept for later transfers to the same host (up to 64). An extra CA file may add certificates that https trusts
// beside the system's; the certificate and the host name are checked either way.
#include <cstdint>
#include <string>

namespace Engine {

struct HttpTransportOptions {
    int connectTimeoutSeconds = 10;
    int defaultTotalTimeoutSeconds = 30;
    uint64_t maxBodyBytes = uint64_t{8} << 20;
    // PEM certificates trusted beside the system's, read once at Install; empty:
    // the system's only. A file that cannot be read, or holds no certificate, is
    // one error line and the system's only.
    std::string extraCaFile;
};

class HttpTransport {
public:
    static constexpr const char* kRefusedError = "Cannot connect to destination host";
    static constexpr const char* kUnknownHostError = "Cannot resolve destination host";
    static constexpr const char* kClosedError = "Connection closed before the reply was complete";
    static constexpr const char* kTimeoutError = "Request timeout";
    // "HTTP/1.1 404 Not Found": the status and its usual reason ("Unknown" for a
    // status without one).
    static std::string StatusError(long status);

    // Installs the transport on the web request (starting its worker).
    static void Install(const HttpTransportOptions& options = {});
    // Aborts every transfer and stops the worker; the web request has no http
    // transport afterwards.
    static void Uninstall();
    // Aborts the transfers in flight; the worker stays.
    static void AbortAll();
    static bool Installed();
};

}  // namespace Engine
