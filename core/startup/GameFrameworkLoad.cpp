#include "core/startup/GameFrameworkLoad.h"


#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/PathComponent.h"
#include "data/userdata/GlobalData.h"
#include "debugger/DebuggerSystemKalm.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "sdk/SdkRoute.h"
#include "sdk/ZelSDKManager.h"

namespace GameFramework {

void GameFrameworkLoad::RegisterScene() {
    Engine::SceneManager::RegisterScene(kSceneName, [](Engine::Scene&) {
        Engine::GameObject::Create(kSceneName)->AddComponent<GameFrameworkLoad>();
        // The debugger's canvas tree, kept across scene loads (off in a release
        // build until the debugger gate opens it).
        DebuggerSystemKalm::PlaceTree();
    });
}

void GameFrameworkLoad::Awake() {
    current_ = this;
    if (CloseAllWindows) CloseAllWindows();
}

void GameFrameworkLoad::OnDestroy() {
    if (current_ == this) current_ = nullptr;
}

void GameFrameworkLoad::Start() {
    // The platform's name becomes folders: only one safe path component; an empty
    // name keeps the "no game" fallback of the driver's table.
    // A name the SDK manager kept from an early callback comes back at once, while
    // this step still has to shut the previous modules down: it is only stored
    // then, and the entry table below starts the game once.
    if (ZelSDKManager* sdk = ZelSDKManager::Instance()) {
        handingOver_ = true;
        sdk->AdddStartGameAction([](const std::string& name) {
            if (!name.empty() && !IsSafePathComponent(name)) {
                CLog::Error("showVantorGame: 游戏名不可用作文件夹名，已拒绝 len=" + std::to_string(name.size()));
                return;
            }
            GlobalData::MineAppName = name;
            if (current_ && !current_->handingOver_) current_->StartQvnGame();
        });
        handingOver_ = false;
    }
    CLog::Log("进入到GameFrameworkLoad场景");
    GameFrameEntry::Shutdown();
    const bool noGame = GlobalData::MineAppName == "-1";
    if (GameFrameEntry::IsGoGameMenu) {
        if (noGame) {
            SdkRoute::GoUnionGameHomeStatic();
        } else if (GameFrameEntry::GameMenuSceneName.empty()) {
            CLog::Error("游戏菜单场景是空的");
        } else {
            Engine::SceneManager::LoadScene(GameFrameEntry::GameMenuSceneName);
        }
    } else if (!noGame) {
        StartQvnGame();
    } else if (IsFirstEnterLoadScene) {
        IsFirstEnterLoadScene = false;
    } else {
        SdkRoute::ShowUnionGameStatic(GlobalData::EngineType, GlobalData::GameName);
    }
}

void GameFrameworkLoad::StartQvnGame() {
    IsStartInitialize = false;
    AppSetting::SetMineGameName(GlobalData::MineAppName);
    for (const char* name : {"VersionMondule", "AssetbundleModule", "ResourcesModule"})
        GameFrameEntry::GetModule(moduleNamespace + "." + name);
    queue = GameFrameEntry::GetAllModule();
    IsStartInitialize = true;
    BeginNext();
}

void GameFrameworkLoad::BeginNext() {
    auto module = queue.front();
    queue.pop();
    GameFrameEntry::Initialize(module, [this] { OneGameFrameModuleInitializeOver(); });
}

void GameFrameworkLoad::Update() {
    if (!IsStartInitialize || !InitializeNextGameFrameModule) return;
    InitializeNextGameFrameModule = false;
    if (queue.empty()) {
        IsStartInitialize = false;
        GameFrameInitOver();
    } else {
        BeginNext();
    }
}

void GameFrameworkLoad::GameFrameInitOver() {
    CLog::Log("模块Initialize完成");
    StartMineGame();
}

void GameFrameworkLoad::StartMineGame() {
    GameFrameEntry::Start();
    if (LoadGameScene) LoadGameScene(kGameSceneName);
    GameFrameEntry::ResourcesModuleUpdate(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
}

}  // namespace GameFramework
