// Web requests of local files: file and jar addresses, plain paths, downloads to a
// file and requests awaited by a routine.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/WebRequest.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;
using namespace PlatformTest;

namespace {

// Fixture whose Fetch runs a request through its normal life: created, sent, still pending in the
// same frame, and finished after one engine step. The tests then look at the result; those that
// must set something up before sending drive the request themselves.
class WebRequestTest : public PlatformFixture {
protected:
    std::shared_ptr<WebRequest> Fetch(const std::string& url) {
        auto r = WebRequest::Get(url);
        auto op = r->SendWebRequest();
        EXPECT_FALSE(op->isDone()) << url;
        EXPECT_FALSE(r->isDone()) << url;  // never synchronous
        // Requests advance only with the engine loop; without this step the operation would stay
        // pending.
        EngineLoop::Step();
        EXPECT_TRUE(op->isDone()) << url;
        return r;
    }
};

// The file's name holds a space while the address has %20, so the request succeeds only if the
// path is percent-decoded. A local read reports 200 like a web answer, and the 5 bytes are those
// of "alpha".
TEST_F(WebRequestTest, FileUrl) {
    TestSupport::WriteFile(root_.path() / "files" / "a b.txt", "alpha");
    auto r = Fetch("file://" + (root_.path() / "files" / "a%20b.txt").string());
    EXPECT_EQ(r->result(), WebRequestResult::Success);
    EXPECT_EQ(r->text(), "alpha");
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->downloadedBytes(), 5u);
    EXPECT_FLOAT_EQ(r->downloadProgress(), 1.0f);
    EXPECT_TRUE(r->error().empty());
}

TEST_F(WebRequestTest, JarUrlIntoTheDataFolder) {
    TestSupport::WriteFile(streamingDir() + "/config/x.json", "{\"v\":1}");
    // The data folder takes the place of the archive in a jar address, and what follows "!/assets"
    // is looked up in the streaming folder.
    EXPECT_EQ(Application::streamingAssetsPath(), "jar:file://" + dataDir() + "!/assets");
    auto r = Fetch(Application::streamingAssetsPath() + "/config/x.json");
    EXPECT_EQ(r->result(), WebRequestResult::Success);
    EXPECT_EQ(r->text(), "{\"v\":1}");
    // ResolveLocal gives the same mapping without sending a request.
    EXPECT_EQ(WebRequest::ResolveLocal("jar:file://" + dataDir() + "!/assets/config/x.json"),
              streamingDir() + "/config/x.json");
}

TEST_F(WebRequestTest, PlainPath) {
    const std::string path = (root_.path() / "plain.bin").string();
    // The length is passed explicitly because the text starts with a zero byte, which would
    // otherwise end it at once.
    TestSupport::WriteFile(path, std::string("\0\1\2", 3));
    auto r = Fetch(path);
    EXPECT_EQ(r->result(), WebRequestResult::Success);
    EXPECT_EQ(r->data(), (std::vector<uint8_t>{0, 1, 2}));
}

TEST_F(WebRequestTest, MissingFileIsAConnectionError) {
    auto r = Fetch("file://" + (root_.path() / "nope.txt").string());
    EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
    EXPECT_FALSE(r->error().empty());
    EXPECT_TRUE(r->data().empty());
    auto d = Fetch(root_.str());  // a folder is not a file
    EXPECT_EQ(d->result(), WebRequestResult::ConnectionError);
}

// Fetch also checks here that the failure is not reported within the call that sends the request.
// An https address has no local path, so ResolveLocal returns nothing.
TEST_F(WebRequestTest, RemoteWithoutTransportFailsInALaterFrame) {
    auto r = Fetch("http://127.0.0.1:9/x");
    EXPECT_EQ(r->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(WebRequest::ResolveLocal("https://example.invalid/x"), std::nullopt);
}

TEST_F(WebRequestTest, DownloadToAFile) {
    TestSupport::WriteFile(root_.path() / "src.txt", "payload");
    auto r = WebRequest::Get((root_.path() / "src.txt").string());
    // The target must be set before the request is sent, which is why this test does not use
    // Fetch.
    r->downloadPath = (root_.path() / "dst.txt").string();
    r->SendWebRequest();
    EngineLoop::Step();
    EXPECT_EQ(r->result(), WebRequestResult::Success);
    EXPECT_EQ(TestSupport::ReadFile(root_.path() / "dst.txt"), "payload");
}

TEST_F(WebRequestTest, RoutineAwaitsARequest) {
    TestSupport::WriteFile(root_.path() / "r.txt", "routine");
    std::string got;
    // The address is taken by value so that the coroutine keeps its own copy; a reference to the
    // temporary passed below would dangle after the first suspension. The lambda and the captured
    // string must also outlive the routine, as they do here.
    auto body = [&](std::string url) -> Routine {
        auto req = WebRequest::Get(url);
        co_await req->SendWebRequest();
        got = req->text() + "@" + std::to_string(Time::frameCount());
    };
    StartRoutine(body((root_.path() / "r.txt").string()));
    EngineLoop::RunFrames(2);
    EXPECT_EQ(got, "routine@1");  // completed in the message phase, resumed in the routine phase
}

// A second send must return the operation already under way instead of starting another. The JSON
// content type is there without the test setting it.
TEST_F(WebRequestTest, SendTwiceGivesTheSameOperation) {
    auto r = WebRequest::Post("file:///nowhere", "{}");
    EXPECT_EQ(r->method(), "POST");
    EXPECT_EQ(r->GetRequestHeader("Content-Type").value_or(""), "application/json");
    auto a = r->SendWebRequest();
    EXPECT_EQ(r->SendWebRequest(), a);
    EngineLoop::Step();
    EXPECT_TRUE(a->isDone());
}

}  // namespace

namespace {
// A streaming receive of a local file: pieces of at most 4096 bytes in order,
// status and headers known before the first, a refused piece ending the request.
TEST_F(WebRequestTest, StreamsABodyInPiecesAfterItsHeaders) {
    std::string content(10000, '\0');
    // The pattern holds zero bytes and values above 127, so a receiver treating the body as text
    // would spoil it.
    for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
    TestSupport::WriteFile(root_.path() / "files" / "s.bin", content);
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse);
        // The buffer is twice the size of a piece, so the sizes checked below show the limit of
        // 4096 and not the buffer's own.
        std::vector<uint8_t> buffer(8192);
        std::string got;
        std::vector<int> sizes;
        long statusAtFirst = 0;
        auto r = WebRequest::Get("file://" + (root_.path() / "files" / "s.bin").string());
        // The receiver uses a plain pointer, so it takes no share in owning the request it belongs
        // to.
        WebRequest* raw = r.get();
        r->SetReceiver(buffer, [&](const uint8_t* data, int length) {
            if (sizes.empty()) statusAtFirst = raw->responseCode();
            sizes.push_back(length);
            got.append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
            // Returning false refuses the piece. It has been recorded by then, which is why the
            // refusing round expects one size and not none.
            return !refuse;
        });
        r->SendWebRequest();
        EngineLoop::Step();
        // One step delivers the whole body, not one piece per frame.
        ASSERT_TRUE(r->isDone());
        EXPECT_EQ(statusAtFirst, 200);
        EXPECT_EQ(r->GetResponseHeader("content-length"), "10000");
        if (refuse) {
            EXPECT_EQ(sizes, std::vector<int>{4096});
            EXPECT_EQ(r->result(), WebRequestResult::DataProcessingError);
        } else {
            // Two full pieces and the rest: 10000 - 2 * 4096 = 1808.
            EXPECT_EQ(sizes, (std::vector<int>{4096, 4096, 1808}));
            EXPECT_EQ(got, content);
            EXPECT_EQ(r->result(), WebRequestResult::Success);
            EXPECT_TRUE(r->data().empty());  // nothing kept
            EXPECT_EQ(r->downloadedBytes(), 10000u);
        }
    }
}
}  // namespace
