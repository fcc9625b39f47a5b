#pragma once
// An https server for tests on the loopback address (cpp-httplib on its own
// thread) with a certificate made at test time. Add routes through server(), then
// Start; the destructor stops it.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

#include "tests/support/TestCertificates.h"

namespace TestSupport {

class HttpsTestServer {
public:
    // One request per connection, so that stopping never waits for an idle
    // connection kept open by the client.
    explicit HttpsTestServer(const TestCertificates& certs) : server_(certs.certFile.c_str(), certs.keyFile.c_str()) {
        server_.set_keep_alive_max_count(1);
        server_.set_read_timeout(1, 0);
    }
    ~HttpsTestServer() { Stop(); }
    HttpsTestServer(const HttpsTestServer&) = delete;
    HttpsTestServer& operator=(const HttpsTestServer&) = delete;

    httplib::SSLServer& server() { return server_; }
    // Listens on 127.0.0.1 at the port (0: a free one); false when the certificate
    // did not load or the port cannot be bound.
    bool Start(int port = 0) {
        if (!server_.is_valid()) return false;
        if (port == 0) {
            port_ = server_.bind_to_any_port("127.0.0.1");
        } else {
            port_ = server_.bind_to_port("127.0.0.1", port) ? port : -1;
        }
        if (port_ <= 0) return false;
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    void Stop() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    int port() const { return port_; }

private:
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = -1;
};

}  // namespace TestSupport
