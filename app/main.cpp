// The app, headless by default or in a window (--window): boots the engine
// stand-in with the packaged app data along the phone's start-up road (the start-up
// hooks, the load scene "GameFrameworkLoad", the platform's start-game callback,
// the resource modules, the game scene "MineGameMain" and its entry), runs a number
// of frames after the start-up is done, then the engine's quit moment, and sums the
// road up.
//
//   vantor_puzzle [--data-dir DIR] [--app-data DIR] [--levels N] [--frames N] [--timeout S] [--verbose]
//                 [--screenshot DIR [--screenshot-every N]] [--window [--fixed-step]]
//
// Once the home screen is open a scripted player plays --levels levels (default 1;
// 0: none) by injected touches, writing one line as the first level starts and one
// per win; then --frames more frames run.
//
// --screenshot DIR draws every frame off-screen (540 x 1170, the phone's screen at
// half size) and writes the frames DIR/frame-NNNNNN.png whose number is a multiple
// of --screenshot-every (default: none), and always the last frame, as its
// numbered file and as DIR/last.png. The same run writes the same bytes. Without
// --screenshot (and without --window) nothing is drawn.
//
// --window runs the game in a window of 540 x 1170 (the phone's aspect; resizable,
// the screen size follows it) on the real clock, for a person to play with the
// mouse (touch 0), with the mixer's sound on the audio device (none: one warning,
// silence). The scripted player plays only when --levels is given, through the
// window's mouse events; the run then closes its window after --frames more
// frames. Otherwise it runs until the window is closed. Closing the window is the
// engine's quit moment, as a quit signal is, and the run ends with 0. Without a
// display it fails with one line and 1. --fixed-step (for tests) advances a window
// run by 1/60 s a frame at once instead of by the real clock. With --screenshot the
// screenshots are the window's own pixels.
//
// Log lines: warnings and errors as they come, every line with --verbose. At the
// end the summary lines go to standard output, the last one
// `done: game "<game>", scene "<the active scene>", <n> errors, launch <n>`.
// The data folder is --data-dir, else $XDG_DATA_HOME/vantor_puzzle, else
// $HOME/.local/share/vantor_puzzle; the run holds it for its whole length (an
// exclusive flock on "vantor_puzzle.lock" in it, which the kernel drops when the
// process ends, however it ends).
// Exit status: 0 when the start-up was done, the frames ran and the quit save
// succeeded; 1 when there is no data folder, it is in use by another run, it or
// the app data cannot be used, the quit save failed or a screenshot could not be
// written (one line says which); 2 for bad arguments (with the usage line); 3 when
// the start-up was not done within the time-out (one line naming where the road
// stopped and the last error line).
// SIGTERM, SIGINT, SIGHUP and SIGQUIT end the run at the next frame through the
// engine's quit moment (so the quit save runs); the process then ends by that
// signal, or with 1 when the quit save failed. SIGPIPE is ignored: output to a
// closed pipe is lost and the run goes on.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/RoadWatch.h"
#include "app/ScriptedPlayer.h"
#include "app/Screenshots.h"
#include "core/log/CLog.h"
#include "core/settings/BundleLimits.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GamePath.h"
#include "core/startup/AppStartup.h"
#include "core/startup/FrameworkTypes.h"
#include "core/startup/GameFrameworkLoad.h"
#include "debugger/PlimoInit.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/SceneRenderer.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "serialization/files/FileManager.h"

using namespace GameFramework;

namespace {

constexpr const char* kUsage =
    "usage: vantor_puzzle [--data-dir DIR] [--app-data DIR] [--levels L] [--frames N] [--timeout S] [--verbose] "
    "[--screenshot DIR [--screenshot-every K]] [--window [--fixed-step]]  (L "
    "levels the scripted player plays, from 0 to 10000, default 1; N frames after the start-up and the levels, from 1 "
    "to 100000000, default 180; S wall-clock seconds above 0 up to 86400, default 30; K frames between screenshots, "
    "from 1 to 100000000)";
constexpr int kMaxFrames = 100000000;
constexpr int kMaxLevels = 10000;
// The frames the scripted player may take for one level (a minute at 60 a second).
constexpr int kFramesPerLevel = 3600;
constexpr double kMaxTimeout = 86400;
// The frames a window's close takes to be heard.
constexpr int kCloseFrames = 10;

struct Options {
    std::string dataDir;
    std::string appData = GF_APP_DATA_DIR;
    int levels = 1;
    int frames = 180;
    double timeout = 30;
    bool verbose = false;
    bool levelsGiven = false;
    bool window = false;
    bool fixedStep = false;
    std::string screenshotDir;
    int screenshotEvery = 0;  // 0: the last frame only
};

// The data folder under the user's own data home; none without XDG_DATA_HOME and
// HOME (a fixed name in a shared folder such as /tmp could be planted by another
// user).
std::optional<std::string> DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/vantor_puzzle";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/vantor_puzzle";
    return std::nullopt;
}

// A frame count: decimal digits only, from 1 to kMaxFrames.
std::optional<int> ParseFrames(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text[0] == '-' || ec != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > kMaxFrames)
        return std::nullopt;
    return value;
}

// A time-out: a plain decimal number of seconds above 0, at most kMaxTimeout.
std::optional<double> ParseTimeout(const std::string& text) {
    if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return std::nullopt;
    double value = 0;
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0 ||
        value > kMaxTimeout)
        return std::nullopt;
    return value;
}

// Fills the options; an exit status when the run must not start (help, bad arguments).
std::optional<int> ParseArguments(int argc, char** argv, Options& options) {
    auto bad = [](const std::string& problem) {
        std::cerr << "vantor_puzzle: " << problem << "\n" << kUsage << "\n";
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << "\n";
            return 0;
        }
        if (arg == "--verbose" || arg == "--window" || arg == "--fixed-step") {
            (arg == "--verbose" ? options.verbose : arg == "--window" ? options.window : options.fixedStep) = true;
            continue;
        }
        if (arg != "--data-dir" && arg != "--frames" && arg != "--timeout" && arg != "--app-data" && arg != "--levels" &&
            arg != "--screenshot" && arg != "--screenshot-every")
            return bad("unknown argument: " + arg);
        if (i + 1 >= argc) return bad(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--data-dir" || arg == "--app-data" || arg == "--screenshot") {
            if (value.empty()) return bad(arg + " needs a folder");
            (arg == "--data-dir" ? options.dataDir : arg == "--app-data" ? options.appData : options.screenshotDir) = value;
        } else if (arg == "--screenshot-every") {
            const auto every = ParseFrames(value);
            if (!every) return bad("bad screenshot interval: " + value);
            options.screenshotEvery = *every;
        } else if (arg == "--frames") {
            const auto frames = ParseFrames(value);
            if (!frames) return bad("bad frame count: " + value);
            options.frames = *frames;
        } else if (arg == "--levels") {
            const auto levels = value == "0" ? std::optional<int>(0) : ParseFrames(value);
            if (!levels || *levels > kMaxLevels) return bad("bad level count: " + value);
            options.levels = *levels;
            options.levelsGiven = true;
        } else {
            const auto timeout = ParseTimeout(value);
            if (!timeout) return bad("bad time-out: " + value);
            options.timeout = *timeout;
        }
    }
    if (options.fixedStep && !options.window) return bad("--fixed-step needs --window");
    if (options.screenshotEvery > 0 && options.screenshotDir.empty()) return bad("--screenshot-every needs --screenshot");
    return std::nullopt;
}

bool Unusable(const std::string& what, const std::string& dir, const std::string& why) {
    std::cerr << "vantor_puzzle: cannot use the " << what << " " << dir << ": " << why << "\n";
    return false;
}

constexpr const char* kLockFileName = "vantor_puzzle.lock";
// The lock file's descriptor, open (and so the lock held) until the process ends.
int g_dataFolderLock = -1;

// Takes the data folder for this run: an exclusive flock on the lock file in it,
// held by the open descriptor until the process ends (so a run that was killed
// leaves no lock behind, only the empty file). False after one line when another
// run holds it or the lock file cannot be used; a folder in use is left as it is.
bool LockDataFolder(const std::string& dir) {
    const std::string path = (std::filesystem::path(dir) / kLockFileName).string();
    // Never through a link, never blocking on something planted there.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) return Unusable("data folder", dir, path + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Unusable("data folder", dir, path + " is not a file");
    }
    int rc;
    while ((rc = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            std::cerr << "vantor_puzzle: the data folder " << dir << " is in use by another run\n";
            return false;
        }
        return Unusable("data folder", dir, path + ": " + std::strerror(err));
    }
    g_dataFolderLock = fd;
    return true;
}

// The persistent-data folder, created when missing, and the framework's folders in
// it (made by the path layout); false after one line saying why one is unusable.
bool PrepareDataFolders(const std::string& dir) {
    const char* what = "data folder";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Unusable(what, dir, ec.message());
    if (!std::filesystem::is_directory(dir, ec)) return Unusable(what, dir, "it is not a folder");
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return Unusable(what, dir, std::strerror(errno));
    // Before anything in the folder is made or read: a second run changes nothing.
    if (!LockDataFolder(dir)) return false;
    try {
        const GamePath& paths = GamePath::Instance();
        for (const std::string& folder : {paths.RootPath(), paths.LogPath(), paths.UserDataPath()}) {
            if (!std::filesystem::is_directory(folder, ec)) return Unusable(what, dir, folder + " is not a folder");
        }
    } catch (const std::filesystem::filesystem_error& e) {
        return Unusable(what, dir, e.path1().string() + ": " + e.code().message());
    } catch (const std::exception& e) {
        return Unusable(what, dir, e.what());
    }
    return true;
}

// The packaged app data: a readable folder holding the stand-in Android library's
// device profile (the rest the road reports itself when it is missing).
bool CheckAppData(const std::string& dir) {
    const char* what = "app data";
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return Unusable(what, dir, "it is not a folder");
    if (::access(dir.c_str(), R_OK | X_OK) != 0) return Unusable(what, dir, std::strerror(errno));
    return true;
}

// The signal that asked the run to end, or 0.
volatile std::sig_atomic_t g_quitSignal = 0;

void OnQuitSignal(int signal) { g_quitSignal = signal; }

// The window of a window run (null when headless) and whether it follows the real
// clock.
Engine::Window* g_window = nullptr;
bool g_realClock = false;

// A quit signal came or the window was closed.
bool QuitAsked() { return g_quitSignal != 0 || (g_window && g_window->closeRequested()); }

// One frame: the fixed step, or in a window on the real clock the time since the
// last frame (waiting for the next at 60 a second).
void Frame() { Engine::EngineLoop::Step(g_realClock ? g_window->WaitNextFrame() : Engine::EngineLoop::kDefaultStep); }

// Frames until pred() holds (tested before each frame); false when maxFrames ran out.
bool RunUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Frame();
    }
    return pred();
}

// SIGTERM, SIGINT, SIGHUP and SIGQUIT ask for the quit moment once; a second one
// ends the process at once (saves are atomic, so that loses at most the unsaved
// changes).
void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
}

// The engine's hooks: the framework's types, the bundle limits and
// the stand-in Android library's profile, then the framework's own start-up hooks,
// APPInfo::InitializeApp before the first scene and the build stamp after it.
void AddStartupHooks() {
    Engine::EngineLoop::AddStartupHook(Engine::StartupHook::BeforeSceneLoad, [] {
        RegisterAllTypes();
        BundleLimits::Install();
        std::string error;
        if (!Engine::AndroidLibrary::LoadProfileFile(Engine::Application::dataPath() + "/AndroidDevice.json", &error,
                                                     Tools::FileManager::MaxReadBytes()))
            CLog::Error("AndroidDevice.json: " + error);
        APPInfo::InitializeApp();
    });
    Engine::EngineLoop::AddStartupHook(Engine::StartupHook::AfterSceneLoad, [] { AppBuildVersion::ShowAppBuildVersion(); });
    Engine::EngineLoop::AddStartupHook(Engine::StartupHook::AfterSceneLoad, [] { PlimoInit::Run(); });
    GameFrameworkLoad::RegisterScene();
}

// Frames until the start-up is done, a quit signal came or the wall-clock time-out
// passed; true when it is done.
bool RunStartup(double timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (!VantorApp::RoadWatch::StartupDone()) {
        if (QuitAsked() || std::chrono::steady_clock::now() >= deadline) return false;
        Frame();
    }
    return true;
}

// The user-store key of the launch count.
constexpr const char* kLaunchKey = "AppLaunchCount";

// Counts this launch in the user store (the quit save writes it); the count.
int CountLaunch() {
    const int launch = UserDataPrefs::GetInt(kLaunchKey) + 1;
    UserDataPrefs::SetInt(kLaunchKey, launch);
    CLog::GFDefaultLog("启动次数", launch);
    return launch;
}

std::string Seconds(double s) {
    std::ostringstream out;
    out << s;
    return out.str();
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that went away (`| head`) must not end the run before its quit save:
    // writes to the closed pipe fail instead, and their output is lost.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    if (const auto status = ParseArguments(argc, argv, options)) return *status;
    if (options.dataDir.empty()) {
        const std::optional<std::string> dir = DefaultDataDir();
        if (!dir) {
            std::cerr << "vantor_puzzle: no data folder: set HOME or XDG_DATA_HOME, or give --data-dir DIR\n";
            return 1;
        }
        options.dataDir = *dir;
    }

    Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
    // The phone's screen: 1080 x 2340 pixels (the game's reference screen).
    Engine::Screen::resolution.width = 1080;
    Engine::Screen::resolution.height = 2340;
    std::unique_ptr<Engine::Window> window;
    if (options.window) {
        std::string error;
        window = Engine::Window::Open("vantor_puzzle", Engine::Window::kDefaultWidth, Engine::Window::kDefaultHeight, error);
        if (!window) {
            std::cerr << "vantor_puzzle: --window needs a display: " << error << "\n";
            return 1;
        }
        g_window = window.get();
        g_realClock = !options.fixedStep;
        window->Attach();
    }
    Engine::Application::setPersistentDataPath(options.dataDir);
    Engine::Application::setDataPath(options.appData);
    Engine::Debug::SetStderrSink(false);
    if (!CheckAppData(options.appData) || !PrepareDataFolders(options.dataDir)) return 1;
    VantorApp::RoadWatch watch(options.verbose, /*stripMarkup=*/!::isatty(2));
    watch.Install();
    InstallQuitSignals();
    {
        // https trusts the certificates of this file beside the system's (the
        // framework setting; empty: the system's only).
        Engine::HttpTransportOptions transport;
        transport.extraCaFile = GameFramework::FrameworkSettings::Get("Http.ExtraCaFile");
        Engine::HttpTransport::Install(transport);
    }
    const int frameHook = Engine::EngineLoop::AddPhaseHook(Engine::Phase::Render, [&watch] { watch.AfterFrame(); });
    // A window run draws every frame into its window (through the screenshots when
    // they are asked for) and plays the mixer's sound.
    std::unique_ptr<Engine::SoundOutput> sound;
    std::unique_ptr<Engine::SceneRenderer> drawing;
    std::optional<VantorApp::Screenshots> shots;
    if (window) {
        sound = std::make_unique<Engine::SoundOutput>();
        sound->Attach();
        if (!options.screenshotDir.empty()) {
            shots.emplace(options.screenshotDir, options.screenshotEvery, window->renderer(),
                          [w = window.get()] { w->Present(); });
        } else {
            drawing = std::make_unique<Engine::SceneRenderer>(window->renderer());
            drawing->Attach([w = window.get()] { w->Present(); });
        }
    } else if (!options.screenshotDir.empty()) {
        // The phone's screen at half size.
        shots.emplace(options.screenshotDir, options.screenshotEvery, 540, 1170);
    }
    if (shots && !shots->Start()) return 1;

    AddStartupHooks();
    // The local clock starts at the machine's date-time and then follows the virtual
    // frames, as count-downs and fades do.
    Engine::Clock::SetLocalNow(Engine::Clock::LocalNow());
    Engine::EngineLoop::Boot(GameFrameworkLoad::kSceneName);
    const bool done = RunStartup(options.timeout);
    if (done) {
        watch.StartupFinished(CountLaunch());
        // A window run has the scripted player only when asked for; it plays through
        // the window's mouse, as a person does.
        const bool play = options.levels > 0 && (!window || options.levelsGiven);
        if (play) {
            VantorApp::ScriptedPlayer::TouchSink mouse;
            if (window) mouse = [w = window.get()](const Engine::Touch& t) { w->PushMouse(t); };
            VantorApp::ScriptedPlayer player(
                options.levels, [](const std::string& line) { std::cout << line << std::endl; }, mouse);
            RunUntil(
                [&player] {
                    player.BeforeFrame();
                    return player.Done() || QuitAsked();
                },
                kFramesPerLevel * options.levels);
            if (!player.Done() && !QuitAsked())
                CLog::Error("脚本玩家未能完成关卡: " + std::to_string(player.Wins()) + "/" + std::to_string(options.levels));
        }
        if (!window) {
            RunUntil(QuitAsked, options.frames);
        } else if (play) {
            // The scripted run closes its window as a person would.
            RunUntil(QuitAsked, options.frames);
            if (!QuitAsked()) window->PushClose();
            RunUntil(QuitAsked, kCloseFrames);
        } else {
            while (!QuitAsked()) Frame();
        }
        watch.TakeSnapshot();
    }
    const std::string stopped = done ? std::string() : watch.WhereItStopped();
    const bool shotsWritten = !shots || shots->Finish();
    Engine::EngineLoop::ApplicationQuit();
    // The entry saved the user store at the quit moment; a store whose changes are
    // still not on disk (the write failed) fails this check the same way.
    const bool saved = !UserDataPrefs::IsInitialized() || UserDataPrefs::OnSave();
    CLog::ReleaseLog("结束", Engine::Time::frameCount());
    // Routines still waiting (a start-up cut short) end with the run.
    Engine::Scheduler::Clear();
    Engine::EngineLoop::RemovePhaseHook(frameHook);
    shots.reset();
    drawing.reset();
    sound.reset();
    Engine::HttpTransport::Uninstall();

    if (done) {
        for (const std::string& line : watch.Summary()) std::cout << line << "\n";
        std::cout.flush();
    } else if (!QuitAsked()) {
        const std::string last = watch.LastError();
        std::cerr << "vantor_puzzle: start-up not done after " << Seconds(options.timeout) << " s: stopped at " << stopped
                  << "; last error: " << (last.empty() ? std::string("none") : last) << "\n";
    }
    if (!saved) std::cerr << "vantor_puzzle: the quit save failed\n";
    if (!done && !QuitAsked()) return 3;
    if (!saved || !shotsWritten) return 1;
    if (const int signal = g_quitSignal) {
        // Ends by the signal, as the parent asked (its handler is the default again).
        // The run ended cleanly, so SIGQUIT leaves no core file, as SIGTERM.
        if (signal == SIGQUIT) {
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_CORE, &none);
        }
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return 128 + signal;
    }
    return 0;
}
