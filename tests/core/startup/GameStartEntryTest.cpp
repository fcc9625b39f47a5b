// The framework start entry: the module chain, the hand-over to the game's start
// component, the per-frame ticking, focus and quit saves, and the exit.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/TeamType.h"
#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/registry/GameFrameModule.h"
#include "core/settings/AppSetting.h"
#include "core/startup/FrameworkTypes.h"
#include "core/startup/GameStartEntry.h"
#include "data/config/ConfigRead.h"
#include "data/models/DataManagerPool.h"
#include "data/models/IControl.h"
#include "data/models/MineGameLogicModule.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "media/MediaModules.h"
#include "resources/queued/ResourcesInfo.h"
#include "platform/Application.h"
#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "resources/queued/ResourcesModule.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/TwelveModules.h"
#include "ui/lang/LangModule.h"

namespace StartEntryTests {
namespace {

using namespace GameFramework;

// One log shared by the fake modules, the start component and the config loader, so a single
// vector comparison checks the order of calls across them. Tests clear calls between phases to
// look at one phase at a time.
struct Record {
    std::vector<std::string> calls;
    // Frame() raises it before running the engine frame, so the suffix @0 means that a module
    // began inside Create(), before any frame ran.
    int step = 0;  // the frame step of each module begin, as "name@step"
    // Keeps ProcedureManager from completing its Init, which leaves the chain open until a test
    // calls Complete() on that module. It has to be set before Create(), because the chain runs in
    // there.
    bool holdProcedures = false;
    std::function<void()> atProjectSetting;  // run by the game's MnieGameProjectSetting
};
// The record is a function-local static and outlives a single test, which is why SetUp assigns a
// fresh one.
Record& Rec() {
    static Record r;
    return r;
}

// Base decides what the module is for the entry (see ChainBase), while the overrides here replace
// its behaviour with log entries and do not call the Base versions.
template <class Base>
class ChainModule : public Base {
public:
    virtual const char* Name() const = 0;
    void Init(const ObjectArray&) override {
        // The entry is written before CompleteInit(), so the log keeps the order in which modules
        // began even when completing one starts the next within the same call.
        Rec().calls.push_back(std::string("init ") + Name() + "@" + std::to_string(Rec().step));
        // Wrapped in std::string because comparing two const char pointers would compare
        // addresses, not text.
        if (std::string(Name()) == "ProcedureManager" && Rec().holdProcedures) return;
        // The explicit this-> is required: the member comes from a base that depends on the
        // template parameter and would not be found by its bare name.
        this->CompleteInit();
    }
    void Start() override {}
    // The "tick " prefix is what Ticks() filters on, so both must change together.
    void Update(float, float) override { Rec().calls.push_back(std::string("tick ") + Name()); }
    void Shutdown() override { this->IsInitialized = false; }
    // Finishes a module from outside after holdProcedures made its Init return early.
    void Complete() { this->CompleteInit(); }
};

// The chain's language module (priority 30) and logic module (12) are real ones
// underneath, so that the entry can hand them the language library and the start.
template <int Priority>
struct ChainBase {
    using type = GameFrameModule;
};
// The match is by priority number alone. If the number in the module list changes without this
// one, the module silently falls back to the plain GameFrameModule base.
template <>
struct ChainBase<30> {
    using type = GameFramework::LangModule;
};
// FastModeStartsThePoolWithoutTheControllers casts this module to MineGameLogicModule to reach its
// controls; with the plain base that cast would give null.
template <>
struct ChainBase<12> {
    using type = GameFramework::MineGameLogicModule;
};

// The class name and the text returned by Name() come from the same token, so the log entries
// cannot drift from the types.
#define CHAIN_MODULE(NAME, PRIORITY)                                                   \
    class NAME final : public ChainModule<ChainBase<PRIORITY>::type> {                 \
    public:                                                                            \
        int Priority() const override { return PRIORITY; }                            \
        const char* Name() const override { return #NAME; }                            \
    };
// SetUp walks the same list with a second macro, so an entry added to the list is both defined
// here and registered there.
GF_TWELVE_MODULES(CHAIN_MODULE)
#undef CHAIN_MODULE

// The package-loading module, which records the arguments it is given.
class YOResourcesModule final : public ChainModule<GameFrameModule> {
public:
    int Priority() const override { return 120; }
    const char* Name() const override { return "YOResourcesModule"; }
    void Init(const ObjectArray& args) override {
        // With two arguments the entry reads, for example, "init YOResourcesModule@0 3 1": play
        // mode 3, then team value 1. any_cast demands the exact boxed type and throws bad_any_cast
        // otherwise; any other argument count leaves the bare name, which fails the chain
        // comparison.
        std::string call = std::string("init YOResourcesModule@") + std::to_string(Rec().step);
        // A boxed play mode and a boxed team.
        if (args.size() == 2) call += " " + std::to_string(std::any_cast<int>(args[0])) + " " +
                                      std::to_string(static_cast<int>(std::any_cast<TeamType>(args[1])));
        Rec().calls.push_back(call);
        CompleteInit();
    }
};

// Logs each callback and does nothing to move the start along. After InitPatchManager the sequence
// therefore waits until the test itself calls LoadingUIShow() and then InitConfigOver(), which
// lets it inspect the state between the phases.
class TestStart : public IGameStart {
public:
    void InitPatchManager() override { Rec().calls.push_back("InitPatchManager"); }
    void InitConfig(const std::shared_ptr<ResourcesInfo>&) override { Rec().calls.push_back("InitConfig"); }
    void InitConfig_newRes() override { Rec().calls.push_back("InitConfig_newRes"); }
    void StartGame() override { Rec().calls.push_back("StartGame"); }
    void MnieGameProjectSetting() override {
        Rec().calls.push_back("MnieGameProjectSetting");
        // Calling an empty std::function throws bad_function_call, and most tests leave this hook
        // unset.
        if (Rec().atProjectSetting) Rec().atProjectSetting();
    }
    void RegisterProcedure() override { Rec().calls.push_back("RegisterProcedure"); }
    void RegisterLogicCtr() override { Rec().calls.push_back("RegisterLogicCtr"); }
    void SetLayerCollisionMatrix() override { Rec().calls.push_back("SetLayerCollisionMatrix"); }
};

// A lookup string, not the C++ namespace of these classes. The names registered in SetUp and the
// entry's moduleNamespace both use it and have to agree for the chain to find its modules.
constexpr const char* kNamespace = "GameFramework.StartEntryTests";

class GameStartEntryTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The chain names three modules by their sub-namespace.
        const auto name = [](const char* module) {
            const std::string m = module;
            // FsmManager becomes "GameFramework.StartEntryTests.Fsm.FsmManager", while UIModule
            // gets no middle part. Tests that fetch a module by name must include the same
            // sub-namespace.
            const std::string sub = m == "FsmManager" ? "Fsm." : m == "ProcedureManager" ? "Procedure."
                                  : m == "ObjectPoolManager" ? "ObjectPool." : "";
            return std::string(kNamespace) + "." + sub + m;
        };
// Defined inside SetUp because it uses the local lambda above. PRIORITY is accepted to fit the
// two-argument form of the list but not used; the module's own Priority() supplies the value.
#define REGISTER_CHAIN_MODULE(NAME, PRIORITY) Engine::TypeRegistry::Register<NAME, GameFrameModule>(name(#NAME));
        GF_TWELVE_MODULES(REGISTER_CHAIN_MODULE)
        REGISTER_CHAIN_MODULE(YOResourcesModule, 120)
#undef REGISTER_CHAIN_MODULE
        Rec() = Record();
        // The loader is a static member shared by the whole process, so the previous one is kept
        // here and put back in TearDown.
        saveLoader_ = GameStartEntry::ConfigBundleLoader;
        // Calls done at once with a null bundle, so InitConfig follows in the same LoadingUIShow()
        // call and no frame is needed in between.
        GameStartEntry::ConfigBundleLoader = [](const std::string& path, std::function<void(std::shared_ptr<ResourcesInfo>)> done) {
            Rec().calls.push_back("load " + path);
            done(nullptr);
        };
    }
    void TearDown() override {
        GameStartEntry::ConfigBundleLoader = saveLoader_;
        // Also static: left at true, it would let the focus handling of a later test act as if its
        // game had begun.
        GameStartEntry::EnterGame = false;
        CLog::SetIsShowLog(true);  // the common settings of a game start may turn it off
        FrameworkTest::TearDown();
    }
    // The entry's object: the start component (unless without), then the entry.
    GameStartEntry* Create(bool withStart = true, const std::function<void(GameStartEntry&)>& configure = nullptr) {
        Engine::GameObject* go = Engine::GameObject::Create("Entry");
        // The object stays inactive while it is put together, so the entry starts with its start
        // component, names and flags already in place. SetActive(true) below then runs the start,
        // and the chain is already in the record when Create() returns.
        go->SetActive(false);
        // With withStart false start_ is not assigned, so such a test must not use it.
        if (withStart) start_ = go->AddComponent<TestStart>();
        entry_ = go->AddComponent<GameStartEntry>();
        entry_->moduleNamespace = kNamespace;
        entry_->AppName = "puzzle";
        entry_->gameCode = "code7";
        // Runs after the standard values, so it can override them, and before activation, so the
        // entry sees the result during its start.
        if (configure) configure(*entry_);
        go->SetActive(true);
        return entry_;
    }
    void Frame() {
        // Raised first, so that whatever begins during the first frame is marked @1 and not @0.
        ++Rec().step;
        Engine::EngineLoop::RunFrames(1);
    }
    std::vector<std::string> Ticks() const {
        std::vector<std::string> out;
        // rfind with position 0 can match at the very beginning alone, which makes it a
        // starts-with test.
        for (const auto& c : Rec().calls)
            if (c.rfind("tick ", 0) == 0) out.push_back(c);
        return out;
    }
    GameStartEntry::ConfigLoader saveLoader_;
    TestStart* start_ = nullptr;
    GameStartEntry* entry_ = nullptr;
};

TEST_F(GameStartEntryTest, ChainOrderAndHandOver) {
    int initFinish = 0;
    // Registered before Create(), since the message is sent during that call and a later listener
    // would miss it.
    auto listener = MsgDispatcher::AddScopedEventListener(GlobalEventType::GF_InitFinish, [&](ObjectArray*) { ++initFinish; });
    Create();
    EXPECT_EQ(initFinish, 1);
    EXPECT_EQ(AppSetting::MineGameName(), "puzzle");
    EXPECT_EQ(AppSetting::GameCode(), "code7");
    // The @0 on each entry shows that the chain runs to its end inside Create() when the modules
    // complete at once.
    const std::vector<std::string> chain = {
        "init VersionMondule@0", "init AssetbundleModule@0", "init ResourcesModule@0", "init UIModule@0",
        "init LangModule@0", "init FsmManager@0", "init MineGameLogicModule@0", "init TimeModule@0",
        "init EffectModule@0", "init ObjectPoolManager@0", "init ProcedureManager@0", "InitPatchManager"};
    EXPECT_EQ(Rec().calls, chain);
    EXPECT_TRUE(GameFrameEntry::IsStarted());
    EXPECT_TRUE(entry_->IsResourcesUpdate);
    Rec().calls.clear();
    start_->LoadingUIShow();
    EXPECT_EQ(Rec().calls, (std::vector<std::string>{"load data/config", "InitConfig"}));
    Rec().calls.clear();
    // The sound table is read from the loaded config bundle.
    Engine::BundleWriter config("data/config");
    // A table with the single id 1, the one GetAudioData(1) looks up below.
    config.AddText("assets/data/config/AudioConfig.json", R"([{"id":1,"ResPath":"Audio/Sfx/Click.wav"}])");
    auto configBundle = Engine::AssetBundle::LoadFromMemory(config.Build());
    ASSERT_TRUE(configBundle);
    // Has to be in place before InitConfigOver(), during which the sound table is read.
    ConfigRead::configRes = std::make_shared<ResourcesInfo>(configBundle);
    start_->InitConfigOver();
    // The static reference is dropped before the unload so that it does not keep pointing at a
    // closed bundle. The audio checks further down run after the unload, so they also show that
    // the table no longer needs the bundle.
    ConfigRead::configRes.reset();
    configBundle->Unload(true);
    EXPECT_EQ(Rec().calls, (std::vector<std::string>{"SetLayerCollisionMatrix", "MnieGameProjectSetting", "RegisterProcedure",
                                                     "RegisterLogicCtr", "StartGame"}));
    // The two flags swap at this point: resource ticking gives way to ticking the whole registry.
    EXPECT_TRUE(entry_->IsRunUpdate);
    EXPECT_FALSE(entry_->IsResourcesUpdate);
    // The sound table and the common settings of a game start.
    EXPECT_TRUE(AudioManager::Instance().IsInit());
    EXPECT_TRUE(AudioManager::Instance().GetAudioData(1));
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(Engine::Screen::sleepTimeout, -1);
    EXPECT_TRUE(MsgDispatcher::HasEventListener(GlobalEventType::ExitGame));
}

// With package loading on, the package module takes the asset module's link with
// its play mode and team, the queued ResourcesModule is skipped, and the game reads
// its configuration itself instead of the bundle load.
TEST_F(GameStartEntryTest, PackageLoadingReplacesTheAssetModulesAndTheBundleLoad) {
    // Set before Create(), because the chain is chosen and run in there.
    AppSetting::SetUseNewRes(true);
    Create();
    const std::vector<std::string> chain = {
        "init VersionMondule@0", "init YOResourcesModule@0 3 1", "init UIModule@0",
        "init LangModule@0", "init FsmManager@0", "init MineGameLogicModule@0", "init TimeModule@0",
        "init EffectModule@0", "init ObjectPoolManager@0", "init ProcedureManager@0", "InitPatchManager"};
    EXPECT_EQ(Rec().calls, chain);
    Rec().calls.clear();
    start_->LoadingUIShow();
    EXPECT_EQ(Rec().calls, std::vector<std::string>{"InitConfig_newRes"});
    Rec().calls.clear();
    start_->InitConfigOver();
    // Just the last call is compared here; ChainOrderAndHandOver covers the full sequence.
    EXPECT_EQ(Rec().calls.back(), "StartGame");
    EXPECT_TRUE(entry_->IsRunUpdate);
}

TEST_F(GameStartEntryTest, TheEntryOrTheCollectionNamesTheGameAndItsLanguages) {
    struct Case {
        bool collection;
        const char* name;
        LocalELangLibrary library;
        ELangType defaultLang;
    };
    using L = LocalELangLibrary;
    // Both rounds offer the same two competing sources: the entry says puzzle and EN, GlobalData
    // says fromMenu and JA. The expected values therefore tell which source won: the entry for a
    // single game, GlobalData in a collection.
    for (const Case c : {Case{false, "puzzle", L::EN, ELangType::EN}, Case{true, "fromMenu", L::JA, ELangType::JA}}) {
        // SetUp runs once per test, not per round, so the loop has to reset the framework and the
        // record itself.
        FrameworkTypes::ResetForTests();
        Rec() = Record();
        AppSetting::SetIsGameColletion(c.collection);
        GlobalData::MineAppName = "fromMenu";
        GlobalData::localELangLibrary = L::JA;
        GlobalData::appDefaultLangType = ELangType::JA;
        Create(true, [](GameStartEntry& e) {
            e.langLibrary = L::EN;
            e.appDefaultLangType = ELangType::EN;
            e.m_AutoSaveData = true;
        });
        const std::string name = c.collection ? "collection" : "single game";
        EXPECT_EQ(AppSetting::MineGameName(), c.name) << name;
        // Create() sets AppName to "puzzle", so in the collection round this shows that the
        // entry's own field is overwritten with the menu's name.
        EXPECT_EQ(entry_->AppName, c.name) << name;
        EXPECT_TRUE(AppSetting::AutoSaveData()) << name;
        // The core modules are ready: the language module has the library.
        EXPECT_EQ(LangModule::LangLibraryStatic, c.library) << name;
        EXPECT_EQ(LangModule::DefaultLangTypeStatic, c.defaultLang) << name;
        // GlobalData started at JA, so in the single-game round EN here means that the entry's
        // choice was written back to it.
        EXPECT_EQ(GlobalData::localELangLibrary, c.library) << name;
        // The old entry is destroyed and a frame is run, so that it does not live on beside the
        // one made in the next round.
        Engine::Object::Destroy(entry_->gameObject());
        Frame();
    }
}

// Each engine sink the defaults write: a value unlike the default to start from,
// its reading and the default.
TEST_F(GameStartEntryTest, PhysicsAndQualityDefaultsOnlyInAGameCollection) {
    using namespace Engine;
    struct Sink {
        const char* name;
        std::function<void()> setOther;
        std::function<double()> read;
        double expected;
    };
    // A row without a setter relies on an earlier one: setGravity({1, 2, 3}) moves all three
    // components, and SetQualityLevel(4, true) changes both the level and the expensive-changes
    // flag. Reordering or removing such a row affects those that follow.
    const std::vector<Sink> sinks = {
        {"gravity x", [] { PhysicsSettings::setGravity({1, 2, 3}); }, [] { return PhysicsSettings::gravity().x; }, 0},
        {"gravity y", nullptr, [] { return PhysicsSettings::gravity().y; }, -9.81f},
        {"gravity z", nullptr, [] { return PhysicsSettings::gravity().z; }, 0},
        {"sleep threshold", [] { PhysicsSettings::setSleepThreshold(0.5f); }, [] { return PhysicsSettings::sleepThreshold(); }, 0.005f},
        {"fixed step", [] { Time::setFixedDeltaTime(0.05f); }, [] { return Time::fixedDeltaTime(); }, 0.02f},
        {"quality level", [] { QualitySettings::SetQualityLevel(4, true); }, [] { return QualitySettings::qualityLevel(); }, 0},
        {"expensive changes", nullptr, [] { return QualitySettings::lastSwitchAppliedExpensiveChanges() ? 1 : 0; }, 0},
        {"pixel lights", [] { QualitySettings::setPixelLightCount(4); }, [] { return QualitySettings::pixelLightCount(); }, 0},
        {"shadow mask", [] { QualitySettings::setShadowmaskMode(ShadowmaskMode::DistanceShadowmask); },
         [] { return static_cast<int>(QualitySettings::shadowmaskMode()); }, 0},
        {"shadows", [] { QualitySettings::setShadows(ShadowQuality::All); },
         [] { return static_cast<int>(QualitySettings::shadows()); }, 0},
        {"shadow resolution", [] { QualitySettings::setShadowResolution(ShadowResolution::High); },
         [] { return static_cast<int>(QualitySettings::shadowResolution()); }, 0},
        {"shadow distance", [] { QualitySettings::setShadowDistance(10); }, [] { return QualitySettings::shadowDistance(); }, 50},
        {"near-plane offset", [] { QualitySettings::setShadowNearPlaneOffset(1); },
         [] { return QualitySettings::shadowNearPlaneOffset(); }, 3},
        {"vertical sync", [] { QualitySettings::setVSyncCount(2); }, [] { return QualitySettings::vSyncCount(); }, 0},
    };
    for (const bool collection : {false, true}) {
        FrameworkTypes::ResetForTests();
        Rec() = Record();
        AppSetting::SetIsGameColletion(collection);
        Create();
        // The odd values are written after Create(), so a change seen at the end must come from
        // LoadingUIShow() or InitConfigOver().
        for (const Sink& sink : sinks)
            if (sink.setOther) sink.setOther();
        std::vector<double> before;
        // Read in a second pass, after all setters, so that the snapshot includes any effect one
        // setter has on another sink.
        for (const Sink& sink : sinks) before.push_back(sink.read());
        start_->LoadingUIShow();
        start_->InitConfigOver();
        for (size_t i = 0; i < sinks.size(); ++i) {
            const std::string name = std::string(sinks[i].name) + (collection ? " (collection)" : " (single game)");
            // The readings are widened to double, so they are compared as floats; an exact double
            // comparison could trip over values such as 0.005f. In the single-game round the
            // snapshot itself is the expected value.
            EXPECT_FLOAT_EQ(sinks[i].read(), collection ? sinks[i].expected : before[i]) << name;
        }
        Engine::Object::Destroy(entry_->gameObject());
        Frame();
    }
}

TEST_F(GameStartEntryTest, TheGamesProjectSettingsComeAfterTheDefaults) {
    // The defaults are written in a collection alone, and without them there would be no order to
    // check.
    AppSetting::SetIsGameColletion(true);
    Create();
    Rec().atProjectSetting = [] {
        Engine::QualitySettings::setPixelLightCount(2);
        Engine::QualitySettings::SetQualityLevel(3, true);
    };
    start_->LoadingUIShow();
    start_->InitConfigOver();
    EXPECT_EQ(Engine::QualitySettings::pixelLightCount(), 2);
    EXPECT_EQ(Engine::QualitySettings::qualityLevel(), 3);
    // One switch comes from the defaults (to 0) and one from the hook above (to 3). Run the other
    // way round, the count would still be 2 but the level would end at 0.
    EXPECT_EQ(Engine::QualitySettings::levelSwitches(), 2);
}

TEST_F(GameStartEntryTest, FastModeStartsThePoolWithoutTheControllers) {
    struct Control final : IControl {
        int inits = 0;
        bool ActiveUpdate() const override { return true; }
        void SetActiveUpdate(bool) override {}
        void OnInit() override { ++inits; }
        void Updata(float, float) override {}
        void OnDispose() override {}
    };
    for (const bool fast : {false, true}) {
        FrameworkTypes::ResetForTests();
        Rec() = Record();
        Create(true, [fast](GameStartEntry& e) { e.m_Fastmode = fast; });
        auto logic = std::dynamic_pointer_cast<MineGameLogicModule>(
            GameFrameEntry::GetModule(std::string(kNamespace) + ".MineGameLogicModule"));
        ASSERT_NE(logic, nullptr);
        Control control;
        // The list holds a raw pointer to a local of this round, so it is reset below before
        // control goes out of scope and before the entry is destroyed.
        logic->controls = std::vector<IControl*>{&control};
        // Starts at the opposite of the expected result: true in the fast round, which must end at
        // false, and false in the full round, which must end at true. A start that left the flag
        // alone would fail both.
        DataManagerPool::Instance().isAutoCreate = fast;
        CLog::SetIsShowLog(true);  // the previous start's common settings may have turned it off
        Engine::LogCapture log;
        start_->LoadingUIShow();
        start_->InitConfigOver();
        const char* name = fast ? "fast" : "full";
        EXPECT_EQ(control.inits, fast ? 0 : 1) << name;
        EXPECT_EQ(log.Count("框架急速模式启动"), fast ? 1u : 0u) << name;
        EXPECT_EQ(DataManagerPool::Instance().isAutoCreate, !fast) << name;
        logic->controls.reset();
        Engine::Object::Destroy(entry_->gameObject());
        Frame();
    }
}

TEST_F(GameStartEntryTest, WithoutAStartComponentNothingRuns) {
    // Created before Create(), because the error is logged during the start.
    Engine::LogCapture log;
    Create(false);
    Frame();
    Frame();
    // Still one message after two frames: the failure is reported once, not repeated per frame.
    EXPECT_EQ(log.Count("游戏启动失败，缺少游戏启动入口脚本"), 1u);
    EXPECT_TRUE(Rec().calls.empty());
    EXPECT_TRUE(GameFrameEntry::GetAllModule().empty());
}

TEST_F(GameStartEntryTest, ResourceTicksUntilTheGameStartsThenTheWholeRegistry) {
    Rec().holdProcedures = true;
    Create();
    Frame();
    EXPECT_FALSE(GameFrameEntry::IsStarted());
    EXPECT_TRUE(Ticks().empty());
    auto procedures = GameFrameEntry::GetModule(std::string(kNamespace) + ".Procedure.ProcedureManager");
    // The static cast is valid as long as ProcedureManager is built on the plain GameFrameModule
    // base; a ChainBase specialisation for its priority would make it wrong.
    std::static_pointer_cast<ChainModule<GameFrameModule>>(procedures)->Complete();
    Frame();
    // Only the resource module is ticked (the real one, created by the tick).
    EXPECT_TRUE(Ticks().empty());
    // The qualified name picks the real class over the chain's fake of the same name. The real one
    // writes nothing to the record, which is why Ticks() stays empty.
    EXPECT_TRUE(GameFrameEntry::HaveModule<GameFramework::ResourcesModule>());
    start_->LoadingUIShow();
    start_->InitConfigOver();
    Rec().calls.clear();
    Frame();
    EXPECT_EQ(Ticks().size(), 11u);  // the chain's eleven modules
}

TEST_F(GameStartEntryTest, FocusSavesOnceTheGameHasBegun) {
    Create();
    entry_->m_AutoSaveData = true;
    std::vector<bool> pauses;
    auto listener = MsgDispatcher::AddScopedEventListener(GlobalEventType::GamePause, [&](ObjectArray* a) {
        pauses.push_back(std::any_cast<bool>(a->at(0)));
    });
    // Gives the preferences something to store. Setting a value does not write the file by itself,
    // as the check after the first focus loss shows.
    UserDataPrefs::SetInt("K", 1);
    Engine::EngineLoop::ApplicationFocus(false);
    EXPECT_TRUE(pauses.empty());  // before EnterGame: nothing sent, nothing saved
    EXPECT_FALSE(std::filesystem::exists(UserDataPrefs::FilePath()));
    GameStartEntry::EnterGame = true;
    Engine::LogCapture log;
    Engine::EngineLoop::ApplicationFocus(true);
    Engine::EngineLoop::ApplicationFocus(false);
    // The message carries the pause state, the inverse of focus: gaining focus sends false, losing
    // it sends true.
    EXPECT_EQ(pauses, (std::vector<bool>{false, true}));
    EXPECT_EQ(log.Count("数据存储完成"), 1u);
    EXPECT_TRUE(std::filesystem::exists(UserDataPrefs::FilePath()));
}

TEST_F(GameStartEntryTest, QuitSavesWhateverTheFlags) {
    Create();
    UserDataPrefs::SetInt("K", 1);
    // The test sets neither EnterGame nor m_AutoSaveData, so the conditions that hold back a focus
    // save do not hold back this one.
    Engine::EngineLoop::ApplicationQuit();
    EXPECT_TRUE(std::filesystem::exists(UserDataPrefs::FilePath()));
}

TEST_F(GameStartEntryTest, NothingTicksAfterExitGame) {
    Create();
    start_->LoadingUIShow();
    start_->InitConfigOver();
    // Raised by hand so that its fall back to false on exit can be observed.
    GameStartEntry::EnterGame = true;
    CLog::SetIsShowLog(true);
    Engine::LogCapture log;
    MsgDispatcher::SendMessage(GlobalEventType::ExitGame);
    EXPECT_TRUE(entry_->IsExit);
    EXPECT_FALSE(GameStartEntry::EnterGame);
    EXPECT_FALSE(MsgDispatcher::HasEventListener(GlobalEventType::ExitGame));
    EXPECT_EQ(log.Count("客户端逻辑退出完成，开始释放资源"), 1u);
    Rec().calls.clear();
    Frame();
    Frame();
    EXPECT_TRUE(Ticks().empty());
    EXPECT_EQ(Engine::GameObject::Find("Entry"), nullptr);
}

}  // namespace
}  // namespace StartEntryTests
