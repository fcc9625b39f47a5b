// A downloading process killed with SIGKILL at random points leaves its target
// either absent or whole, never a torn file. The parent serves 32 MiB at a pace
// from 127.0.0.1; each child is this test binary run again in child mode
// (GF_CRASH_DOWNLOAD_URL and GF_CRASH_DOWNLOAD_DIR set), which downloads through
// the download queue and exits 0 once the file is in place.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/util/Md5Digest.h"
#include "net/DownloadManager.h"
#include "net/NetTypes.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/LoopbackServer.h"

namespace DownloadCrash {

using namespace GameFramework;

constexpr size_t kSize = 32u << 20;
constexpr size_t kPiece = 64u << 10;
constexpr const char* kTarget = "dl/big.bin";

std::string Content() {
    std::string s(kSize, '\0');
    for (size_t i = 0; i < kSize; ++i) s[i] = static_cast<char>((i * 31 + 7) & 0xff);
    return s;
}

// What the target holds: absent, whole (the server's bytes) or torn.
enum class Target { Absent, Whole, Torn };

Target ReadTarget(const std::filesystem::path& path, const std::string& expected) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Target::Absent;
    return TestSupport::ReadFile(path.string()) == expected ? Target::Whole : Target::Torn;
}

// Child mode: one download of the parent's file into the parent's folder.
class DownloadCrashChild : public TestSupport::FrameworkTest {};

TEST_F(DownloadCrashChild, DownloadsOnce) {
    const char* url = std::getenv("GF_CRASH_DOWNLOAD_URL");
    const char* dir = std::getenv("GF_CRASH_DOWNLOAD_DIR");
    if (!url || !dir) GTEST_SKIP() << "run by DownloadCrashTest only";
    Engine::Debug::SetStderrSink(false);
    RegisterNetTypes();
    Engine::Application::setPersistentDataPath(dir);
    Engine::HttpTransport::Install({});
    DownloadManager& m = DownloadManager::Instance();
    bool ok = false, failed = false;
    m.DownloadSuccess.Add([&](DownloadManager*, const DownloadSuccessEventArgs&) { ok = true; });
    m.DownloadFailure.Add([&](DownloadManager*, const DownloadFailureEventArgs&) { failed = true; });
    m.AddDownload(std::string(dir) + "/" + kTarget, url);
    while (!ok && !failed) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        Engine::EngineLoop::Step();
    }
    std::_Exit(ok ? 0 : 1);
}

class DownloadCrashTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        body_ = Content();
        server_.server().Get("/big", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content_provider(kSize, "application/octet-stream",
                                     [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                         std::this_thread::sleep_for(std::chrono::microseconds(150));
                                         sink.write(body_.data() + offset, std::min(length, kPiece));
                                         return true;
                                     });
        });
        ASSERT_TRUE(server_.Start());
        std::filesystem::create_directories(persistentDir());
    }
    void TearDown() override {
        server_.Stop();
        FrameworkTest::TearDown();
    }

    // Starts a child that downloads the file; its output goes nowhere.
    pid_t Spawn() {
        return TestSupport::SpawnSelf("DownloadCrashChild.DownloadsOnce",
                                      {"GF_CRASH_DOWNLOAD_URL=" + server_.Url("/big"),
                                       "GF_CRASH_DOWNLOAD_DIR=" + persistentDir()});
    }
    static int Reap(pid_t pid) { return TestSupport::Reap(pid); }
    std::filesystem::path Target() const { return std::filesystem::path(persistentDir()) / kTarget; }

    std::string body_;
    TestSupport::LoopbackServer<> server_;
};

TEST_F(DownloadCrashTest, AKilledDownloadLeavesTheTargetAbsentOrWhole) {
    // Each kill lands at a random point of the download, by its progress rather
    // than by time (so the machine's speed does not matter): once the temporary
    // file has reached a random size, or, for one kill in eight, a random moment
    // of up to 3 ms after it is whole (the flush and the move onto the target).
    // Every other child starts with the target removed; the rest replace a whole
    // one. A child that finished before its kill counts as a run, not a kill: runs
    // go on until 100 kills have landed.
    std::mt19937 rng(20261231);
    std::uniform_int_distribution<uint64_t> bytesAt(0, kSize);
    std::uniform_int_distribution<int> lateUs(0, 3000);
    const std::string temp = Target().string() + ".download";
    int killed = 0, finished = 0;
    for (int kill = 0; killed < 100 && kill < 300; ++kill) {
        if (kill % 2 == 0) std::filesystem::remove(Target());
        // The child deletes an earlier attempt's temporary file when it starts; it
        // goes here first so that its size is not taken for the new child's.
        std::filesystem::remove(temp);
        const bool late = kill % 8 == 7;
        const uint64_t threshold = late ? kSize : bytesAt(rng);
        const pid_t pid = Spawn();
        ASSERT_GT(pid, 0);
        int status = 0;
        for (;;) {
            if (::waitpid(pid, &status, WNOHANG) == pid) break;  // ended by itself
            std::error_code ec;
            const uintmax_t size = std::filesystem::file_size(temp, ec);
            if (!ec && size >= threshold) {
                if (late) std::this_thread::sleep_for(std::chrono::microseconds(lateUs(rng)));
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
        const int end = TestSupport::ChildEnd(status);
        if (end == -SIGKILL) {
            ++killed;
        } else if (end == 0) {
            ++finished;
        } else {
            ADD_FAILURE() << "kill " << kill << ": the child failed (" << end << ")";
        }
        const DownloadCrash::Target t = ReadTarget(Target(), body_);
        ASSERT_NE(t, Target::Torn) << "kill " << kill << ": a torn target";
        if (end == 0) {
            EXPECT_EQ(t, Target::Whole) << "kill " << kill;
        }
    }
    EXPECT_EQ(killed, 100);
    RecordProperty("finished", finished);

    // The last run goes to the end: the server's bytes, no temporary file left.
    std::filesystem::remove(Target());
    const pid_t pid = Spawn();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(Reap(pid), 0);
    const std::string last = TestSupport::ReadFile(Target().string());
    EXPECT_EQ(Md5Digest::Hex(last.data(), last.size()), Md5Digest::Hex(body_.data(), body_.size()));
    EXPECT_FALSE(std::filesystem::exists(Target().string() + ".download"));
}

}  // namespace DownloadCrash
