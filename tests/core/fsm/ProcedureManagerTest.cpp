/*
 * Checks the procedure module together with the fsm module that runs its procedures as states of
 * one machine. The fixture fetches both modules from the registry and initializes them; Register
 * then creates the machine, StartProcedure enters the first procedure, and later changes go
 * through the machine itself. Time and updates reach a procedure through the fsm module's Update.
 * Tests read the outcome from the modules' queries, from counters in the test procedures and from
 * captured log lines, and compare failures by exception text. The logging switch is shared static
 * state, so the fixture restores it after each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "core/fsm/FsmManager.h"
#include "core/fsm/ProcedureManager.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"
#include "tests/support/FrameworkTest.h"

namespace ProcedureTests {
namespace {

using GameFramework::CLog;
using GameFramework::FsmManager;
using GameFramework::GameFrameEntry;
using GameFramework::GameFrameworkException;
using GameFramework::IFsm;
using GameFramework::IProcedureManager;
using GameFramework::ProcedureBase;
using GameFramework::ProcedureManager;
using Owner = IFsm<IProcedureManager>;

// A procedure that can be told to change to another one from its hooks.
class TestProcedure : public ProcedureBase {
public:
    // The base hook runs first and the counter is raised before onEnter, because onEnter may
    // change to another procedure and so leave this one while OnEnter is still on the stack.
    void OnEnter(Owner* owner) override {
        ProcedureBase::OnEnter(owner);
        ++enters;
        // An empty std::function throws when called, so procedures without a callback skip it.
        if (onEnter) onEnter(owner);
    }
    void OnUpdate(Owner* owner, float elapse, float real) override {
        ProcedureBase::OnUpdate(owner, elapse, real);
        ++updates;
    }
    // Lets a test body or an onEnter callback request a change by naming the target class. The
    // owner passed in is the machine holding this procedure, taken from a hook's argument or from
    // FsmManager::GetFsm.
    template <class T>
    void Go(Owner* owner) {
        ChangeState<T>(owner);
    }
    std::function<void(Owner*)> onEnter;
    int enters = 0, updates = 0;
};
// Three separate classes are needed because the machine tells its states apart by class:
// registering two ProcedureLaunch objects is refused as a duplicate.
class ProcedureLaunch final : public TestProcedure {};
class ProcedureMenu final : public TestProcedure {};
class ProcedureGame final : public TestProcedure {};

// The tests' own types, registered by the fixture.
void RegisterTestTypes() {
    // These names appear in the log lines and in the exception texts, so EnterLine, LeaveLine and
    // the expected messages must change along with them.
    Engine::TypeRegistry::Register<ProcedureLaunch>("GameFramework.Tests.ProcedureLaunch");
    Engine::TypeRegistry::Register<ProcedureMenu>("GameFramework.Tests.ProcedureMenu");
    Engine::TypeRegistry::Register<ProcedureGame>("GameFramework.Tests.ProcedureGame");
}

std::string EnterLine(const std::string& name) { return "Enter 'GameFramework.Tests." + name + "' procedure."; }
std::string LeaveLine(const std::string& name) { return "Leave 'GameFramework.Tests." + name + "' procedure."; }

// The procedure lines among the captured lines, without their colour markup.
std::vector<std::string> ProcedureLines(const Engine::LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& line : log.Lines()) {
        // A procedure line begins with a colour tag, so the markup has to go before the prefix can
        // be tested.
        const std::string plain = Engine::Debug::StripMarkup(line);
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test. "[Fsm:]" is 6 characters long, so substr(6) leaves the bare sentence.
        if (plain.rfind("[Fsm:]", 0) == 0) out.push_back(plain.substr(6));
    }
    return out;
}

class ProcedureManagerTest : public TestSupport::FrameworkTest {
public:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterTestTypes();
        fsm = GameFrameEntry::GetModule<FsmManager>();
        procedures = GameFrameEntry::GetModule<ProcedureManager>();
        GameFrameEntry::Initialize(fsm, nullptr, {});
        GameFrameEntry::Initialize(procedures, nullptr, {});
    }
    void TearDown() override {
        // One test switches logging off; without this, later tests in the same process would
        // capture no procedure lines.
        CLog::SetIsShowLog(true);
        FrameworkTest::TearDown();
    }
    void RegisterAll() { procedures->Register({launch, menu, game}); }

    // The fixture shares ownership of both modules, so a test can still query them after the
    // registry has shut down and dropped them.
    std::shared_ptr<FsmManager> fsm;
    std::shared_ptr<ProcedureManager> procedures;
    std::shared_ptr<ProcedureLaunch> launch = std::make_shared<ProcedureLaunch>();
    std::shared_ptr<ProcedureMenu> menu = std::make_shared<ProcedureMenu>();
    std::shared_ptr<ProcedureGame> game = std::make_shared<ProcedureGame>();
};

// The fixture has initialized the module, but Register has not been called, so there is no machine
// yet. Each query and the start must then fail with the same text.
TEST_F(ProcedureManagerTest, EveryOperationNeedsTheProcedureMachine) {
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"StartProcedure", [&] { procedures->StartProcedure<ProcedureLaunch>(); }},
        {"HasProcedure", [&] { procedures->HasProcedure<ProcedureLaunch>(); }},
        {"GetProcedure", [&] { procedures->GetProcedure<ProcedureLaunch>(); }},
        {"CurrentProcedure", [&] { procedures->CurrentProcedure(); }},
        {"CurrentProcedureTime", [&] { procedures->CurrentProcedureTime(); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        // EXPECT_THROW would check the type alone; catching here also compares the message.
        // ADD_FAILURE is reached only if the call returned, and it lets the remaining rows run.
        try {
            call();
            ADD_FAILURE() << "no exception";
        } catch (const GameFrameworkException& e) {
            EXPECT_STREQ(e.what(), "You must initialize procedure first.");
        }
    }
}

TEST_F(ProcedureManagerTest, RegisteredButNotStarted) {
    RegisterAll();
    EXPECT_EQ(procedures->CurrentProcedure(), nullptr);
    EXPECT_EQ(procedures->CurrentProcedureTime(), 0.0f);
    EXPECT_TRUE(procedures->HasProcedure<ProcedureMenu>());
    EXPECT_EQ(procedures->GetProcedure<ProcedureMenu>(), menu.get());
    // TestProcedure is the base of the registered classes, yet it is not found: lookup goes by the
    // exact class.
    EXPECT_FALSE(procedures->HasProcedure<TestProcedure>());
    EXPECT_TRUE(fsm->HasFsm<IProcedureManager>());
    EXPECT_EQ(fsm->GetFsm<IProcedureManager>()->FullName(), "GameFramework.Procedure.IProcedureManager");
    EXPECT_EQ(fsm->GetFsm<IProcedureManager>()->Owner(), static_cast<IProcedureManager*>(procedures.get()));
}

TEST_F(ProcedureManagerTest, EnteringAndLeavingWriteOneLineEach) {
    RegisterAll();
    Engine::LogCapture log;
    procedures->StartProcedure<ProcedureMenu>();
    EXPECT_EQ(ProcedureLines(log), (std::vector<std::string>{EnterLine("ProcedureMenu")}));
    EXPECT_EQ(procedures->CurrentProcedure(), menu.get());

    log.Clear();
    // The change is complete when Go returns: the old procedure has been left, then the new one
    // entered.
    menu->Go<ProcedureGame>(fsm->GetFsm<IProcedureManager>().get());
    EXPECT_EQ(ProcedureLines(log), (std::vector<std::string>{LeaveLine("ProcedureMenu"), EnterLine("ProcedureGame")}));
}

TEST_F(ProcedureManagerTest, AFirstProcedureThatChangesInsideOnEnter) {
    // The lambda reaches launch through the fixture's this pointer, so the procedure does not hold
    // a shared pointer to itself.
    launch->onEnter = [&](Owner* owner) { launch->Go<ProcedureMenu>(owner); };
    RegisterAll();
    Engine::LogCapture log;
    procedures->StartProcedure<ProcedureLaunch>();
    // The nested change runs inside StartProcedure, which returns with Launch already left and
    // Menu current.
    EXPECT_EQ(ProcedureLines(log), (std::vector<std::string>{EnterLine("ProcedureLaunch"), LeaveLine("ProcedureLaunch"),
                                                             EnterLine("ProcedureMenu")}));
    EXPECT_EQ(procedures->CurrentProcedure(), menu.get());
}

TEST_F(ProcedureManagerTest, WithLoggingOffNothingIsWrittenAndProceduresStillChange) {
    RegisterAll();
    CLog::SetIsShowLog(false);
    Engine::LogCapture log;
    procedures->StartProcedure<ProcedureMenu>();
    menu->Go<ProcedureGame>(fsm->GetFsm<IProcedureManager>().get());
    EXPECT_TRUE(ProcedureLines(log).empty());
    EXPECT_EQ(procedures->CurrentProcedure(), game.get());
}

TEST_F(ProcedureManagerTest, MachineFailuresPassThrough) {
    struct Case {
        const char* what;
        // The call receives the fixture as an argument, so it uses the procedures created for its
        // own case and captures nothing.
        std::function<void(ProcedureManagerTest&)> call;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no procedures", [](ProcedureManagerTest& t) { t.procedures->Register({}); }, "FSM states is invalid."},
        {"a missing procedure", [](ProcedureManagerTest& t) { t.procedures->Register({t.launch, nullptr}); },
         "FSM states is invalid."},
        {"one class twice",
         [](ProcedureManagerTest& t) { t.procedures->Register({t.launch, std::make_shared<ProcedureLaunch>()}); },
         "FSM 'GameFramework.Procedure.IProcedureManager' state 'GameFramework.Tests.ProcedureLaunch' is already "
         "exist."},
        {"a second registration",
         [](ProcedureManagerTest& t) {
             t.RegisterAll();
             // This list is valid by itself; it is refused because the machine from RegisterAll
             // already exists.
             t.procedures->Register({std::make_shared<ProcedureGame>()});
         },
         "Already exist FSM 'GameFramework.Procedure.IProcedureManager'."},
        {"starting twice",
         [](ProcedureManagerTest& t) {
             t.RegisterAll();
             t.procedures->StartProcedure<ProcedureLaunch>();
             t.procedures->StartProcedure<ProcedureMenu>();
         },
         "FSM is running, can not start again."},
        {"an unregistered procedure",
         [](ProcedureManagerTest& t) {
             // Menu has a registered type name but is not a state of this machine, so the start
             // fails while its name can still be printed.
             t.procedures->Register({t.launch});
             t.procedures->StartProcedure<ProcedureMenu>();
         },
         "FSM 'GameFramework.Procedure.IProcedureManager' can not start state 'GameFramework.Tests.ProcedureMenu' "
         "which is not exist."},
    };
    for (const auto& kase : cases) {
        SCOPED_TRACE(kase.what);
        // Removes whatever machine the previous case left. After "starting twice", for example, a
        // running machine would otherwise make the next Register fail with "Already exist FSM".
        fsm->Shutdown();
        procedures->Shutdown();
        launch = std::make_shared<ProcedureLaunch>();
        menu = std::make_shared<ProcedureMenu>();
        game = std::make_shared<ProcedureGame>();
        try {
            kase.call(*this);
            ADD_FAILURE() << "no exception";
        } catch (const GameFrameworkException& e) {
            EXPECT_EQ(std::string(e.what()), kase.message);
        }
    }
}

TEST_F(ProcedureManagerTest, FailedSecondRegistrationAndStartKeepTheFirstState) {
    RegisterAll();
    procedures->StartProcedure<ProcedureLaunch>();
    EXPECT_THROW(procedures->Register({std::make_shared<ProcedureGame>()}), GameFrameworkException);
    EXPECT_THROW(procedures->StartProcedure<ProcedureMenu>(), GameFrameworkException);
    EXPECT_EQ(procedures->CurrentProcedure(), launch.get());
    // The rejected list held just a ProcedureGame, so finding Menu shows that the first machine is
    // still in place.
    EXPECT_TRUE(procedures->HasProcedure<ProcedureMenu>());
}

TEST_F(ProcedureManagerTest, ProcedureTimeFollowsTheFsmModulesScaledTime) {
    RegisterAll();
    procedures->StartProcedure<ProcedureLaunch>();
    procedures->Update(1.0f, 1.0f);  // the procedure module itself ticks nothing
    EXPECT_EQ(launch->updates, 0);
    EXPECT_EQ(procedures->CurrentProcedureTime(), 0.0f);

    // Procedure time adds up the first argument, not the second: 0.25 + 0.0 gives 0.25 although
    // 1.0 of real time passed. The zero-length tick still counts as an update.
    fsm->Update(0.25f, 0.5f);
    fsm->Update(0.0f, 0.5f);
    EXPECT_EQ(launch->updates, 2);
    EXPECT_FLOAT_EQ(procedures->CurrentProcedureTime(), 0.25f);

    launch->Go<ProcedureLaunch>(fsm->GetFsm<IProcedureManager>().get());  // a change to itself
    // Changing to the current class is a real leave and enter, so the time restarts at 0 and
    // enters rises to 2.
    EXPECT_EQ(procedures->CurrentProcedureTime(), 0.0f);
    EXPECT_EQ(launch->enters, 2);
}

TEST_F(ProcedureManagerTest, ShuttingTheModuleDownDestroysTheMachineAndANewRegistrationStartsAfresh) {
    RegisterAll();
    procedures->StartProcedure<ProcedureMenu>();
    Engine::LogCapture log;
    procedures->Shutdown();
    EXPECT_EQ(ProcedureLines(log), (std::vector<std::string>{LeaveLine("ProcedureMenu")}));
    EXPECT_FALSE(procedures->IsInitialized);
    EXPECT_FALSE(fsm->HasFsm<IProcedureManager>());
    EXPECT_THROW(procedures->CurrentProcedure(), GameFrameworkException);

    // No second Initialize is needed. The old machine is gone, so this neither clashes with it nor
    // remembers its procedures.
    procedures->Register({std::make_shared<ProcedureGame>()});
    EXPECT_EQ(procedures->CurrentProcedure(), nullptr);
    EXPECT_TRUE(procedures->HasProcedure<ProcedureGame>());
    EXPECT_FALSE(procedures->HasProcedure<ProcedureMenu>());
}

TEST_F(ProcedureManagerTest, AtTheRegistryShutdownTheFsmModuleDestroysTheProcedureMachineFirst) {
    RegisterAll();
    procedures->StartProcedure<ProcedureGame>();
    Engine::LogCapture log;
    GameFrameEntry::Shutdown();
    // Both modules are shut down here, yet the running procedure must be left once, not twice.
    EXPECT_EQ(ProcedureLines(log), (std::vector<std::string>{LeaveLine("ProcedureGame")}));
    EXPECT_EQ(fsm->Count(), 0);
    EXPECT_FALSE(fsm->IsInitialized);
    EXPECT_FALSE(procedures->IsInitialized);
    EXPECT_THROW(procedures->CurrentProcedure(), GameFrameworkException);
    EXPECT_EQ(GameFrameEntry::HaveModule<ProcedureManager>(), nullptr);
}

TEST_F(ProcedureManagerTest, TheRegistryTicksProceduresThroughTheFsmModule) {
    RegisterAll();
    procedures->StartProcedure<ProcedureLaunch>();
    GameFrameEntry::Start();
    GameFrameEntry::Update(0.1f, 0.1f);
    GameFrameEntry::Update(0.1f, 0.1f);
    // Two registry ticks give exactly two updates, so the procedure module adds no tick of its own
    // to the fsm module's.
    EXPECT_EQ(launch->updates, 2);
    EXPECT_FLOAT_EQ(procedures->CurrentProcedureTime(), 0.2f);
}

}  // namespace
}  // namespace ProcedureTests
