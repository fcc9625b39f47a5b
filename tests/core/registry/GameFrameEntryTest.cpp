/*
 * Exercises the GameFrameEntry registry: creating modules by type or name, keeping them ordered by
 * priority, and running their init, start, update and shutdown passes. The recording modules
 * append init, start and update calls to one shared list, while shutdowns go to the engine log,
 * where they can be read in sequence with the registry's own lines. Types are registered once for
 * the suite; every test then clears the shared list, creates modules and compares a snapshot of
 * their names or the recorded calls. Start has to come before Update for any tick to be recorded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "core/fsm/FsmManager.h"
#include "core/fsm/ProcedureManager.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "data/config/ConfigRead.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/TwelveModules.h"

// A type in the framework's namespace that nobody registered.
namespace GameFramework::Tests {
// A complete, constructible module, so the missing registration is the one reason GetModule can
// refuse it. Its namespace gets it past the check on framework names and on to the "Can not find"
// error.
class UnregisteredModule : public GameFramework::GameFrameModule {
public:
    void Init(const GameFramework::ObjectArray&) override {}
    void Start() override {}
    void Update(float, float) override {}
    void Shutdown() override {}
};
}  // namespace GameFramework::Tests

namespace RegistryTests {
namespace {

using GameFramework::GameFrameEntry;
using GameFramework::GameFrameModule;
using GameFramework::ObjectArray;

// One list shared by all recording modules, which is what makes order across modules visible. It
// lives until the program ends, so leftovers stay until somebody clears it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records every call; Init completes at once unless told otherwise; Shutdown
// also writes a log line so that its order can be read against the registry's
// warnings.
class TestModule : public GameFrameModule {
public:
    // typeid of the dereferenced object gives the most derived class, so code in this base records
    // "TimeModule.Update" and not the name of TestModule.
    std::string Name() const { return Engine::TypeRegistry::Name(typeid(*this)); }
    // Records the number of arguments, not their values: ObjectArray{1, 2} gives
    // "TimeModule.Init(2)". The flag is set before the callback so that the callback finds an
    // initialised module. The callback may be empty, and calling an empty std::function would
    // throw.
    void Init(const ObjectArray& args) override {
        Calls().push_back(Name() + ".Init(" + std::to_string(args.size()) + ")");
        IsInitialized = true;
        if (InitCallback) InitCallback();
    }
    // The call is recorded before the hook runs, so a hook that throws still leaves its entry in
    // the list.
    void Start() override {
        Calls().push_back(Name() + ".Start");
        if (onStart) onStart();
    }
    // Records the call and both times before the hook, so they are in place even when the hook
    // throws or removes this module.
    void Update(float elapse, float real) override {
        Calls().push_back(Name() + ".Update");
        lastElapse = elapse;
        lastReal = real;
        if (onUpdate) onUpdate();
    }
    // Leaves Calls() alone, so lists compared after a shutdown hold init, start and update entries
    // and nothing else.
    void Shutdown() override {
        Engine::Debug::Log("shutdown " + Name());
        IsInitialized = false;
    }
    // Optional hooks a test sets to throw or to change the registry in the middle of a pass; an
    // empty one is skipped.
    std::function<void()> onUpdate, onStart;
    // Starts below zero, so a module that was never ticked differs from one ticked with a time of
    // 0.
    float lastElapse = -1, lastReal = -1;
};

// Each use makes a class of its own, because modules are requested by type and two modules of
// equal priority must still be two types.
#define TEST_MODULE(NAME, PRIORITY)                        \
    class NAME final : public TestModule {                 \
    public:                                                \
        int Priority() const override { return PRIORITY; } \
    };

// The list macro applies the macro it is given to each name and priority. The same list drives the
// classes, their registration and their creation, so the three cannot drift apart. SecondSixty
// ties with TimeModule, and SixtyOne ranks just above both.
GF_TWELVE_MODULES(TEST_MODULE)
TEST_MODULE(SecondSixty, 60)
TEST_MODULE(SixtyOne, 61)

// A module outside the framework's names, and one that cannot be created.
class OutsideModule final : public TestModule {};
// Leaves other virtual functions of the base unimplemented, so the type can be registered but no
// object of it can be made. GetModule therefore gets past the name and the lookup and fails at
// creation.
class AbstractModule : public GameFrameModule {
public:
    void Start() override {}
};

// The tests' own module types, registered by the fixture.
void RegisterTestModules() {
// Registers each class under a "GameFramework.Tests." name although its C++ namespace is
// RegistryTests; the registered name is what makes it count as a framework module. PRIORITY is
// unused and is there to fit the two-argument form of the list.
#define REGISTER_TEST_MODULE(NAME, PRIORITY) \
    Engine::TypeRegistry::Register<NAME, GameFrameModule>("GameFramework.Tests." #NAME);
    GF_TWELVE_MODULES(REGISTER_TEST_MODULE)
    REGISTER_TEST_MODULE(SecondSixty, 60)
    REGISTER_TEST_MODULE(SixtyOne, 61)
#undef REGISTER_TEST_MODULE
    Engine::TypeRegistry::Register<OutsideModule, GameFrameModule>("Outside.OutsideModule");
    Engine::TypeRegistry::Register<AbstractModule, GameFrameModule>("GameFramework.Tests.AbstractModule");
}

// The registry resolves ResourcesModule by its framework name; a stand-in takes
// that name when the real module is not part of this program.
class ResourcesStandIn final : public TestModule {
public:
    // Has to agree with the 119 that the resource test expects from whichever type holds the name.
    int Priority() const override { return 119; }
};
// Call this before anything asks for the resource module, since it fills the name if it is free. A
// later call finds the name taken, registers nothing and just compares types, so the answer stays
// the same.
bool ResourcesIsStandIn() {
    if (!Engine::TypeRegistry::Find("GameFramework.ResourcesModule"))
        Engine::TypeRegistry::Register<ResourcesStandIn, GameFrameModule>("GameFramework.ResourcesModule");
    return Engine::TypeRegistry::Find("GameFramework.ResourcesModule")->type == typeid(ResourcesStandIn);
}

// Lists the modules from highest to lowest priority. Popping empties the local copy of the queue
// and leaves the registry as it was. The name is taken before pop, because the reference to the
// front element ends there.
std::vector<std::string> ModuleNames() {
    std::vector<std::string> names;
    auto all = GameFrameEntry::GetAllModule();
    while (!all.empty()) {
        const GameFrameModule& module = *all.front();
        names.push_back(Engine::TypeRegistry::Name(typeid(module)));
        all.pop();
    }
    return names;
}

// GetModule creates what does not exist yet, so expanding it over the list fills the registry. The
// results can be dropped because the registry keeps the modules. The types must have been
// registered first.
void RegisterTwelve() {
#define GET_MODULE(NAME, PRIORITY) GameFrameEntry::GetModule<NAME>();
    GF_TWELVE_MODULES(GET_MODULE)
#undef GET_MODULE
}

// Front to back is the update order; the shutdown test reads the same list backwards.
const std::vector<std::string> kTwelveInOrder = {
    "VersionMondule", "AssetbundleModule", "ResourcesModule", "ProcedureManager", "FsmManager",   "ObjectPoolManager",
    "TimeModule",     "UIModule",          "LangModule",      "RedDotModule",     "EffectModule", "MineGameLogicModule"};

// The tests count on the base fixture for an empty registry that has not been started: several
// expect no modules, or no ticks, before they have done anything.
class GameFrameEntryTest : public TestSupport::FrameworkTest {
protected:
    // Runs once for the suite, not per test, since type registrations are not tied to a single
    // test.
    static void SetUpTestSuite() { RegisterTestModules(); }
    void SetUp() override {
        FrameworkTest::SetUp();
        Calls().clear();
    }
    void TearDown() override {
        FrameworkTest::TearDown();
    }
};

// Covers a whole shutdown: reverse order, the skipped uninitialised module, the reset
// configuration flag and the disposables.
TEST_F(GameFrameEntryTest, TheTwelveGameModulesAreKeptByPriorityAndShutDownInReverse) {
    RegisterTwelve();
    EXPECT_EQ(ModuleNames(), kTwelveInOrder);

    // Every module but the game-logic one completes its initialisation.
    auto all = GameFrameEntry::GetAllModule();
    while (!all.empty()) {
        // Copied before pop, which destroys the queue's own element.
        auto m = all.front();
        all.pop();
        const GameFrameModule& module = *m;
        // Leaving this one module uninitialised takes Shutdown down its warning branch. The others
        // get an empty callback and no arguments.
        if (typeid(module) != typeid(MineGameLogicModule)) GameFrameEntry::Initialize(m, nullptr, {});
    }
    // Set to true so that finding it false afterwards shows that Shutdown put it back.
    GameFramework::ConfigRead::IsUserJsonUtility = true;
    int disposed = 0;
    GameFrameEntry::disposableActions.Add([&] { ++disposed; });

    // Begins after the modules were created, so their creation lines do not mix with the shutdown
    // lines.
    Engine::LogCapture log;
    GameFrameEntry::Shutdown();

    // The game-logic module is last by priority and so first in reverse: its warning leads the
    // log. The loop starts at rbegin() + 1 to pass over it and adds eleven lines, from "shutdown
    // EffectModule" to "shutdown VersionMondule", which makes twelve in all.
    std::vector<std::string> expected = {"MineGameLogicModule模块没有初始化，不进行Shutdown操作"};
    for (auto it = kTwelveInOrder.rbegin() + 1; it != kTwelveInOrder.rend(); ++it) expected.push_back("shutdown " + *it);
    EXPECT_EQ(log.Lines(), expected);
    const auto warnings = log.Lines(Engine::LogType::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], expected[0]);

    EXPECT_TRUE(ModuleNames().empty());
    EXPECT_FALSE(GameFramework::ConfigRead::IsUserJsonUtility);
    EXPECT_EQ(disposed, 1);
    EXPECT_FALSE(GameFrameEntry::disposableActions.Empty());  // the hook stays set
}

TEST_F(GameFrameEntryTest, ShutdownStepsRunOnceEachInTheirFirstOrderBeforeTheDisposables) {
    std::vector<std::string> ran;
    GameFrameEntry::SetShutdownStep("Tests.First", [&] { ran.push_back("first"); });
    GameFrameEntry::SetShutdownStep("Tests.Second", [&] { ran.push_back("second"); });
    // A folder that registers again replaces its step and keeps its place.
    GameFrameEntry::SetShutdownStep("Tests.First", [&] { ran.push_back("first again"); });
    GameFrameEntry::disposableActions.Add([&] { ran.push_back("disposable"); });
    GameFrameEntry::Shutdown();
    // The steps hold a reference to the local vector, so they are replaced with null before it
    // goes out of scope.
    GameFrameEntry::SetShutdownStep("Tests.First", nullptr);
    GameFrameEntry::SetShutdownStep("Tests.Second", nullptr);
    EXPECT_EQ(ran, (std::vector<std::string>{"first again", "second", "disposable"}));
}

// Traced: TimeModule (60) is alone, SecondSixty (60) goes behind it, EffectModule ranks lower and
// goes last, and SixtyOne (61), though created last, moves to the front.
TEST_F(GameFrameEntryTest, EqualPriorityGoesBehindAndHigherGoesInFront) {
    GameFrameEntry::GetModule<TimeModule>();
    GameFrameEntry::GetModule<SecondSixty>();
    GameFrameEntry::GetModule<EffectModule>();
    GameFrameEntry::GetModule<SixtyOne>();
    EXPECT_EQ(ModuleNames(), (std::vector<std::string>{"SixtyOne", "TimeModule", "SecondSixty", "EffectModule"}));
}

TEST_F(GameFrameEntryTest, AModuleIsCreatedOnceAndItsCreationLogged) {
    Engine::LogCapture log;
    auto first = GameFrameEntry::GetModule<TimeModule>();
    auto second = GameFrameEntry::GetModule<TimeModule>();
    EXPECT_EQ(first, second);
    // Creating a module does not initialise it; that takes a separate Initialize call.
    EXPECT_FALSE(first->IsInitialized);
    EXPECT_EQ(log.Count("创建模块===TimeModule"), 1u);
    // The total of one line shows that the second request logged nothing at all, not merely no
    // creation line.
    EXPECT_EQ(log.Lines().size(), 1u);
}

// HaveModule is a pure lookup: null for an absent module, with no entry left behind, and otherwise
// the same object GetModule returned.
TEST_F(GameFrameEntryTest, HaveModuleNeverCreates) {
    EXPECT_EQ(GameFrameEntry::HaveModule<TimeModule>(), nullptr);
    EXPECT_TRUE(ModuleNames().empty());
    auto created = GameFrameEntry::GetModule<TimeModule>();
    EXPECT_EQ(GameFrameEntry::HaveModule<TimeModule>(), created);
}

// Initialisation is not limited to once, and the newer callback replaces the older one. Were
// callbacks collected, firstCalls would be 2 after the second Initialize.
TEST_F(GameFrameEntryTest, InitializeRunsInitEveryTimeWithTheNewCallback) {
    auto m = GameFrameEntry::GetModule<TimeModule>();
    int firstCalls = 0, secondCalls = 0;
    GameFrameEntry::Initialize(m, [&] { ++firstCalls; }, {});
    GameFrameEntry::Initialize(m, [&] { ++secondCalls; }, ObjectArray{1, 2});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TimeModule.Init(0)", "TimeModule.Init(2)"}));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(GameFrameEntryTest, UpdateRunsOnlyAfterStartAndKeepsRunningAfterShutdown) {
    auto time = GameFrameEntry::GetModule<TimeModule>();
    GameFrameEntry::GetModule<UIModule>();
    // Two modules exist here, so the empty list is due to the missing Start and not to an empty
    // registry.
    GameFrameEntry::Update(0.5f, 1.0f);
    GameFrameEntry::LateUpdate();
    EXPECT_TRUE(Calls().empty());

    GameFrameEntry::Start();
    EXPECT_TRUE(GameFrameEntry::IsStarted());
    EXPECT_EQ(GameFramework::AppSetting::CultureName(), "en-US");
    GameFrameEntry::Update(0.5f, 1.0f);
    // The start pass goes through all modules before the first update, and both passes follow
    // priority, TimeModule ahead of UIModule.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TimeModule.Start", "UIModule.Start", "TimeModule.Update",
                                                 "UIModule.Update"}));
    EXPECT_EQ(time->lastElapse, 0.5f);
    EXPECT_EQ(time->lastReal, 1.0f);

    // Shutdown keeps the started flag: modules registered afterwards are ticked at
    // once, before their initialisation.
    GameFrameEntry::Shutdown();
    EXPECT_TRUE(GameFrameEntry::IsStarted());
    Calls().clear();
    auto fresh = GameFrameEntry::GetModule<TimeModule>();
    // Holding the old pointer keeps the old module alive, so the new one cannot happen to get the
    // same address.
    EXPECT_NE(fresh, time);
    GameFrameEntry::Update(0.1f, 0.1f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TimeModule.Update"}));
}

TEST_F(GameFrameEntryTest, TypesThatAreNotModuleTypesFailWithThePlainException) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string message;
    };
    // The cases cover three checks: the name must belong to the framework, the type must be
    // registered, and it must be possible to create it. OutsideModule is registered, so the name
    // alone rejects it.
    const std::vector<Case> cases = {
        {"outside the framework", [] { GameFrameEntry::GetModule<OutsideModule>(); },
         "You must get a Game Framework module, but 'Outside.OutsideModule' is not."},
        {"outside, HaveModule", [] { GameFrameEntry::HaveModule<OutsideModule>(); },
         "You must get a Game Framework module, but 'Outside.OutsideModule' is not."},
        {"outside, ShutdownModule", [] { GameFrameEntry::ShutdownModule<OutsideModule>(); },
         "You must get a Game Framework module, but 'Outside.OutsideModule' is not."},
        {"not registered", [] { GameFrameEntry::GetModule<GameFramework::Tests::UnregisteredModule>(); },
         "Can not find Game Framework module type 'GameFramework.Tests.UnregisteredModule'."},
        {"no constructor", [] { GameFrameEntry::GetModule<AbstractModule>(); },
         "Can not create module 'GameFramework.Tests.AbstractModule'."},
        {"by name, outside", [] { GameFrameEntry::GetModule("Outside.OutsideModule"); },
         "You must get a Game Framework module, but 'Outside.OutsideModule' is not."},
        {"by name, not registered", [] { GameFrameEntry::GetModule("GameFramework.Tests.Nothing"); },
         "Can not find Game Framework module type 'GameFramework.Tests.Nothing'."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The first matching handler wins, so the framework's exception has to be caught ahead of
        // std::runtime_error; a framework exception derived from that type would otherwise pass as
        // the plain one. Any other exception leaves the loop and fails the test.
        try {
            c.call();
            ADD_FAILURE() << "no exception";
        } catch (const GameFramework::GameFrameworkException& e) {
            ADD_FAILURE() << "framework exception instead of the plain one: " << e.what();
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // A refused request leaves no half-made entry behind.
    EXPECT_TRUE(ModuleNames().empty());
}

TEST_F(GameFrameEntryTest, ShutdownModuleRemovesAndShutsDownOnlyThatModule) {
    Engine::LogCapture log;
    auto time = GameFrameEntry::GetModule<TimeModule>();
    GameFrameEntry::GetModule<UIModule>();
    GameFrameEntry::ShutdownModule<EffectModule>();  // not registered: nothing
    GameFrameEntry::ShutdownModule<TimeModule>();
    EXPECT_TRUE(log.Contains("shutdown TimeModule"));
    EXPECT_EQ(ModuleNames(), (std::vector<std::string>{"UIModule"}));
    // After the removal GetModule builds a new object, hence two creation lines in the log.
    EXPECT_NE(GameFrameEntry::GetModule<TimeModule>(), time);
    EXPECT_EQ(log.Count("创建模块===TimeModule"), 2u);
}

// Both later changes miss the queue: UIModule is not added and TimeModule does not vanish. The
// snapshot shares ownership, so the removed module can still be examined. The size is asserted
// first because front() on an empty queue is undefined.
TEST_F(GameFrameEntryTest, GetAllModuleIsASnapshot) {
    GameFrameEntry::GetModule<TimeModule>();
    auto snapshot = GameFrameEntry::GetAllModule();
    GameFrameEntry::GetModule<UIModule>();
    GameFrameEntry::ShutdownModule<TimeModule>();
    ASSERT_EQ(snapshot.size(), 1u);
    const GameFrameModule& first = *snapshot.front();
    EXPECT_EQ(typeid(first), typeid(TimeModule));
}

TEST_F(GameFrameEntryTest, AnExceptionFromStartOrUpdateEndsThePassAndReachesTheCaller) {
    auto time = GameFrameEntry::GetModule<TimeModule>();
    GameFrameEntry::GetModule<UIModule>();
    time->onStart = [] { throw std::runtime_error("start failed"); };
    EXPECT_THROW(GameFrameEntry::Start(), std::runtime_error);
    // The started flag is set only once the whole pass has succeeded, so Start can be called again
    // after the cause is gone.
    EXPECT_FALSE(GameFrameEntry::IsStarted());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TimeModule.Start"}));

    time->onStart = nullptr;
    GameFrameEntry::Start();
    time->onUpdate = [] { throw std::runtime_error("update failed"); };
    Calls().clear();
    EXPECT_THROW(GameFrameEntry::Update(0.1f, 0.1f), std::runtime_error);
    // UIModule is missing from the list because the exception ended the pass before its turn.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TimeModule.Update"}));
    // The registry stays usable.
    GameFrameEntry::ShutdownModule<TimeModule>();
    EXPECT_EQ(ModuleNames(), (std::vector<std::string>{"UIModule"}));
}

// Ticks the registry every frame, as the game's entry component does.
class RegistryDriver final : public Engine::Behaviour {
public:
    // Does not catch anything, so a module's exception passes through this component into the
    // engine loop.
    void Update() override { GameFrameEntry::Update(0.02f, 0.02f); }
};

TEST_F(GameFrameEntryTest, AModuleExceptionInTheFrameLoopGoesToTheEngineErrorLog) {
    auto time = GameFrameEntry::GetModule<TimeModule>();
    GameFrameEntry::GetModule<UIModule>();
    GameFrameEntry::Start();
    Engine::GameObject::Create("RegistryDriver")->AddComponent<RegistryDriver>();
    // The hook captures this flag by reference, so changing it later stops the failure without
    // installing a new hook.
    bool fail = true;
    time->onUpdate = [&] {
        if (fail) throw std::runtime_error("module update failed");
    };
    Engine::LogCapture log;
    Calls().clear();
    Engine::EngineLoop::RunFrames(1, 0.02f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TimeModule.Update"}));
    const auto errors = log.Lines(Engine::LogType::Exception);
    ASSERT_EQ(errors.size(), 1u);
    // Searches for the message inside the line, because the engine may put more text around it.
    EXPECT_NE(errors[0].find("module update failed"), std::string::npos) << errors[0];

    // The next frame ticks every module again.
    fail = false;
    Calls().clear();
    Engine::EngineLoop::RunFrames(1, 0.02f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TimeModule.Update", "UIModule.Update"}));
}

// Changes the list while it is being walked. In the first pass TimeModule is current: LangModule
// lands behind it and is reached, VersionMondule lands in front and waits, and EffectModule is
// gone before its turn. A walk by plain index would tick TimeModule twice, since the insertion in
// front moves it one place back.
TEST_F(GameFrameEntryTest, ModulesAddedOrRemovedDuringAnUpdatePass) {
    auto time = GameFrameEntry::GetModule<TimeModule>();
    GameFrameEntry::GetModule<EffectModule>();
    GameFrameEntry::Start();
    time->onUpdate = [] {
        GameFrameEntry::GetModule<LangModule>();     // lands behind: reached in this pass
        GameFrameEntry::GetModule<VersionMondule>();  // lands in front: next pass
        GameFrameEntry::ShutdownModule<EffectModule>();
    };
    Calls().clear();
    GameFrameEntry::Update(0.1f, 0.1f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"TimeModule.Update", "LangModule.Update"}));
    EXPECT_EQ(ModuleNames(), (std::vector<std::string>{"VersionMondule", "TimeModule", "LangModule"}));

    // A module that removes itself during its own update.
    time->onUpdate = [] { GameFrameEntry::ShutdownModule<TimeModule>(); };
    Calls().clear();
    GameFrameEntry::Update(0.1f, 0.1f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"VersionMondule.Update", "TimeModule.Update", "LangModule.Update"}));
    EXPECT_EQ(ModuleNames(), (std::vector<std::string>{"VersionMondule", "LangModule"}));
}

TEST_F(GameFrameEntryTest, ResourcesModuleUpdateTicksTheResourceModuleOnceStarted) {
    // Has to come first: the calls below look the module up by name, and this makes sure the name
    // is taken.
    const bool standIn = ResourcesIsStandIn();
    GameFrameEntry::ResourcesModuleUpdate(0.1f, 0.1f);
    EXPECT_TRUE(ModuleNames().empty());  // not started

    // No modules exist yet, so this only sets the started flag.
    GameFrameEntry::Start();
    GameFramework::AppSetting::SetUseNewRes(true);
    GameFrameEntry::ResourcesModuleUpdate(0.1f, 0.1f);
    EXPECT_TRUE(ModuleNames().empty());  // the package path is on

    GameFramework::AppSetting::SetUseNewRes(false);
    GameFrameEntry::ResourcesModuleUpdate(0.25f, 0.5f);
    auto m = GameFrameEntry::GetModule("GameFramework.ResourcesModule");
    EXPECT_EQ(ModuleNames(), (std::vector<std::string>{"ResourcesModule"}));
    EXPECT_EQ(m->Priority(), 119);
    if (standIn) {
        auto* standInModule = dynamic_cast<ResourcesStandIn*>(m.get());
        ASSERT_NE(standInModule, nullptr);
        EXPECT_EQ(standInModule->lastElapse, 0.25f);
        EXPECT_EQ(standInModule->lastReal, 0.5f);
    }
}

// The GameFramework:: prefix matters: this namespace has test classes called ProcedureManager and
// FsmManager too, and without it those would be checked instead of the real ones.
TEST_F(GameFrameEntryTest, TheFrameworkModulesHaveTheirPriorities) {
    GameFrameEntry::GetModule<GameFramework::ProcedureManager>();
    GameFrameEntry::GetModule<GameFramework::FsmManager>();
    GameFrameEntry::GetModule<TimeModule>();
    EXPECT_EQ(ModuleNames(), (std::vector<std::string>{"ProcedureManager", "FsmManager", "TimeModule"}));
    EXPECT_EQ(GameFrameEntry::GetModule<GameFramework::ProcedureManager>()->Priority(), 90);
    EXPECT_EQ(GameFrameEntry::GetModule<GameFramework::FsmManager>()->Priority(), 80);
}

}  // namespace
}  // namespace RegistryTests
