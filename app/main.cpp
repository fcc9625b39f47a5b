// The headless app: boots the engine stand-in with the packaged app data and drives
// its frame loop through the framework as far as it stands, writing tagged lines.
//
//   vantor_puzzle [--data-dir DIR] [--frames N]
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/fsm/FsmManager.h"
#include "core/fsm/ProcedureManager.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/GamePath.h"
#include "data/userdata/UserDataPrefs.h"
#include "resources/ResourcesTypes.h"
#include "resources/bundles/VersionMondule.h"
#include "resources/queued/ResourcesModule.h"
#include "sdk/SDKToolManager.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"

using namespace GameFramework;

namespace {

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
    }
    void Update() override {
        if (GameFrameEntry::IsStarted())
            GameFrameEntry::Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
        if (Engine::Time::frameCount() % 60 == 0) CLog::Log(LogTAG::Time, "frame", Engine::Time::frameCount(), "time", Engine::Time::time());
    }

    void OnApplicationQuit() override {
        UserDataPrefs::OnSave();
        GameFrameEntry::Shutdown();
    }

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

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = DefaultDataDir();
    int frames = 180;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--data-dir" && i + 1 < argc) {
            dataDir = argv[++i];
        } else if (arg == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "usage: vantor_puzzle [--data-dir DIR] [--frames N]\n";
            return 0;
        } else {
            std::cerr << "unknown argument: " << arg << "\n";
            return 2;
        }
    }

    std::filesystem::create_directories(dataDir);
    Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
    Engine::Application::setPersistentDataPath(dataDir);
    Engine::Application::setDataPath(GF_APP_DATA_DIR);
    Engine::Debug::SetStderrSink(true, /*stripMarkup=*/!::isatty(2));

    Engine::EngineLoop::AddStartupHook(Engine::StartupHook::BeforeSceneLoad, [] {
        GameFrameWorkQorv::MainThreadId = Engine::Thread::CurrentId();
        RegisterResourcesTypes();
        SDKToolManager::InstallGamePackQueries();
        // The packaged bundle list is enciphered (release bundles).
        AppSetting::SetIsReleaseAB(true);
        CLog::ReleaseLog("启动");
    });
    Engine::SceneManager::RegisterScene("Boot", [](Engine::Scene&) {
        Engine::GameObject::Create("BootDriver")->AddComponent<BootDriver>();
    });
    Engine::EngineLoop::Boot("Boot");
    Engine::EngineLoop::RunFrames(frames);
    Engine::EngineLoop::ApplicationQuit();
    CLog::ReleaseLog("结束", Engine::Time::frameCount());
    return 0;
}
