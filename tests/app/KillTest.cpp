// The executable killed with SIGKILL again and again on one data folder, at seeded
// moments spread over the start-up, the play and the instant a win is reported:
// no reported win is ever lost, and every file that a start reads stays whole.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "serialization/crypto/XXTEAHelper.h"
#include "tests/app/AppProcess.h"
#include "tests/support/TestSupport.h"

namespace KillRuns {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The seed of the kill moments; a failure names the run, which this seed repeats.
constexpr uint32_t kSeed = 20261231;
// The kills at each moment: a start-up kill is the cheapest (it ends before the
// first level), so it is the most frequent.
constexpr int kStartUpKills = 80;
constexpr int kPlayKills = 60;
constexpr int kAfterWinKills = 60;

enum class Moment { StartUp, Play, AfterWin };
const char* NameOf(Moment m) {
    switch (m) {
        case Moment::StartUp: return "start-up";
        case Moment::Play: return "play";
        case Moment::AfterWin: return "after a win";
    }
    return "?";
}

// What a run printed: the saved progress its first level started from (-1 before
// that line), the levels it reported won in order, its error lines and the
// executable's own failure lines.
struct Report {
    int saved = -1;
    std::vector<int> wins;
    std::vector<std::string> problems;
};

// The number at the start of the text and the text after it; false without one.
bool NumberAt(const std::string& text, size_t at, int& value, std::string& rest) {
    const char* begin = text.data() + at;
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(begin, end, value);
    if (ec != std::errc() || stop == begin) return false;
    rest.assign(stop, end);
    return true;
}

// Whole lines only: a line still without its line feed is left for the next read.
Report ReadReport(const std::string& output) {
    Report r;
    size_t from = 0;
    for (size_t end; (end = output.find('\n', from)) != std::string::npos; from = end + 1) {
        const std::string line = output.substr(from, end - from);
        int n = 0;
        std::string rest;
        if (line.rfind("saved progress ", 0) == 0) {
            if (!NumberAt(line, 15, n, rest) || rest != ", starting level " + std::to_string(n + 1) || r.saved >= 0)
                r.problems.push_back("bad start line: " + line);
            else
                r.saved = n;
        } else if (line.rfind("level ", 0) == 0 && line.find(" won: ") != std::string::npos) {
            if (!NumberAt(line, 6, n, rest) || rest.rfind(" won: ", 0) != 0)
                r.problems.push_back("bad win line: " + line);
            else
                r.wins.push_back(n);
        } else if (line.rfind("E ", 0) == 0 || line.rfind("vantor_puzzle: ", 0) == 0) {
            r.problems.push_back(line);
        }
    }
    return r;
}

// The game-data key of the packaged framework settings (the model files' cipher).
std::string GameDataKey() {
    const std::string text = TestSupport::ReadFile(std::string(GF_APP_DATA_DIR) + "/FrameworkSettings.json");
    return std::string(boost::json::parse(text).as_object().at("GameConst.GameDataKey").as_string());
}

// The JSON object of the text (a UTF-8 byte-order mark before it is allowed).
bool ParsesAsObject(std::string text, boost::json::object* out = nullptr) {
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(text, ec);
    if (ec || !v.is_object()) return false;
    if (out) *out = std::move(v.as_object());
    return true;
}

// Every file of the data folder that a start reads must parse: the model files of
// the game's folder are enciphered JSON, the others plain JSON. The saved progress
// lies within [reached, reached + 1] (a win can be saved and the run killed before it
// reports it). A file kept aside as unreadable, or one nobody knows, is a fault. The
// lock file and a save's temporary file (a save cut short; no start reads it, the
// next save replaces it) are left alone, and so are the log files (lines appended).
std::vector<std::string> FolderFaults(const fs::path& data, const std::string& key, int reached) {
    std::vector<std::string> faults;
    bool sawProgress = false;
    if (!fs::exists(data)) {
        // Killed before it made the folder.
        if (reached > 0) faults.push_back("no data folder after level " + std::to_string(reached) + " was won");
        return faults;
    }
    for (const auto& e : fs::recursive_directory_iterator(data)) {
        const std::string rel = fs::relative(e.path(), data).string();
        if (e.is_directory()) continue;
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file()) {
            faults.push_back(rel + ": not a regular file");
            continue;
        }
        if (name == "vantor_puzzle.lock" || e.path().extension() == ".temp" || rel.rfind("LocalFile/Log/", 0) == 0)
            continue;
        if (rel.find(".bad") != std::string::npos) {
            faults.push_back(rel + ": a start found a file it could not read and kept it aside");
            continue;
        }
        const std::string bytes = TestSupport::ReadFile(e.path());
        if (rel.rfind("LocalFile/PuzzleGame/", 0) == 0 && e.path().extension() == ".txt") {
            std::string text;
            try {
                const std::vector<uint8_t> plain = GameFramework::XXTEAHelper::Decrypt(TestSupport::BytesOf(bytes), key);
                text.assign(plain.begin(), plain.end());
            } catch (const std::exception& ex) {
                faults.push_back(rel + ": does not decipher: " + ex.what());
                continue;
            }
            boost::json::object o;
            if (!ParsesAsObject(text, &o)) {
                faults.push_back(rel + ": no JSON object: " + text);
                continue;
            }
            if (name != "LevelManager.txt") continue;
            sawProgress = true;
            const boost::json::value* id = o.if_contains("levelId");
            if (!id || !id->is_int64() || id->as_int64() < reached || id->as_int64() > reached + 1)
                faults.push_back(rel + ": " + text + " where the progress is " + std::to_string(reached) + " or " +
                                 std::to_string(reached + 1));
        } else if (e.path().extension() == ".txt" || e.path().extension() == ".json") {
            if (!ParsesAsObject(bytes)) faults.push_back(rel + ": no JSON object: " + bytes);
        } else {
            faults.push_back(rel + ": an unknown file");
        }
    }
    if (!sawProgress && reached > 0) faults.push_back("no progress file after level " + std::to_string(reached) + " was won");
    return faults;
}

// The moment's estimate, in milliseconds, from the runs that reached it.
struct Pace {
    double startupMs = 300;  // from the spawn to the start line
    double levelMs = 40;     // one level, from line to line
    static void Note(double& estimate, double seen) { estimate = 0.75 * estimate + 0.25 * seen; }
};

double MsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

struct Killed {
    int status = 0;
    Report report;
};

// One run with --levels 1000 on the folder, killed with SIGKILL at the moment: a
// fraction `u` of the start-up's pace after the spawn; `u` times two levels after
// the start line; or as soon as the `wins`-th win line has been read.
Killed RunAndKill(const std::string& data, Moment moment, double u, int wins, Pace& pace) {
    const Clock::time_point spawned = Clock::now();
    AppProcess::App app({"--data-dir", data, "--levels", "1000"});
    Report report;
    // Reads until the predicate holds, the deadline passes or the output ends.
    auto readUntil = [&](auto done, Clock::time_point deadline) {
        while (!done()) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return;
            if (!app.ReadSome(static_cast<int>(std::min<long long>(left, 100))) && app.ended()) return;
            report = ReadReport(app.output());
        }
    };
    const auto started = [&] { return report.saved >= 0; };
    if (moment == Moment::StartUp) {
        readUntil([] { return false; }, spawned + std::chrono::microseconds(static_cast<long long>(u * pace.startupMs * 1000)));
    } else {
        readUntil(started, spawned + std::chrono::seconds(30));
        if (started()) Pace::Note(pace.startupMs, MsSince(spawned));
        const Clock::time_point at = Clock::now();
        if (moment == Moment::Play) {
            readUntil([] { return false; }, at + std::chrono::microseconds(static_cast<long long>(u * 2 * pace.levelMs * 1000)));
        } else {
            readUntil([&] { return static_cast<int>(report.wins.size()) >= wins; }, at + std::chrono::seconds(30));
            if (!report.wins.empty()) Pace::Note(pace.levelMs, MsSince(at) / static_cast<double>(report.wins.size()));
        }
    }
    app.Signal(SIGKILL);
    Killed k;
    k.status = app.Wait();
    // Lines that reached the pipe before the kill were printed, so their wins were saved.
    k.report = ReadReport(app.output());
    return k;
}

// 200 runs on one data folder, each killed with SIGKILL: at a seeded moment of the
// start-up, of the play, or right after a win line was read. After each kill the
// files a start reads all parse and hold the progress reported; each start resumes
// at the last win reported (or one after it, a win saved but not yet reported) and
// wins on from there. A clean run closes it.
TEST(KillTest, SigkillAtAnyMomentLosesNoReportedWinAndTearsNoFile) {
#ifndef NDEBUG
    // An unoptimised executable (the Debug and sanitizer builds) takes a second or
    // more to start, so 200 starts take minutes: there the test runs when asked.
    const char* always = std::getenv("GF_KILL_TEST");
    if (!always || std::string(always) != "1")
        GTEST_SKIP() << "runs in the optimised build; GF_KILL_TEST=1 runs it in this one";
#endif
    TestSupport::TempDir dir;
    const std::string data = (dir.path() / "data").string();
    const std::string key = GameDataKey();
    std::mt19937 rng(kSeed);
    Pace pace;
    int reached = 0;  // the highest level reported won, or reported as the saved progress
    int diedInStartUp = 0, diedInPlay = 0, diedAfterWin = 0;
    std::vector<Moment> plan;
    plan.insert(plan.end(), kStartUpKills, Moment::StartUp);
    plan.insert(plan.end(), kPlayKills, Moment::Play);
    plan.insert(plan.end(), kAfterWinKills, Moment::AfterWin);
    std::shuffle(plan.begin(), plan.end(), rng);
    for (size_t run = 0; run < plan.size(); ++run) {
        const Moment moment = plan[run];
        const double u = std::uniform_real_distribution<double>(0, 1)(rng);
        const int wins = std::uniform_int_distribution<int>(1, 2)(rng);
        const Killed k = RunAndKill(data, moment, u, wins, pace);
        const Report& r = k.report;
        SCOPED_TRACE("seed " + std::to_string(kSeed) + ", run " + std::to_string(run) + ", killed at " + NameOf(moment) +
                     " (" + std::to_string(u) + ", " + std::to_string(wins) + " wins)");
        ASSERT_TRUE(WIFSIGNALED(k.status) && WTERMSIG(k.status) == SIGKILL) << k.status;
        EXPECT_TRUE(r.problems.empty()) << ::testing::PrintToString(r.problems);
        if (r.saved >= 0) {
            // The start resumes at the last reported win, or at a win saved unreported.
            ASSERT_GE(r.saved, reached);
            ASSERT_LE(r.saved, reached + 1);
            reached = r.saved;
            for (size_t i = 0; i < r.wins.size(); ++i) ASSERT_EQ(r.wins[i], r.saved + 1 + static_cast<int>(i));
            if (!r.wins.empty()) reached = r.wins.back();
        }
        if (r.saved < 0)
            ++diedInStartUp;
        else if (moment == Moment::AfterWin && !r.wins.empty())
            ++diedAfterWin;
        else
            ++diedInPlay;
        const std::vector<std::string> faults = FolderFaults(data, key, reached);
        ASSERT_TRUE(faults.empty()) << ::testing::PrintToString(faults);
    }
    // The kills are spread over the three moments.
    EXPECT_GE(diedInStartUp, 20);
    EXPECT_GE(diedInPlay, 20);
    EXPECT_GE(diedAfterWin, 20);

    const AppProcess::Result last = AppProcess::RunApp({"--data-dir", data, "--levels", "1", "--frames", "1"});
    EXPECT_EQ(AppProcess::ExitCode(last.status), 0) << last.output;
    const Report r = ReadReport(last.output);
    EXPECT_TRUE(r.problems.empty()) << last.output;
    EXPECT_GE(r.saved, reached) << last.output;
    EXPECT_LE(r.saved, reached + 1) << last.output;
    EXPECT_EQ(r.wins, std::vector<int>{r.saved + 1}) << last.output;
    EXPECT_TRUE(FolderFaults(data, key, r.saved + 1).empty())
        << ::testing::PrintToString(FolderFaults(data, key, r.saved + 1));
}

}  // namespace KillRuns
