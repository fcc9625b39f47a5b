// The web request queue over real HTTP: a cpp-httplib server on 127.0.0.1 that
// records every request, the libcurl transport, the SDK layer for the net-info
// reports. Frames are stepped on the virtual clock with a little real time
// between them, so time-outs and the idle rule follow the engine's clock.
#include "net/web/WebRequestManager.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <any>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/util/Utils.h"
#include "net/NetTypes.h"
#include "net/web/VantorWebRequestAgentHelper.h"
#include "net/web/WebFormInfo.h"
#include "platform/HttpTransport.h"
#include "tests/support/LoopbackServer.h"
#include "tests/ads_analytics/ReportFixture.h"
#include "tests/support/RawHttpServer.h"

namespace WebRequestTests {

using namespace GameFramework;

// The tests queue a pointer to this struct and compare the posted text, so its described members
// decide the expected JSON: name "o" and n 7 give {"name":"o","n":7}.
struct Body {
    std::string name;
    int n = 0;
};
BOOST_DESCRIBE_STRUCT(Body, (), (name, n))

struct Blob {
    // One member with a one-letter key keeps the JSON around the text down to 8 bytes, which lets
    // a test choose the exact body size by the length of the string.
    std::string d;
};
BOOST_DESCRIBE_STRUCT(Blob, (), (d))

// What the server saw of one request.
struct Seen {
    // Filled on the server's threads and read by the test through SeenRequests, which hands out
    // copies.
    std::string method, path, body;
    std::string contentType;
    // Tells a replaced Content-Type from one sent twice: reading the value alone gives a single
    // header line and would hide a second one.
    size_t contentTypeCount = 0;
    std::map<std::string, std::string> headers;  // the X- headers
};

// What a request's callback heard.
struct Heard {
    // Code 0 is the start of a request, 1 its success and 2 its failure. A request that runs to
    // its end therefore leaves two entries, and a removed one leaves the start at most.
    int code = 0;
    int32_t serialId = 0;
    std::string uri;
    // Stays empty for the start event, which is neither of the two outcome types.
    std::string text;  // the reply or the error
    std::any userData;
};

// Ties the pieces together: the server's threads write seen_, the manager's callbacks write heard,
// and the test steps the engine until one of them shows what it waits for. The base fixture
// supplies the log and report captures.
class WebRequestManagerTest : public ReportTest::ReportFixture {
protected:
    // Serves both as the transport's limit and as the base of the /big reply, which is one byte
    // longer (65,537 bytes), so the two must keep using the same constant.
    static constexpr size_t kByteLimit = 64 * 1024;
    void SetUp() override {
        ReportFixture::SetUp();
        RegisterNetTypes();
        // Runs on the server's worker threads, several at a time, hence the lock around seen_. The
        // reply repeats the path, so a test can tell that a callback got the answer to its own
        // request.
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            Seen s{req.method, req.path, req.body, req.get_header_value("Content-Type"),
                   req.get_header_value_count("Content-Type"), {}};
            // Keeps just the X- headers, in either case, so that tests can compare the whole map
            // without listing what the transport or HTTP itself adds.
            for (const auto& [name, value] : req.headers)
                if (name.starts_with("X-") || name.starts_with("x-")) s.headers[name] = value;
            {
                std::lock_guard lock(mutex_);
                seen_.push_back(s);
            }
            res.set_content("reply" + req.path, "text/plain");
        };
        server_.server().Get(R"(/r/.*)", record);
        server_.server().Post(R"(/r/.*)", record);
        server_.server().Get("/status500", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server_.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kByteLimit + 1, 'b'), "text/plain");
        });
        // The server holds a worker thread for as long as a connection is kept alive. 24 threads
        // are more than the manager's default of 20 running requests, so idle connections do not
        // hold up new ones. It has to be set before Start, because the pool is made when the
        // server begins to listen.
        server_.server().new_task_queue = [] { return new httplib::ThreadPool(24); };
        ASSERT_TRUE(server_.Start());
        Engine::HttpTransportOptions options;
        options.connectTimeoutSeconds = 2;
        options.maxBodyBytes = kByteLimit;
        Engine::HttpTransport::Install(options);
        // A static switch that outlives the test, so TearDown sets it back to true.
        GameFrameWorkQorv::IsSkipNetReport = false;
    }
    // The order matters: the manager lets go of its running requests while the transport is still
    // installed, and the server stops last of the three. HasInstance is asked first because
    // Instance() would create a manager just to shut it down.
    void TearDown() override {
        if (WebRequestManager::HasInstance()) WebRequestManager::Instance().Shutdown();
        Engine::HttpTransport::Uninstall();
        server_.Stop();
        GameFrameWorkQorv::IsSkipNetReport = true;
        ReportFixture::TearDown();
    }
    std::string Url(const std::string& path) const { return server_.Url(path); }
    // Returns a copy made under the lock, so the caller can walk it while the server threads go on
    // adding requests.
    std::vector<Seen> SeenRequests() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    // The callback holds the fixture's address, so no request may outlive the test; the shutdown
    // in TearDown sees to that. It writes heard without a lock and therefore relies on being
    // called on the thread that steps the frames.
    TaskResultCallBack Recorder() {
        return [this](int code, GameFrameworkEventArgs& args) {
            Heard h;
            h.code = code;
            // The casts sort the events by type: the common base gives the id, address and user
            // data, while the text comes from the success or the failure type, whichever matches.
            if (auto* e = dynamic_cast<WebRequestBaseEventArgs*>(&args)) {
                h.serialId = e->SerialId();
                h.uri = e->WebRequestUri();
                h.userData = e->UserData();
            }
            if (auto* s = dynamic_cast<WebRequestSuccessEventArgs*>(&args))
                h.text.assign(s->GetWebResponseBytes().begin(), s->GetWebResponseBytes().end());
            if (auto* f = dynamic_cast<WebRequestFailureEventArgs*>(&args)) h.text = f->ErrorMessage();
            heard.push_back(std::move(h));
        };
    }
    // The outcomes (codes 1 and 2) heard so far.
    size_t Ends() const {
        // The comparison adds 1 for an outcome and 0 for a start, so a request that has merely
        // begun does not count.
        size_t n = 0;
        for (const Heard& h : heard) n += h.code != 0;
        return n;
    }
    // Steps frames of 1/60 s of engine time, about 2 ms of real time apart, until
    // the condition holds (at most about 2,000 frames).
    static bool PumpUntil(const std::function<bool()>& done) {
        // The condition is checked before each step, so one that already holds costs no frame.
        // 2,000 frames are about 33 s of engine time, past the default 30 s time-out, yet only
        // some 4 s of real sleep, which the socket threads need to make progress.
        for (int i = 0; i < 2000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Engine::EngineLoop::Step();
        }
        // Asks once more after the last frame, so the condition has to be free of side effects.
        return done();
    }
    // Steps a fixed number of frames with no early way out, for showing that nothing further
    // happens and for giving the pool a frame to tidy up.
    static void PumpFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Engine::EngineLoop::Step();
        }
    }
    // The net-info reports since the last call, each as its properties.
    std::vector<std::map<std::string, std::string>> NetReports() {
        // Clears all captured JSON events, not just the net-info ones, so a second call returns
        // what came after the first. Tests also call it once up front to drop older reports.
        std::vector<std::map<std::string, std::string>> out;
        for (const auto& e : reports.JsonEvents())
            if (e.eventName == "login_ReportGameNetInfo")
                out.emplace_back(e.properties.begin(), e.properties.end());
        reports.ClearJsonEvents();
        return out;
    }

    TestSupport::LoopbackServer<> server_;
    // Guards seen_ alone. It is destroyed before server_, whose handlers lock it, so the server
    // has to be stopped in TearDown and not left to its destructor.
    std::mutex mutex_;
    std::vector<Seen> seen_;
    std::vector<Heard> heard;
};

TEST_F(WebRequestManagerTest, SerialIdsCountFromOneAcrossShutdown) {
    // The counter is static and earlier tests in the same process have moved it on, so it is reset
    // to make the ids predictable.
    WebRequestTask::ResetSerialIdForTests();
    WebRequestManager& m = WebRequestManager::Instance();
    EXPECT_EQ(&WebRequestManager::Instance(), &m);
    EXPECT_EQ(Engine::GameObject::Find(WebRequestManager::kObjectName)->GetComponent<WebRequestManager>(), &m);
    EXPECT_EQ(m.AddWebRequest(Url("/r/1"), Recorder()), 1);
    EXPECT_EQ(m.AddWebRequest(Url("/r/2"), Recorder()), 2);
    // Both requests are still waiting here, as no frame has been stepped since they were queued.
    m.Shutdown();
    Engine::EngineLoop::Step();
    EXPECT_FALSE(WebRequestManager::HasInstance());
    EXPECT_EQ(Engine::GameObject::Find(WebRequestManager::kObjectName), nullptr);
    EXPECT_TRUE(heard.empty());  // shut down before either started
    // The new manager starts with the default time-out and capacity, but the ids go on at 3,
    // because the counter belongs to the task class and not to the manager.
    WebRequestManager& again = WebRequestManager::Instance();
    EXPECT_EQ(again.Timeout(), 30.0f);
    EXPECT_EQ(again.WorkingTaskCapacity(), 20);
    EXPECT_EQ(again.AddWebRequest(Url("/r/3"), Recorder()), 3);
}

// Runs each overload against the server in turn. The rule behind the table: bytes make a POST even
// when there are none, while a null object or an empty text falls back to a GET.
TEST_F(WebRequestManagerTest, EachOverloadSendsAGetOrAPost) {
    const Body body{"o", 7};
    // A typed null pointer is needed to reach the object overloads, since a bare nullptr does not
    // say which type it points to.
    const Body* none = nullptr;
    struct Case {
        std::string name;
        // Gives all overloads one signature, so a single loop can drive them whatever their
        // argument order is.
        std::function<int32_t(WebRequestManager&, const std::string&, TaskResultCallBack)> add;
        std::string method, body;
        std::any userData;
    };
    const std::string json = R"({"name":"o","n":7})";
    const std::vector<Case> cases = {
        {"url", [](auto& m, auto& u, auto cb) { return m.AddWebRequest(u, cb); }, "GET", "", {}},
        {"bytes", [](auto& m, auto& u, auto cb) { return m.AddWebRequest(u, std::vector<uint8_t>{'a', 'b'}, cb); }, "POST",
         "ab", {}},
        {"empty bytes", [](auto& m, auto& u, auto cb) { return m.AddWebRequest(u, std::vector<uint8_t>{}, cb); }, "POST",
         "", {}},
        {"priority", [](auto& m, auto& u, auto cb) { return m.AddWebRequest(u, 3, cb); }, "GET", "", {}},
        {"bytes priority",
         [](auto& m, auto& u, auto cb) { return m.AddWebRequest(u, std::vector<uint8_t>{'x'}, 2, cb); }, "POST", "x", {}},
        {"user data", [](auto& m, auto& u, auto cb) { return m.AddWebRequest(u, std::any(42), cb); }, "GET", "",
         std::any(42)},
        {"object priority", [&](auto& m, auto& u, auto cb) { return m.AddWebRequest(u, &body, 1, cb); }, "POST", json, {}},
        {"null object priority", [&](auto& m, auto& u, auto cb) { return m.AddWebRequest(u, none, 1, cb); }, "GET", "",
         {}},
        {"object user data",
         [&](auto& m, auto& u, auto cb) { return m.AddWebRequest(u, &body, cb, std::any(std::string("ud"))); }, "POST",
         json, std::any(std::string("ud"))},
        {"null object user data", [&](auto& m, auto& u, auto cb) { return m.AddWebRequest(u, none, cb, std::any(5)); },
         "GET", "", std::any(5)},
        {"text", [](auto& m, auto& u, auto cb) { return m.AddWebRequest(u, std::string("héllo"), cb, std::any(6)); },
         "POST", "héllo", std::any(6)},
        {"empty text", [](auto& m, auto& u, auto cb) { return m.AddWebRequest(u, std::string(), cb, std::any(7)); },
         "GET", "", std::any(7)},
    };
    WebRequestManager& m = WebRequestManager::Instance();
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        heard.clear();
        // The row number makes the path unique, so row 3 asks for /r/3 and must hear "reply/r/3".
        const std::string path = "/r/" + std::to_string(i);
        const int32_t id = c.add(m, Url(path), Recorder());
        ASSERT_TRUE(PumpUntil([&] { return Ends() == 1; }));
        // Without this frame the agent would still count as busy when the next row queues its
        // request, a second agent would be added, and the count of one at the end of the test
        // would fail.
        PumpFrames(1);  // the pool collects the task
        ASSERT_EQ(heard.size(), 2u);
        EXPECT_EQ(heard[0].code, 0);
        EXPECT_EQ(heard[1].code, 1);
        EXPECT_EQ(heard[1].text, "reply" + path);
        for (const Heard& h : heard) {
            EXPECT_EQ(h.serialId, id);
            EXPECT_EQ(h.uri, Url(path));
            EXPECT_EQ(h.userData.has_value(), c.userData.has_value());
            // The pointer form of any_cast gives null when the type differs, so a row with no user
            // data or with a string passes over this block instead of throwing.
            if (auto* want = std::any_cast<int>(&c.userData)) {
                EXPECT_EQ(std::any_cast<int>(h.userData), *want);
            }
            if (auto* want = std::any_cast<std::string>(&c.userData)) {
                EXPECT_EQ(std::any_cast<std::string>(h.userData), *want);
            }
        }
        const auto seen = SeenRequests();
        // One request more per row: nothing was sent twice. The assertion also guards the back()
        // calls below against an empty list.
        ASSERT_EQ(seen.size(), i + 1);
        EXPECT_EQ(seen.back().method, c.method);
        EXPECT_EQ(seen.back().path, path);
        EXPECT_EQ(seen.back().body, c.body);
        // A GET carries the JSON content type too.
        EXPECT_EQ(seen.back().contentType, VantorWebRequestAgentHelper::kContentType);
        EXPECT_EQ(seen.back().contentTypeCount, 1u);
    }
    EXPECT_EQ(m.TotalAgentCount(), 1);  // one request at a time needs one agent
}

// Queues four requests between changes of the settings, looks at the waiting tasks, and then
// compares them with what the server received. A later change must not reach back into a request
// that is already queued.
TEST_F(WebRequestManagerTest, HeadersAndTheTimeoutAreTakenWhenARequestIsQueued) {
    WebRequestManager& m = WebRequestManager::Instance();
    EXPECT_FALSE(m.RequestHeaders().has_value());
    // Queued before a header was ever set, so its task has no header map at all, unlike the last
    // request, whose map exists but is empty.
    const int32_t bare = m.AddWebRequest(Url("/r/bare"), Recorder());
    m.SetRequestHeader("X-Token", "MARK-TOKEN-1");
    m.SetTimeout(12);
    const int32_t first = m.AddWebRequest(Url("/r/first"), Recorder());
    m.SetRequestHeader("X-Token", "MARK-TOKEN-2");
    m.SetRequestHeader("X-Other", "b");
    m.SetRequestHeader("Content-Type", "text/plain");  // set after the default one
    m.SetTimeout(7);
    const int32_t second = m.AddWebRequest(Url("/r/second"), Recorder());
    m.ClearRequestHeader();
    const int32_t cleared = m.AddWebRequest(Url("/r/cleared"), Recorder());

    std::map<int32_t, float> timeouts;
    std::map<int32_t, size_t> headerCounts;
    // No frame has run since the requests were queued, so all four still wait and can be
    // inspected.
    for (const auto& w : m.Pool().WaitingTasks()) {
        timeouts[w.task->SerialId()] = w.task->Timeout();
        // 99 marks a missing map, to tell it from an empty one, which gives 0.
        headerCounts[w.task->SerialId()] = w.task->HttpHead() ? w.task->HttpHead()->size() : 99;
    }
    // The last request keeps 7 because clearing the headers leaves the time-out alone.
    EXPECT_EQ(timeouts, (std::map<int32_t, float>{{bare, 30}, {first, 12}, {second, 7}, {cleared, 7}}));
    // The second request has three headers and not four: the new X-Token replaced the old value,
    // and X-Other and Content-Type were added.
    EXPECT_EQ(headerCounts, (std::map<int32_t, size_t>{{bare, 99}, {first, 1}, {second, 3}, {cleared, 0}}));

    ASSERT_TRUE(PumpUntil([&] { return Ends() == 4; }));
    std::map<std::string, Seen> byPath;
    // The four requests may reach the server in any order, so they are looked up by path and not
    // by position.
    for (const Seen& s : SeenRequests()) byPath[s.path] = s;
    EXPECT_EQ(byPath["/r/bare"].headers, (std::map<std::string, std::string>{}));
    EXPECT_EQ(byPath["/r/first"].headers, (std::map<std::string, std::string>{{"X-Token", "MARK-TOKEN-1"}}));
    EXPECT_EQ(byPath["/r/second"].headers,
              (std::map<std::string, std::string>{{"X-Token", "MARK-TOKEN-2"}, {"X-Other", "b"}}));
    EXPECT_EQ(byPath["/r/second"].contentType, "text/plain");
    // The caller's Content-Type takes the place of the default one; it does not travel beside it.
    EXPECT_EQ(byPath["/r/second"].contentTypeCount, 1u);
    EXPECT_EQ(byPath["/r/cleared"].contentType, VantorWebRequestAgentHelper::kContentType);
    // The header lines carry the value's length only.
    EXPECT_EQ(log.Count("设置Header[X-Token]：len=12"), 2u);
    // The value "b" has one character. The line above finds two entries of length 12, since both
    // tokens are 12 characters long.
    EXPECT_EQ(log.Count("设置Header[X-Other]：len=1"), 1u);
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find("MARK-TOKEN"), std::string::npos) << line;
}

TEST_F(WebRequestManagerTest, AJsonBodyPast10240BytesIsLoggedAndSentAllTheSame) {
    WebRequestManager& m = WebRequestManager::Instance();
    struct Case {
        size_t jsonBytes;
        size_t errorLines;
    };
    // 10,240 bytes is the largest body without the error line and 10,241 the smallest with it. For
    // the first case the text is the 9-character marker and 10,223 letters, which with the 8 bytes
    // of JSON makes 10,240.
    for (const Case& c : {Case{10240, 0}, Case{10241, 1}}) {
        SCOPED_TRACE(c.jsonBytes);
        log.Clear();
        heard.clear();
        // {"d":"..."} is 8 bytes around the text.
        const Blob blob{"MARK-DATA" + std::string(c.jsonBytes - 8 - 9, 'x')};
        // The marker in the query checks that the address is not logged with its parameters, as
        // the marker in the body does for the data.
        const std::string url = Url("/r/blob?token=MARK-QUERY");
        m.AddWebRequest(url, &blob, Recorder(), std::any());
        ASSERT_TRUE(PumpUntil([&] { return Ends() == 1; }));
        EXPECT_EQ(heard.back().code, 1);
        // The server got the full length in both cases, so the error line neither stops nor cuts
        // the request.
        EXPECT_EQ(SeenRequests().back().body.size(), c.jsonBytes);
        EXPECT_EQ(log.Count("AddWebRequest:len=" + std::to_string(c.jsonBytes)), 1u);
        EXPECT_EQ(log.Count("传输的数据大于10KB，请优化数据存储:len=" + std::to_string(c.jsonBytes)), c.errorLines);
        for (const std::string& line : log.Lines()) {
            // The failure message is cut to 200 characters, as a log line holding the body would
            // be over 10,000 long.
            EXPECT_EQ(line.find("MARK-DATA"), std::string::npos) << line.substr(0, 200);
            EXPECT_EQ(line.find("MARK-QUERY"), std::string::npos) << line.substr(0, 200);
        }
    }
    // With the log switch off there is no size check (nor the length line).
    log.Clear();
    // The switch is static, so it is turned back on right after the one call it is meant for.
    // 20,000 bytes would give the error line if logging were on.
    CLog::SetIsShowLog(false);
    const Blob big{std::string(20000, 'y')};
    m.AddWebRequest(Url("/r/quiet"), &big, Recorder(), std::any());
    CLog::SetIsShowLog(true);
    EXPECT_EQ(log.Count("传输的数据大于10KB"), 0u);
}

// Walks through a success, an HTTP error, a refused connection and an oversized reply. Each must
// produce exactly one report, whose error code is "0" for the success, "2" for the HTTP status and
// "1" for the two transport failures.
TEST_F(WebRequestManagerTest, EveryEndIsReportedAsNetInfo) {
    // A port taken from the system and given back: nothing listens there.
    int freePort = 0;
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the system for a free one;
        // getsockname then tells which it chose.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        // The port comes back in network byte order and is converted before it goes into the
        // address text.
        freePort = ntohs(addr.sin_port);
        ::close(fd);
    }
    struct Case {
        std::string url;
        int code;
        std::string text;
        std::string result;
        std::string errorCode;
    };
    const std::vector<Case> cases = {
        {Url("/r/fine"), 1, "reply/r/fine", "1", "0"},
        {Url("/status500"), 2, "HTTP/1.1 500 Internal Server Error", "0", "2"},
        {"http://127.0.0.1:" + std::to_string(freePort) + "/none", 2, "Cannot connect to destination host", "0", "1"},
        // A reply past the transport's byte limit is a failure, not an empty success.
        {Url("/big"), 2, "the body exceeds the byte limit", "0", "1"},
    };
    WebRequestManager& m = WebRequestManager::Instance();
    // Drops whatever was reported before, so the count of one inside the loop starts from nothing.
    NetReports();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        heard.clear();
        m.AddWebRequest(c.url, Recorder());
        ASSERT_TRUE(PumpUntil([&] { return Ends() == 1; }));
        EXPECT_EQ(heard.back().code, c.code);
        EXPECT_EQ(heard.back().text, c.text);
        // Leaves time for the report to arrive and for a second one to show up, which the size
        // check would catch.
        PumpFrames(3);
        const auto net = NetReports();
        ASSERT_EQ(net.size(), 1u);
        EXPECT_EQ(net[0].at("result"), c.result);
        EXPECT_EQ(net[0].at("login_errorcode"), c.errorCode);
        // An empty message is left out of the event.
        EXPECT_EQ(net[0].count("login_errormsg") ? net[0].at("login_errormsg") : "", c.code == 1 ? "" : c.text);
        EXPECT_EQ(net[0].at("login_nettype"), "0");
        EXPECT_EQ(net[0].at("login_url"), c.url);
        // Just a lower bound, because the time a real reply takes varies. The exact figure is
        // checked in the time-out test.
        EXPECT_GE(std::stoi(net[0].at("login_time")), 0);
    }
}

TEST_F(WebRequestManagerTest, AStallPastItsTimeoutFailsOnceAndClosesTheConnection) {
    // The script sends nothing and keeps the connection open, so the time-out is the one thing
    // that can end the request.
    TestSupport::RawHttpServer stall([](const std::string&) { return TestSupport::RawHttpServer::Script{"", true}; });
    WebRequestManager& m = WebRequestManager::Instance();
    // Half a second is 30 frames of engine time, which PumpUntil passes in well under a second of
    // real time.
    m.SetTimeout(0.5f);
    NetReports();
    const int32_t id = m.AddWebRequest(stall.Url("/stall"), Recorder());
    ASSERT_TRUE(PumpUntil([&] { return Ends() == 1; }));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[1].code, 2);
    EXPECT_EQ(heard[1].text, "Timeout");
    EXPECT_EQ(heard[1].serialId, id);
    // The time-out has to close the connection as well; otherwise a late reply could still arrive
    // for a request that has been reported as failed.
    EXPECT_TRUE(stall.WaitClosedByClient(1));
    PumpFrames(60);  // a second of engine time: nothing more arrives
    EXPECT_EQ(heard.size(), 2u);
    const auto net = NetReports();
    ASSERT_EQ(net.size(), 1u);
    EXPECT_EQ(net[0].at("result"), "0");
    EXPECT_EQ(net[0].at("login_errormsg"), "Timeout");
    EXPECT_EQ(net[0].at("login_errorcode"), "0");
    // Milliseconds of engine time: 0.5 s gives exactly 500, whatever the real time between the
    // frames was.
    EXPECT_EQ(net[0].at("login_time"), "500");
    EXPECT_EQ(m.WorkingAgentCount(), 0);
    // The agent goes back to the free ones and is kept for the next request.
    EXPECT_EQ(m.FreeAgentCount(), 1);
}

TEST_F(WebRequestManagerTest, ARemovedRequestEndsWithoutAWordAndFreesItsConnection) {
    TestSupport::RawHttpServer stall([](const std::string&) { return TestSupport::RawHttpServer::Script{"", true}; });
    WebRequestManager& m = WebRequestManager::Instance();
    const int32_t running = m.AddWebRequest(stall.Url("/held"), Recorder());
    const int32_t waiting = m.AddWebRequest(stall.Url("/never"), Recorder());  // waits for the one agent
    // Waits until the server has the request, so that the removal below hits a live connection and
    // not a task that has yet to start.
    ASSERT_TRUE(PumpUntil([&] { return stall.Requests().size() == 1; }));
    EXPECT_EQ(m.GetAllWebRequestInfos().size(), 2u);
    // The waiting request goes first, while the agent is still taken, so it has no chance to start
    // in its place. The server's count of one below confirms that it was not sent.
    EXPECT_TRUE(m.RemoveWebRequest(waiting));
    EXPECT_TRUE(m.RemoveWebRequest(running));
    // A removed id is no longer known, so the second removal answers false and does nothing.
    EXPECT_FALSE(m.RemoveWebRequest(running));
    EXPECT_TRUE(stall.WaitClosedByClient(1));
    PumpFrames(30);
    ASSERT_EQ(heard.size(), 1u);  // the start only
    EXPECT_EQ(heard[0].code, 0);
    EXPECT_EQ(stall.Requests().size(), 1u);
    EXPECT_TRUE(m.GetAllWebRequestInfos().empty());
}

TEST_F(WebRequestManagerTest, IdleAgentsGoAfter300SecondsOfEngineTime) {
    WebRequestManager& m = WebRequestManager::Instance();
    // Each request queued while the agents are busy brings an agent of its own (a
    // reply is heard two frames after its start at the earliest).
    for (int i = 0; i < 3; ++i) {
        m.AddWebRequest(Url("/r/idle" + std::to_string(i)), Recorder());
        // The frame starts the request just queued, which keeps its agent busy when the next one
        // comes. Without it all three would share one agent.
        Engine::EngineLoop::Step();
    }
    EXPECT_EQ(m.TotalAgentCount(), 3);
    ASSERT_TRUE(PumpUntil([&] { return Ends() == 3; }));
    // One more frame lets the pool collect the last finished task, after which all three agents
    // count as free.
    Engine::EngineLoop::Step();
    EXPECT_EQ(m.FreeAgentCount(), 3);
    log.Clear();
    // 299 s of frames of a quarter second: still there; a little more: gone.
    Engine::EngineLoop::RunFrames(1190, 0.25f);
    EXPECT_EQ(m.TotalAgentCount(), 3);
    // The idle time adds up to 300.5 s: 1,190 and 12 frames of 0.25 s. The first part, 297.5 s,
    // stays under the limit of 300.
    Engine::EngineLoop::RunFrames(12, 0.25f);
    EXPECT_EQ(m.TotalAgentCount(), 0);
    EXPECT_EQ(log.Count("摧毁下载辅助器"), 3u);
    // The helpers' objects are looked for a frame after the agents went.
    Engine::EngineLoop::Step();
    EXPECT_EQ(Engine::GameObject::Find("VantorWebRequestAgentHelper"), nullptr);
    // A new request makes a new agent.
    heard.clear();
    m.AddWebRequest(Url("/r/after"), Recorder());
    // The agent is there as soon as the request is queued, before a frame is stepped.
    EXPECT_EQ(m.TotalAgentCount(), 1);
    ASSERT_TRUE(PumpUntil([&] { return Ends() == 1; }));
    EXPECT_EQ(heard.back().code, 1);
}

TEST_F(WebRequestManagerTest, RefusedAddressesAndTimeouts) {
    WebRequestManager& m = WebRequestManager::Instance();
    // Caught by hand because the message is checked as well as the type; FAIL covers the case that
    // nothing is thrown.
    try {
        m.AddWebRequest("", Recorder());
        FAIL() << "no exception";
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "无效的web地址");
    }
    // The empty address is refused before anything is queued, so neither a task nor an agent is
    // left behind.
    EXPECT_EQ(m.WaitingTaskCount(), 0);
    EXPECT_EQ(m.TotalAgentCount(), 0);

    struct Case {
        float value;
        float after;
        size_t errorLines;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // The rows share one manager and depend on their order. The first five are refused and leave
    // the default 30; 0.25 is accepted; then -0.0, which compares equal to zero, is refused and
    // leaves 0.25.
    const std::vector<Case> cases = {
        {0.0f, 30, 1}, {-1.0f, 30, 1}, {std::nanf(""), 30, 1}, {inf, 30, 1}, {-inf, 30, 1}, {0.25f, 0.25f, 0}, {-0.0f, 0.25f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        log.Clear();
        m.SetTimeout(c.value);
        EXPECT_EQ(m.Timeout(), c.after);
        EXPECT_EQ(log.Count("WebRequestManager超时时间无效："), c.errorLines);
    }
}

TEST_F(WebRequestManagerTest, AnAgentNeedsAHelperAndAHelperWithoutHandlersSendsNothing) {
    try {
        WebRequestAgent agent(nullptr);
        FAIL() << "no exception";
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Web request agent helper is invalid.");
    }
    // Made without an agent, so nobody has registered handlers on it yet.
    auto* helper = Helper::CreateHelper<VantorWebRequestAgentHelper>();
    log.Clear();
    helper->Request(Url("/r/get"), std::nullopt);
    helper->Request(Url("/r/post"), std::vector<uint8_t>{'a'}, std::nullopt);
    EXPECT_EQ(log.Count("Web request agent helper handler is invalid."), 1u);  // the GET only
    // Neither call left a request open, though the POST one gave no log line.
    EXPECT_EQ(helper->CurrentRequest(), nullptr);
    WebRequestAgent agent(helper);
    try {
        // A null task is refused with an exception even though the agent has a valid helper.
        agent.Start(nullptr);
        FAIL() << "no exception";
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Task is invalid.");
    }
    const auto form = std::make_shared<Engine::WebForm>();
    form->AddField("a", "1");
    auto info = WebFormInfo::Create(form, std::any(3));
    EXPECT_EQ(info->WebForm(), form);
    // Clearing lets go of both the form and the user data; the test's own pointer keeps the form
    // itself alive.
    info->Clear();
    EXPECT_EQ(info->WebForm(), nullptr);
    EXPECT_FALSE(info->UserData().has_value());
}

TEST_F(WebRequestManagerTest, AgentsAreAddedWhileNoneIsFreeUpToTheCapacity) {
    TestSupport::RawHttpServer stall([](const std::string&) { return TestSupport::RawHttpServer::Script{"", true}; });
    WebRequestManager& m = WebRequestManager::Instance();
    // Requests queued in one go find the first new agent free: one agent.
    for (int i = 0; i < 3; ++i) m.AddWebRequest(stall.Url("/a" + std::to_string(i)), Recorder());
    // An agent becomes busy when a frame starts its task. No frame runs between these three calls,
    // so the second and third find the first agent still free.
    EXPECT_EQ(m.TotalAgentCount(), 1);
    m.RemoveAllWebRequests();
    EXPECT_EQ(m.WaitingTaskCount(), 0);
    EXPECT_EQ(m.FreeAgentCount(), 1);
    // Queued frame by frame while the agents are busy: up to the capacity.
    m.SetWorkingTaskCapacity(4);
    // The agent left from above takes the first request and the next three bring one each, which
    // reaches the capacity of 4. The last two have to wait.
    for (int i = 0; i < 6; ++i) {
        m.AddWebRequest(stall.Url("/b" + std::to_string(i)), i % 3, Recorder());
        Engine::EngineLoop::Step();
    }
    EXPECT_EQ(m.TotalAgentCount(), 4);
    EXPECT_EQ(m.WorkingAgentCount(), 4);
    EXPECT_EQ(m.WaitingTaskCount(), 2);
    // Makes sure that all four connections are really open before they are cut, so the count of
    // closed ones below means something.
    ASSERT_TRUE(stall.WaitRequests(4));
    m.RemoveAllWebRequests();
    EXPECT_TRUE(stall.WaitClosedByClient(4));
    EXPECT_EQ(m.FreeAgentCount(), 4);
    PumpFrames(10);
    // The starts were heard, but removal brings no outcome, neither a success nor a failure.
    EXPECT_EQ(Ends(), 0u);
}

TEST_F(WebRequestManagerTest, DestroyedObjectsLeaveNoCallerBehind) {
    TestSupport::RawHttpServer stall([](const std::string&) { return TestSupport::RawHttpServer::Script{"", true}; });
    // The helper's object destroyed under a running request: the request ends by
    // its time-out, once.
    WebRequestManager& m = WebRequestManager::Instance();
    m.SetTimeout(0.5f);
    m.AddWebRequest(stall.Url("/one"), Recorder());
    // Waits for both sides: the start event in the test and the request at the server. Otherwise
    // the helper could be destroyed before it has a connection to close.
    ASSERT_TRUE(PumpUntil([&] { return heard.size() == 1; }) && stall.WaitRequests(1));
    Engine::Object::Destroy(Engine::GameObject::Find("VantorWebRequestAgentHelper"));
    PumpFrames(1);
    EXPECT_TRUE(stall.WaitClosedByClient(1));
    // With its helper gone the agent can hear no reply, so its own clock ends the request.
    ASSERT_TRUE(PumpUntil([&] { return Ends() == 1; }));
    EXPECT_EQ(heard.back().text, "Timeout");
    // 40 frames are about 0.67 s, longer than the time-out, so a second ending would have shown
    // up.
    PumpFrames(40);
    EXPECT_EQ(heard.size(), 2u);

    // The agent left without a helper fails what it is handed at once.
    heard.clear();
    m.AddWebRequest(stall.Url("/lost"), Recorder());
    ASSERT_TRUE(PumpUntil([&] { return Ends() == 1; }));
    EXPECT_EQ(heard.back().text, WebRequestAgent::kNoHelperError);
    // Still just /one: the lost request failed without reaching the server.
    EXPECT_EQ(stall.Requests().size(), 1u);
    // Drops the manager along with its helperless agent, so the last part starts with a new
    // manager whose agent has a helper.
    m.Shutdown();
    Engine::EngineLoop::Step();

    // The manager's object destroyed under a running request: its agents and
    // helpers go with it, the connection is closed, nothing is heard.
    heard.clear();
    WebRequestManager::Instance().AddWebRequest(stall.Url("/two"), Recorder());
    // The server counts over the whole test, so 2 means /one and /two. The same goes for the
    // closed connections below.
    ASSERT_TRUE(PumpUntil([&] { return heard.size() == 1; }) && stall.WaitRequests(2));
    ASSERT_NE(Engine::GameObject::Find("VantorWebRequestAgentHelper"), nullptr);
    // Destroys the object directly, without Shutdown, so the cleaning up has to follow from the
    // destruction itself.
    Engine::Object::Destroy(Engine::GameObject::Find(WebRequestManager::kObjectName));
    PumpFrames(2);
    EXPECT_FALSE(WebRequestManager::HasInstance());
    EXPECT_EQ(Engine::GameObject::Find("VantorWebRequestAgentHelper"), nullptr);
    EXPECT_TRUE(stall.WaitClosedByClient(2));
    PumpFrames(40);
    // The start alone was heard: destroying the manager gives no failure to the caller.
    EXPECT_EQ(heard.size(), 1u);
}

}  // namespace WebRequestTests
