// The download queue over real HTTP: a cpp-httplib server on 127.0.0.1 serves
// files of a given size (byte i is (i * 31 + 7) mod 256), optionally paced (4 KiB
// every 2 ms), a 416 and a 404; a raw socket server serves what a library will not:
// a stall after the headers, a disconnect after part of the body, a length header
// past 2^31-1 and a reply that records its request's Range header. Frames run
// through the engine stand-in with short real sleeps between them.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <any>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "core/util/Utils.h"
#include "net/DownloadManager.h"
#include "net/NetTypes.h"
#include "net/download/VantorWebRequestDownloadAgentHelper.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/FileIO.h"
#include "platform/GameObject.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "resources/bundles/BundleServices.h"
#include "resources/queued/DownloadQueue.h"
#include "resources/queued/ResourcesModule.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/RawHttpServer.h"
#include "tests/support/LoopbackServer.h"

namespace {

using namespace GameFramework;

// Runs the download queue and its worker through real requests to loopback servers. A test queues
// a file with AddDownload and then steps the engine with PumpUntil until the lines recorded by
// Listen show an end; nothing is transferred unless frames are run. The same byte pattern builds
// both the served body and the expected file, so a lost or shifted piece shows up in the
// comparison. SetUp shortens shared static limits and installs the transport, and TearDown must
// undo both for the tests that follow. Downloads go to a ".download" file beside the target, which
// several tests inspect.
std::string Content(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 31 + 7) & 0xff);
    return s;
}

class DownloadHttpTest : public TestSupport::FrameworkTest {
public:
    // Url and Path are public because the Services type in the asset test calls them through a
    // DownloadHttpTest pointer, where protected members are out of reach.
    std::string Url(const std::string& path) const { return server_.Url(path); }
    std::string Path(const std::string& name) const { return persistentDir() + "/" + name; }

protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterNetTypes();
        // Serial ids count on across managers, and the tests expect literal ones such as "start 1"
        // and "ok 2 5000".
        DownloadTask::ResetSerialIdForTests();
        // Targets are accepted under these two folders, so both must be set before a test queues
        // anything.
        Engine::Application::setPersistentDataPath(persistentDir());
        Engine::Application::setTemporaryCachePath(cacheDir());
        std::filesystem::create_directories(persistentDir());
        std::filesystem::create_directories(cacheDir());
        // A stalled transfer ends after 0.3 s here, so the stall case finishes well within the
        // frames PumpUntil allows.
        VantorWebRequestDownloadAgentHelper::StallSeconds = 0.3f;
        VantorWebRequestDownloadAgentHelper::PauseBytes = 64 * 1024;
        httplib::Server& http = server_.server();
        auto serve = [](bool paced) {
            return [paced](const httplib::Request& req, httplib::Response& res) {
                // The first group of the route's pattern holds the digits of the path:
                // "/file/5000" gives a body of 5000 bytes.
                const size_t n = std::stoul(req.matches[1].str());
                if (!paced) {
                    res.set_content(Content(n), "application/octet-stream");
                    return;
                }
                // The provider runs after this handler has returned, so it shares ownership of the
                // body; a reference to a local string would dangle.
                auto body = std::make_shared<std::string>(Content(n));
                res.set_content_provider(n, "application/octet-stream",
                                         [body, paced](size_t offset, size_t length, httplib::DataSink& sink) {
                                             if (paced) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                             // length is what remains, so the last piece may be
                                             // shorter: a paced body of 10000 bytes goes out as
                                             // 4096, 4096 and 1808.
                                             const size_t piece = std::min<size_t>(length, paced ? 4096 : 65536);
                                             sink.write(body->data() + offset, piece);
                                             // True tells the server to go on asking for pieces;
                                             // false would end the transfer early.
                                             return true;
                                         });
            };
        };
        http.Get(R"(/file/(\d+))", serve(false));
        http.Get(R"(/paced/(\d+))", serve(true));
        http.Get("/range", [](const httplib::Request&, httplib::Response& res) {
            res.status = 416;
            res.set_content("no", "text/plain");
        });
        http.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("none", "text/plain");
        });
        // A connection occupies one pool thread while it is open. With up to 20 agents at work, 24
        // threads leave none of them waiting for a thread. The server takes ownership of the pool,
        // and the factory must be set before Start.
        http.new_task_queue = [] { return new httplib::ThreadPool(24); };
        // Comes after the routes and the pool factory, so no request can meet a half-configured
        // server.
        ASSERT_TRUE(server_.Start());
        Engine::HttpTransportOptions options;
        options.connectTimeoutSeconds = 2;
        options.maxBodyBytes = 64 * 1024;  // the streaming path is not held to it
        Engine::HttpTransport::Install(options);
    }
    void TearDown() override {
        // The queue goes first, while the transport and the servers it uses still exist.
        // HasInstance is asked because Instance would create a manager just to shut it down.
        if (DownloadManager::HasInstance()) DownloadManager::Instance().Shutdown();
        // A hook set by a test refers to that test's local variables and must not be called during
        // a later test.
        Engine::FileIO::SetFaultHook({});
        Engine::HttpTransport::Uninstall();
        raw_.reset();
        server_.Stop();
        // Both limits are static and would otherwise carry over into other tests of the same
        // process.
        VantorWebRequestDownloadAgentHelper::StallSeconds = VantorWebRequestDownloadAgentHelper::kDefaultStallSeconds;
        VantorWebRequestDownloadAgentHelper::PauseBytes = VantorWebRequestDownloadAgentHelper::kDefaultPauseBytes;
        Engine::Application::setTemporaryCachePath("");
        FrameworkTest::TearDown();
    }
    std::string cacheDir() const { return (root_.path() / "cache").string(); }
    // Records the four events as lines.
    void Listen(DownloadManager& m) {
        // The handlers add to the fixture's fields, so calling Listen twice on one manager would
        // record each event twice.
        m.DownloadStart.Add([this](DownloadManager*, const DownloadStartEventArgs& e) {
            events.push_back("start " + std::to_string(e.SerialId()));
            // file_size throws if the file is missing, so this also requires that the temporary
            // file exists by the time the start event is raised.
            startTempSize = std::filesystem::file_size(e.DownloadPath() + ".download");
        });
        m.DownloadUpdate.Add([this](DownloadManager*, const DownloadUpdateEventArgs& e) {
            ++updates;
            lastLength = e.CurrentLength();
        });
        m.DownloadSuccess.Add([this](DownloadManager*, const DownloadSuccessEventArgs& e) {
            events.push_back("ok " + std::to_string(e.SerialId()) + " " + std::to_string(e.CurrentLength()));
        });
        m.DownloadFailure.Add([this](DownloadManager*, const DownloadFailureEventArgs& e) {
            events.push_back("fail " + std::to_string(e.SerialId()) + " " + e.ErrorMessage());
        });
    }
    // Counts finished downloads, failed or not. Each comparison adds 0 or 1, and "start" lines add
    // nothing.
    size_t Ends() const {
        size_t n = 0;
        for (const auto& e : events) n += e.starts_with("ok") || e.starts_with("fail");
        return n;
    }
    // The condition is tested before each frame, so one that already holds runs no frame. The real
    // sleep gives the network threads time to deliver data. With the default limit a wait gives up
    // after at least 3 s of sleeping and returns false for the caller to assert on.
    static bool PumpUntil(const std::function<bool()>& done, int frames = 3000) {
        for (int i = 0; i < frames && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Engine::EngineLoop::Step();
        }
        return done();
    }
    // Replaces any earlier raw server, so a URL must be taken from raw_ after this call. hold is
    // true for replies that must stay open without further data and false where the connection
    // should end after the reply.
    void Raw(std::string reply, bool hold) {
        raw_ = std::make_unique<TestSupport::RawHttpServer>([reply, hold](const std::string&) {
            return TestSupport::RawHttpServer::Script{reply, hold};
        });
    }

    TestSupport::LoopbackServer<> server_;
    std::unique_ptr<TestSupport::RawHttpServer> raw_;
    std::vector<std::string> events;
    int updates = 0;
    int32_t lastLength = 0;
    // Starts at a value that is not 0, so a test that finds 0 knows the start handler really ran.
    uintmax_t startTempSize = 99;
};

TEST_F(DownloadHttpTest, ThreeMebibytesArriveWholeWithTheFourEventsAndAFlushPerMebibyte) {
    // 3 x 1048576 = 3145728 bytes, enough to cross the write threshold more than once.
    const size_t size = 3u << 20;
    const std::string path = Path("dl/three.bin");
    // The size of the temporary file before each write to it, and at its one
    // forced write to the disk.
    std::vector<uintmax_t> writtenAt, syncedAt;
    // Used here only to observe: returning 0 lets the file operation go ahead.
    Engine::FileIO::SetFaultHook([&](Engine::FileIO::Op op, const std::string& p) {
        // Operations on other files, the target included, are left out of the two lists.
        if (p != path + ".download") return 0;
        if (op == Engine::FileIO::Op::Write) writtenAt.push_back(std::filesystem::file_size(p));
        if (op == Engine::FileIO::Op::Fsync) syncedAt.push_back(std::filesystem::file_size(p));
        return 0;
    });
    DownloadManager& m = DownloadManager::Instance();
    Listen(m);
    const int id = m.AddDownload(path, Url("/file/" + std::to_string(size)));
    EXPECT_EQ(m.HaveDownTask(Url("/file/" + std::to_string(size))), id);
    ASSERT_TRUE(PumpUntil([&] { return Ends() > 0; }));
    EXPECT_EQ(events, (std::vector<std::string>{"start 1", "ok 1 " + std::to_string(size)}));
    // Updates follow the arriving data, not the writes to the file, so there are more of them than
    // full mebibytes.
    EXPECT_GT(updates, 3);
    EXPECT_EQ(lastLength, static_cast<int32_t>(size));
    EXPECT_EQ(TestSupport::ReadFile(path), Content(size));
    EXPECT_FALSE(std::filesystem::exists(path + ".download"));
    // Bytes reach the file once per full mebibyte (the rest before the move);
    // the file is forced to the disk once, whole.
    ASSERT_GE(writtenAt.size(), 3u);
    ASSERT_LE(writtenAt.size(), 4u);
    EXPECT_EQ(writtenAt[0], 0u);
    EXPECT_GE(writtenAt[1], 1u << 20);
    // Data arrives in pieces, so a write happens at the first piece that fills the mebibyte and
    // may overshoot it a little. The second write must start between 1048576 and 1052671.
    EXPECT_LT(writtenAt[1], (1u << 20) + 4096);
    EXPECT_GE(writtenAt[2] - writtenAt[1], 1u << 20);
    EXPECT_LT(writtenAt[2] - writtenAt[1], (1u << 20) + 4096);
    // A single sync at the full size means it came after the last write, so a target moved into
    // place holds data already forced to disk.
    EXPECT_EQ(syncedAt, (std::vector<uintmax_t>{size}));
    EXPECT_EQ(m.HaveDownTask(Url("/file/" + std::to_string(size))), -1);
    EXPECT_GT(m.CurrentSpeed(), 0.0f);
}

TEST_F(DownloadHttpTest, EndsOfEveryKind) {
    struct Case {
        // Also used as the file name, so every case has a target of its own.
        const char* name;
        std::string raw;      // a raw reply, or empty for the library server
        bool hold;
        std::string path;     // on the library server
        std::string end;      // the failure message, or "ok <length>"
        // Whether the temporary file outlives the failure. Stall, disconnect and 404 keep it; 416
        // and the oversized length delete it.
        bool tempKept;
    };
    // 3000000000 is above 2147483647, the largest 32-bit signed length. The connection is held
    // open, so the failure cannot come from the reply ending after 100 bytes.
    const std::string big = "HTTP/1.1 200 OK\r\nContent-Length: 3000000000\r\n\r\n" + std::string(100, 'z');
    const std::vector<Case> cases = {
        {"empty file", "", false, "/file/0", "ok 0", false},
        {"stall after the headers", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n", true, "",
         Engine::WebRequest::kStallError, true},
        {"disconnect after part of the body", "HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + std::string(3000, 'p'),
         false, "", Engine::HttpTransport::kClosedError, true},
        {"a length past 32 bits", big, true, "", "Internal download error.", false},
        {"status 416", "", false, "/range", Engine::HttpTransport::StatusError(416), false},
        {"status 404", "", false, "/missing", Engine::HttpTransport::StatusError(404), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends counts recorded lines, so leftovers would end the next wait at once.
        events.clear();
        // The raw server has to exist before its URL is built on the next line.
        if (!c.raw.empty()) Raw(c.raw, c.hold);
        const std::string url = c.raw.empty() ? Url(c.path) : raw_->Url("/x");
        const std::string path = Path(std::string("ends/") + c.name);
        DownloadManager& m = DownloadManager::Instance();
        // The manager is the same for all cases, so it gets its listeners in the first one only.
        if (m.DownloadFailure.Empty()) Listen(m);
        const int id = m.AddDownload(path, url);
        ASSERT_TRUE(PumpUntil([&] { return Ends() > 0; }));
        // One start and one end: even a 404 raises the start event, and no case reports its end
        // twice.
        ASSERT_EQ(events.size(), 2u);
        if (c.end.starts_with("ok")) {
            // Dropping the "ok" of "ok 0" leaves " 0", so id 1 gives "ok 1 0".
            EXPECT_EQ(events[1], "ok " + std::to_string(id) + c.end.substr(2));
            EXPECT_TRUE(std::filesystem::exists(path));
            EXPECT_EQ(std::filesystem::file_size(path), 0u);
        } else {
            EXPECT_EQ(events[1], "fail " + std::to_string(id) + " " + c.end);
            // A failed download must not create the target, whatever happens to the temporary
            // file.
            EXPECT_FALSE(std::filesystem::exists(path));
        }
        EXPECT_EQ(std::filesystem::exists(path + ".download"), c.tempKept);
        EXPECT_EQ(m.HaveDownTask(url), -1);
        raw_.reset();
    }
}

TEST_F(DownloadHttpTest, ADisconnectLeavesTheTemporaryFileUntilTheNextStartDeletesIt) {
    Raw("HTTP/1.1 200 OK\r\nContent-Length: 10000\r\n\r\n" + std::string(3000, 'p'), false);
    DownloadManager& m = DownloadManager::Instance();
    Listen(m);
    const std::string path = Path("again.bin");
    // An existing target must survive a failed attempt to replace it.
    TestSupport::WriteFile(path, "previous");
    m.AddDownload(path, raw_->Url("/x"));
    ASSERT_TRUE(PumpUntil([&] { return Ends() == 1; }));
    // 3000 bytes are far below the mebibyte that triggers a write, so they reached the file
    // because the failure path wrote out the rest of the buffer.
    EXPECT_EQ(std::filesystem::file_size(path + ".download"), 3000u);
    EXPECT_EQ(TestSupport::ReadFile(path), "previous");

    // The same path is accepted with another address because the first task has ended; while it
    // was queued, the call would have returned that task's id.
    m.AddDownload(path, Url("/file/5000"));
    ASSERT_TRUE(PumpUntil([&] { return Ends() == 2; })) << ::testing::PrintToString(events);
    EXPECT_EQ(startTempSize, 0u);  // begun at byte 0 of a fresh file
    EXPECT_EQ(events.back(), "ok 2 5000");
    EXPECT_EQ(TestSupport::ReadFile(path), Content(5000));
}

TEST_F(DownloadHttpTest, TheWholeDownloadTimesOutWhileBytesKeepArriving) {
    DownloadManager& m = DownloadManager::Instance();
    Listen(m);
    // Covers the download as a whole and is separate from the 0.3 s stall limit, which pieces
    // arriving every 2 ms keep from running out.
    m.SetTimeout(0.5f);
    Engine::LogCapture log;
    const std::string path = Path("slow.bin");
    // 8 MiB in 4096-byte pieces is 2048 pieces, at least 4 s at 2 ms each, so the file cannot
    // finish before the limit.
    m.AddDownload(path, Url("/paced/" + std::to_string(8u << 20)));
    Engine::EngineLoop::Step();  // the agent starts the task
    // Frames of no engine time until bytes flow, so the time-out runs while they do.
    for (int i = 0; i < 3000 && updates == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        Engine::EngineLoop::Step(0.0f);
    }
    // Shows that data was flowing before engine time began to count; otherwise the test could pass
    // on a connection that never delivered.
    ASSERT_GT(updates, 0);
    ASSERT_TRUE(PumpUntil([&] { return Ends() > 0; }));
    EXPECT_EQ(events.back(), "fail 1 Timeout");
    EXPECT_GT(updates, 0);
    EXPECT_EQ(log.Count("任务超时了="), 1u);
    EXPECT_TRUE(std::filesystem::exists(path + ".download"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DownloadHttpTest, UnsafePathsAreRefusedAndNothingIsQueued) {
    // A folder that is neither the persistent nor the cache folder; the links below lead into it.
    const std::string outside = (root_.path() / "elsewhere").string();
    std::filesystem::create_directories(outside);
    std::filesystem::create_symlink(outside, Path("linked"));
    ::symlink((outside + "/t").c_str(), (Path("trap.bin") + ".download").c_str());
    struct Case {
        const char* name;
        std::string path;
    };
    // The NUL case gives its length of 4, since a plain literal would end at the NUL and become
    // the valid name "/a". The link cases look as if they were inside the writable folder, so a
    // check of the text alone would accept them.
    const std::vector<Case> cases = {
        {"relative", "dl/a.bin"},
        {"dot segment", persistentDir() + "/./a.bin"},
        {"dot-dot segment", persistentDir() + "/sub/../../a.bin"},
        {"NUL", persistentDir() + std::string("/a\0b", 4)},
        {"outside the writable folders", outside + "/a.bin"},
        {"the folder itself", persistentDir()},
        {"a folder that is a link", Path("linked/a.bin")},
        {"a temporary file that is a link", Path("trap.bin")},
    };
    DownloadManager& m = DownloadManager::Instance();
    for (const Case& c : cases) {
        // Stays empty if the call does not throw, which then fails the comparison.
        std::string error;
        try {
            m.AddDownload(c.path, Url("/file/10"));
        } catch (const GameFrameworkException& e) {
            error = e.what();
        }
        EXPECT_EQ(error, "Download path is invalid.") << c.name;
    }
    EXPECT_EQ(m.WaitingTaskCount(), 0);
    // The path is checked before an agent is made, so a refusal leaves no agent behind either.
    EXPECT_EQ(m.TotalAgentCount(), 0);
    // Nothing was created through the two links.
    EXPECT_TRUE(std::filesystem::is_empty(outside));
    std::string error;
    try {
        // The path is valid here, so the refusal is due to the empty address and has its own
        // message.
        m.AddDownload(Path("a.bin"), "");
    } catch (const GameFrameworkException& e) {
        error = e.what();
    }
    EXPECT_EQ(error, "Download uri is invalid.");

    // The temporary cache folder is writable too.
    Listen(m);
    m.AddDownload(cacheDir() + "/c.bin", Url("/file/10"));
    ASSERT_TRUE(PumpUntil([&] { return Ends() > 0; }));
    EXPECT_EQ(TestSupport::ReadFile(cacheDir() + "/c.bin"), Content(10));
}

TEST_F(DownloadHttpTest, TasksPathsAndTheUriMap) {
    DownloadManager& m = DownloadManager::Instance();
    Listen(m);
    const std::string uri = Url("/file/2000");
    // One task per path: the second ask gives the first task's id.
    const int first = m.AddDownload(Path("p1.bin"), uri);
    // The path alone decides: the different address of the second call is ignored, and p1.bin
    // later holds the 2000 bytes of the first.
    EXPECT_EQ(m.AddDownload(Path("p1.bin"), Url("/file/10")), first);
    // A second task for the same uri under another path: the map keeps the first.
    const int second = m.AddDownload(Path("p2.bin"), uri, 3);
    EXPECT_NE(second, first);
    EXPECT_EQ(m.HaveDownTask(uri), first);
    // Both still wait because no frame has run since they were added.
    EXPECT_EQ(m.WaitingTaskCount(), 2);
    ASSERT_TRUE(PumpUntil([&] { return Ends() == 2; }));
    EXPECT_EQ(m.HaveDownTask(uri), -1);
    EXPECT_EQ(TestSupport::ReadFile(Path("p1.bin")), Content(2000));
    EXPECT_EQ(TestSupport::ReadFile(Path("p2.bin")), Content(2000));

    // A removed task takes its uri entry with it, and never made a temporary file.
    m.SetPaused(true);
    const int removed = m.AddDownload(Path("r.bin"), Url("/file/30"));
    EXPECT_EQ(m.HaveDownTask(Url("/file/30")), removed);
    EXPECT_TRUE(m.RemoveDownload(removed));
    EXPECT_EQ(m.HaveDownTask(Url("/file/30")), -1);
    m.AddDownload(Path("s.bin"), Url("/file/31"));
    m.AddDownload(Path("t.bin"), Url("/file/32"));
    m.RemoveAllDownloads();
    EXPECT_EQ(m.HaveDownTask(Url("/file/31")), -1);
    EXPECT_EQ(m.HaveDownTask(Url("/file/32")), -1);
    m.SetPaused(false);
    // Once the pause is lifted, a task that had survived its removal would start in these frames
    // and create its temporary file.
    Engine::EngineLoop::RunFrames(3);
    EXPECT_FALSE(std::filesystem::exists(Path("r.bin.download")));
}

TEST_F(DownloadHttpTest, AgentsAreMadeOnlyWhileTasksWaitAndNeverPastTwenty) {
    DownloadManager& m = DownloadManager::Instance();
    for (int i = 0; i < 21; ++i) m.AddDownload(Path("many/" + std::to_string(i)), Url("/file/10"));
    // Agents are made while adding, up to 20. Tasks are handed to them only in a frame, so all 21
    // still count as waiting.
    EXPECT_EQ(m.TotalAgentCount(), 20);
    EXPECT_EQ(m.WaitingTaskCount(), 21);
    // One helper component exists for each agent, so the refused 21st agent left no stray object.
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<VantorWebRequestDownloadAgentHelper>().size(), 20u);
}

TEST_F(DownloadHttpTest, TheWorkerSendsRangesAndAbortsAHeldRequestOnANewDownload) {
    // Promises 10 bytes, sends none and stays open, so a request is still running when the next
    // Download comes.
    raw_ = std::make_unique<TestSupport::RawHttpServer>([](const std::string&) {
        return TestSupport::RawHttpServer::Script{"HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n", true};
    });
    auto* worker = Helper::CreateHelper<VantorWebRequestDownloadAgentHelper>();
    Engine::LogCapture log;
    // Without handlers the call logs its message and returns before making a request.
    worker->Download(raw_->Url("/a"), std::any());  // no handlers: nothing asked
    EXPECT_EQ(worker->CurrentRequest(), nullptr);
    EXPECT_EQ(log.Count("Download agent helper handler is invalid."), 1u);
    int errors = 0;
    bool deleteMarked = false;
    // Empty handlers are enough for Download to go ahead; only the error handler records
    // something.
    worker->AddDownloadAgentHelperUpdateBytes([](Engine::Object*, const DownloadAgentHelperUpdateBytesEventArgs&) {});
    worker->AddDownloadAgentHelperUpdateLength([](Engine::Object*, const DownloadAgentHelperUpdateLengthEventArgs&) {});
    worker->AddDownloadAgentHelperComplete([](Engine::Object*, const DownloadAgentHelperCompleteEventArgs&) {});
    worker->AddDownloadAgentHelperError([&](Engine::Object*, const DownloadAgentHelperErrorEventArgs& e) {
        ++errors;
        deleteMarked = e.DeleteDownloading();
    });
    // A start offset alone gives an open range, from byte 100 to the end of the file.
    worker->Download(raw_->Url("/b"), 100, std::any());
    // Kept across the next Download so that its aborted flag can be read after the worker has
    // moved on to another request.
    auto held = worker->CurrentRequest();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->GetRequestHeader("Range"), "bytes=100-");
    // Both ends of the range are inclusive, so 100 to 199 asks for 100 bytes.
    worker->Download(raw_->Url("/c"), 100, 199, std::any());
    EXPECT_TRUE(held->aborted());
    EXPECT_EQ(worker->CurrentRequest()->GetRequestHeader("Range"), "bytes=100-199");
    worker->Reset();
    worker->Download(Url("/range"), std::any());
    // A download from the beginning sends no Range header at all, not "bytes=0-".
    EXPECT_FALSE(worker->CurrentRequest()->GetRequestHeader("Range"));
    ASSERT_TRUE(PumpUntil([&] { return errors > 0; }));
    // The mark set for status 416 agrees with the queue deleting the temporary file in that case
    // of EndsOfEveryKind.
    EXPECT_TRUE(deleteMarked);
    // This worker was made directly, not by the manager, so the manager's shutdown in TearDown
    // does not reach it.
    worker->Shutdown();
}

TEST_F(DownloadHttpTest, AnAssetDownloadLandsAndIsNotAskedForAgain) {
    struct Services : IBundleServices {
        explicit Services(DownloadHttpTest* t) : test(t) {}
        bool CheckContentIntegrity(const std::string&) override { return true; }
        BundleAssetInfo GetAssetBundleInfo(const std::string& name) override {
            // Supplies the target path and the address for the asset, both derived from the
            // fixture.
            return BundleAssetInfo(name, test->Path("bundles/" + name), test->Url("/file/4096"), 1, false, "",
                                   std::nullopt, false);
        }
        RawAssetInfo GetRawAssetInfo(const std::string& name) override { return RawAssetInfo(name, ""); }
        // Looks at the disk each time, so the answer changes by itself once the download has been
        // moved into place.
        bool CheckHaveLocalAsset(const std::string& name) override {
            return std::filesystem::exists(test->Path("bundles/" + name));
        }
        DownloadHttpTest* test;
    };
    ResourcesModule::bundleServices = std::make_shared<Services>(this);
    ResourcesModule module;
    const int id = module.DownloadAsset("a.vantor3d", 0);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(module.DownloadAsset("a.vantor3d", 4), id);  // still waiting: the same task
    // No listeners are attached in this test, so it waits for the file itself, which appears under
    // its final name only when whole.
    ASSERT_TRUE(PumpUntil([&] { return std::filesystem::exists(Path("bundles/a.vantor3d")); }));
    EXPECT_EQ(TestSupport::ReadFile(Path("bundles/a.vantor3d")), Content(4096));
    Engine::LogCapture log;
    // -1 means that nothing was queued, because the asset is now found locally.
    EXPECT_EQ(module.DownloadAsset("a.vantor3d", 0), -1);
    EXPECT_EQ(log.Count("不进行资源下载-因为资源已经存在与本地=a.vantor3d"), 1u);
    // The services object is held statically and points to this fixture, which is destroyed after
    // the test.
    ResourcesModule::bundleServices.reset();
}

TEST_F(DownloadHttpTest, TheQueueIsOnePersistentComponentReachedThroughTheHook) {
    const DownloadQueue& hook = DownloadQueue::Hook();
    ASSERT_TRUE(hook.installed());
    // Keeps both tasks waiting, so their priorities can be changed and their order read.
    DownloadManager::Instance().SetPaused(true);
    // The hook reports a missing task as nullopt, where the manager itself returns -1.
    EXPECT_EQ(hook.HaveDownTask(Url("/file/1")), std::nullopt);
    const int first = hook.AddDownload(Path("a.vantor3d"), Url("/file/1"));
    const int second = hook.AddDownload(Path("b.vantor3d"), Url("/file/2"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(hook.HaveDownTask(Url("/file/2")), second);
    hook.ChangeDownTaskPriority(second, 5);
    hook.ChangeDownTaskPriority(99, 7);  // no such task: nothing changes
    const auto infos = DownloadManager::Instance().GetAllDownloadInfos();
    ASSERT_EQ(infos.size(), 2u);
    // Raised from the default to 5, the second task moves ahead of the first although it was added
    // later.
    EXPECT_EQ(infos[0].SerialId(), second);  // the higher priority first
    EXPECT_EQ(infos[0].Priority(), 5);
    DownloadManager& manager = DownloadManager::Instance();
    Engine::GameObject* go = Engine::GameObject::Find(DownloadManager::kObjectName);
    ASSERT_TRUE(go);
    EXPECT_EQ(go->GetComponent<DownloadManager>(), &manager);
    // The repeated Instance calls above must not have added a second component to the object.
    EXPECT_EQ(go->GetComponents<DownloadManager>().size(), 1u);
}

}  // namespace
