// The executable in a window: on a virtual X display (the test runs it through
// xvfb-run, and fails when that is missing), and without any display.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/SceneRenderer.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace fs = std::filesystem;

namespace WindowRunTest {

struct Run {
    int exitCode = -1;  // -1 when it did not exit by itself
    std::string output;  // standard output and error
};

// Each window run's own environment: no sound device, and (in a sanitizer build) no
// leak check at exit. The X11 libraries a real window loads keep allocations of
// their own and are unloaded before the check could name them; the window glue's
// own leaks are checked by the platform's window tests.
const std::vector<std::string> kWindowRunEnv = {"SDL_AUDIODRIVER=no-such-driver", "LSAN_OPTIONS=detect_leaks=0"};

// Runs argv[0] with the arguments and the environment (ours with the changes: a
// "NAME=value" sets, a bare "NAME" removes), its output read through one pipe; a
// run that has not ended after two minutes is killed. While it runs, whileRunning
// is called every 200 ms at most.
Run Spawn(const std::vector<std::string>& args, const std::vector<std::string>& envChanges,
          const std::function<void()>& whileRunning = {}) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool changed = false;
        for (const std::string& c : envChanges) {
            const std::string name = c.substr(0, c.find('='));
            changed = changed || entry.rfind(name + "=", 0) == 0;
        }
        if (!changed) env.push_back(entry);
    }
    for (const std::string& c : envChanges)
        if (c.find('=') != std::string::npos) env.push_back(c);
    std::vector<std::string> argv = args;
    std::vector<char*> argp, envp;
    for (std::string& a : argv) argp.push_back(a.data());
    argp.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    Run run;
    if (rc != 0) {
        ::close(fds[0]);
        run.output = "cannot start " + args[0];
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    char buf[65536];
    for (;;) {
        pollfd p{fds[0], POLLIN, 0};
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            run.output += "\n(killed: still running after two minutes)";
            break;
        }
        if (whileRunning) whileRunning();
        if (::poll(&p, 1, 200) <= 0) continue;
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        run.output.append(buf, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The lines of the output that hold the text.
std::vector<std::string> LinesWith(const std::string& output, const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < output.size()) {
        size_t end = output.find('\n', from);
        if (end == std::string::npos) end = output.size();
        const std::string line = output.substr(from, end - from);
        if (line.find(text) != std::string::npos) lines.push_back(line);
        from = end + 1;
    }
    return lines;
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t from = 0;
    while (from <= dirs.size()) {
        size_t end = dirs.find(':', from);
        if (end == std::string::npos) end = dirs.size();
        const fs::path candidate = fs::path(dirs.substr(from, end - from)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        from = end + 1;
    }
    return false;
}

void ExpectMatchesReference(const Engine::RgbaImage& image, const std::string& name) {
    TestSupport::ExpectMatchesReference(image, "app", name);
}

// The head of a command that runs the rest on a virtual X display of its own: the
// display number is looked for from one that depends on this process, so that
// runs side by side (ctest -j) do not race for the same one.
std::vector<std::string> OnVirtualDisplay() {
    return {"xvfb-run", "-a", "-n", std::to_string(100 + ::getpid() % 800), "-s", "-screen 0 1280x1280x24"};
}

}  // namespace WindowRunTest

using WindowRunTest::LinesWith;

// Without a display (none named, no SDL driver chosen) --window ends at once.
TEST(WindowRun, WithoutADisplayExits1WithOneLine) {
    TestSupport::TempDir dir;
    const WindowRunTest::Run r = WindowRunTest::Spawn(
        {GF_APP_EXE, "--window", "--data-dir", dir.str() + "/data"},
        {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"});
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
    EXPECT_EQ(r.output.rfind("vantor_puzzle: --window needs a display: ", 0), 0u) << r.output;
    EXPECT_FALSE(fs::exists(dir.path() / "data")) << "nothing is made before the window opens";
}

// On a virtual display: the scripted player plays level 1 through mouse events
// pushed into the window's queue on a fixed step, wins it, and the run closes its
// window, which saves at the quit moment; the window's last frame matches its
// reference picture. No audio device: one warning, no failure.
TEST(WindowRun, TheMouseWinsLevel1AndClosingTheWindowSaves) {
    ASSERT_TRUE(WindowRunTest::OnPath("xvfb-run")) << "xvfb-run is missing (Debian package xvfb)";
    TestSupport::TempDir dir;
    const std::string data = dir.str() + "/data";
    std::vector<std::string> command = WindowRunTest::OnVirtualDisplay();
    command.insert(command.end(), {GF_APP_EXE, "--window", "--fixed-step", "--levels", "1", "--frames", "30",
                                   "--data-dir", data, "--verbose", "--screenshot", dir.str() + "/shots"});
    const WindowRunTest::Run r = WindowRunTest::Spawn(command, WindowRunTest::kWindowRunEnv);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(LinesWith(r.output, "saved progress 0, starting level 1").size(), 1u) << r.output;
    EXPECT_EQ(LinesWith(r.output, "level 1 won: ").size(), 1u) << r.output;
    EXPECT_EQ(LinesWith(r.output, "no sound: no audio device").size(), 1u) << r.output;
    // The quit moment came in frame F ("结束, F"), and its save reached the user
    // store's file in that frame (the report sent once a save is on disk).
    const auto end = LinesWith(r.output, "结束, ");
    ASSERT_EQ(end.size(), 1u) << r.output;
    const std::string frame = end[0].substr(end[0].find("结束, ") + std::string("结束, ").size());
    const auto saved = LinesWith(r.output, "key[vantor_save_userdata]");
    ASSERT_EQ(saved.size(), 1u) << r.output;
    EXPECT_NE(saved[0].find("-" + frame + "]"), std::string::npos) << saved[0] << "\n" << end[0];
    EXPECT_NE(TestSupport::ReadFile(data + "/LocalFile/UserData/UserData.txt").find(R"({"Key":"AppLaunchCount")"),
              std::string::npos);
    EXPECT_TRUE(fs::exists(data + "/LocalFile/PuzzleGame/LevelManager.txt"));
    // The window's own pixels of the last frame: the won level at the window's size.
    Engine::RgbaImage shot;
    std::string error;
    ASSERT_TRUE(Engine::ReadPng(dir.str() + "/shots/last.png", shot, error)) << error;
    EXPECT_EQ(shot.width, 540);
    EXPECT_EQ(shot.height, 1170);
    WindowRunTest::ExpectMatchesReference(shot, "window_level1_won");
}

// Without --levels a window run has no scripted player: it runs until it is closed
// (here by a quit signal once frame 600 has been drawn, far past where the player
// would have started a level), drawing into the window for its screenshots.
TEST(WindowRun, WithoutLevelsNobodyPlaysUntilTheRunIsClosed) {
    ASSERT_TRUE(WindowRunTest::OnPath("xvfb-run")) << "xvfb-run is missing (Debian package xvfb)";
    TestSupport::TempDir dir;
    const std::string pidFile = dir.str() + "/pid", shots = dir.str() + "/shots";
    bool signalled = false;
    std::vector<std::string> command = WindowRunTest::OnVirtualDisplay();
    // The shell notes the app's process id (it becomes the app).
    command.insert(command.end(), {"sh", "-c", "echo $$ > \"$0\"; exec \"$@\"", pidFile, GF_APP_EXE, "--window",
                                   "--fixed-step", "--data-dir", dir.str() + "/data", "--screenshot", shots,
                                   "--screenshot-every", "100", "--verbose"});
    const WindowRunTest::Run r = WindowRunTest::Spawn(command, WindowRunTest::kWindowRunEnv, [&] {
            if (signalled || !fs::exists(shots + "/frame-000600.png")) return;
            const int pid = std::stoi(TestSupport::ReadFile(pidFile));
            signalled = ::kill(pid, SIGTERM) == 0;
        });
    ASSERT_TRUE(signalled) << r.output;
    EXPECT_EQ(r.exitCode, 128 + SIGTERM) << r.output;
    EXPECT_TRUE(LinesWith(r.output, "saved progress").empty()) << r.output;
    EXPECT_EQ(LinesWith(r.output, "结束, ").size(), 1u) << r.output;
    EXPECT_EQ(LinesWith(r.output, "显示主UI: MainUI open").size(), 1u) << r.output;
    EXPECT_TRUE(fs::exists(shots + "/last.png"));
}

TEST(WindowRun, TheFixedStepIsForWindowRunsOnly) {
    TestSupport::TempDir dir;
    const WindowRunTest::Run r = WindowRunTest::Spawn({GF_APP_EXE, "--fixed-step", "--data-dir", dir.str()}, {});
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_EQ(r.output.rfind("vantor_puzzle: --fixed-step needs --window\nusage: ", 0), 0u) << r.output;
}
