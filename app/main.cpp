// The headless app: boots the engine stand-in with the packaged app data and drives
// its frame loop through the framework as far as it stands, writing tagged lines.
//
//   vantor_puzzle [--data-dir DIR] [--frames N]
//
// Exit status: 0 when the frames ran and the quit save succeeded; 1 when the data
// folder cannot be used or the quit save failed (one line says which); 2 for bad
// arguments (with the usage line). SIGTERM, SIGINT and SIGHUP end the run at the
// next frame through the engine's quit moment (so the quit save runs); the process
// then ends by that signal, or with 1 when the quit save failed.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/fsm/FsmManager.h"
#include "core/fsm/ProcedureManager.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/BundleLimits.h"
#include "core/settings/GamePath.h"
#include "core/startup/FrameworkTypes.h"
#include "data/userdata/UserDataPrefs.h"
#include "resources/bundles/VersionMondule.h"
#include "resources/queued/ResourcesModule.h"
#include "resources/task/AssetbundleModule.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/HttpTransport.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "sdk/ZelSDKManager.h"

using namespace GameFramework;

namespace {

constexpr const char* kUsage = "usage: vantor_puzzle [--data-dir DIR] [--frames N]  (N from 1 to 100000000, default 180)";
constexpr int kMaxFrames = 100000000;

struct Options {
    std::string dataDir;
    int frames = 180;
};

std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/vantor_puzzle";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/vantor_puzzle";
    return (std::filesystem::temp_directory_path() / "vantor_puzzle").string();
}

// The boot scene's driver: reads the project settings, reports the data layout,
// brings the framework's modules up one per frame and ticks them.
class BootDriver : public Engine::Behaviour {
public:
    void Start() override {
        GameFrameEntry::GetModule<FsmManager>();
        GameFrameEntry::GetModule<ProcedureManager>();
        GameFrameEntry::GetModule<VersionMondule>();
        GameFrameEntry::GetModule<AssetbundleModule>();
        GameFrameEntry::GetModule<ResourcesModule>();
        StartCoroutine(InitModules());
        CLog::GFDefaultLog("游戏名称", AppSetting::MineGameName());
        CLog::GFDefaultLog("StreamingAssetsPath", AppSetting::StreamingAssetsPath());
        GamePath& paths = GamePath::Instance();
        paths.FindMineGamePath();
        CLog::GFDefaultLog("RootPath", paths.RootPath());
        CLog::GFDefaultLog("MineGameDataPath", paths.MineGameDataPath());
        // The user store keeps a launch count across runs.
        UserDataPrefs::OnInit();
        const int launches = UserDataPrefs::GetInt("AppLaunchCount") + 1;
        UserDataPrefs::SetInt("AppLaunchCount", launches);
        CLog::GFDefaultLog("启动次数", launches);
        StartCoroutine(ReadSettings());
        ZelSDKManager::Instance()->AdddStartGameAction(
            [](const std::string& name) { CLog::GFDefaultLog("showVantorGame: " + name); });
    }
    void Update() override {
        if (GameFrameEntry::IsStarted())
            GameFrameEntry::Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
        if (Engine::Time::frameCount() % 60 == 0) CLog::Log(LogTAG::Time, "frame", Engine::Time::frameCount(), "time", Engine::Time::time());
    }

    void OnApplicationQuit() override {
        quitSaveFailed = !UserDataPrefs::OnSave();
        GameFrameEntry::Shutdown();
    }

    static inline bool quitSaveFailed = false;

private:
    Engine::Routine InitModules() {
        auto modules = GameFrameEntry::GetAllModule();
        while (!modules.empty()) {
            auto module = modules.front();
            modules.pop();
            bool done = false;
            GameFrameEntry::Initialize(module, [&done] { done = true; });
            co_await Engine::WaitUntil{[&done] { return done; }};
            const GameFrameModule& initialized = *module;
            CLog::GFDefaultLog("模块初始化完成", Engine::TypeRegistry::FullName(typeid(initialized)));
        }
        GameFrameEntry::Start();
        CLog::GFDefaultLog("框架启动完成");
    }

    Engine::Routine ReadSettings() {
        co_await AppSetting::LoadProjectSetting();
        if (AppSetting::PSetting && AppSetting::PSetting->VerifyLangValue())
            CLog::Log(LogTAG::Config, "ProjectSetting", "defaultLang", AppSetting::PSetting->defaultLang, "langLibrary",
                      AppSetting::PSetting->langLibrary);
    }
};

// A frame count: decimal digits only, from 1 to kMaxFrames.
std::optional<int> ParseFrames(const std::string& text) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text[0] == '-' || ec != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > kMaxFrames)
        return std::nullopt;
    return value;
}

// Fills the options; an exit status when the run must not start (help, bad arguments).
std::optional<int> ParseArguments(int argc, char** argv, Options& options) {
    auto bad = [](const std::string& problem) {
        std::cerr << "vantor_puzzle: " << problem << "\n" << kUsage << "\n";
        return 2;
    };
    options.dataDir = DefaultDataDir();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage << "\n";
            return 0;
        }
        if (arg != "--data-dir" && arg != "--frames") return bad("unknown argument: " + arg);
        if (i + 1 >= argc) return bad(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--data-dir") {
            if (value.empty()) return bad("--data-dir needs a folder");
            options.dataDir = value;
        } else if (const auto frames = ParseFrames(value)) {
            options.frames = *frames;
        } else {
            return bad("bad frame count: " + value);
        }
    }
    return std::nullopt;
}

bool Unusable(const std::string& dir, const std::string& why) {
    std::cerr << "vantor_puzzle: cannot use the data folder " << dir << ": " << why << "\n";
    return false;
}

// The persistent-data folder, created when missing, and the framework's folders in
// it (made by the path layout); false after one line saying why one is unusable.
bool PrepareDataFolders(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Unusable(dir, ec.message());
    if (!std::filesystem::is_directory(dir, ec)) return Unusable(dir, "it is not a folder");
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return Unusable(dir, std::strerror(errno));
    try {
        const GamePath& paths = GamePath::Instance();
        for (const std::string& folder : {paths.RootPath(), paths.LogPath(), paths.UserDataPath()}) {
            if (!std::filesystem::is_directory(folder, ec)) return Unusable(dir, folder + " is not a folder");
        }
    } catch (const std::filesystem::filesystem_error& e) {
        return Unusable(dir, e.path1().string() + ": " + e.code().message());
    } catch (const std::exception& e) {
        return Unusable(dir, e.what());
    }
    return true;
}

// The signal that asked the run to end, or 0.
volatile std::sig_atomic_t g_quitSignal = 0;

void OnQuitSignal(int signal) { g_quitSignal = signal; }

// SIGTERM, SIGINT and SIGHUP ask for the quit moment once; a second one ends the
// process at once (saves are atomic, so that loses at most the unsaved changes).
void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

// The exit status after the quit moment.
int QuitStatus() {
    if (BootDriver::quitSaveFailed) {
        std::cerr << "vantor_puzzle: the quit save failed\n";
        return 1;
    }
    if (const int signal = g_quitSignal) {
        // Ends by the signal, as the parent asked (its handler is the default again).
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return 128 + signal;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto status = ParseArguments(argc, argv, options)) return *status;

    Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
    Engine::Application::setPersistentDataPath(options.dataDir);
    Engine::Application::setDataPath(GF_APP_DATA_DIR);
    Engine::Debug::SetStderrSink(true, /*stripMarkup=*/!::isatty(2));
    if (!PrepareDataFolders(options.dataDir)) return 1;
    InstallQuitSignals();
    Engine::HttpTransport::Install();

    Engine::EngineLoop::AddStartupHook(Engine::StartupHook::BeforeSceneLoad, [] {
        RegisterAllTypes();
        GameFrameWorkQorv::MainThreadId = Engine::Thread::CurrentId();
        BundleLimits::Install();
        // The packaged bundle list is enciphered (release bundles).
        AppSetting::SetIsReleaseAB(true);
        CLog::ReleaseLog("启动");
        // The stand-in Android library answers from the packaged device profile.
        std::string error;
        if (!Engine::AndroidLibrary::LoadProfileFile(Engine::Application::dataPath() + "/AndroidDevice.json", &error))
            CLog::Error("AndroidDevice.json: " + error);
        ZelSDKManager::InitSDK();
    });
    Engine::SceneManager::RegisterScene("Boot", [](Engine::Scene&) {
        Engine::GameObject::Create("BootDriver")->AddComponent<BootDriver>();
    });
    Engine::EngineLoop::Boot("Boot");
    Engine::EngineLoop::RunUntil([] { return g_quitSignal != 0; }, options.frames);
    Engine::EngineLoop::ApplicationQuit();
    CLog::ReleaseLog("结束", Engine::Time::frameCount());
    // Routines still waiting (a start-up cut short by the frame count) end with the run.
    Engine::Scheduler::Clear();
    Engine::HttpTransport::Uninstall();
    return QuitStatus();
}
