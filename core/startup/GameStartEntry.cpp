/*
 * Drives a game's start as a chain of callbacks: Awake prepares the settings and starts the first
 * module, and the completion handlers start the next ones. With bundle loading the order is
 * VersionMondule, AssetbundleModule, ResourcesModule, UIModule; with UseNewRes it is
 * VersionMondule, YOResourcesModule, UIModule. The chain later pauses twice for the game, until it
 * calls LoadingUIShow and then InitConfigOver. Two flags decide what Update ticks in each phase,
 * and the ExitGame message ends the run.
 */
#include "core/startup/GameStartEntry.h"

#include "core/base/TeamType.h"

#include "ads_analytics/ReportManager.h"
#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/events/UpdateManager.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/EngineDefaults.h"
#include "core/settings/GamePath.h"
#include "data/models/DataManagerPool.h"
#include "data/models/MineGameLogicModule.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "media/MediaModules.h"
#include "platform/Application.h"
#include "platform/Object.h"
#include "platform/Time.h"
#include "sdk/SDKToolManager.h"
#include "ui/lang/LangModule.h"

namespace GameFramework {

void IGameStart::LoadingUIShow() {
    if (startEntry) startEntry->LoadConfig();
}

void IGameStart::InitConfigOver() {
    if (startEntry) startEntry->StartGameLogic();
}

void GameStartEntry::LogInit(const std::string& text) const {
    if (isShowInitGameLog) CLog::Log(text);
}

void GameStartEntry::Initialize(const char* moduleName, std::function<void()> next, const ObjectArray& args) {
    // The registry is asked by full name, so "Fsm.FsmManager" becomes
    // "GameFramework.Fsm.FsmManager" with the default namespace.
    GameFrameEntry::Initialize(GameFrameEntry::GetModule(moduleNamespace + "." + moduleName), std::move(next), args);
}

void GameStartEntry::Awake() {
    AppSetting::SetAutoSaveData(m_AutoSaveData);
    AppSetting::SetGameCode(gameCode);
    if (!gameStart) gameStart = gameObject()->GetComponent<IGameStart>();
    if (!gameStart) {
        CLog::Error("游戏启动失败，缺少游戏启动入口脚本");
        // Returning here leaves the chain unstarted; both update flags keep their initial false,
        // so Update ticks nothing.
        return;
    }
    // Set before the chain starts, because LoadingUIShow and InitConfigOver silently do nothing
    // without it.
    gameStart->startEntry = this;
    AppSetting::SetCultureBasedOnSetting();
    std::string name = AppName;
    // In a collection the values in GlobalData replace the entry's own name and languages; the
    // language pair is used later, when OnCoreModulesInitOver passes it to LangModule.
    if (AppSetting::IsGameColletion()) {
        name = GlobalData::MineAppName;
        AppName = name;
        langLibrary = GlobalData::localELangLibrary;
        appDefaultLangType = GlobalData::appDefaultLangType;
    }
    AppSetting::SetMineGameName(name);
    Engine::Object::DontDestroyOnLoad(gameObject());
    UserDataPrefs::OnInit();
    Initialize("VersionMondule", [this] { OnVersionModuleInitOver(); });
}

void GameStartEntry::OnVersionModuleInitOver() {
    LogInit("VersionMondule初始化完成");
    if (!AppSetting::UseNewRes())
        Initialize("AssetbundleModule", [this] { OnAssetModuleInitOver(); });
    else
        Initialize("YOResourcesModule", [this] { OnAssetModuleInitOver(); },
                   ObjectArray{3, TeamType::Team3});
}

void GameStartEntry::OnAssetModuleInitOver() {
    LogInit("资源模块初始化完成");
    if (!AppSetting::UseNewRes())
        Initialize("ResourcesModule", [this] { OnResourcesModuleInitOver(); });
    else
        Initialize("UIModule", [this] { OnUIModuleInitOver(); });
}

void GameStartEntry::OnResourcesModuleInitOver() { Initialize("UIModule", [this] { OnUIModuleInitOver(); }); }

void GameStartEntry::OnUIModuleInitOver() {
    LogInit("UI模块初始化完成，开始初始化其他次级模块");
    // These six get no completion callback, so the chain goes on without waiting for them; only
    // ProcedureManager's completion leads to the next step.
    for (const char* name : {"LangModule", "Fsm.FsmManager", "MineGameLogicModule", "TimeModule", "EffectModule",
                             "ObjectPool.ObjectPoolManager"})
        Initialize(name, nullptr);
    Initialize("Procedure.ProcedureManager", [this] { OnCoreModulesInitOver(); });
}

void GameStartEntry::OnCoreModulesInitOver() {
    GameFrameEntry::Start();
    LogInit("核心模块初始化完成");
    GamePath::Instance().FindMineGamePath();
    // From here until StartGameLogic only the resource tick runs, so loading can progress while
    // the registry's full update is still held back.
    IsResourcesUpdate = true;
    if (auto lang = std::dynamic_pointer_cast<LangModule>(GameFrameEntry::GetModule(moduleNamespace + ".LangModule")))
        lang->SetLocalLangLibrary(langLibrary, appDefaultLangType);
    MsgDispatcher::SendMessage(GlobalEventType::GF_InitFinish);
    gameStart->InitPatchManager();
}

void GameStartEntry::LoadConfig() {
    LogInit("LoadingUIOpen");
    if (const SDKToolManager* tools = SDKToolManager::Instance()) tools->QvnGameStart_Override();
    if (AppSetting::UseNewRes()) {
        // InitConfig_newRes is empty by default, so on this path the game itself must see to it
        // that InitConfigOver is called, or the start stops here.
        gameStart->InitConfig_newRes();
        return;
    }
    if (ConfigBundleLoader)
        ConfigBundleLoader(kConfigBundle, [this](std::shared_ptr<ResourcesInfo> res) { OnConfigLoadOver(res); });
    else
        CLog::Error("ConfigLoad: no bundle loader");
}

void GameStartEntry::OnConfigLoadOver(const std::shared_ptr<ResourcesInfo>& configRes) {
    LogInit("ConfigLoadOver");
    gameStart->InitConfig(configRes);
}

void GameStartEntry::StartGameLogic() {
    LogInit("开始初始化进游戏前的逻辑");
    if (AppSetting::IsGameColletion()) ApplyPhysicsQualityDefaults();
    gameStart->SetLayerCollisionMatrix();
    gameStart->MnieGameProjectSetting();
    gameStart->RegisterProcedure();
    gameStart->RegisterLogicCtr();
    AudioManager::Instance().InitAudioManager();
    // A fast start still starts the data-model pool, without models or controllers.
    if (auto logic = std::dynamic_pointer_cast<MineGameLogicModule>(
            GameFrameEntry::GetModule(moduleNamespace + ".MineGameLogicModule")))
        logic->InitCtrl(!m_Fastmode);
    // The full update takes over from the resource tick; with both flags set, a frame would run
    // both.
    IsRunUpdate = true;
    IsResourcesUpdate = false;
    LogInit("开始游戏");
    GameFrameEntry::CommonSettings();
    if (ReportManager* report = ReportManager::Instance()) report->StartMineGame();
    // Registered only now, so an ExitGame sent earlier does not reach this entry.
    MsgDispatcher::AddEventListener(GlobalEventType::ExitGame, MsgDispatcher::EventHandler(this, &GameStartEntry::OnExitGame));
    gameStart->StartGame();
}

// The qualified name is needed: an unqualified call would find this member first and recurse
// without end.
void GameStartEntry::ApplyPhysicsQualityDefaults() { GameFramework::ApplyPhysicsQualityDefaults(); }

void GameStartEntry::Update() {
    if (IsExit) return;
    const float dt = Engine::Time::deltaTime();
    const float real = Engine::Time::unscaledDeltaTime();
    if (IsResourcesUpdate) GameFrameEntry::ResourcesModuleUpdate(dt, real);
    if (IsRunUpdate) GameFrameEntry::Update(dt, real);
}

void GameStartEntry::OnExitGame(ObjectArray*) {
    LogInit("客户端逻辑退出完成，开始释放资源");
    AudioManager::Instance().Destroy();
    IsExit = true;
    Engine::Object::Destroy(gameObject());
    Engine::Object::Destroy(UpdateManager::Instance().gameObject());
    (void)UserDataPrefs::OnSave();
    MsgDispatcher::ClearEvent();
    // With EnterGame false, later focus changes neither send GamePause nor save.
    EnterGame = false;
}

void GameStartEntry::SaveAll() const {
    (void)UserDataPrefs::OnSave();
    DataManagerPool::Instance().SaveData();
}

void GameStartEntry::OnApplicationFocus(bool focus) {
    LogInit(std::string("OnApplicationFocus: ") + (focus ? "true" : "false"));
    if (!EnterGame) return;
    if (!GlobalData::IsLookVideo()) {
        // The message carries the pause state: losing focus sends true, regaining it sends false.
        // While IsLookVideo holds no message is sent, yet the save below still applies.
        ObjectArray args{!focus};
        MsgDispatcher::SendMessage(GlobalEventType::GamePause, &args);
    }
    if (!focus && m_AutoSaveData) {
        SaveAll();
        LogInit("数据存储完成");
    }
}

// Unlike focus loss, quitting saves whatever m_AutoSaveData and EnterGame hold.
void GameStartEntry::OnApplicationQuit() { SaveAll(); }

}  // namespace GameFramework
