/*
 * Carries the game from scene load to exit through a chain of flags and callbacks. Awake registers
 * the modules, Start begins the first initialisation, and Update begins each further one once the
 * previous has reported back. After the last one the layer table and the config bundle are
 * requested; the config callback merely sets isConfigLoaded, and the next Update that sees it runs
 * StartGameLogic. From then on Update ticks the whole framework, until OnGameExit sets isExited.
 */
#include "game/MineGameMain.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "ads_analytics/ReportManager.h"
#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/events/UpdateManager.h"
#include "core/fsm/FsmManager.h"
#include "core/fsm/ProcedureManager.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/EngineDefaults.h"
#include "core/settings/GamePath.h"
#include "core/util/Utils.h"
#include "data/models/DataManagerPool.h"
#include "data/models/MineGameLogicModule.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "game/config/ConfigMgr.h"
#include "game/level/LevelController.h"
#include "game/procedure/GameProcedures.h"
#include "game/process/ProcessControl.h"
#include "media/audio/AudioManager.h"
#include "media/effect/EffectModule.h"
#include "media/time/TimeModule.h"
#include "platform/Application.h"
#include "platform/AssetBundle.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "resources/bundles/VersionMondule.h"
#include "resources/pools/ObjectPoolManager.h"
#include "resources/queued/ResLoadHelper.h"
#include "resources/queued/ResourcesInfo.h"
#include "resources/queued/ResourcesModule.h"
#include "resources/task/AssetbundleModule.h"
#include "sdk/SDKToolManager.h"
#include "ui/lang/LangModule.h"
#include "ui/widgets/RedDotModule.h"
#include "ui/window/UIModule.h"

namespace GameFramework::MineGame {

namespace MineGameMainDetail {

// A decimal integer of the layer table, or 0 when the field does not parse.
int LayerNumber(std::string_view field) {
    try {
        return static_cast<int>(UtilsDetail::ToInteger(field, std::numeric_limits<int32_t>::min(),
                                                       std::numeric_limits<int32_t>::max()));
    } catch (const std::exception&) {
        // 0 is a valid layer, so an item with an unparsable field still takes effect: "x,3" acts
        // on layers 0 and 3.
        return 0;
    }
}

// The parts are views into text, which must outlive them. The loop runs one step past the end so
// that the last part is added too, with the size test guarding text[i]. Splitting "0,8_9" at '_'
// gives "0,8" and "9"; an empty text gives one empty part, and a trailing separator adds an empty
// one.
std::vector<std::string_view> Split(std::string_view text, char at) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == at) {
            parts.push_back(text.substr(from, i - from));
            from = i + 1;
        }
    return parts;
}

}  // namespace MineGameMainDetail

void MineGameMain::Awake() {
    isConfigLoaded = false;
    ApplyPhysicsAndQuality();
    AppSetting::SetCultureName("en-US");
    AppSetting::SetMineGameName(AppName);
    CLog::Log("进入到小游戏场景:" + AppSetting::MineGameName());
    // The update chain that starts the modules and later ticks them lives in this component, so
    // its object has to survive scene changes.
    Engine::Object::DontDestroyOnLoad(gameObject());
    UserDataPrefs::OnInit();
    RegisterModules();
}

void MineGameMain::ApplyPhysicsAndQuality() { ApplyPhysicsQualityDefaults(); }

// The returned modules are ignored; the calls are made for the registration alone. It has to be
// complete before Start, which takes its queue from GetAllModule.
void MineGameMain::RegisterModules() {
    GameFrameEntry::GetModule<VersionMondule>();
    GameFrameEntry::GetModule<AssetbundleModule>();
    GameFrameEntry::GetModule<ResourcesModule>();
    GameFrameEntry::GetModule<UIModule>();
    GameFrameEntry::GetModule<TimeModule>();
    GameFrameEntry::GetModule<LangModule>();
    GameFrameEntry::GetModule<RedDotModule>();
    GameFrameEntry::GetModule<EffectModule>();
    GameFrameEntry::GetModule<FsmManager>();
    GameFrameEntry::GetModule<ProcedureManager>();
    GameFrameEntry::GetModule<MineGameLogicModule>();
    GameFrameEntry::GetModule<ObjectPoolManager>();
    CLog::Log("模块注册完成");
}

void MineGameMain::Start() {
    isModuleInitRunning = true;
    moduleQueue = GameFrameEntry::GetAllModule();
    // Marking the step as done lets InitNextModule find the empty queue and finish the phase;
    // without it the start-up would wait for a callback that nobody sends.
    if (moduleQueue.empty()) {
        // Nothing to start: the next update goes on.
        isModuleInitDone = true;
        return;
    }
    std::shared_ptr<GameFrameModule> first = moduleQueue.front();
    moduleQueue.pop();
    StartModule(std::move(first));
}

// The done flag is cleared before Initialize, so that a callback arriving during that call is not
// overwritten. The callback holds a Ref instead of this and does nothing if the component is gone
// by then.
void MineGameMain::StartModule(std::shared_ptr<GameFrameModule> module) {
    isModuleInitDone = false;
    Engine::Ref<MineGameMain> self(this);
    GameFrameEntry::Initialize(module, [self] {
        if (MineGameMain* entry = self.get()) entry->OnModuleInitDone();
    });
}

// Starts at most one module per update. With three modules that each finish at once, Start begins
// the first, the next two updates begin the second and third, and the third update finds the queue
// empty and calls OnModulesInitialized. Clearing isModuleInitRunning there keeps that call from
// happening twice.
void MineGameMain::InitNextModule() {
    if (!isModuleInitRunning || !isModuleInitDone) return;
    isModuleInitDone = false;
    if (moduleQueue.empty()) {
        isModuleInitRunning = false;
        OnModulesInitialized();
        return;
    }
    std::shared_ptr<GameFrameModule> next = moduleQueue.front();
    moduleQueue.pop();
    StartModule(std::move(next));
}

void MineGameMain::Update() {
    InitNextModule();
    // Further updates may arrive after OnGameExit has asked for the object's destruction; they
    // must not tick the modules.
    if (isExited) return;
    const float dt = Engine::Time::deltaTime();
    const float real = Engine::Time::unscaledDeltaTime();
    if (isLogicStarted) {
        GameFrameEntry::Update(dt, real);
        return;
    }
    // isConfigLoaded stays true, but StartGameLogic sets isLogicStarted, so this line is not
    // reached again. Until then just the resource module is ticked, which the pending table and
    // bundle loads depend on; the full tick begins one update after the logic starts.
    if (isConfigLoaded) StartGameLogic();
    GameFrameEntry::ResourcesModuleUpdate(dt, real);
}

void MineGameMain::OnModulesInitialized() {
    CLog::Log("模块Initialize完成");
    GameFrameEntry::Start();
    if (auto lang = GameFrameEntry::HaveModule<LangModule>()) lang->SetLocalLangLibrary(langLibrary, appDefaultLangType);
    LoadLayerCollisionMatrix();
    // The loading frame: no window opens; one frame later the config load begins.
    Engine::Debug::Log("OpenLoadingUI");
    Engine::Ref<MineGameMain> self(this);
    // The Ref is passed as a parameter because parameters are copied into the coroutine's frame. A
    // capture would live in the temporary lambda, which is gone by the time the coroutine resumes.
    StartCoroutine([](Engine::Ref<MineGameMain> entry) -> Engine::Routine {
        co_await Engine::NextFrame{};
        if (MineGameMain* e = entry.get()) e->OnLoadingOpened();
    }(self));
}

// Collisions are first switched on for each pair of layers, a layer with itself included, so a
// failed load leaves them all on. The start-up does not wait for this table: the config load goes
// ahead independently.
void MineGameMain::LoadLayerCollisionMatrix() {
    for (int a = 0; a < Engine::PhysicsSettings::kLayerCount; ++a)
        for (int b = Engine::PhysicsSettings::kLayerCount - 1; b >= a; --b)
            Engine::PhysicsSettings::IgnoreLayerCollision(a, b, false);
    ResLoadHelper::LoadAsset(kLayerTable, [](const std::shared_ptr<ResourcesInfo>& handle) {
        if (!handle) return;  // the resource module reported the failed load
        const auto text = std::dynamic_pointer_cast<Engine::TextAsset>(handle->mainObject());
        if (!text) {
            CLog::Warning(std::string("层碰撞表不是文本：") + kLayerTable);
            return;
        }
        ApplyLayerCollisionPairs(text->text());
    });
}

// For example, "0,8_9_40,1_" switches off layers 0 and 8, skips "9" for its missing second field,
// warns about "40,1" and skips the empty last item.
void MineGameMain::ApplyLayerCollisionPairs(const std::string& text) {
    using namespace MineGameMainDetail;
    Engine::Debug::Log(text);
    for (std::string_view item : Split(text, '_')) {
        if (item.empty()) continue;
        const std::vector<std::string_view> fields = Split(item, ',');
        // Fields after the second are ignored, so "3,4,1" means layers 3 and 4.
        if (fields.size() < 2) continue;
        const int a = LayerNumber(fields[0]);
        const int b = LayerNumber(fields[1]);
        if (a < 0 || a >= Engine::PhysicsSettings::kLayerCount || b < 0 || b >= Engine::PhysicsSettings::kLayerCount) {
            CLog::Warning("层碰撞表中的层超出0..31，已跳过：" + std::string(item));
            continue;
        }
        Engine::PhysicsSettings::IgnoreLayerCollision(a, b, true);
    }
}

void MineGameMain::OnLoadingOpened() {
    Engine::Debug::Log("LoadingUIOpen");
    if (const SDKToolManager* tools = SDKToolManager::Instance()) tools->QvnGameStart_Override();
    // ConfigMgr outlives this component, so the tables may already be there when the scene is
    // entered again. OnConfigLoaded accepts a null bundle in that case.
    if (ConfigMgr::Instance().IsInitialize) {
        OnConfigLoaded(nullptr);
        return;
    }
    Engine::Ref<MineGameMain> self(this);
    ResLoadHelper::LoadAsset(kConfigBundle, [self](const std::shared_ptr<ResourcesInfo>& bundle) {
        if (MineGameMain* entry = self.get()) entry->OnConfigLoaded(bundle);
    });
}

void MineGameMain::OnConfigLoaded(const std::shared_ptr<ResourcesInfo>& bundle) {
    Engine::Debug::Log("ConfigLoadOver");
    ConfigMgr& config = ConfigMgr::Instance();
    if (!bundle && !config.IsInitialize) {
        // The resource module has reported the failed load: the game does not start.
        CLog::Error(std::string("配置包未能加载：") + kConfigBundle);
        return;
    }
    // The bundle has to be set before Initialize, which reads from it. When the tables are already
    // read, both calls do nothing.
    config.SetConfigABRes(bundle);
    config.Initialize();
    isConfigLoaded = true;
}

// Runs once, from Update. The three table hand-overs read ConfigMgr and so need the loaded
// configuration. ProcedurePreLoad is started last, when the procedures, tables and controllers are
// in place.
void MineGameMain::StartGameLogic() {
    ApplyGameStartSettings();
    RegisterProcedures();
    GamePath::Instance().FindMineGamePath();
    InitLanguageTable();
    InitAudioTable();
    InitEffectTable();
    RegisterControllers();
    if (auto logic = GameFrameEntry::HaveModule<MineGameLogicModule>()) logic->InitCtrl(true);
    isLogicStarted = true;
    CLog::Log("开始游戏");
    GlobalData::CheckNewDay();
    if (ReportManager* report = ReportManager::Instance()) report->StartMineGame();
    // The handler is bound to this component, so it must not stay registered beyond the
    // component's life; OnGameExit ends with ClearEvent.
    MsgDispatcher::AddEventListener(GameFramework::GlobalEventType::ExitGame, MsgDispatcher::EventHandler(this, &MineGameMain::OnGameExit));
    if (auto procedures = GameFrameEntry::HaveModule<ProcedureManager>()) procedures->StartProcedure<ProcedurePreLoad>();
}

void MineGameMain::ApplyGameStartSettings() {
    ReportManager::useReportType = UseReportType::ALL;
    Engine::Application::setTargetFrameRate(60);
    Engine::Input::setMultiTouchEnabled(false);
    Engine::QualitySettings::SetQualityLevel(5, true);
    GlobalData::SetVibration(1);
}

void MineGameMain::RegisterProcedures() {
    if (auto procedures = GameFrameEntry::HaveModule<ProcedureManager>())
        procedures->Register({std::make_shared<ProcedurePreLoad>(), std::make_shared<ProcedureStarGame>(),
                              std::make_shared<ProcedureExitGame>()});
}

void MineGameMain::RegisterControllers() {
    auto logic = GameFrameEntry::HaveModule<MineGameLogicModule>();
    // Without the logic module the rest is skipped too, including the hand-over of the
    // video-button rows.
    if (!logic) return;
    logic->RegisterLogicCtr(ProcessControl::I());
    ProcessControl::I()->InitProcedure();
    ConfigMgr::Instance().InitChanelData();
    logic->RegisterLogicCtr(LevelController::I());
    logic->RegisterLogicCtr(AudioController::I());
}

// The result of the first save is dropped on purpose, so a reported failure does not keep the data
// models from being saved.
void MineGameMain::SaveAll() {
    (void)UserDataPrefs::OnSave();
    DataManagerPool::Instance().SaveData();
}

// Before EnterGame is set, a focus change neither pauses nor saves. The message carries the pause
// state, the opposite of focus: losing focus sends true. While IsLookVideo holds, no message is
// sent, but losing focus still saves.
void MineGameMain::OnApplicationFocus(bool focus) {
    Engine::Debug::Log(std::string("OnApplicationFocus: ") + (focus ? "true" : "false"));
    if (!EnterGame) return;
    if (!GlobalData::IsLookVideo()) {
        ObjectArray args{!focus};
        MsgDispatcher::SendMessage(GameFramework::GlobalEventType::GamePause, &args);
    }
    if (!focus) {
        SaveAll();
        Engine::Debug::Log("数据存储完成");
    }
}

void MineGameMain::OnApplicationQuit() { SaveAll(); }

void MineGameMain::OnGameExit(ObjectArray*) {
    Engine::Debug::Log("客户端逻辑退出完成，开始释放资源");
    AudioManager::Instance().Destroy();
    // Set ahead of the Destroy calls so that Update stops ticking modules from here on.
    isExited = true;
    Engine::Object::Destroy(gameObject());
    Engine::Object::Destroy(UpdateManager::Instance().gameObject());
    // Leaving for another game keeps the last win as well as the user store.
    SaveAll();
    MsgDispatcher::ClearEvent();
    // The flag is static and would otherwise stay true for the next time the scene is entered.
    EnterGame = false;
}


// Entries are keyed by the row's own id, not by the source table's key. The map owns them and
// passes to the language module as a whole.
void MineGameMain::InitLanguageTable() {
    auto table = std::make_unique<LangModule::LangMap>();
    const auto& rows = ConfigMgr::Instance().dicLanguage;
    table->reserve(rows.size());
    for (const auto& [key, row] : rows) {
        auto data = std::make_unique<LangData>();
        data->id = row.id;
        data->zh_cn = row.zh_cn;
        data->zh_tw = row.zh_tw;
        data->en = row.en;
        data->ja = row.ja;
        data->ko = row.ko;
        table->emplace(row.id, std::move(data));
    }
    GameFrameEntry::GetModule<LangModule>()->SetLangData(std::move(table));
}

void MineGameMain::InitAudioTable() {
    std::vector<AudioData> list;
    const auto& rows = ConfigMgr::Instance().dicAudio;
    list.reserve(rows.size());
    for (const auto& [key, row] : rows) {
        AudioData data;
        data.id = row.id;
        data.VoiceType = static_cast<GameFramework::VoiceType>(row.VoiceType);
        data.Atype = row.Atype;
        data.Ptype = row.Ptype;
        data.StartTime = row.StartTime;
        data.EndTime = row.EndTime;
        // A table value of 80 becomes 0.8.
        data.Vol = static_cast<float>(row.Vol) / 100.0f;
        data.ResPath = row.ResPath;
        list.push_back(std::move(data));
    }
    AudioManager::Instance().InitAudioManager(list);
}

void MineGameMain::InitEffectTable() {
    EffectModule::EffectTable table;
    for (const auto& [key, row] : ConfigMgr::Instance().dicEffect) {
        EffectData data;
        data.id = row.id;
        data.type = row.type;
        data.res = row.res;
        data.duration = row.duration;
        table.emplace(row.id, std::move(data));
    }
    GameFrameEntry::GetModule<EffectModule>()->SetEffectData(std::move(table));
}

}  // namespace GameFramework::MineGame
