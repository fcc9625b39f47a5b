// The libcurl transport over https against local servers with certificates made
// at test time: an authority the system does not know is refused unless the extra
// CA file names it; the host name is checked even then; an unreadable extra CA
// file leaves the system's certificates only.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/WebRequest.h"
#include "tests/platform/PlatformTestUtil.h"
#include "tests/support/HttpsTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace {

// Runs one GET per table row against a freshly started local https server and compares the
// request's result, its text and the number of error lines logged while the transport is
// installed. A row chooses which of two generated certificates the server presents and which extra
// CA file the transport gets. The installed transport is shared static state, so a row uninstalls
// it before the next row installs its own. Requests finish through the engine loop, which the test
// has to step itself.
class HttpsTransportTest : public PlatformTest::PlatformFixture {
protected:
    // A failed ASSERT leaves the test body before its own Uninstall, so the transport is removed
    // here as well, ahead of the base teardown. After a normal run this is a second Uninstall in a
    // row.
    void TearDown() override {
        HttpTransport::Uninstall();
        PlatformFixture::TearDown();
    }
    // Sends the request, then sleeps 10 ms and steps the loop up to 500 times, so it gives up
    // after about five seconds. That is longer than the two second connect timeout set below.
    // False means the request was still running at the end.
    static bool Await(const std::shared_ptr<WebRequest>& r) {
        r->SendWebRequest();
        for (int i = 0; i < 500 && !r->isDone(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EngineLoop::Step();
        }
        return r->isDone();
    }
    TestSupport::TempDir dir_;
};

TEST_F(HttpsTransportTest, TheExtraAuthorityIsTrustedAndTheNameStillChecked) {
    const auto local = TestSupport::MakeTestCertificates(dir_.str(), "local", {"localhost", "127.0.0.1"});
    const auto other = TestSupport::MakeTestCertificates(dir_.str(), "other", {"other.example"});
    ASSERT_FALSE(local.caFile.empty());
    ASSERT_FALSE(other.caFile.empty());
    struct Case {
        const char* name;
        // Points at the two locals above, which outlive the table.
        const TestSupport::TestCertificates* served;
        std::string extraCa;  // empty: none
        const char* host;
        WebRequestResult result;
    };
    // Nothing creates this file, so it stands for a path that cannot be opened.
    const std::string missing = dir_.str() + "/missing.pem";
    const std::vector<Case> cases = {
        {"unknown authority", &local, "", "127.0.0.1", WebRequestResult::ConnectionError},
        {"extra authority", &local, local.caFile, "127.0.0.1", WebRequestResult::Success},
        {"extra authority by name", &local, local.caFile, "localhost", WebRequestResult::Success},
        {"another authority", &local, other.caFile, "127.0.0.1", WebRequestResult::ConnectionError},
        // Signed by the trusted authority for another name.
        {"wrong name", &other, other.caFile, "127.0.0.1", WebRequestResult::ConnectionError},
        {"unreadable extra file", &local, missing, "127.0.0.1", WebRequestResult::ConnectionError},
        {"not a certificate", &local, local.keyFile, "127.0.0.1", WebRequestResult::ConnectionError},
    };
    for (const Case& c : cases) {
        TestSupport::HttpsTestServer https(*c.served);
        https.server().Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        ASSERT_TRUE(https.Start()) << c.name;
        // Capturing starts before Install, because a bad CA file is expected to be logged there
        // and the count is checked before any request is sent.
        LogCapture log;
        HttpTransportOptions options;
        options.connectTimeoutSeconds = 2;
        options.extraCaFile = c.extraCa;
        HttpTransport::Install(options);
        // The key file exists but holds no certificate, so it counts as unreadable just like the
        // missing path: one error line each. The other authority's file is well formed, so that
        // row logs nothing and fails only at the request.
        const bool unreadable = c.extraCa == missing || c.extraCa == local.keyFile;
        EXPECT_EQ(log.Lines(LogType::Error).size(), unreadable ? 1u : 0u) << c.name;
        auto r = WebRequest::Get(std::string("https://") + c.host + ":" + std::to_string(https.port()) + "/ok");
        ASSERT_TRUE(Await(r)) << c.name;
        EXPECT_EQ(r->result(), c.result) << c.name << ": " << r->error();
        EXPECT_EQ(r->text(), c.result == WebRequestResult::Success ? "hello" : "") << c.name;
        HttpTransport::Uninstall();
    }
}

}  // namespace
