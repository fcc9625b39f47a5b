#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <chrono>
#include <functional>
#include <csignal>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/SceneRenderer.h"
#include "tests/app/AppProcess.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {
using AppProcess::App;
using AppProcess::ErrorLines;
using AppProcess::ExitCode;
using AppProcess::Result;
using AppProcess::RunApp;

size_t Lines(const std::string& text) {
    size_t n = 0;
    for (char c : text) n += c == '\n';
    return n;
}

// The one line of the output that holds the text, or "".
std::string LineWith(const std::string& output, const std::string& text) {
    const size_t at = output.find(text);
    if (at == std::string::npos) return {};
    const size_t begin = output.rfind('\n', at);
    const size_t end = output.find('\n', at);
    const size_t from = begin == std::string::npos ? 0 : begin + 1;
    return output.substr(from, (end == std::string::npos ? output.size() : end) - from);
}

class MainTest : public ::testing::Test {
protected:
    std::string data() const { return (dir_.path() / "data").string(); }
    std::string userDataFile() const { return data() + "/LocalFile/UserData/UserData.txt"; }

    // A copy of the packaged app data, to alter; its path.
    std::string CopyAppData() {
        const fs::path copy = dir_.path() / "app_data";
        fs::remove_all(copy);
        fs::copy(GF_APP_DATA_DIR, copy, fs::copy_options::recursive);
        return copy.string();
    }
    static std::string GameFolder(const std::string& appData) { return appData + "/assets/Android/PuzzleGame"; }
    // The stand-in Android library's profile of the copy with another scenario.
    static void SetScenario(const std::string& appData, const std::string& scenarioJson) {
        const std::string file = appData + "/AndroidDevice.json";
        boost::json::object profile = boost::json::parse(TestSupport::ReadFile(file)).as_object();
        profile["scenario"] = boost::json::parse(scenarioJson);
        TestSupport::WriteFile(file, boost::json::serialize(profile));
    }
    // Packs the game into the copy again from its build description without the bundle
    // (no other bundle depends on it then).
    void RepackWithout(const std::string& appData, const std::string& bundlePath) {
        const std::string source = TestSupport::SourceDir() + "/content/puzzle";
        boost::json::object d = boost::json::parse(TestSupport::ReadFile(source + "/build.json")).as_object();
        boost::json::array kept;
        for (auto b : d["bundles"].as_array()) {
            boost::json::object& bundle = b.as_object();
            if (bundle.at("path").as_string() == bundlePath) continue;
            if (auto* deps = bundle.if_contains("dependencies"); deps && deps->is_array()) {
                boost::json::array left;
                for (const auto& dep : deps->as_array())
                    if (dep != boost::json::value(bundlePath)) left.push_back(dep);
                *deps = left;
            }
            kept.push_back(b);
        }
        d["bundles"] = kept;
        d["source"] = source + "/assets";
        const std::string description = (dir_.path() / "build.json").string();
        TestSupport::WriteFile(description, boost::json::serialize(d));
        fs::remove_all(GameFolder(appData));
        App pack({"--game", description, "--settings", TestSupport::SourceDir() + "/content/FrameworkSettings.json",
                  "--out", appData},
                 nullptr, GF_PACK_EXE);
        ASSERT_EQ(ExitCode(pack.Wait()), 0) << pack.output();
    }
    TestSupport::TempDir dir_;
};

// Printed once the start-up is done (with --verbose), as the launch is counted.
const char* const kStartedLine = "启动次数";
const char* const kStoredLaunch = R"({"Key":"AppLaunchCount","StrVar":null,"IntVar":1,)";
}  // namespace

// From a fresh HOME, twice: the road to "MineGameMain", its summary with the
// step lines' stamps, no error line, and the launch count kept across runs.
TEST_F(MainTest, ACleanBootWalksTheRoadAndSumsItUp) {
    const std::string home = (dir_.path() / "home").string();
    const std::vector<std::string> env = {"HOME=" + home, "PATH=/usr/bin:/bin"};
    for (int launch = 1; launch <= 2; ++launch) {
        const Result r = RunApp({"--frames", "3"}, &env);
        EXPECT_EQ(ExitCode(r.status), 0) << r.output;
        EXPECT_TRUE(ErrorLines(r.output).empty()) << r.output;
        // The scripted player's two lines (level 1 by default), then the summary.
        EXPECT_EQ(Lines(r.output), 8u) << r.output;
        for (const char* step : {"InitAppInfo: Android, release bundles, SDK layer and lifecycle object up",
                                 "showVantorGame \"PuzzleGame\"; the three resource modules begun at frames ",
                                 "模块Initialize完成: \"MineGameMain\" requested from its scene bundle",
                                 "开始游戏: 9 tables, procedure row 1; config bundle data/config, 12 modules started",
                                 "显示主UI: MainUI open"}) {
            const std::string line = LineWith(r.output, step);
            EXPECT_EQ(line.rfind('[', 0), 0u) << step << "\n" << r.output;  // the step line's own stamp first
        }
        EXPECT_NE(r.output.find("done: game \"PuzzleGame\", scene \"SampleScene\", 0 errors, launch " +
                                std::to_string(launch) + "\n"),
                  std::string::npos)
            << r.output;
    }
    EXPECT_TRUE(fs::exists(home + "/.local/share/vantor_puzzle/LocalFile/UserData/UserData.txt"));
}

// Every tagged line with --verbose, among them the hooks' lines in their order.
TEST_F(MainTest, VerboseShowsEveryLine) {
    const Result r = RunApp({"--data-dir", data(), "--frames", "1", "--verbose"});
    EXPECT_EQ(ExitCode(r.status), 0) << r.output;
    size_t at = 0;
    for (const char* line : {"InitAppInfo", "IsReleaseAB", "初始化GameFrameWorkQorv", "App打包版本：2412262015",
                             "进入到GameFrameworkLoad场景", "模块Initialize完成", "开始游戏", "结束"}) {
        at = r.output.find(line, at);
        EXPECT_NE(at, std::string::npos) << line << "\n" << r.output;
        if (at == std::string::npos) break;
    }
}

// The platform's start-game callback early, with a given name, never, or with a
// name that has no bundles or is no folder name; a road that waits ends with 3
// and the line naming where it stopped.
TEST_F(MainTest, StartGameScenarios) {
    struct Case {
        const char* name;
        const char* scenario;
        int status;
        const char* stopped;    // the time-out line's place, or the done line
        const char* lastError;  // within the time-out line
    };
    const Case cases[] = {
        {"early", R"([{"frame":1,"method":"showVantorGame","payload":{"gameName":"${gameName}"}}])", 0,
         "done: game \"PuzzleGame\"", ""},
        {"given name, later", R"([{"frame":6,"method":"showVantorGame","payload":"{\"gameName\":\"PuzzleGame\"}"}])", 0,
         "done: game \"PuzzleGame\"", ""},
        {"never", "[]", 3, "stopped at the start-game callback \"showVantorGame\"", "last error: none"},
        {"no such game", R"([{"frame":2,"method":"showVantorGame","payload":{"gameName":"Elsewhere"}}])", 3,
         "stopped at module VersionMondule", "加载ABFileStreaming错误"},
        {"no folder name", R"([{"frame":2,"method":"showVantorGame","payload":{"gameName":"../x"}}])", 3,
         "stopped at the start-game callback \"showVantorGame\"", "showVantorGame: 游戏名不可用作文件夹名"},
    };
    for (const Case& c : cases) {
        const std::string appData = CopyAppData();
        SetScenario(appData, c.scenario);
        fs::remove_all(data());
        // The road that waits gets 1 s; one that goes on gets the default time.
        const Result r = RunApp({"--data-dir", data(), "--app-data", appData, "--frames", "2", "--timeout",
                                 c.status == 3 ? "1" : "30"});
        EXPECT_EQ(ExitCode(r.status), c.status) << c.name << "\n" << r.output;
        const std::string line = LineWith(r.output, c.stopped);
        EXPECT_FALSE(line.empty()) << c.name << "\n" << r.output;
        if (c.status == 3) {
            EXPECT_EQ(line.rfind("vantor_puzzle: start-up not done after 1 s: ", 0), 0u) << c.name << "\n" << line;
            EXPECT_NE(line.find(c.lastError), std::string::npos) << c.name << "\n" << line;
        }
    }
}

// Packaged data the road cannot pass: the bundle list unreadable or damaged, the UI
// root's bundle left out; each waits where the framework waits, and the run ends
// with 3 within its time-out.
TEST_F(MainTest, BrokenPackagedDataEndsWith3NamingWhereItStopped) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> alter;
        const char* stopped;
        const char* lastError;
    };
    const std::vector<Case> cases = {
        {"no bundle list", [](const std::string& d) { fs::remove(GameFolder(d) + "/ABFiles.txt"); },
         "stopped at module VersionMondule", "加载ABFileStreaming错误"},
        {"damaged bundle list",
         [](const std::string& d) { TestSupport::WriteFile(GameFolder(d) + "/ABFiles.txt", "not a list"); },
         "stopped at module VersionMondule", "last error: ["},
        {"no UI root", [this](const std::string& d) { RepackWithout(d, "UI/UIRoot.prefab"); },
         "stopped at entry step: module UIModule", "UI/UIRoot 未能加载"},
        {"no game scene", [this](const std::string& d) { RepackWithout(d, "Scene/MineGameMain.vantor"); },
         "stopped at scene load \"MineGameMain\"", "last error: "},
        {"no config bundle", [this](const std::string& d) { RepackWithout(d, "Data/Config"); },
         "stopped at entry step: config bundle \"data/config\" not loaded", "配置包未能加载：data/config"},
        {"no home screen", [this](const std::string& d) { RepackWithout(d, "UI/MainMenu/MainUI.prefab"); },
         "stopped at the home screen (MainUI not open)", "last error: "},
    };
    for (const Case& c : cases) {
        const std::string appData = CopyAppData();
        c.alter(appData);
        const Result r = RunApp({"--data-dir", data(), "--app-data", appData, "--timeout", "1"});
        EXPECT_EQ(ExitCode(r.status), 3) << c.name << "\n" << r.output;
        const std::string line = LineWith(r.output, "vantor_puzzle: start-up not done after 1 s: " + std::string(c.stopped));
        EXPECT_FALSE(line.empty()) << c.name << "\n" << r.output;
        EXPECT_NE(line.find(c.lastError), std::string::npos) << c.name << "\n" << line;
        EXPECT_EQ(r.output.find("done: "), std::string::npos) << c.name;
    }
}

// The frames run after the start-up is done, then the quit moment saves the store.
TEST_F(MainTest, ARunEndsThroughTheQuitSave) {
    const Result r = RunApp({"--data-dir", data(), "--levels", "0", "--frames", "3", "--verbose"});
    EXPECT_EQ(ExitCode(r.status), 0) << r.output;
    // "[HH:mm:ss:fff-F][TAG:] 启动次数, n": the start-up was done in frame F.
    const std::string started = LineWith(r.output, std::string("] ") + kStartedLine);
    const size_t dash = started.find('-');
    ASSERT_NE(dash, std::string::npos) << r.output;
    const int frame = std::stoi(started.substr(dash + 1));
    EXPECT_NE(r.output.find("结束, " + std::to_string(frame + 3) + "\n"), std::string::npos) << r.output;
    EXPECT_NE(TestSupport::ReadFile(userDataFile()).find(kStoredLaunch), std::string::npos);
}

TEST_F(MainTest, BadArgumentsExit2WithTheUsageLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "abc"}, {"--frames", "-5"},    {"--frames", "99999999999999999999"},
        {"--frames", "100000001"}, {"--frames", "0"}, {"--frames", "12x"},
        {"--frames", ""},    {"--frames"},          {"--data-dir"},
        {"--data-dir", ""},  {"-5"},                {"--verbosity"},
        {"--timeout", "0"},  {"--timeout", "-1"},   {"--timeout", "abc"},
        {"--timeout", "inf"}, {"--timeout", "nan"}, {"--timeout", "1e3"},
        {"--timeout", "86401"}, {"--timeout", ""},  {"--timeout"},
        {"--app-data", ""},  {"--app-data"},
        {"--screenshot", ""}, {"--screenshot"},     {"--screenshot-every", "0"},
        {"--screenshot-every", "5"},  // without --screenshot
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
// store is saved, then the process ends by that signal (SIGQUIT, as SIGTERM,
// without a core dump).
TEST_F(MainTest, QuitSignalsSaveThenEnd) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
        fs::remove_all(data());
        App app({"--data-dir", data(), "--frames", "100000000", "--verbose"});
        ASSERT_TRUE(app.WaitFor(kStartedLine)) << app.output();
        app.Signal(signal);
        const int status = app.Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
        EXPECT_FALSE(WCOREDUMP(status)) << signal;
        EXPECT_NE(app.output().find("结束"), std::string::npos) << signal;
        EXPECT_NE(TestSupport::ReadFile(userDataFile()).find(kStoredLaunch), std::string::npos) << signal;
    }
}

TEST_F(MainTest, AFailedQuitSaveExitsNonZero) {
    App app({"--data-dir", data(), "--frames", "100000000", "--verbose"});
    ASSERT_TRUE(app.WaitFor(kStartedLine)) << app.output();
    // The store's file turns into a folder that is not empty: no later save can put
    // its file in place, whether the game's start has saved before this or not (the
    // line waited for comes before the start's own saves).
    const fs::path file = userDataFile();
    for (int attempt = 0; attempt < 100 && !fs::is_directory(file); ++attempt) {
        std::error_code ec;
        fs::remove(file, ec);
        fs::create_directories(file / "x", ec);
    }
    ASSERT_TRUE(fs::is_directory(file));
    app.Signal(SIGTERM);
    const int status = app.Wait();
    EXPECT_EQ(ExitCode(status), 1) << status;
    EXPECT_NE(app.output().find("vantor_puzzle: the quit save failed"), std::string::npos) << app.output();
}

TEST_F(MainTest, AnUnusableAppDataFolderExits1WithOneLine) {
    TestSupport::WriteFile(dir_.path() / "file", "x");
    for (const fs::path& dir : {dir_.path() / "missing", dir_.path() / "file"}) {
        const Result r = RunApp({"--data-dir", data(), "--app-data", dir.string()});
        EXPECT_EQ(ExitCode(r.status), 1) << dir << r.output;
        EXPECT_EQ(r.output.rfind("vantor_puzzle: cannot use the app data " + dir.string() + ": ", 0), 0u) << r.output;
        EXPECT_EQ(Lines(r.output), 1u) << r.output;
    }
}

// A quit signal while the road waits ends the run by that signal, not with 3.
TEST_F(MainTest, AQuitSignalWhileTheRoadWaitsEndsByIt) {
    const std::string appData = CopyAppData();
    SetScenario(appData, "[]");
    App app({"--data-dir", data(), "--app-data", appData, "--verbose"});
    ASSERT_TRUE(app.WaitFor("进入到GameFrameworkLoad场景")) << app.output();
    app.Signal(SIGTERM);
    const int status = app.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_EQ(app.output().find("start-up not done"), std::string::npos) << app.output();
}

// Output into a pipe nobody reads any more (`| head -2`): the writes fail, the run
// goes on to its quit save and the launch is stored.
TEST_F(MainTest, AClosedOutputPipeDoesNotEndTheRun) {
    for (const bool verbose : {true, false}) {
        SCOPED_TRACE(verbose ? "verbose" : "summary only");
        fs::remove_all(data());
        std::vector<std::string> args = {"--data-dir", data(), "--frames", "3"};
        if (verbose) args.push_back("--verbose");
        App app(args);
        app.CloseOutput();  // before its first line
        const int status = app.Wait();
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_NE(TestSupport::ReadFile(userDataFile()).find(kStoredLaunch), std::string::npos);
    }
}

namespace {
// Every entry below the folder: its kind, its content and its time of change.
std::map<std::string, std::string> FolderState(const fs::path& folder) {
    std::map<std::string, std::string> state;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        std::string& s = state[name];
        s = std::to_string(static_cast<int>(e.symlink_status().type())) + " " +
            std::to_string(e.last_write_time().time_since_epoch().count());
        if (e.is_regular_file()) s += " " + TestSupport::ReadFile(e.path());
    }
    return state;
}
}  // namespace

// A second run on a folder in use exits 1 with one line and changes nothing; the
// first run's launch is not lost (the next run counts launch 2).
TEST_F(MainTest, ASecondRunOnAFolderInUseExits1AndChangesNothing) {
    App first({"--data-dir", data(), "--frames", "100000000", "--verbose"});
    ASSERT_TRUE(first.WaitFor(kStartedLine)) << first.output();
    first.Signal(SIGSTOP);  // holds the folder still while it is compared
    const auto before = FolderState(data());
    const Result second = RunApp({"--data-dir", data(), "--frames", "1"});
    EXPECT_EQ(ExitCode(second.status), 1) << second.output;
    EXPECT_EQ(second.output, "vantor_puzzle: the data folder " + data() + " is in use by another run\n");
    EXPECT_EQ(FolderState(data()), before);
    first.Signal(SIGCONT);
    first.Signal(SIGTERM);
    const int status = first.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    const Result next = RunApp({"--data-dir", data(), "--frames", "1"});
    EXPECT_EQ(ExitCode(next.status), 0) << next.output;
    EXPECT_NE(next.output.find(", launch 2\n"), std::string::npos) << next.output;
}

// The lock of a run killed with SIGKILL goes with the process: the next run starts.
TEST_F(MainTest, ALockLeftByAKilledRunDoesNotBlockTheNext) {
    {
        App killed({"--data-dir", data(), "--frames", "100000000", "--verbose"});
        ASSERT_TRUE(killed.WaitFor(kStartedLine)) << killed.output();
        killed.Signal(SIGKILL);
        const int status = killed.Wait();
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
    EXPECT_TRUE(fs::is_regular_file(data() + "/vantor_puzzle.lock"));
    const Result r = RunApp({"--data-dir", data(), "--frames", "1"});
    EXPECT_EQ(ExitCode(r.status), 0) << r.output;
    EXPECT_NE(r.output.find("done: game \"PuzzleGame\""), std::string::npos) << r.output;
}

// Without HOME and XDG_DATA_HOME (unset or empty) and without --data-dir there is
// no data folder: one line naming the three ways to give one, nothing written
// (not in the temporary folder either).
TEST_F(MainTest, WithoutHomeOrADataDirExits1NamingTheWays) {
    const std::string tmp = (dir_.path() / "tmp").string();
    fs::create_directories(tmp);
    const std::vector<std::vector<std::string>> envs = {
        {"PATH=/usr/bin:/bin", "TMPDIR=" + tmp},
        {"PATH=/usr/bin:/bin", "TMPDIR=" + tmp, "HOME=", "XDG_DATA_HOME="},
    };
    for (const auto& env : envs) {
        const Result r = RunApp({"--frames", "1"}, &env);
        EXPECT_EQ(ExitCode(r.status), 1) << r.output;
        EXPECT_EQ(r.output, "vantor_puzzle: no data folder: set HOME or XDG_DATA_HOME, or give --data-dir DIR\n");
        EXPECT_TRUE(fs::is_empty(tmp));
    }
    // Each way gives the folder.
    const std::string xdg = (dir_.path() / "xdg").string();
    const std::vector<std::string> withXdg = {"PATH=/usr/bin:/bin", "TMPDIR=" + tmp, "XDG_DATA_HOME=" + xdg};
    EXPECT_EQ(ExitCode(RunApp({"--frames", "1"}, &withXdg).status), 0);
    EXPECT_TRUE(fs::exists(xdg + "/vantor_puzzle/LocalFile/UserData/UserData.txt"));
    EXPECT_EQ(ExitCode(RunApp({"--frames", "1", "--data-dir", data()}, &envs[0]).status), 0);
    EXPECT_TRUE(fs::exists(userDataFile()));
    EXPECT_TRUE(fs::is_empty(tmp));
}

// The scripted player from a fresh data folder, twice: the same lines and the same
// saved progress; a third run on the same folder goes on after the levels won.
TEST_F(MainTest, TheScriptedPlayerWinsLevelsTheSameWayEveryRun) {
    auto playerLines = [](const std::string& output) {
        std::vector<std::string> lines;
        size_t from = 0;
        while (from < output.size()) {
            const size_t end = output.find('\n', from);
            const std::string line = output.substr(from, end == std::string::npos ? std::string::npos : end - from);
            if (line.rfind("saved progress ", 0) == 0 || (line.rfind("level ", 0) == 0 && line.find(" won: ") != std::string::npos))
                lines.push_back(line);
            if (end == std::string::npos) break;
            from = end + 1;
        }
        return lines;
    };
    std::vector<std::string> first;
    std::string firstProgress;
    for (int run = 0; run < 2; ++run) {
        fs::remove_all(data());
        const Result r = RunApp({"--data-dir", data(), "--levels", "4", "--frames", "1"});
        EXPECT_EQ(ExitCode(r.status), 0) << r.output;
        EXPECT_TRUE(ErrorLines(r.output).empty()) << r.output;
        const auto lines = playerLines(r.output);
        ASSERT_EQ(lines.size(), 5u) << r.output;
        EXPECT_EQ(lines[0], "saved progress 0, starting level 1");
        for (int level = 1; level <= 4; ++level)
            EXPECT_EQ(lines[static_cast<size_t>(level)].rfind("level " + std::to_string(level) + " won: ", 0), 0u)
                << lines[static_cast<size_t>(level)];
        const std::string progress = TestSupport::ReadFile(data() + "/LocalFile/PuzzleGame/LevelManager.txt");
        if (run == 0) {
            first = lines;
            firstProgress = progress;
        } else {
            EXPECT_EQ(lines, first);
            EXPECT_EQ(progress, firstProgress);
        }
    }
    const Result next = RunApp({"--data-dir", data(), "--levels", "1", "--frames", "1"});
    EXPECT_EQ(ExitCode(next.status), 0) << next.output;
    const auto lines = playerLines(next.output);
    ASSERT_EQ(lines.size(), 2u) << next.output;
    EXPECT_EQ(lines[0], "saved progress 4, starting level 5");
    EXPECT_EQ(lines[1].rfind("level 5 won: ", 0), 0u) << lines[1];
}

// With the rating gate open (the prompt's switch on, a variant, enough running time)
// the prompt opens as level 4's last piece is placed: the scripted player taps it
// closed in each of its views and plays on. Every win from level 3 on asks for an
// interstitial, which the stand-in answers as shown and draws nothing for.
TEST_F(MainTest, TheScriptedPlayerClosesTheRatingPromptAndPlaysOn) {
    for (const char* variant : {"2.5", "1", "2.51"}) {
        SCOPED_TRACE(variant);
        const std::string appData = CopyAppData();
        const std::string file = appData + "/AndroidDevice.json";
        boost::json::object profile = boost::json::parse(TestSupport::ReadFile(file)).as_object();
        profile["switches"].as_object()["isShowEvaluate"] = true;
        profile["onlineParameters"].as_object()["pingjia2020"] = variant;
        profile["answers"].as_object()["getDurationTimeStatic"] = 600;
        profile["answers"].as_object()["showInterstitialResult"] = true;
        TestSupport::WriteFile(file, boost::json::serialize(profile));
        fs::remove_all(data());
        const Result r = RunApp({"--data-dir", data(), "--app-data", appData, "--levels", "5", "--frames", "1", "--verbose"});
        EXPECT_EQ(ExitCode(r.status), 0) << r.output;
        EXPECT_TRUE(ErrorLines(r.output).empty()) << r.output;
        std::vector<std::string> player;
        size_t interstitials = 0;
        size_t from = 0;
        while (from < r.output.size()) {
            size_t end = r.output.find('\n', from);
            if (end == std::string::npos) end = r.output.size();
            const std::string line = r.output.substr(from, end - from);
            if (line == "rating prompt closed") player.push_back(line);
            if (line.rfind("level ", 0) == 0 && line.find(" won: ") != std::string::npos)
                player.push_back(line.substr(0, line.find(" won: ")));
            interstitials += line.find("interName[GameSuccess]mtype[0] 结果为:[True]") != std::string::npos;
            from = end + 1;
        }
        EXPECT_EQ(player, (std::vector<std::string>{"level 1", "level 2", "level 3", "rating prompt closed", "level 4",
                                                    "level 5"}))
            << r.output;
        EXPECT_EQ(interstitials, 3u);
    }
}

// Screenshots of the home screen: the chosen frames and the last one, the same
// bytes on a second run from a fresh data folder; an unusable folder ends the run
// with 1 after one line.
TEST_F(MainTest, ScreenshotsOfChosenFramesAndTheLastAreTheSameEveryRun) {
    std::vector<std::map<std::string, std::string>> runs;
    for (int run = 0; run < 2; ++run) {
        const std::string shots = (dir_.path() / ("shots" + std::to_string(run))).string();
        const Result r = RunApp({"--data-dir", data() + std::to_string(run), "--levels", "0", "--frames", "30",
                                 "--screenshot", shots, "--screenshot-every", "25"});
        ASSERT_EQ(ExitCode(r.status), 0) << r.output;
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(shots))
            files[e.path().filename().string()] = TestSupport::ReadFile(e.path());
        runs.push_back(files);
    }
    ASSERT_FALSE(runs[0].empty());
    EXPECT_TRUE(runs[0] == runs[1]) << "the two runs wrote other pictures";
    ASSERT_TRUE(runs[0].count("last.png"));
    // The frames whose number is a multiple of 25, then the last one, which is also last.png.
    std::vector<int> numbers;
    for (const auto& [name, bytes] : runs[0])
        if (name != "last.png") numbers.push_back(std::stoi(name.substr(6, 6)));
    ASSERT_GE(numbers.size(), 2u);
    for (size_t i = 0; i + 1 < numbers.size(); ++i) EXPECT_EQ(numbers[i], 25 * static_cast<int>(i + 1));
    char last[32];
    std::snprintf(last, sizeof last, "frame-%06d.png", numbers.back());
    EXPECT_TRUE(runs[0][last] == runs[0]["last.png"]) << last;
    Engine::RgbaImage image;
    std::string error;
    ASSERT_TRUE(Engine::ReadPng((dir_.path() / "shots0" / "last.png").string(), image, error)) << error;
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 1170);

    TestSupport::WriteFile(dir_.path() / "a-file", "x");
    const Result bad = RunApp({"--data-dir", data(), "--levels", "0", "--screenshot", (dir_.path() / "a-file").string()});
    EXPECT_EQ(ExitCode(bad.status), 1) << bad.output;
    EXPECT_EQ(Lines(bad.output), 1u) << bad.output;
    EXPECT_NE(bad.output.find("screenshot folder"), std::string::npos) << bad.output;
}
