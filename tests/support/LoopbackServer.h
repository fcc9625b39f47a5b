#pragma once
// A cpp-httplib server for tests and benchmarks on the loopback address, on its own
// thread. Add routes through server(), then Start; the destructor stops it.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace TestSupport {

template <class Server = httplib::Server>
class LoopbackServer {
public:
    template <class... Args>
    explicit LoopbackServer(Args&&... args) : server_(std::forward<Args>(args)...) {}
    ~LoopbackServer() { Stop(); }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    Server& server() { return server_; }
    // Listens on 127.0.0.1 at the port (0: a free one); false when it cannot be bound.
    bool Start(int port = 0) {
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
    // "http://127.0.0.1:<port>" followed by the path.
    std::string Url(const std::string& path = "") const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    Server server_;
    std::thread thread_;
    int port_ = -1;
};

// A port on 127.0.0.1 that was just listened on and closed: nothing answers there.
inline int ClosedPort() {
    LoopbackServer<> closed;
    if (!closed.Start()) return -1;
    const int port = closed.port();
    closed.Stop();
    return port;
}

}  // namespace TestSupport
