// The libcurl transport of the web request against a local HTTP server (cpp-httplib
// on 127.0.0.1 at a free port, on its own thread): bodies, statuses (only 2xx is
// success; redirects are not followed and fail), refused
// connections, the byte limit, the total time-out and the abort at reset; and on
// plain sockets what goes on the wire: header order, the empty POST, the fixed
// error texts, time-outs in milliseconds and the abort of one request.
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
#include "tests/support/LoopbackServer.h"
#include "tests/platform/PlatformTestUtil.h"
#include "tests/support/RawHttpServer.h"

using namespace Engine;

namespace {

// Fixture for tests against real HTTP replies. SetUp registers the routes, starts the server and
// only then installs the transport. A test sends a request and waits by stepping EngineLoop
// between short sleeps, so the test thread plays the part of the frame loop while handlers run on
// the server's side.
class HttpTransportTest : public PlatformTest::PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        server_.server().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_.server().Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(4096, 'x'), "text/plain"); });
        // Holds the reply back for up to 100 naps of 50 ms, about five seconds, or until release_
        // is set. The cap lets the handler end even if nobody sets the flag. It captures the
        // fixture, so the server has to stop before the fixture goes away.
        server_.server().Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            for (int i = 0; i < 100 && !release_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            res.set_content("late", "text/plain");
        });
        server_.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "text/plain"); });
        // Any status, with a body and a place to go to (never followed).
        server_.server().Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
            res.status = std::stoi(req.matches[1]);
            // Sent with every status, so a transport that did follow redirects would end up at /ok
            // and report 200 with "hello" instead of the 3xx code the tests expect.
            res.set_header("Location", Url("/ok"));
            // 204 and 304 carry no body.
            if (res.status != 204 && res.status != 304) res.set_content("body of " + std::string(req.matches[1]), "text/plain");
        });
        // A failed assertion here leaves SetUp before the transport is installed; the test body is
        // then skipped, but TearDown still runs.
        ASSERT_TRUE(server_.Start());
        HttpTransportOptions options;
        // /big answers with 4096 bytes, four times this limit, while the other routes' bodies stay
        // far below it.
        options.maxBodyBytes = 1024;
        options.connectTimeoutSeconds = 2;
        HttpTransport::Install(options);
    }
    void TearDown() override {
        // Set before the server is stopped: a /stall handler still in its loop sees the flag
        // within one 50 ms nap, so stopping need not wait out the rest of its five seconds.
        release_ = true;
        HttpTransport::Uninstall();
        server_.Stop();
        PlatformFixture::TearDown();
    }
    std::string Url(const std::string& path) const { return server_.Url(path); }
    // Steps frames until the request is done (at most about five seconds).
    static bool Await(const std::shared_ptr<WebRequest>& r) {
        // Await sends the request itself, so callers set options such as timeout beforehand and
        // must not send it on their own. The returned operation is kept in a local until the wait
        // is over.
        auto op = r->SendWebRequest();
        for (int i = 0; i < 500 && !r->isDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EngineLoop::Step();
        }
        // False means the wait ran out. Callers wrap this in ASSERT_TRUE, so that results of an
        // unfinished request are not examined.
        return r->isDone();
    }
    TestSupport::LoopbackServer<> server_;
    // Atomic because the test thread writes it while a server handler reads it.
    std::atomic<bool> release_{false};
};

TEST_F(HttpTransportTest, Answers) {
    struct Case {
        std::string path;
        WebRequestResult result;
        long code;
        std::string body;
    };
    // /missing has no route, which gives the 404. The /big row shows that the status and the
    // result are separate: the code stays 200 although the body broke the limit and none of it is
    // handed out.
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
        // Ties the two together in both directions: a success has no error text, and every failure
        // has one.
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
        // The port in addr is still zero, which asks the system to pick a free one. The socket is
        // bound but never put into listening, so a connection to that port finds no server.
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        // The port is stored in network byte order. On a little-endian machine port 8080 (0x1F90)
        // would read as 36895 (0x901F) without the conversion.
        freePort = ntohs(addr.sin_port);
        ::close(fd);
    }
    // The elements of a braced list in a range-for must share one type, hence the explicit
    // std::string around the literals.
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
    // The handler would answer by itself after about five seconds. A bound of four shows that the
    // time-out ended the request, not the late reply.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
}

TEST_F(HttpTransportTest, ResetAbortsTransfersInFlight) {
    auto r = WebRequest::Get(Url("/stall"));
    r->SendWebRequest();
    // Gives the request time to get under way before the reset, without stepping a frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EngineLoop::ResetForTests();
    // Released only after the reset, so that the server's reply comes when the request has already
    // been dropped.
    release_ = true;
    // About 300 ms of frames, well over the handler's 50 ms nap, so a reply that still got through
    // would have time to show.
    for (int i = 0; i < 30; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EngineLoop::Step();
    }
    // A reset drops the request without finishing it, unlike Abort, which marks it done.
    EXPECT_FALSE(r->isDone());
    // The transport goes on serving new requests.
    auto next = WebRequest::Get(Url("/ok"));
    ASSERT_TRUE(Await(next));
    EXPECT_EQ(next->text(), "hello");
}

TEST_F(HttpTransportTest, AFailedStatusNamesItsReason) {
    struct Case {
        std::string path;
        std::string error;
    };
    // 599 is not an assigned status, so it covers the "Unknown" text used where no reason is
    // known.
    for (const Case& c : {Case{"/missing", "HTTP/1.1 404 Not Found"}, Case{"/status/500", "HTTP/1.1 500 Internal Server Error"},
                          Case{"/status/503", "HTTP/1.1 503 Service Unavailable"},
                          Case{"/status/301", "HTTP/1.1 301 Moved Permanently"}, Case{"/status/599", "HTTP/1.1 599 Unknown"}}) {
        auto r = WebRequest::Get(Url(c.path));
        ASSERT_TRUE(Await(r)) << c.path;
        EXPECT_EQ(r->result(), WebRequestResult::ProtocolError) << c.path;
        EXPECT_EQ(r->error(), c.error) << c.path;
    }
}

// The transport against scripted sockets: a fresh transport with a short connect
// time-out.
class HttpTransportWireTest : public PlatformTest::PlatformFixture {
protected:
    // The servers are locals of each test, so they are gone before TearDown removes the transport.
    // The body limit keeps its default here.
    void SetUp() override {
        PlatformFixture::SetUp();
        HttpTransportOptions options;
        options.connectTimeoutSeconds = 2;
        HttpTransport::Install(options);
    }
    void TearDown() override {
        HttpTransport::Uninstall();
        PlatformFixture::TearDown();
    }
    // Steps frames (about 10 ms of real time each) until the request is done, at
    // most about five seconds.
    static bool Pump(const std::shared_ptr<WebRequest>& r) {
        // Unlike Await, this does not send the request, so a test can act between sending and
        // waiting.
        for (int i = 0; i < 500 && !r->isDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EngineLoop::Step();
        }
        return r->isDone();
    }
    // A script is the raw bytes to send and a flag for holding the connection open afterwards.
    // Content-Length must match the body exactly: "second" gives 6.
    static TestSupport::RawHttpServer::Script Ok(const std::string& body = "ok") {
        return {"HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body,
                false};
    }
    // The header lines of a recorded request, without the request line.
    static std::vector<std::string> HeaderLines(const std::string& request) {
        std::vector<std::string> out;
        // Skips the request line, which must end in CRLF. For "GET / HTTP/1.1\r\nA: 1\r\n\r\n" at
        // starts at 16, the line "A: 1" ends at 20, and at moves to 22. There the next CRLF is
        // found at once, end equals at, and the loop stops at the blank line before any body.
        size_t at = request.find("\r\n") + 2;
        for (size_t end; (end = request.find("\r\n", at)) != std::string::npos && end != at; at = end + 2)
            out.push_back(request.substr(at, end - at));
        return out;
    }
};

TEST_F(HttpTransportWireTest, HeadersGoOutInTheOrderSetEachNameOnceWithItsLastValue) {
    TestSupport::RawHttpServer server([](const std::string&) { return Ok(); });
    auto r = WebRequest::Post(server.Url("/h"), "{}", "text/plain");
    r->SetRequestHeader("X-First", "1");
    r->SetRequestHeader("x-second", "2");
    // Names match regardless of case. The entry keeps its first spelling and its place and takes
    // the new value, so "X-First: 3" is expected ahead of x-second.
    r->SetRequestHeader("X-FIRST", "3");              // the same name in other letters
    r->SetRequestHeader("content-type", "application/json");  // replaces the one Post set
    // An empty value must still go out as "X-Empty:". libcurl treats a header given as a bare name
    // and colon as one to leave out, so this case needs its own handling.
    r->SetRequestHeader("X-Empty", "");
    r->SendWebRequest();
    ASSERT_TRUE(Pump(r));
    EXPECT_EQ(r->result(), WebRequestResult::Success) << r->error();
    ASSERT_EQ(server.Requests().size(), 1u);
    std::vector<std::string> ours;
    for (const std::string& line : HeaderLines(server.Requests()[0])) {
        std::string lower = line.substr(0, line.find(':'));
        // std::tolower is undefined for negative values, which a plain char may hold, hence the
        // cast to unsigned char.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Leaves out headers the test did not set itself. Any other extra header stays in the list
        // and fails the comparison below.
        if (lower == "host" || lower == "accept" || lower == "content-length") continue;
        ours.push_back(line);
    }
    EXPECT_EQ(ours, (std::vector<std::string>{"Content-Type: application/json", "X-First: 3", "x-second: 2", "X-Empty:"}));
}

TEST_F(HttpTransportWireTest, AnEmptyBodyIsStillAPost) {
    TestSupport::RawHttpServer server([](const std::string&) { return Ok(); });
    auto r = WebRequest::Post(server.Url("/empty"), "");
    r->SendWebRequest();
    ASSERT_TRUE(Pump(r));
    EXPECT_EQ(r->result(), WebRequestResult::Success) << r->error();
    ASSERT_EQ(server.Requests().size(), 1u);
    const std::string request = server.Requests()[0];
    EXPECT_TRUE(request.starts_with("POST /empty HTTP/1.1\r\n")) << request;
    // The leading CRLF pins the match to the start of a header line. An empty body has to be
    // announced as length 0, not left without a length.
    EXPECT_NE(request.find("\r\nContent-Length: 0\r\n"), std::string::npos) << request;
}

TEST_F(HttpTransportWireTest, EachConnectionFailureHasItsFixedText) {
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
    // Promises 100 bytes, sends the 9 of "only part" and closes, so the reply breaks off in its
    // body.
    TestSupport::RawHttpServer partial([](const std::string&) {
        return TestSupport::RawHttpServer::Script{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly part", false};
    });
    TestSupport::RawHttpServer nothing([](const std::string&) { return TestSupport::RawHttpServer::Script{}; });
    // Sends nothing and keeps the connection open, so only the request's own time-out can end it.
    TestSupport::RawHttpServer stall([](const std::string&) { return TestSupport::RawHttpServer::Script{"", true}; });
    struct Case {
        std::string what, url;
        int64_t timeoutMs;
        std::string error;
    };
    // Names under .invalid are reserved and never resolve, which makes the unknown-host row
    // independent of the network. Both ways of closing early, before and during the reply, share
    // one text.
    const std::vector<Case> cases = {
        {"refused", "http://127.0.0.1:" + std::to_string(freePort) + "/x", 0, HttpTransport::kRefusedError},
        {"unknown host", "http://no-such-host.invalid/x", 0, HttpTransport::kUnknownHostError},
        {"closed mid-reply", partial.Url("/x"), 0, HttpTransport::kClosedError},
        {"closed before a reply", nothing.Url("/x"), 0, HttpTransport::kClosedError},
        // Time-outs are milliseconds: a quarter of a second.
        {"time-out", stall.Url("/x"), 250, HttpTransport::kTimeoutError},
    };
    for (const Case& c : cases) {
        auto r = WebRequest::Get(c.url);
        r->timeoutMilliseconds = c.timeoutMs;
        r->SendWebRequest();
        ASSERT_TRUE(Pump(r)) << c.what;
        EXPECT_EQ(r->result(), WebRequestResult::ConnectionError) << c.what;
        EXPECT_EQ(r->error(), c.error) << c.what;
    }
}

TEST_F(HttpTransportWireTest, AbortingOneRequestClosesItsConnectionAndDropsItsReply) {
    // Declared before the server because the script captures it by reference and must not outlive
    // it; atomic because the script counts while the test thread reads.
    std::atomic<int> seen{0};
    // The first request is held open without a reply; the second is answered.
    TestSupport::RawHttpServer server([&](const std::string& request) {
        ++seen;
        if (request.starts_with("GET /held")) return TestSupport::RawHttpServer::Script{"", true};
        return Ok("second");
    });
    auto held = WebRequest::Get(server.Url("/held"));
    held->SendWebRequest();
    // Makes sure the request has reached the server, so that Abort acts on an open connection and
    // not on a request still waiting to start.
    ASSERT_TRUE(server.WaitRequests(1));
    held->Abort();
    // No frame is stepped between Abort and these checks: the request is done, and carries its
    // error, as soon as Abort returns.
    EXPECT_TRUE(held->isDone());
    EXPECT_TRUE(held->aborted());
    EXPECT_EQ(held->error(), WebRequest::kAbortedError);
    EXPECT_TRUE(server.WaitClosedByClient(1));

    auto other = WebRequest::Get(server.Url("/other"));
    other->SendWebRequest();
    ASSERT_TRUE(Pump(other));
    EXPECT_EQ(other->text(), "second");
    // Checked again after the frames that completed the other request, since a late result for the
    // held one could have overwritten its state there.
    EXPECT_EQ(held->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(held->error(), WebRequest::kAbortedError);

    // A request aborted before the transport started it never reaches the server.
    auto early = WebRequest::Get(server.Url("/early"));
    early->SendWebRequest();
    early->Abort();
    // Runs some frames after the abort, so that a completion arriving late would have the chance
    // to replace the abort error checked next.
    for (int i = 0; i < 10; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EngineLoop::Step();
    }
    EXPECT_EQ(early->error(), WebRequest::kAbortedError);
    EXPECT_LE(seen.load(), 3);
}

}  // namespace
