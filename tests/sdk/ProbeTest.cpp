// The debugger gate's test-network probe of the mini-game native mode over real
// https (a local server with a certificate made at test time, its authority given
// as the transport's extra CA file): the bodies that count as the test network,
// HTTP errors, an untrusted certificate, no server, a stalled server, the facade
// going away while the probe waits, the gate opened by the probe, and the fixed
// port 9001.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "sdk/SDKToolManager.h"
#include "tests/sdk/FacadeFixture.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"

namespace ProbeTests {
namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;

// What the local server replies. With stall set, the reply is held back until the test releases it
// or about three seconds have passed.
struct Answer {
    int status = 200;
    std::string body;
    bool stall = false;
};

class ProbeTest : public SdkTest::FacadeTest {
protected:
    // Sets up a release build in native mode, with a transport that accepts the trusted authority.
    // The base fixture goes first, then the certificates, because the transport options need the
    // CA file's path.
    void SetUp() override {
        FacadeTest::SetUp();
        trusted_ = TestSupport::MakeTestCertificates(dir_.str(), "trusted", {"localhost", "127.0.0.1"});
        // Made for the same host names as the trusted set, so the only reason to refuse it is its
        // authority, which the transport is not told about.
        untrusted_ = TestSupport::MakeTestCertificates(dir_.str(), "untrusted", {"localhost", "127.0.0.1"});
        ASSERT_FALSE(trusted_.caFile.empty());
        ASSERT_FALSE(untrusted_.caFile.empty());
        Engine::HttpTransportOptions options;
        options.connectTimeoutSeconds = 2;
        // One second is shorter than the three seconds a stalled reply can take, so that case ends
        // by the client's timeout and not by a late answer.
        options.defaultTotalTimeoutSeconds = 1;
        options.extraCaFile = trusted_.caFile;
        Engine::HttpTransport::Install(options);
        AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
        AndroidLibrary::Answer("isDebugVersion", false);
        // The name has to be one of those the certificates were made for, or even the trusted
        // server would be refused.
        FrameworkSettings::Set(SDKToolManager::kProbeHostSetting, "localhost");
    }
    void TearDown() override {
        // Set before the server is destroyed, so that a handler still stalling leaves its loop at
        // once.
        release_ = true;
        server_.reset();
        Engine::HttpTransport::Uninstall();
        // The port is static and Serve changes it, so it is put back for other tests.
        SDKToolManager::ProbePort = 9001;
        AppSetting::SetEPlatformType(EReleasePlatform::RPAndroid);
        FacadeTest::TearDown();
    }
    // Serves the probe with the answer; false when the server cannot start.
    bool Serve(const TestSupport::TestCertificates& certs, const Answer& answer, int port = 0) {
        server_ = std::make_unique<TestSupport::HttpsTestServer>(certs);
        // The handler runs on the server's threads after Serve has returned, so it keeps its own
        // copy of answer and shares only atomic members with the test.
        server_->server().Get("/devTest.txt", [this, answer](const httplib::Request&, httplib::Response& res) {
            // Counted before the stall, so a test can tell that a request has arrived while its
            // reply is still held back.
            ++requests_;
            for (int i = 0; answer.stall && i < 300 && !release_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.status = answer.status;
            res.set_content(answer.body, "text/plain");
        });
        if (!server_->Start(port)) return false;
        // Read after the start, because with port 0 the real port is known only then.
        SDKToolManager::ProbePort = server_->port();
        return true;
    }
    // Steps frames (in real time) until the check is over, at most about six seconds.
    static bool RunUntilOver() {
        // Real sleeps are needed, since the network and its timeouts do not advance with the
        // frames. The limit of 600 times 10 ms leaves ample room for the transport's timeouts.
        for (int i = 0; i < 600 && !Tools()->IsIntranetCheckOver; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            Engine::EngineLoop::Step();
        }
        return Tools()->IsIntranetCheckOver;
    }
    // Binding to port 0 lets the system choose a port, and getsockname reads which one. The socket
    // never listens and is closed again, so a connection to that port finds no server. Gives 0
    // when the bind fails.
    static int FreePort() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            socklen_t len = sizeof addr;
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
            port = ntohs(addr.sin_port);
        }
        ::close(fd);
        return port;
    }
    TestSupport::TempDir dir_;
    TestSupport::TestCertificates trusted_, untrusted_;
    std::unique_ptr<TestSupport::HttpsTestServer> server_;
    std::atomic<bool> release_{false};
    std::atomic<int> requests_{0};
};

// Each case runs the routine to its end and checks the verdict together with the log. Every
// failure must still finish the check, with result 0, so that nobody waits for it forever.
TEST_F(ProbeTest, ProbeAnswers) {
    Start();
    struct Case {
        const char* name;
        std::optional<Answer> answer;  // none: nothing listens
        bool trusted;
        bool on;
        const char* connetLine;  // nullptr: no body was read
    };
    // Only a body of 1 counts, with blanks and line ends trimmed; "true" does not. The long text
    // is logged by its length, not its content. With status 404 or 500 the body is ignored even
    // though it is 1.
    const std::vector<Case> cases = {
        {"one with blanks", Answer{200, " 1\n"}, true, true, "connet:1"},
        {"one", Answer{200, "1"}, true, true, "connet:1"},
        {"true", Answer{200, "true"}, true, false, "connet:true"},
        {"zero", Answer{200, "0"}, true, false, "connet:0"},
        {"text", Answer{200, "on the test network"}, true, false, "connet:len="},
        {"not found", Answer{404, "1"}, true, false, nullptr},
        {"server error", Answer{500, "1"}, true, false, nullptr},
        {"untrusted certificate", Answer{200, "1"}, false, false, nullptr},
        {"stalled", Answer{200, "1", true}, true, false, nullptr},
        {"no server", std::nullopt, true, false, nullptr},
    };
    for (const Case& c : cases) {
        // The previous case left this true, which would make the stalled handler answer at once.
        release_ = false;
        requests_ = 0;
        if (c.answer) {
            ASSERT_TRUE(Serve(c.trusted ? trusted_ : untrusted_, *c.answer)) << c.name;
        } else {
            server_.reset();
            SDKToolManager::ProbePort = FreePort();
        }
        Tools()->IntranetResult = false;
        // Left true by the previous case, it would make RunUntilOver return before the new probe
        // had done anything.
        Tools()->IsIntranetCheckOver = false;
        Engine::LogCapture log;
        Tools()->StartCoroutine(Tools()->WebGLIsIntranet());
        ASSERT_TRUE(RunUntilOver()) << c.name;
        EXPECT_EQ(Tools()->IntranetResult, c.on) << c.name;
        EXPECT_EQ(log.Count("发送网络请求"), 1u) << c.name;
        EXPECT_EQ(log.Count("connet:"), c.connetLine ? 1u : 0u) << c.name;
        if (c.connetLine) {
            EXPECT_EQ(log.Count(c.connetLine), 1u) << c.name;
        }
        EXPECT_EQ(log.Count(c.on ? R"(获取内网情况：{"code":1})" : R"(获取内网情况：{"code":0})"), 1u) << c.name;
        // The count of running checks must return to zero on the failing paths as well.
        EXPECT_EQ(Tools()->m_intranetChecksRunning, 0) << c.name;
        // Exactly one request, also after a timeout or an HTTP error, so the probe does not retry.
        // The untrusted case is left out because the client gives up during the TLS handshake.
        if (c.answer && c.trusted) {
            EXPECT_EQ(requests_.load(), 1) << c.name;
        }
        release_ = true;
        server_.reset();
    }
}

// Goes through the whole gate: the build is a release, so the server's answer has to open it. The
// line end "\r\n" must be trimmed like the blanks above.
TEST_F(ProbeTest, TheProbeOpensTheGateInARelease) {
    ASSERT_TRUE(Serve(trusted_, Answer{200, "1\r\n"}));
    Start();
    AndroidLibrary::ClearCalls();
    // Drops what Start reported, so that the count below covers the gate alone.
    reports.ClearJsonEvents();
    auto task = Tools()->IsCanShowGM();
    // The task waits for the network and moves on only with the frames, so both real time and
    // steps are needed.
    for (int i = 0; i < 600 && !task.IsCompleted(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Engine::EngineLoop::Step();
    }
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.Result());
    EXPECT_EQ(toasts.shown(), std::vector<std::string>{"警告：正式包开启GM模块"});
    size_t opened = 0;
    // The property list is compared as a whole, so an event with further properties would not
    // count. Exactly one such report may be sent.
    for (const auto& e : reports.JsonEvents())
        opened += e.eventName == "activity_start" &&
                  e.properties == std::vector<std::pair<std::string, std::string>>{{"activity_name", "gmtool_showlog"}};
    EXPECT_EQ(opened, 1u);
}

// Destroys the facade while its request is in flight, then lets the server answer. The late answer
// must find nobody and write no result.
TEST_F(ProbeTest, TheFacadeGoingAwayWhileTheProbeWaitsEndsNothingElse) {
    ASSERT_TRUE(Serve(trusted_, Answer{200, "1", true}));
    Start();
    Engine::LogCapture log;
    Tools()->StartCoroutine(Tools()->WebGLIsIntranet());
    // Waits until the server holds the request; resetting earlier would test a probe that had not
    // yet been sent.
    for (int i = 0; i < 100 && requests_ == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(requests_.load(), 1);
    // The SDK object goes with its facades; the routine and its request with them.
    ZelSDKManager::ResetForTests();
    EXPECT_EQ(SDKToolManager::Instance(), nullptr);
    release_ = true;
    // About half a second of frames, giving the released answer time to arrive and cause trouble
    // if something still waited for it.
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Engine::EngineLoop::Step();
    }
    EXPECT_EQ(log.Count("获取内网情况："), 0u);
}

// The one test of the fixed port (ctest runs it alone: RESOURCE_LOCK).
TEST_F(ProbeTest, TheProbeAsksPort9001) {
    release_ = false;
    // Another program may hold the port. That says nothing about the probe, so the test is skipped
    // instead of failed.
    if (!Serve(trusted_, Answer{200, "1"}, 9001)) GTEST_SKIP() << "port 9001 is taken on this machine";
    SDKToolManager::ProbePort = 9001;
    Start();
    Engine::LogCapture log;
    Tools()->StartCoroutine(Tools()->WebGLIsIntranet());
    ASSERT_TRUE(RunUntilOver());
    EXPECT_TRUE(Tools()->IntranetResult);
    // The server listens on 9001 only, so a counted request proves that the probe asked that port.
    EXPECT_EQ(requests_.load(), 1);
}

}  // namespace
}  // namespace ProbeTests
