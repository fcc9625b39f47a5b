#pragma once
// A loopback server on plain sockets for what an HTTP library will not do: it
// records each request's bytes as they arrived (header order and letter case
// included), answers with scripted bytes (a partial reply, nothing at all) and
// tells when the client closed a connection it holds open. 127.0.0.1 at a port
// the system picks; one thread per connection; stops at destruction.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

class RawHttpServer {
public:
    // The reply to a request, then either closing the connection or holding it open
    // until the client closes it (or the server stops).
    struct Script {
        std::string reply;
        bool hold = false;
    };
    using Handler = std::function<Script(const std::string& request)>;

    explicit RawHttpServer(Handler handler) : handler_(std::move(handler)) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 64) != 0) return;
        socklen_t len = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        accept_ = std::thread([this] { AcceptLoop(); });
    }
    ~RawHttpServer() {
        stop_ = true;
        if (accept_.joinable()) accept_.join();
        std::vector<std::thread> connections;
        {
            std::lock_guard lock(mutex_);
            connections.swap(connections_);
        }
        for (auto& t : connections) t.join();
        ::close(listen_);
    }
    RawHttpServer(const RawHttpServer&) = delete;
    RawHttpServer& operator=(const RawHttpServer&) = delete;

    int port() const { return port_; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::vector<std::string> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    // Held connections that the client closed.
    int ClosedByClient() const { return closedByClient_.load(); }
    // Waits (at most a few seconds of real time) until that many held connections
    // were closed by the client.
    bool WaitClosedByClient(int count) const {
        for (int i = 0; i < 500 && closedByClient_.load() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return closedByClient_.load() >= count;
    }
    // Requests that arrived (a few seconds at most).
    bool WaitRequests(size_t count) const {
        for (int i = 0; i < 500 && Requests().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Requests().size() >= count;
    }

private:
    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept(listen_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }
    // Reads one request (headers, then a body of its Content-Length); false when
    // the client went away first.
    bool ReadRequest(int fd, std::string& request) {
        size_t headerEnd = std::string::npos;
        size_t want = 0;
        char buf[4096];
        while (!stop_) {
            if (headerEnd != std::string::npos && request.size() >= headerEnd + 4 + want) return true;
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return false;
            request.append(buf, static_cast<size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = request.find("\r\n\r\n")) != std::string::npos) {
                std::string lower = request.substr(0, headerEnd);
                for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                const size_t at = lower.find("\r\ncontent-length:");
                if (at != std::string::npos) want = std::stoul(lower.substr(at + 17));
            }
        }
        return false;
    }
    void Serve(int fd) {
        std::string request;
        if (ReadRequest(fd, request)) {
            {
                std::lock_guard lock(mutex_);
                requests_.push_back(request);
            }
            const Script script = handler_(request);
            if (!script.reply.empty()) (void)::send(fd, script.reply.data(), script.reply.size(), MSG_NOSIGNAL);
            while (script.hold && !stop_) {
                pollfd p{fd, POLLIN, 0};
                if (::poll(&p, 1, 20) <= 0) continue;
                char c;
                const ssize_t n = ::recv(fd, &c, 1, 0);
                if (n <= 0) {
                    ++closedByClient_;
                    break;
                }
            }
        }
        ::close(fd);
    }

    Handler handler_;
    int listen_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> closedByClient_{0};
    std::thread accept_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<std::string> requests_;
};

}  // namespace TestSupport
