// The libcurl transport of the web request against a local HTTP server (cpp-httplib
// on 127.0.0.1 at a free port, on its own thread): bodies, statuses (only 2xx is
// success; redirects are not followed and fail), refused
// connections, the byte limit, the total time-out and the abort at reset.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "platform/WebRequest.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;

namespace {

class HttpTransportTest : public PlatformTest::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(4096, 'x'), "text/plain"); });
        server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 100 && !release_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            res.set_content("late", "text/plain");
        });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "text/plain"); });
        // Any status, with a body and a place to go to (never followed).
        server_.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            res.set_header("Location", Url("/ok"));
            // 204 and 304 carry no body.
            if (res.status != 204 && res.status != 304) res.set_content("body of " + std::string(req.matches[1]), "text/plain");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        HttpTransportOptions options;
        options.maxBodyBytes = 1024;
        options.connectTimeoutSeconds = 2;
        HttpTransport::Install(options);
    }
    void TearDown() override {
        release_ = true;
        HttpTransport::Uninstall();
        server_.stop();
        thread_.join();
        PlatformFixture::TearDown();
    }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // Steps frames until the request is done (at most about five seconds).
    static bool Await(const std::shared_ptr<WebRequest>& r) {
        auto op = r->SendWebRequest();
        for (int i = 0; i < 500 && !r->isDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EngineLoop::Step();
        }
        return r->isDone();
    }
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<bool> release_{false};
};

TEST_F(HttpTransportTest, Answers) {
    struct Case {
        std::string path;
        WebRequestResult result;
        long code;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"/ok", WebRequestResult::Success, 200, "hello"},
        {"/missing", WebRequestResult::ProtocolError, 404, ""},
        {"/big", WebRequestResult::DataProcessingError, 200, ""},  // over the 1024-byte limit
        {"/status/201", WebRequestResult::Success, 201, "body of 201"},
        {"/status/204", WebRequestResult::Success, 204, ""},
        // A redirect with a body is a failed request: neither followed nor its body taken.
        {"/status/301", WebRequestResult::ProtocolError, 301, ""},
        {"/status/302", WebRequestResult::ProtocolError, 302, ""},
        {"/status/303", WebRequestResult::ProtocolError, 303, ""},
        {"/status/307", WebRequestResult::ProtocolError, 307, ""},
        {"/status/308", WebRequestResult::ProtocolError, 308, ""},
        {"/status/304", WebRequestResult::ProtocolError, 304, ""},
        {"/status/500", WebRequestResult::ProtocolError, 500, ""},
    };
    for (const Case& c : cases) {
        auto r = WebRequest::Get(Url(c.path));
        ASSERT_TRUE(Await(r)) << c.path;
        EXPECT_EQ(r->result(), c.result) << c.path << ": " << r->error();
        EXPECT_EQ(r->responseCode(), c.code) << c.path;
        EXPECT_EQ(r->text(), c.body) << c.path;
        EXPECT_EQ(r->error().empty(), c.result == WebRequestResult::Success) << c.path;
    }
    auto post = WebRequest::Post(Url("/echo"), "{\"a\":1}");
    ASSERT_TRUE(Await(post));
    EXPECT_EQ(post->text(), "{\"a\":1}");
}

TEST_F(HttpTransportTest, NoServerAndOtherSchemes) {
    // A port taken from the system and given back: nothing listens there.
    int freePort = 0;
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        freePort = ntohs(addr.sin_port);
        ::close(fd);
    }
    for (const std::string& url : {"http://127.0.0.1:" + std::to_string(freePort) + "/x", std::string("ftp://127.0.0.1/x"),
                                   std::string("gopher://127.0.0.1/x")}) {
        auto r = WebRequest::Get(url);
        ASSERT_TRUE(Await(r)) << url;
        EXPECT_EQ(r->result(), WebRequestResult::ConnectionError) << url;
        EXPECT_FALSE(r->error().empty()) << url;
    }
}

TEST_F(HttpTransportTest, AStalledServerTimesOutWhileFramesGoOn) {
    auto r = WebRequest::Get(Url("/stall"));
    r->timeout = 1;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Await(r));
    EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_F(HttpTransportTest, ResetAbortsTransfersInFlight) {
    auto r = WebRequest::Get(Url("/stall"));
    r->SendWebRequest();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EngineLoop::ResetForTests();
    release_ = true;
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EngineLoop::Step();
    }
    EXPECT_FALSE(r->isDone());
    // The transport goes on serving new requests.
    auto next = WebRequest::Get(Url("/ok"));
    ASSERT_TRUE(Await(next));
    EXPECT_EQ(next->text(), "hello");
}

}  // namespace
