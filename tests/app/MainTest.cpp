#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {
// The executable run with arguments, its standard output and error read through
// one pipe.
class App {
public:
    explicit App(const std::vector<std::string>& args) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
        std::vector<std::string> all = {GF_APP_EXE};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, GF_APP_EXE, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[1]);
        fd_ = fds[0];
        if (rc != 0) throw std::runtime_error("spawn");
    }
    ~App() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        ::close(fd_);
    }

    // Reads output until it holds the text; false when the output ends or 30 s pass
    // (a pause in the output, as a slow start under the sanitizers makes, is waited out).
    bool WaitFor(const std::string& text) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (output_.find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            if (!ReadSome(100) && ended_) return false;
        }
        return true;
    }
    // The wait status once the process has ended (and its output is read).
    int Wait() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (ReadSome(100) || std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                while (ReadSome(0)) {
                }
                return status;
            }
        }
        ADD_FAILURE() << "the app did not end";
        return -1;
    }
    void Signal(int signal) { ::kill(pid_, signal); }
    const std::string& output() const { return output_; }

private:
    // False at the end of the output or when nothing came within the time-out.
    bool ReadSome(int timeoutMs) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0) return false;
        char buf[65536];
        const ssize_t n = ::read(fd_, buf, sizeof buf);
        if (n <= 0) {
            ended_ = true;
            return false;
        }
        // Only the head and the tail matter; the frame lines in between are dropped.
        output_.append(buf, static_cast<size_t>(n));
        if (output_.size() > (1u << 20)) output_.erase(4096, output_.size() - 4096 - 65536);
        return true;
    }
    pid_t pid_ = -1;
    int fd_ = -1;
    bool ended_ = false;  // the output reached its end
    std::string output_;
};

struct Result {
    int status;
    std::string output;
};

Result RunApp(const std::vector<std::string>& args) {
    App app(args);
    const int status = app.Wait();
    return {status, app.output()};
}

int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

size_t Lines(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

class MainTest : public ::testing::Test {
protected:
    std::string data() const { return (dir_.path() / "data").string(); }
    std::string userDataFile() const { return data() + "/LocalFile/UserData/UserData.txt"; }
    TestSupport::TempDir dir_;
};

const char* const kLaunchLine = "启动次数";
const char* const kStoredLaunch = R"({"Key":"AppLaunchCount","StrVar":null,"IntVar":1,)";
}  // namespace

TEST_F(MainTest, ARunEndsThroughTheQuitSave) {
    const Result r = RunApp({"--data-dir", data(), "--frames", "3"});
    EXPECT_EQ(ExitCode(r.status), 0) << r.output;
    EXPECT_NE(r.output.find("结束, 3"), std::string::npos) << r.output;
    EXPECT_NE(TestSupport::ReadFile(userDataFile()).find(kStoredLaunch), std::string::npos);
}

TEST_F(MainTest, BadArgumentsExit2WithTheUsageLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "abc"}, {"--frames", "-5"},    {"--frames", "99999999999999999999"},
        {"--frames", "100000001"}, {"--frames", "0"}, {"--frames", "12x"},
        {"--frames", ""},    {"--frames"},          {"--data-dir"},
        {"--data-dir", ""},  {"-5"},                {"--verbose"},
    };
    for (std::vector<std::string> args : cases) {
        std::string shown;
        for (const auto& a : args) shown += "[" + a + "]";
        args.insert(args.begin(), {"--data-dir", data()});
        const Result r = RunApp(args);
        EXPECT_EQ(ExitCode(r.status), 2) << shown << r.output;
        EXPECT_NE(r.output.find("usage: vantor_puzzle"), std::string::npos) << shown << r.output;
        EXPECT_EQ(Lines(r.output), 2u) << shown << r.output;
        EXPECT_FALSE(fs::exists(data())) << shown;
    }
    EXPECT_EQ(ExitCode(RunApp({"--frames", "100000000", "--help"}).status), 0);
}

TEST_F(MainTest, AnUnusableDataFolderExits1WithOneLine) {
    const fs::path root = dir_.path();
    TestSupport::WriteFile(root / "file", "x");
    TestSupport::WriteFile(root / "a" / "LocalFile", "x");
    TestSupport::WriteFile(root / "b" / "LocalFile" / "UserData", "x");
    TestSupport::WriteFile(root / "c" / "LocalFile" / "Log", "x");
    for (const fs::path& dir : {root / "file", root / "file" / "below", root / "a", root / "b", root / "c"}) {
        const Result r = RunApp({"--data-dir", dir.string(), "--frames", "3"});
        EXPECT_EQ(ExitCode(r.status), 1) << dir << r.output;
        EXPECT_EQ(r.output.rfind("vantor_puzzle: cannot use the data folder " + dir.string() + ": ", 0), 0u) << r.output;
        EXPECT_EQ(Lines(r.output), 1u) << r.output;
    }
    if (::geteuid() != 0) {  // permissions do not bind root
        fs::create_directories(root / "locked");
        fs::permissions(root / "locked", fs::perms::owner_read | fs::perms::owner_exec);
        EXPECT_EQ(ExitCode(RunApp({"--data-dir", (root / "locked").string()}).status), 1);
        fs::permissions(root / "locked", fs::perms::owner_all);
    }
}

// Each quit signal ends the run at the next frame through the quit moment: the
// store is saved, then the process ends by that signal.
TEST_F(MainTest, QuitSignalsSaveThenEnd) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        fs::remove_all(data());
        App app({"--data-dir", data(), "--frames", "100000000"});
        ASSERT_TRUE(app.WaitFor(kLaunchLine)) << app.output();
        app.Signal(signal);
        const int status = app.Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
        EXPECT_NE(app.output().find("结束"), std::string::npos) << signal;
        EXPECT_NE(TestSupport::ReadFile(userDataFile()).find(kStoredLaunch), std::string::npos) << signal;
    }
}

TEST_F(MainTest, AFailedQuitSaveExitsNonZero) {
    App app({"--data-dir", data(), "--frames", "100000000"});
    ASSERT_TRUE(app.WaitFor(kLaunchLine)) << app.output();
    // The store's folder turns into a file: the quit save cannot write.
    const fs::path folder = fs::path(userDataFile()).parent_path();
    fs::remove_all(folder);
    TestSupport::WriteFile(folder, "x");
    app.Signal(SIGTERM);
    const int status = app.Wait();
    EXPECT_EQ(ExitCode(status), 1) << status;
    EXPECT_NE(app.output().find("vantor_puzzle: the quit save failed"), std::string::npos) << app.output();
}
