/*
 * Drives the finite state machine module through its manager and checks which state hooks run, in
 * what order, and what is left behind after a failure. States derived from a common recording
 * class append a line to one process-wide journal from each hook, and most tests compare that
 * journal with an exact list. Optional callbacks let a test change state, create or destroy
 * machines, or throw from inside a hook. The fixture clears the journal and initialises a manager
 * before each test; tests then usually clear the journal again once their setup is done, so that
 * creation and start entries stay out of the comparison.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "core/fsm/FsmManager.h"
#include "platform/TypeRegistry.h"
#include "tests/support/CountingAllocator.h"

namespace FsmTests {
namespace {

using GameFramework::FsmManager;
using GameFramework::FsmState;
using GameFramework::GameFrameworkException;
using GameFramework::IFsm;
using GameFramework::Variable;

// An empty type is enough: a machine's full name is built from the owner's registered type name,
// and the tests otherwise use just the owner's address.
struct FsmOwner {};
// An owner type whose full name is FsmOwner's plus ".Sub".
struct SubOwner {};

// Returns a reference to a function-local static, so all states in the process share one log and
// its entries show the order of calls across machines. It outlives a single test, which is why the
// fixture has to clear it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

using Fsm = IFsm<FsmOwner>;
using Handler = GameFramework::FsmEventHandler<FsmOwner>;

// A state that writes every hook into the journal and runs optional actions.
class JournalState : public FsmState<FsmOwner> {
public:
    // typeid on a polymorphic object gives the dynamic class, so a DerivedA object logs as
    // "DerivedA" although this code sits in a base class. The registry's Name yields the last part
    // of the registered name: "GameFramework.Tests.StateA" becomes "StateA".
    std::string Name() const { return Engine::TypeRegistry::Name(typeid(*this)); }
    void OnInit(Fsm* fsm) override {
        FsmState::OnInit(fsm);
        Journal().push_back(Name() + ".OnInit");
    }
    void OnEnter(Fsm* fsm) override {
        FsmState::OnEnter(fsm);
        // The entry is written before the callback runs. A state change made inside the callback
        // therefore logs its OnLeave and OnEnter after this line, which the expected lists depend
        // on.
        Journal().push_back(Name() + ".OnEnter");
        if (onEnter) onEnter(fsm);
    }
    void OnUpdate(Fsm* fsm, float elapse, float real) override {
        FsmState::OnUpdate(fsm, elapse, real);
        // std::to_string prints six decimals, so an elapsed time of 0.1f appears as "0.100000" in
        // the expected strings.
        Journal().push_back(Name() + ".OnUpdate(" + std::to_string(elapse) + "," + std::to_string(real) + ")");
        if (onUpdate) onUpdate(fsm);
    }
    void OnLeave(Fsm* fsm, bool isShutdown) override {
        FsmState::OnLeave(fsm, isShutdown);
        Journal().push_back(Name() + ".OnLeave(" + (isShutdown ? "true" : "false") + ")");
    }
    void OnDestroy(Fsm* fsm) override {
        FsmState::OnDestroy(fsm);
        Journal().push_back(Name() + ".OnDestroy");
        if (onDestroy) onDestroy(fsm);
    }

    // Public doors to the operations a state offers its subclasses.
    template <class TState>
    void Go(Fsm* fsm) {
        ChangeState<TState>(fsm);
    }
    void Subscribe(int id, const Handler& h) { SubscribeEvent(id, h); }
    void Unsubscribe(int id, const Handler& h) { UnsubscribeEvent(id, h); }

    // Event handler for the tests.
    void OnEvent(Fsm*, const std::any& sender, const std::any& userData) {
        // The sender must hold exactly a std::string, otherwise any_cast throws std::bad_any_cast.
        // That is why tests pass std::string("s") and not a bare literal. User data is optional
        // and is logged as "none" when absent.
        Journal().push_back(Name() + ".OnEvent(" + std::any_cast<std::string>(sender) + "," +
                            (userData.has_value() ? std::any_cast<std::string>(userData) : "none") + ")");
    }
    // Builds a new handler on each call from the same object and member function. Unsubscribing
    // relies on two such handlers comparing equal, so no test has to keep the one it subscribed.
    Handler EventHandler() { return Handler(this, &JournalState::OnEvent); }

    // An unset callback is empty and is skipped by the check in its hook. Tests install them after
    // the fixture has built the states, and may do so after the machine exists.
    std::function<void(Fsm*)> onEnter, onUpdate, onDestroy;
};

// The bodies are empty because the class itself is the key under which a machine stores a state.
// One machine can therefore hold a StateA and a StateB, but not two StateA objects.
class StateA : public JournalState {};
class StateB : public JournalState {};
class StateC : public JournalState {};
// Inherits from StateA to show that lookup goes by exact class: a machine holding a DerivedA does
// not answer for StateA.
class DerivedA : public StateA {};

// The tests' own types, registered by the fixture.
void RegisterTestTypes() {
    // These strings appear literally in the expected exception texts and, shortened, in the
    // journal entries. Changing one means changing the expectations that quote it.
    Engine::TypeRegistry::Register<FsmOwner>("GameFramework.Tests.FsmOwner");
    Engine::TypeRegistry::Register<SubOwner>("GameFramework.Tests.FsmOwner.Sub");
    Engine::TypeRegistry::Register<StateA>("GameFramework.Tests.StateA");
    Engine::TypeRegistry::Register<StateB>("GameFramework.Tests.StateB");
    Engine::TypeRegistry::Register<StateC>("GameFramework.Tests.StateC");
    Engine::TypeRegistry::Register<DerivedA>("GameFramework.Tests.DerivedA");
}

// The members are public because the table in FailureTexts reaches them through an FsmTest
// reference from its lambdas, which protected members would not allow.
class FsmTest : public ::testing::Test {
public:
    void SetUp() override {
        // Names are registered before anything creates a machine or writes a journal entry, since
        // both turn types into text. gtest calls SetUp for each test, so these registrations are
        // repeated within one process.
        RegisterTestTypes();
        Journal().clear();
        manager->Init({});
    }
    std::shared_ptr<Fsm> Create(const std::string& name = "") {
        // The order {a, b} matters: OnInit and later OnDestroy run for StateA first, then StateB.
        // With an empty name the full name is just the owner's, "GameFramework.Tests.FsmOwner";
        // with "m" it becomes "GameFramework.Tests.FsmOwner.m".
        return manager->CreateFsm<FsmOwner>(name, &owner, {a, b});
    }
    std::shared_ptr<FsmManager> manager = std::make_shared<FsmManager>();
    FsmOwner owner;
    std::shared_ptr<StateA> a = std::make_shared<StateA>();
    std::shared_ptr<StateB> b = std::make_shared<StateB>();
    std::shared_ptr<StateC> c = std::make_shared<StateC>();
};

// Every misuse and the fixed text it raises.
TEST_F(FsmTest, FailureTexts) {
    // One misuse: a label for the failure trace, the call that must throw, and the exact message.
    // The call receives the fixture as a parameter, so it picks up the states that the loop has
    // just renewed.
    struct Case {
        const char* what;
        std::function<void(FsmTest&)> call;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"no owner", [](FsmTest& t) { t.manager->CreateFsm<FsmOwner>(nullptr, {t.a}); }, "FSM owner is invalid."},
        {"no states", [](FsmTest& t) { t.manager->CreateFsm<FsmOwner>(&t.owner, {}); }, "FSM states is invalid."},
        {"missing state", [](FsmTest& t) { t.manager->CreateFsm<FsmOwner>(&t.owner, {t.a, nullptr}); },
         "FSM states is invalid."},
        {"two states of one class",
         [](FsmTest& t) { t.manager->CreateFsm<FsmOwner>("m", &t.owner, {t.a, std::make_shared<StateA>()}); },
         "FSM 'GameFramework.Tests.FsmOwner.m' state 'GameFramework.Tests.StateA' is already exist."},
        {"registered full name",
         [](FsmTest& t) {
             t.Create();
             // Both creations leave the name empty and so share one full name. The second passes a
             // different state, which shows that the name alone causes the refusal.
             t.manager->CreateFsm<FsmOwner>(&t.owner, {t.c});
         },
         "Already exist FSM 'GameFramework.Tests.FsmOwner'."},
        {"start twice",
         [](FsmTest& t) {
             auto fsm = t.Create();
             fsm->Start<StateA>();
             // StateB does exist in this machine, so the running check is what raises the error,
             // not the lookup of the state.
             fsm->Start<StateB>();
         },
         "FSM is running, can not start again."},
        {"start a state that is not there", [](FsmTest& t) { t.Create("m")->Start<StateC>(); },
         "FSM 'GameFramework.Tests.FsmOwner.m' can not start state 'GameFramework.Tests.StateC' which is not exist."},
        {"change while not running",
         [](FsmTest& t) {
             auto fsm = t.Create();
             t.a->Go<StateB>(fsm.get());
         },
         "Current state is invalid."},
        {"change to a state that is not there",
         [](FsmTest& t) {
             auto fsm = t.Create();
             fsm->Start<StateA>();
             t.a->Go<StateC>(fsm.get());
         },
         "FSM 'GameFramework.Tests.FsmOwner' can not change state to 'GameFramework.Tests.StateC' which is not exist."},
        {"change without a machine", [](FsmTest& t) { t.a->Go<StateB>(nullptr); }, "FSM is invalid."},
        {"destroy without a machine", [](FsmTest& t) { t.manager->DestroyFsm<FsmOwner>(static_cast<Fsm*>(nullptr)); },
         "FSM is invalid."},
        {"event while not running", [](FsmTest& t) { t.Create()->FireEvent(std::string("s"), 1); },
         "Current state is invalid."},
        {"subscribe nothing", [](FsmTest& t) { t.a->Subscribe(1, nullptr); }, "Event handler is invalid."},
        {"unsubscribe nothing", [](FsmTest& t) { t.a->Unsubscribe(1, nullptr); }, "Event handler is invalid."},
        {"HasData empty name", [](FsmTest& t) { t.Create()->HasData(""); }, "Data name is invalid."},
        {"GetData empty name", [](FsmTest& t) { t.Create()->GetData(""); }, "Data name is invalid."},
        {"GetData<T> empty name", [](FsmTest& t) { t.Create()->GetData<Variable<int>>(""); }, "Data name is invalid."},
        {"SetData empty name", [](FsmTest& t) { t.Create()->SetData("", std::make_shared<Variable<int>>(1)); },
         "Data name is invalid."},
        {"RemoveData empty name", [](FsmTest& t) { t.Create()->RemoveData(""); }, "Data name is invalid."},
    };
    for (const auto& kase : cases) {
        SCOPED_TRACE(kase.what);
        // Each case begins with an empty, initialised manager and unused states. Without this, a
        // machine left by an earlier case would still hold its name, and the next unnamed creation
        // would raise the "Already exist" text instead of its own. Shutdown comes before the
        // states are replaced, so the old machines are torn down with the states they were built
        // from.
        manager->Shutdown();
        manager->Init({});
        a = std::make_shared<StateA>();
        b = std::make_shared<StateB>();
        c = std::make_shared<StateC>();
        try {
            kase.call(*this);
            // Records the failure without leaving the loop, so the remaining cases still run. An
            // exception of another type is not caught here and ends the whole test.
            ADD_FAILURE() << "no exception";
        } catch (const GameFrameworkException& e) {
            EXPECT_EQ(std::string(e.what()), kase.message);
        }
    }
}

TEST_F(FsmTest, AFailedCreationRegistersNothing) {
    // States are added one at a time, with OnInit run as each is added. The duplicate in third
    // place is found after A and B have been initialised, hence two journal entries although the
    // creation throws.
    EXPECT_THROW(manager->CreateFsm<FsmOwner>(&owner, {a, b, std::make_shared<StateA>()}), GameFrameworkException);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StateA.OnInit", "StateB.OnInit"}));
    EXPECT_EQ(manager->Count(), 0);
    EXPECT_FALSE(manager->HasFsm<FsmOwner>());

    // A registered name is refused before any state hears of it.
    Create();
    Journal().clear();
    EXPECT_THROW(manager->CreateFsm<FsmOwner>(&owner, {c}), GameFrameworkException);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(manager->Count(), 1);
}

TEST_F(FsmTest, AnOwnerNamePlusAMachineNameCanCollideWithAnotherOwnersFullName) {
    // Machines are keyed by the full name string, not by owner type plus name.
    // "GameFramework.Tests.FsmOwner" joined with "Sub" by a dot equals the registered name of
    // SubOwner, so an unnamed machine for SubOwner is refused.
    manager->CreateFsm<FsmOwner>("Sub", &owner, {a});
    SubOwner sub;
    try {
        manager->CreateFsm<SubOwner>(&sub, {std::make_shared<FsmState<SubOwner>>()});
        ADD_FAILURE() << "no exception";
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Already exist FSM 'GameFramework.Tests.FsmOwner.Sub'.");
    }
}

// A state whose OnInit runs a probe.
class InitProbe : public FsmState<FsmOwner> {
public:
    std::function<void(Fsm*)> hook;
    // Calls the hook without checking it, so a test must set it before creating the machine; an
    // empty std::function would throw std::bad_function_call. Nothing is written to the journal
    // here.
    void OnInit(Fsm* f) override { hook(f); }
};

TEST_F(FsmTest, CreationRunsOnInitBeforeTheMachineIsRegistered) {
    // Both start with values opposite to the expected ones, so the test also fails if the hook
    // never runs.
    std::string fullNameDuringInit = "unset";
    bool registeredDuringInit = true;
    auto probe = std::make_shared<InitProbe>();
    probe->hook = [&](Fsm* f) {
        fullNameDuringInit = f->FullName();
        registeredDuringInit = manager->HasFsm<FsmOwner>("m");
        EXPECT_EQ(f->Owner(), &owner);
        EXPECT_FALSE(f->IsRunning());
        EXPECT_TRUE(f->HasState<StateA>());  // added before this one
        // Data set during OnInit belongs to the machine from then on and is read back after
        // creation, below.
        f->SetData("early", std::make_shared<Variable<int>>(7));
    };
    auto fsm = manager->CreateFsm<FsmOwner>("m", &owner, {a, probe});
    EXPECT_EQ(fullNameDuringInit, "");
    EXPECT_FALSE(registeredDuringInit);
    EXPECT_EQ(fsm->FullName(), "GameFramework.Tests.FsmOwner.m");
    EXPECT_EQ(fsm->Name(), "m");
    EXPECT_EQ(fsm->FsmStateCount(), 2);
    EXPECT_FALSE(fsm->IsRunning());
    EXPECT_EQ(fsm->CurrentState(), nullptr);
    EXPECT_EQ(fsm->GetData<Variable<int>>("early")->Value, 7);
    EXPECT_EQ(manager->GetFsm<FsmOwner>("m"), fsm);
    // The machine was registered under "m", so a lookup without a name searches for the bare owner
    // name and finds nothing.
    EXPECT_EQ(manager->GetFsm<FsmOwner>(), nullptr);
}

TEST_F(FsmTest, AMachineRegisteredFromAnOnInitUnderTheSameNameFailsTheOuterCreation) {
    auto probe = std::make_shared<InitProbe>();
    // When the outer creation starts, "m" is still free, so it gets as far as OnInit. The inner
    // call then takes the name. The outer creation has to meet the name again when it registers,
    // after OnInit, or two machines would share one key.
    probe->hook = [&](Fsm*) { manager->CreateFsm<FsmOwner>("m", &owner, {c}); };
    try {
        manager->CreateFsm<FsmOwner>("m", &owner, {probe});
        ADD_FAILURE() << "no exception";
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Already exist FSM 'GameFramework.Tests.FsmOwner.m'.");
    }
    // Only the inner machine is registered, once in the table and once in the list.
    EXPECT_EQ(manager->Count(), 1);
    ASSERT_EQ(manager->GetAllFsms().size(), 1u);
    EXPECT_TRUE(manager->GetFsm<FsmOwner>("m")->HasState<StateC>());
}

TEST_F(FsmTest, StartThenChangeToTheCurrentStateLeavesAndEntersAgain) {
    auto fsm = Create();
    fsm->Start<StateA>();
    manager->Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(fsm->CurrentStateTime(), 0.5f);
    // Changing to the current state is a full transition, not a no-op: A leaves, enters again, and
    // its time goes from 0.5 back to 0.
    a->Go<StateA>(fsm.get());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StateA.OnInit", "StateB.OnInit", "StateA.OnEnter",
                                                   "StateA.OnUpdate(0.500000,0.500000)", "StateA.OnLeave(false)",
                                                   "StateA.OnEnter"}));
    EXPECT_EQ(fsm->CurrentStateTime(), 0.0f);
    EXPECT_EQ(fsm->CurrentState(), a.get());
}

TEST_F(FsmTest, AStateThatChangesStateInsideOnEnter) {
    auto fsm = Create();
    bool once = true;
    a->onEnter = [&](Fsm* f) {
        // Limits the change to A's first entry, so that any later entry into A would not leave it
        // at once.
        if (!once) return;
        once = false;
        // The change succeeds only because Start has made A current before calling its OnEnter;
        // with no current state it would raise "Current state is invalid." The whole transition
        // runs inside this call, so B's OnEnter is logged before the line pushed below.
        a->Go<StateB>(f);
        // The hook goes on with the machine already in the new state.
        const auto& current = *f->CurrentState();
        Journal().push_back("current after change: " + Engine::TypeRegistry::FullName(typeid(current)));
    };
    Journal().clear();
    fsm->Start<StateA>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StateA.OnEnter", "StateA.OnLeave(false)", "StateB.OnEnter",
                                                   "current after change: GameFramework.Tests.StateB"}));
    EXPECT_EQ(fsm->CurrentState(), b.get());
    EXPECT_EQ(fsm->CurrentStateTime(), 0.0f);
}

TEST_F(FsmTest, AChangeInsideOnUpdateGivesTheNewStateItsFirstUpdateNextFrame) {
    auto fsm = Create();
    fsm->Start<StateA>();
    a->onUpdate = [&](Fsm* f) { a->Go<StateB>(f); };
    Journal().clear();
    manager->Update(0.1f, 0.1f);
    manager->Update(0.2f, 0.2f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StateA.OnUpdate(0.100000,0.100000)", "StateA.OnLeave(false)",
                                                   "StateB.OnEnter", "StateB.OnUpdate(0.200000,0.200000)"}));
    // B's time is 0.2, not 0.3: the 0.1 of the frame that made the change is not credited to B.
    // Adding the elapsed time to the current state after its OnUpdate would break this.
    EXPECT_FLOAT_EQ(fsm->CurrentStateTime(), 0.2f);
}

TEST_F(FsmTest, StateTimeGrowsByScaledTimeOnly) {
    auto fsm = Create();
    fsm->Start<StateB>();
    Journal().clear();
    manager->Update(0.0f, 0.25f);  // a paused time scale
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StateB.OnUpdate(0.000000,0.250000)"}));
    EXPECT_EQ(fsm->CurrentStateTime(), 0.0f);
    // The first argument is scaled time and the second real time. After both updates 0.75 of real
    // time has passed, but state time is 0 + 0.25.
    manager->Update(0.25f, 0.5f);
    EXPECT_FLOAT_EQ(fsm->CurrentStateTime(), 0.25f);
}

TEST_F(FsmTest, StatesAreKeyedByTheirExactClass) {
    auto derived = std::make_shared<DerivedA>();
    auto fsm = manager->CreateFsm<FsmOwner>(&owner, {derived, b});
    EXPECT_TRUE(fsm->HasState<DerivedA>());
    EXPECT_EQ(fsm->GetState<DerivedA>(), derived.get());
    EXPECT_FALSE(fsm->HasState<StateA>());
    EXPECT_EQ(fsm->GetState<StateA>(), nullptr);
    EXPECT_EQ(fsm->GetState(typeid(StateA)), nullptr);
    // The failed start leaves the machine idle, so StateB can still be started on the next line.
    EXPECT_THROW(fsm->Start<StateA>(), GameFrameworkException);
    fsm->Start<StateB>();
    // The target state is looked up before the current one is left. B therefore stays current and
    // gets no OnLeave.
    EXPECT_THROW(b->Go<StateA>(fsm.get()), GameFrameworkException);
    EXPECT_EQ(fsm->CurrentState(), b.get());
    EXPECT_EQ(Journal().back(), "StateB.OnEnter");  // no OnLeave for the failed change
}

TEST_F(FsmTest, EventsReachOnlyTheCurrentStatesHandlers) {
    auto fsm = Create();
    a->Subscribe(1, a->EventHandler());
    // The same handler may be subscribed twice and then runs twice per event. Subscriptions belong
    // to the state object, so they can be made before the machine starts.
    a->Subscribe(1, a->EventHandler());
    b->Subscribe(1, b->EventHandler());
    fsm->Start<StateA>();
    Journal().clear();

    fsm->FireEvent(std::string("s"), 2);  // no handler for this id
    fsm->FireEvent(std::string("s"), 1, std::string("u"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StateA.OnEvent(s,u)", "StateA.OnEvent(s,u)"}));

    Journal().clear();
    // Removes one matching entry per call: two subscriptions become one here, and the second
    // Unsubscribe below removes the last.
    a->Unsubscribe(1, a->EventHandler());  // a handler made anew removes the subscribed one
    fsm->FireEvent(std::string("s"), 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StateA.OnEvent(s,none)"}));

    Journal().clear();
    a->Unsubscribe(1, a->EventHandler());
    a->Unsubscribe(7, a->EventHandler());  // no entry: nothing
    fsm->FireEvent(std::string("s"), 1);
    EXPECT_TRUE(Journal().empty());

    a->Go<StateB>(fsm.get());
    Journal().clear();
    fsm->FireEvent(std::string("t"), 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StateB.OnEvent(t,none)"}));
}

TEST_F(FsmTest, AHandlerThatChangesStateLetsTheOtherHandlersOfThatEventRun) {
    auto fsm = Create();
    a->Subscribe(1, Handler([&](Fsm* f, const std::any&, const std::any&) {
        Journal().push_back("change");
        // The change completes inside the first handler, so B is current while A's second handler
        // is still to run. The event stays with the state that was current when it was fired.
        a->Go<StateB>(f);
    }));
    a->Subscribe(1, a->EventHandler());
    b->Subscribe(1, b->EventHandler());
    fsm->Start<StateA>();
    Journal().clear();
    // The event was handed to A: all of A's handlers run, none of B's.
    fsm->FireEvent(std::string("s"), 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"change", "StateA.OnLeave(false)", "StateB.OnEnter",
                                                   "StateA.OnEvent(s,none)"}));
    Journal().clear();
    fsm->FireEvent(std::string("s"), 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StateB.OnEvent(s,none)"}));
}

TEST_F(FsmTest, AHandlerSubscribedDuringAnEventRunsFromTheNextEvent) {
    auto fsm = Create();
    bool once = true;
    a->Subscribe(1, Handler([&](Fsm*, const std::any&, const std::any&) {
        Journal().push_back("first");
        // Adds to the handler list of the event being delivered. The delivery in progress must not
        // pick up the new entry, and the flag stops later events from adding more copies.
        if (once) a->Subscribe(1, a->EventHandler());
        once = false;
    }));
    fsm->Start<StateA>();
    Journal().clear();
    fsm->FireEvent(std::string("s"), 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"first"}));
    Journal().clear();
    fsm->FireEvent(std::string("s"), 1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"first", "StateA.OnEvent(s,none)"}));
}

TEST_F(FsmTest, DataValues) {
    auto fsm = Create();
    EXPECT_FALSE(fsm->HasData("score"));
    EXPECT_EQ(fsm->GetData("score"), nullptr);
    EXPECT_EQ(fsm->GetData<Variable<int>>("score"), nullptr);

    fsm->SetData("score", std::make_shared<Variable<int>>(3));
    fsm->SetData("score", std::make_shared<Variable<int>>(5));  // replaces
    EXPECT_TRUE(fsm->HasData("score"));
    EXPECT_EQ(fsm->GetData<Variable<int>>("score")->Value, 5);
    EXPECT_EQ(std::any_cast<int>(fsm->GetData("score")->GetValue()), 5);
    // A missing name gives null, but a value of another type raises std::bad_cast, so a caller can
    // tell the two apart.
    EXPECT_THROW(fsm->GetData<Variable<std::string>>("score"), std::bad_cast);

    EXPECT_TRUE(fsm->RemoveData("score"));
    EXPECT_FALSE(fsm->RemoveData("score"));
    EXPECT_FALSE(fsm->HasData("score"));
}

TEST_F(FsmTest, DestroyingAMachine) {
    auto fsm = Create("m");
    fsm->Start<StateB>();
    fsm->SetData("x", std::make_shared<Variable<int>>(1));
    Journal().clear();
    // An unknown name returns false and runs no hook on the machine that does exist.
    EXPECT_FALSE(manager->DestroyFsm<FsmOwner>("other"));
    EXPECT_TRUE(Journal().empty());

    EXPECT_TRUE(manager->DestroyFsm<FsmOwner>(fsm.get()));
    // The current state leaves first, with the shutdown flag true; then each state is destroyed in
    // creation order, whether or not it was ever entered.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StateB.OnLeave(true)", "StateA.OnDestroy", "StateB.OnDestroy"}));
    EXPECT_FALSE(manager->HasFsm<FsmOwner>("m"));
    EXPECT_EQ(manager->Count(), 0);
    // The test's own shared pointer keeps the object alive after the manager has dropped it, so
    // its emptied condition can be inspected.
    EXPECT_TRUE(fsm->IsDestroyed());
    EXPECT_FALSE(fsm->IsRunning());
    EXPECT_EQ(fsm->FsmStateCount(), 0);
    EXPECT_FALSE(fsm->HasData("x"));
    // The object stays usable for whoever holds it, and starts nothing.
    EXPECT_THROW(fsm->Start<StateA>(), GameFrameworkException);
    EXPECT_THROW(fsm->FireEvent(std::string("s"), 1), GameFrameworkException);
    EXPECT_FALSE(manager->DestroyFsm<FsmOwner>("m"));
}

TEST_F(FsmTest, MachinesCreatedOrDestroyedDuringTheUpdateWalk) {
    auto s1 = std::make_shared<StateA>();
    auto s2 = std::make_shared<StateB>();
    auto s3 = std::make_shared<StateC>();
    auto m1 = manager->CreateFsm<FsmOwner>("1", &owner, {s1});
    auto m2 = manager->CreateFsm<FsmOwner>("2", &owner, {s2});
    auto m3 = manager->CreateFsm<FsmOwner>("3", &owner, {s3});
    m1->Start<StateA>();
    m2->Start<StateB>();
    m3->Start<StateC>();
    auto s4 = std::make_shared<DerivedA>();
    // The first machine destroys itself; the third creates a fourth machine.
    s1->onUpdate = [&](Fsm* f) { manager->DestroyFsm<FsmOwner>(f); };
    s3->onUpdate = [&](Fsm*) {
        // This hook runs again in the second update, when "4" is already registered; creating it
        // again would throw.
        if (manager->HasFsm<FsmOwner>("4")) return;
        manager->CreateFsm<FsmOwner>("4", &owner, {s4})->Start<DerivedA>();
    };
    Journal().clear();
    manager->Update(0.1f, 0.1f);
    // Machine 2 gets no update in this call: once machine 1 is gone, the walk continues with
    // machine 3. Machine 4, created and started during the walk, is reached in the same call. The
    // second update then visits 2, 3 and 4 in creation order.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StateA.OnUpdate(0.100000,0.100000)", "StateA.OnLeave(true)",
                                                   "StateA.OnDestroy", "StateC.OnUpdate(0.100000,0.100000)",
                                                   "DerivedA.OnInit", "DerivedA.OnEnter",
                                                   "DerivedA.OnUpdate(0.100000,0.100000)"}));
    EXPECT_TRUE(m1->IsDestroyed());
    // Three machines were created, one was destroyed and one was added.
    EXPECT_EQ(manager->Count(), 3);

    Journal().clear();
    manager->Update(0.1f, 0.1f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StateB.OnUpdate(0.100000,0.100000)",
                                                   "StateC.OnUpdate(0.100000,0.100000)",
                                                   "DerivedA.OnUpdate(0.100000,0.100000)"}));
}

TEST_F(FsmTest, ModuleShutdownLeavesEveryRunningMachineAndDestroysAllStates) {
    auto running = Create("run");
    auto idle = manager->CreateFsm<FsmOwner>("idle", &owner, {c});
    running->Start<StateB>();
    Journal().clear();
    const auto all = manager->GetAllFsms();
    ASSERT_EQ(all.size(), 2u);
    // The local alias Fsm names the interface, so the concrete class has to be written with its
    // namespace. The downcast gives both shared pointers matching types for the comparison.
    // Machines are listed in creation order.
    EXPECT_EQ(all[0], std::static_pointer_cast<GameFramework::Fsm<FsmOwner>>(running));
    manager->Shutdown();
    // The idle machine was never started, so its StateC gets OnDestroy but no OnLeave.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"StateB.OnLeave(true)", "StateA.OnDestroy", "StateB.OnDestroy",
                                                   "StateC.OnDestroy"}));
    EXPECT_EQ(manager->Count(), 0);
    EXPECT_FALSE(manager->IsInitialized);
    EXPECT_TRUE(idle->IsDestroyed());
}

TEST_F(FsmTest, AFailingHookIsNotRolledBack) {
    auto fsm = Create();
    b->onEnter = [](Fsm*) { throw std::runtime_error("enter failed"); };
    fsm->Start<StateA>();
    manager->Update(0.3f, 0.3f);
    // The exception passes through to the caller. By then A has left and B is already current with
    // its time reset from 0.3 to 0, and none of that is undone.
    EXPECT_THROW(a->Go<StateB>(fsm.get()), std::runtime_error);
    EXPECT_EQ(fsm->CurrentState(), b.get());
    EXPECT_EQ(fsm->CurrentStateTime(), 0.0f);

    // A failing OnDestroy leaves the machine registered and not destroyed.
    a->onDestroy = [](Fsm*) { throw std::runtime_error("destroy failed"); };
    // The states are still counted and the name still registered after the throw, so clearing and
    // unregistering must come after the OnDestroy calls.
    EXPECT_THROW(manager->DestroyFsm<FsmOwner>(), std::runtime_error);
    EXPECT_TRUE(manager->HasFsm<FsmOwner>());
    EXPECT_FALSE(fsm->IsDestroyed());
    EXPECT_EQ(fsm->FsmStateCount(), 2);
}

// A state with nothing to do per frame.
class QuietState : public FsmState<FsmOwner> {};

TEST_F(FsmTest, TheModuleUpdateAllocatesNothing) {
    std::vector<std::shared_ptr<Fsm>> machines;
    for (int i = 0; i < 16; ++i) {
        machines.push_back(manager->CreateFsm<FsmOwner>(std::to_string(i), &owner, {std::make_shared<QuietState>()}));
        // Starts the machines with even numbers, 8 of 16, so the measured walk covers both running
        // and idle ones.
        if (i % 2 == 0) machines.back()->Start<QuietState>();
    }
    size_t allocations;
    {
        // The counter lives just around the update loop. Creating the machines happens before it
        // and the gtest checks after it, so neither adds to the count.
        TestSupport::AllocationCounter counter;
        for (int i = 0; i < 100; ++i) manager->Update(0.016f, 0.016f);
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // Machine 0 is one of those started. 100 updates of 0.016 add up to 1.6, and the tolerance
    // absorbs the rounding of repeated float addition.
    EXPECT_NEAR(machines[0]->CurrentStateTime(), 1.6f, 1e-3);
}

}  // namespace
}  // namespace FsmTests
