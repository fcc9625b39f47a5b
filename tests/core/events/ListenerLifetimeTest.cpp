// Who removes a handler before its object dies: scoped registrations that remove
// on their end, and handlers of destroyed engine objects that are skipped when
// their removal was forgotten (run under ASan, a call into the freed component
// would be reported).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/events/MsgDispatcher.h"
#include "core/events/UpdateManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "tests/support/TestSupport.h"

namespace ListenerLifetime {
namespace {

using GameFramework::MsgDispatcher;
using GameFramework::ObjectArray;
using GameFramework::UpdateManager;
using Handler = MsgDispatcher::EventHandler;
using Handle = UpdateManager::UpdateHandle;

struct Calls {
    int pings = 0;
    int ticks = 0;
    int forceTicks = 0;
    int fixedTicks = 0;
};

// A component that registers its own methods. With scoped set it holds scoped
// registrations; otherwise it forgets to remove anything.
class Listener : public Engine::Behaviour {
public:
    void Listen(Calls* calls, bool scoped) {
        calls_ = calls;
        const Handler ping(this, &Listener::OnPing);
        if (scoped) {
            ping_ = MsgDispatcher::AddScopedEventListener("Ping", ping);
            tick_ = UpdateManager::Scoped(UpdateManager::AddHandle(Handle(this, &Listener::Tick)));
            force_ = UpdateManager::Scoped(UpdateManager::AddForceHandle(Handle(this, &Listener::ForceTick)));
            fixed_ = UpdateManager::Scoped(UpdateManager::AddFixedHandle(Handle(this, &Listener::FixedTick)));
        } else {
            MsgDispatcher::AddEventListener("Ping", ping);
            UpdateManager::AddHandle(Handle(this, &Listener::Tick));
            UpdateManager::AddForceHandle(Handle(this, &Listener::ForceTick));
            UpdateManager::AddFixedHandle(Handle(this, &Listener::FixedTick));
        }
    }
    void OnPing(ObjectArray*) { ++calls_->pings; }
    void Tick() { ++calls_->ticks; }
    void ForceTick() { ++calls_->forceTicks; }
    void FixedTick() { ++calls_->fixedTicks; }

private:
    Calls* calls_ = nullptr;
    MsgDispatcher::ScopedListener ping_;
    UpdateManager::ScopedHandle tick_, force_, fixed_;
};

// A plain object outside the engine, counting into its own field.
struct Counter {
    int calls = 0;
    void On(ObjectArray*) { ++calls; }
    void Tick() { ++calls; }
};

constexpr float kFrame = 0.02f;  // one physics step per frame

class ListenerLifetimeTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MsgDispatcher::ClearEvent();
        Engine::SceneManager::RegisterScene("Level", [](Engine::Scene&) {
            Engine::GameObject::Create("Hero")->AddComponent<Listener>();
        });
        Engine::SceneManager::RegisterScene("Menu", [](Engine::Scene&) {});
        um = &UpdateManager::Instance();
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level"));
        Frame();
        listener = Engine::GameObject::Find("Hero")->GetComponent<Listener>();
        watch = listener->weak_from_this();
    }
    void TearDown() override {
        MsgDispatcher::ClearEvent();
        EngineTest::TearDown();
    }
    static void Frame(int n = 1) { Engine::EngineLoop::RunFrames(n, kFrame); }
    // Loads another scene: the component goes with the level, memory included.
    void LeaveLevel() {
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Menu"));
        ASSERT_TRUE(watch.expired()) << "the component must be freed for the check to mean anything";
    }

    UpdateManager* um = nullptr;
    Listener* listener = nullptr;
    std::weak_ptr<Engine::Object> watch;
    Calls calls;
};

TEST_F(ListenerLifetimeTest, ForgottenHandlersOfAComponentFreedByASceneLoadAreSkipped) {
    listener->Listen(&calls, false);
    Counter after;  // registered behind the component: still runs
    MsgDispatcher::AddEventListener("Ping", Handler(&after, &Counter::On));
    UpdateManager::AddHandle(Handle(&after, &Counter::Tick));
    Frame();
    MsgDispatcher::SendMessage("Ping");
    EXPECT_EQ(calls.ticks, 1);
    EXPECT_EQ(calls.forceTicks, 1);
    EXPECT_EQ(calls.fixedTicks, 1);
    EXPECT_EQ(calls.pings, 1);

    // Handlers equal to the forgotten ones, made while the component lives.
    const Handle tick(listener, &Listener::Tick);
    const Handler ping(listener, &Listener::OnPing);

    LeaveLevel();
    Frame(2);
    MsgDispatcher::SendMessage("Ping");
    EXPECT_EQ(calls.ticks, 1);
    EXPECT_EQ(calls.forceTicks, 1);
    EXPECT_EQ(calls.fixedTicks, 1);
    EXPECT_EQ(calls.pings, 1);
    EXPECT_EQ(after.calls, 5);  // a tick and a ping before the load, two ticks and a ping after

    // The forgotten registrations stay until removed; removing them still works.
    EXPECT_EQ(um->HandleList().size(), 2u);
    UpdateManager::RemoveHandle(tick);
    MsgDispatcher::RemoveEventListener("Ping", ping);
    Frame();
    EXPECT_EQ(um->HandleList().size(), 1u);
    EXPECT_EQ(MsgDispatcher::Instance().EventTable().at("Ping").Count(), 1u);
}

TEST_F(ListenerLifetimeTest, AHandlerIsSkippedFromTheMomentItsObjectIsDestroyed) {
    listener->Listen(&calls, false);
    // Destroy only flags the object; its memory stays to the end of the frame.
    Engine::Object::Destroy(listener->gameObject());
    MsgDispatcher::SendMessage("Ping");
    EXPECT_EQ(calls.pings, 0);
    EXPECT_FALSE(Handler(listener, &Listener::OnPing).TargetAlive());
    Frame();
    EXPECT_EQ(calls.ticks, 0);
    EXPECT_TRUE(watch.expired());

    // A delegate with a result has nothing to return.
    Engine::GameObject* go = Engine::GameObject::Create("Other");
    Engine::Delegate<bool()> active(go, &Engine::GameObject::activeSelf);
    EXPECT_TRUE(active());
    Engine::Object::Destroy(go);
    EXPECT_THROW(active(), std::bad_function_call);
}

TEST_F(ListenerLifetimeTest, ScopedRegistrationsOfAComponentEndWithIt) {
    listener->Listen(&calls, true);
    Frame();
    MsgDispatcher::SendMessage("Ping");
    EXPECT_EQ(calls.ticks, 1);
    EXPECT_EQ(calls.pings, 1);

    LeaveLevel();
    EXPECT_FALSE(MsgDispatcher::HasEventListener("Ping"));
    EXPECT_EQ(um->PendingRemoveIds().size(), 3u);  // queued, as any removal by id
    Frame();
    EXPECT_TRUE(um->IndexDict().empty());
    EXPECT_TRUE(um->HandleList().empty());
    EXPECT_TRUE(um->ForceHandleList().empty());
    EXPECT_TRUE(um->FixedUpdateHandle().empty());
}

TEST_F(ListenerLifetimeTest, AScopedListenerRemovesOneRegistrationOnceWhereverItMoves) {
    Counter c;
    const Handler h(&c, &Counter::On);
    MsgDispatcher::AddEventListener("X", h);  // an equal registration of its own
    {
        auto first = MsgDispatcher::AddScopedEventListener("X", h);
        MsgDispatcher::ScopedListener moved(std::move(first));
        EXPECT_FALSE(first.Active());
        EXPECT_TRUE(moved.Active());
        MsgDispatcher::ScopedListener assigned;
        assigned = std::move(moved);
        MsgDispatcher::SendMessage("X");
        EXPECT_EQ(c.calls, 2);
        // Assigning over a held registration removes it first.
        assigned = MsgDispatcher::AddScopedEventListener("Y", h);
        EXPECT_EQ(MsgDispatcher::Instance().EventTable().at("X").Count(), 1u);
        EXPECT_TRUE(MsgDispatcher::HasEventListener("Y"));
        assigned.Reset();
        assigned.Reset();
        EXPECT_FALSE(MsgDispatcher::HasEventListener("Y"));
    }
    EXPECT_EQ(MsgDispatcher::Instance().EventTable().at("X").Count(), 1u);

    // After ClearEvent the registration is gone already; an equal one made on the
    // new dispatcher is not the scoped one's to remove.
    auto scoped = MsgDispatcher::AddScopedEventListener("Z", h);
    MsgDispatcher::ClearEvent();
    MsgDispatcher::AddEventListener("Z", h);
    scoped.Reset();
    EXPECT_TRUE(MsgDispatcher::HasEventListener("Z"));
}

TEST_F(ListenerLifetimeTest, AScopedHandleQueuesItsRemovalOnTheDispatcherThatHandedOutTheId) {
    Counter c;
    {
        UpdateManager::ScopedHandle outer;
        {
            auto inner = UpdateManager::Scoped(UpdateManager::AddHandle(Handle(&c, &Counter::Tick)));
            outer = std::move(inner);
        }
        Frame();
        EXPECT_EQ(c.calls, 1);  // the moved-from one removed nothing
    }
    EXPECT_EQ(um->PendingRemoveIds().size(), 1u);
    Frame();
    EXPECT_EQ(c.calls, 1);

    // A dispatcher made anew hands out the same ids again: a scoped handle of the
    // destroyed one leaves them alone.
    const int staleId = UpdateManager::AddHandle(Handle(&c, &Counter::Tick));
    auto stale = UpdateManager::Scoped(staleId);
    Engine::Object::Destroy(um->gameObject());
    Frame();
    int fresh = 0;
    while (fresh < staleId) fresh = UpdateManager::AddHandle(Handle(&c, &Counter::Tick));
    EXPECT_EQ(fresh, staleId);
    stale.Reset();
    EXPECT_TRUE(UpdateManager::Instance().PendingRemoveIds().empty());
}

}  // namespace
}  // namespace ListenerLifetime
