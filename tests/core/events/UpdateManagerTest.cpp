/*
 * Checks UpdateManager, which calls registered handles on each frame, by running real engine
 * frames and counting calls. Handles live in a force, a normal or a fixed-step list, and all three
 * draw their ids from one counter. A frame runs the physics step with the fixed list first; then
 * the frame pass applies the queued removals and runs the force list before the normal one. Most
 * tests therefore register, queue changes, run a frame, and look at the lists and the id map
 * afterwards. The fixture supplies a started dispatcher.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "core/events/UpdateManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestSupport.h"

namespace {

using GameFramework::UpdateManager;
using Handle = UpdateManager::UpdateHandle;

struct Counter {
    int calls = 0;
    void Tick() { ++calls; }
    // Each call gives a new handle equal to the earlier ones, so a test can remove a registration
    // without having kept the handle. The handle points at this object, which must stay where it
    // is while registered.
    Handle H() { return Handle(this, &Counter::Tick); }
};

// One frame of 0.02 s: exactly one physics step (before the frame pass) per frame.
constexpr float kFrame = 0.02f;

class UpdateManagerTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The first use of Instance creates the dispatcher, so the engine set-up has to come
        // before it.
        um = &UpdateManager::Instance();
        Frame();  // the component starts on its first frame
    }
    static void Frame(int n = 1) { Engine::EngineLoop::RunFrames(n, kFrame); }
    UpdateManager* um = nullptr;
};

TEST_F(UpdateManagerTest, InstanceIsOnePersistentObjectNamedUpdateManager) {
    ASSERT_NE(um, nullptr);
    EXPECT_EQ(&UpdateManager::Instance(), um);
    ASSERT_NE(Engine::GameObject::Find("UpdateManager"), nullptr);
    EXPECT_EQ(um->gameObject()->name(), "UpdateManager");
    EXPECT_EQ(um->gameObject()->scene(), Engine::SceneManager::DontDestroyOnLoadScene());
}

TEST_F(UpdateManagerTest, IdsCountUpAndARemovedIdIsNotHandedOutAgain) {
    Counter c;
    EXPECT_EQ(UpdateManager::AddHandle(c.H()), 1);
    EXPECT_EQ(UpdateManager::AddForceHandle(c.H()), 2);
    EXPECT_EQ(UpdateManager::AddFixedHandle(c.H()), 3);
    // The id leaves the map only when the next frame applies the removal, hence the frame before
    // the check.
    UpdateManager::RemoveHandleById(2);
    Frame();
    EXPECT_EQ(um->IndexDict().count(2), 0u);
    EXPECT_EQ(UpdateManager::AddHandle(c.H()), 4);
}

TEST_F(UpdateManagerTest, IdsWrapAfterTheLastOneAndSkipIdsInUse) {
    Counter c;
    EXPECT_EQ(UpdateManager::AddHandle(c.H()), 1);
    EXPECT_EQ(UpdateManager::AddHandle(c.H()), 2);
    // Puts the counter close to the top of int, to avoid registering two billion handles. The next
    // id is 2147483646, after which the counter stands at 0 and the search goes on from 1.
    um->LastHandleId = 2147483645;
    EXPECT_EQ(UpdateManager::AddHandle(c.H()), 2147483646);
    EXPECT_EQ(um->LastHandleId, 0);
    EXPECT_EQ(UpdateManager::AddHandle(c.H()), 3);  // 1 and 2 are still in use

    // A counter left just below the top never yields a negative id.
    um->LastHandleId = 2147483646;
    UpdateManager::AddHandle(c.H());  // takes 2147483647
    // The same start again, but now 2147483647 is taken. The search wraps to the bottom, passes 1,
    // 2 and 3, which are in use, and ends at 4.
    um->LastHandleId = 2147483646;
    EXPECT_EQ(UpdateManager::AddHandle(c.H()), 4);
}

TEST_F(UpdateManagerTest, AdditionsTakePartFromTheNextRunOfTheirList) {
    std::vector<std::string> order;
    Handle normalAddedByForce = [&] { order.push_back("normal-from-force"); };
    Handle forceAddedByForce = [&] { order.push_back("force-from-force"); };
    Handle normalAddedByNormal = [&] { order.push_back("normal-from-normal"); };
    // Read by reference in both adding handles and set after the first frame, so each addition is
    // made just once.
    bool added = false;
    UpdateManager::AddHandle([&] {
        order.push_back("normal");
        if (!added) UpdateManager::AddHandle(normalAddedByNormal);
    });
    UpdateManager::AddForceHandle([&] {
        order.push_back("force");
        if (!added) {
            UpdateManager::AddHandle(normalAddedByForce);
            UpdateManager::AddForceHandle(forceAddedByForce);
        }
    });
    Frame();
    added = true;
    // The normal list had not begun when the force handle added to it.
    EXPECT_EQ(order, (std::vector<std::string>{"force", "normal", "normal-from-force"}));
    order.clear();
    Frame();
    // The handle added by the force list stands before the one added by the normal list, because
    // the force list ran first in the frame where both were added.
    EXPECT_EQ(order, (std::vector<std::string>{"force", "force-from-force", "normal", "normal-from-force",
                                               "normal-from-normal"}));
}

TEST_F(UpdateManagerTest, RemovalsTakeEffectAtTheStartOfTheNextFramePass) {
    Counter self, victim, outside;
    // The id exists only after AddHandle returns, so the handle captures this variable by
    // reference and reads the id when it runs.
    int selfId = 0;
    Handle selfRemoving = [&] {
        self.Tick();
        UpdateManager::RemoveHandleById(selfId);
        // The request is queued like a removal by id, so the list being walked does not change and
        // the victim still gets its call in this frame.
        UpdateManager::RemoveHandle(victim.H());  // behind this one in the list
    };
    selfId = UpdateManager::AddHandle(selfRemoving);
    UpdateManager::AddHandle(victim.H());
    const int outsideId = UpdateManager::AddForceHandle(outside.H());

    UpdateManager::RemoveHandleById(outsideId);
    EXPECT_EQ(um->ForceHandleList().size(), 1u);  // only queued
    Frame();
    EXPECT_EQ(outside.calls, 0);  // applied before anything ran
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(victim.calls, 1);  // removed in this frame, still ran in it
    Frame(2);
    EXPECT_EQ(self.calls, 1);
    EXPECT_EQ(victim.calls, 1);
    EXPECT_TRUE(um->HandleList().empty());
    EXPECT_TRUE(um->IndexDict().empty());
}

// Up to one more physics step can reach a fixed handle after its removal was requested at this
// frame length. Code that frees what the handle uses must allow for that call.
TEST_F(UpdateManagerTest, AFixedHandleRemovedDuringAFrameRunsInThePhysicsStepsBeforeTheNextPass) {
    Counter fixed;
    const int fixedId = UpdateManager::AddFixedHandle(fixed.H());
    bool removeNow = false;
    UpdateManager::AddHandle([&] {
        if (removeNow) {
            UpdateManager::RemoveHandleById(fixedId);
            removeNow = false;
        }
    });
    Frame();
    EXPECT_EQ(fixed.calls, 1);
    removeNow = true;
    // The count goes to 2 in the physics step, and only then does the frame pass queue the
    // removal.
    Frame();  // removal queued in this frame's pass
    EXPECT_EQ(fixed.calls, 2);
    // The next frame's physics step comes before its frame pass applies the removal.
    Frame();
    EXPECT_EQ(fixed.calls, 3);
    Frame(3);
    EXPECT_EQ(fixed.calls, 3);
}

TEST_F(UpdateManagerTest, RemovingOneIdOfAHandleRegisteredTwiceRemovesExactlyThatRegistration) {
    Counter c;
    const int first = UpdateManager::AddHandle(c.H());
    const int second = UpdateManager::AddHandle(c.H());
    Frame();
    EXPECT_EQ(c.calls, 2);

    // Two equal handles give two calls per frame. With one removed, the next frame adds a single
    // call, 2 + 1 = 3.
    UpdateManager::RemoveHandleById(second);
    Frame();
    EXPECT_EQ(c.calls, 3);
    EXPECT_EQ(um->IndexDict().count(first), 1u);
    EXPECT_EQ(um->IndexDict().count(second), 0u);

    // The first id still leads to its own registration.
    UpdateManager::RemoveHandleById(first);
    Frame(2);
    EXPECT_EQ(c.calls, 3);
    EXPECT_TRUE(um->IndexDict().empty());
}

// A handle that writes its name into a shared order list.
struct Named {
    std::vector<std::string>* order;
    std::string name;
    void Tick() { order->push_back(name); }
    Handle H() { return Handle(this, &Named::Tick); }
};

TEST_F(UpdateManagerTest, ManyRemovalsInOneFrameKeepTheOrderOfTheRest) {
    std::vector<std::string> order;
    Named a{&order, "A"}, b{&order, "B"}, c{&order, "C"};
    std::vector<int> ids;
    // Registers A, B, A, C, A, so ids[0], ids[2] and ids[4] belong to equal handles in one list.
    for (Named* n : {&a, &b, &a, &c, &a}) ids.push_back(UpdateManager::AddHandle(n->H()));
    UpdateManager::RemoveHandleById(ids[2]);
    UpdateManager::RemoveHandleById(ids[4]);
    UpdateManager::RemoveHandleById(ids[1]);
    Frame();
    // Two occurrences of A and the one of B are gone.
    EXPECT_EQ(order, (std::vector<std::string>{"C", "A"}));
    EXPECT_EQ(um->IndexDict().size(), 2u);
    EXPECT_EQ(um->IndexDict().count(ids[0]), 1u);
    EXPECT_EQ(um->IndexDict().count(ids[3]), 1u);
}

TEST_F(UpdateManagerTest, RemovingAnIdTakesOnlyItsOwnListsOccurrence) {
    Counter c;
    UpdateManager::AddHandle(c.H());
    const int fixedId = UpdateManager::AddFixedHandle(c.H());
    // An equal handle sits in the normal list as well; the id decides which list is searched.
    UpdateManager::RemoveHandleById(fixedId);
    Frame();
    EXPECT_EQ(um->HandleList().size(), 1u);
    EXPECT_TRUE(um->FixedUpdateHandle().empty());
}

TEST_F(UpdateManagerTest, RemovingAForceIdTakesTheForceOccurrenceNotTheNormalOne) {
    std::vector<std::string> order;
    Named n{&order, "N"};
    const int forceId = UpdateManager::AddForceHandle(n.H());
    const int normalId = UpdateManager::AddHandle(n.H());
    // The same handle is in both frame lists, so comparing handles alone could not tell which
    // entry is meant.
    UpdateManager::RemoveHandleById(forceId);
    Frame();
    EXPECT_TRUE(um->ForceHandleList().empty());
    EXPECT_EQ(um->HandleList().size(), 1u);
    EXPECT_EQ(um->IndexDict().count(forceId), 0u);
    EXPECT_EQ(um->IndexDict().count(normalId), 1u);
    EXPECT_EQ(order, (std::vector<std::string>{"N"}));

    // The remaining id still removes the remaining registration.
    UpdateManager::RemoveHandleById(normalId);
    Frame();
    EXPECT_TRUE(um->HandleList().empty());
    EXPECT_TRUE(um->IndexDict().empty());
}

// Removal by handle differs from removal by id: it takes one entry from the frame lists and one
// from the fixed list, but drops a single id. The fixed id stays in the map although its entry is
// gone.
TEST_F(UpdateManagerTest, RemovingAHandleTakesItsFrameAndFixedOccurrencesButOneId) {
    Counter c;
    const int normalId = UpdateManager::AddHandle(c.H());
    const int fixedId = UpdateManager::AddFixedHandle(c.H());
    UpdateManager::RemoveHandle(c.H());
    Frame();
    EXPECT_TRUE(um->HandleList().empty());
    EXPECT_TRUE(um->FixedUpdateHandle().empty());
    EXPECT_EQ(um->IndexDict().count(normalId), 0u);
    EXPECT_EQ(um->IndexDict().count(fixedId), 1u);
    // The fixed handle already ran in the physics step that preceded the removal, so the count is
    // not 0 here. What matters is that it stops growing.
    const int before = c.calls;
    Frame(2);
    EXPECT_EQ(c.calls, before);
}

TEST_F(UpdateManagerTest, AnIdOfAReplacedMapStillRemovesOneOccurrence) {
    Counter c;
    UpdateManager::AddHandle(c.H());
    const int fixedId = UpdateManager::AddFixedHandle(c.H());
    // The same map again: each id keeps its own list.
    um->SetIndexDict(std::map<int, Handle>(um->IndexDict()));
    UpdateManager::RemoveHandleById(fixedId);
    Frame();
    EXPECT_EQ(um->HandleList().size(), 1u);
    EXPECT_TRUE(um->FixedUpdateHandle().empty());

    // An id the dispatcher never handed out: one occurrence, the first found.
    UpdateManager::AddFixedHandle(c.H());
    // Replaces the id map only; the registrations stay in their lists without their former ids. Id
    // 77 has no list on record, so the normal entry is found first and the fixed one remains.
    um->SetIndexDict({{77, c.H()}});
    UpdateManager::RemoveHandleById(77);
    Frame();
    EXPECT_TRUE(um->HandleList().empty());
    EXPECT_EQ(um->FixedUpdateHandle().size(), 1u);
    EXPECT_TRUE(um->IndexDict().empty());
}

TEST_F(UpdateManagerTest, AThrowingFixedHandleEndsThatPhysicsStepAndTheEngineLogsIt) {
    Engine::LogCapture log;
    Counter before, after;
    bool fail = true;
    UpdateManager::AddFixedHandle(before.H());
    UpdateManager::AddFixedHandle([&] {
        if (fail) throw std::runtime_error("fixed handle failed");
    });
    UpdateManager::AddFixedHandle(after.H());
    Frame();
    EXPECT_EQ(before.calls, 1);
    EXPECT_EQ(after.calls, 0);
    EXPECT_TRUE(log.Contains("fixed handle failed"));
    fail = false;
    Frame();
    // The exception removed nothing. The next step starts again at the front of the list, so
    // before reaches 2 while after gets its first call.
    EXPECT_EQ(before.calls, 2);
    EXPECT_EQ(after.calls, 1);
}

TEST_F(UpdateManagerTest, AFixedHandleAddedDuringAPhysicsStepRunsFromTheNextStep) {
    Counter added;
    bool once = true;
    UpdateManager::AddFixedHandle([&] {
        // Adds to the fixed list while that list is being run. The running step does not pick up
        // the new entry.
        if (once) UpdateManager::AddFixedHandle(added.H());
        once = false;
    });
    Frame();
    EXPECT_EQ(added.calls, 0);
    Frame();
    EXPECT_EQ(added.calls, 1);
}

TEST_F(UpdateManagerTest, RemovingAHandleTakesOneOccurrencePerListAndTheFirstIdFound) {
    Counter c;
    const int first = UpdateManager::AddHandle(c.H());
    const int second = UpdateManager::AddHandle(c.H());
    UpdateManager::RemoveHandle(c.H());
    Frame();
    EXPECT_EQ(c.calls, 1);
    // Both ids lead to equal handles, and the lower one is dropped. The caller holding the second
    // id can still use it.
    EXPECT_EQ(um->IndexDict().count(first), 0u);
    EXPECT_EQ(um->IndexDict().count(second), 1u);
}

TEST_F(UpdateManagerTest, ARemovalIsQueuedOnce) {
    Counter c;
    const int id = UpdateManager::AddHandle(c.H());
    UpdateManager::RemoveHandleById(id);
    UpdateManager::RemoveHandleById(id);
    UpdateManager::RemoveHandle(c.H());
    UpdateManager::RemoveHandle(c.H());
    // Requests by id and by handle have separate queues, each free of duplicates. Four requests
    // for one registration leave one entry in either queue.
    EXPECT_EQ(um->PendingRemoveIds(), (std::vector<int>{id}));
    EXPECT_EQ(um->PendingRemoveHandles().size(), 1u);
    UpdateManager::RemoveHandleById(999);  // never handed out
    Frame();
    EXPECT_TRUE(um->PendingRemoveIds().empty());
    EXPECT_TRUE(um->PendingRemoveHandles().empty());
    EXPECT_EQ(c.calls, 0);
}

TEST_F(UpdateManagerTest, WhilePausedNothingRunsAndRemovalsStayQueued) {
    Counter normal, fixed;
    const int id = UpdateManager::AddHandle(normal.H());
    UpdateManager::AddFixedHandle(fixed.H());
    um->isPause = true;
    UpdateManager::RemoveHandleById(id);
    // A pause stops the physics step and the frame pass alike. Since the pass also applies
    // removals, the queue keeps its entry through all three frames.
    Frame(3);
    EXPECT_EQ(normal.calls, 0);
    EXPECT_EQ(fixed.calls, 0);
    EXPECT_EQ(um->PendingRemoveIds().size(), 1u);
    um->isPause = false;
    Frame();
    EXPECT_EQ(fixed.calls, 1);
    // The removal queued during the pause is applied ahead of the handles in the first pass after
    // it, so the removed handle never runs.
    EXPECT_EQ(normal.calls, 0);
    EXPECT_TRUE(um->HandleList().empty());
}

TEST_F(UpdateManagerTest, AThrowingHandleEndsThatPassAndTheEngineLogsIt) {
    Engine::LogCapture log;
    Counter before, after;
    bool fail = true;
    UpdateManager::AddHandle(before.H());
    UpdateManager::AddHandle([&] {
        if (fail) throw std::runtime_error("handle failed");
    });
    UpdateManager::AddHandle(after.H());
    Frame();
    EXPECT_EQ(before.calls, 1);
    EXPECT_EQ(after.calls, 0);
    // The exception appears once, under its own log type, and does not reach the caller that runs
    // the frames.
    EXPECT_EQ(log.Lines(Engine::LogType::Exception).size(), 1u);
    EXPECT_TRUE(log.Contains("handle failed"));
    fail = false;
    Frame();
    EXPECT_EQ(after.calls, 1);
}

TEST_F(UpdateManagerTest, EmptyHandles) {
    EXPECT_THROW(UpdateManager::AddHandle(nullptr), GameFramework::GameFrameworkException);
    EXPECT_THROW(UpdateManager::AddForceHandle(nullptr), GameFramework::GameFrameworkException);
    // A refused handle leaves no id behind in the map.
    EXPECT_TRUE(um->IndexDict().empty());
    // The physics-step pass skips an empty fixed-step entry.
    Counter c;
    // Unlike the other two lists, the fixed list accepts an empty handle, so its pass must check
    // before calling. The handle behind it still gets its call.
    UpdateManager::AddFixedHandle(nullptr);
    UpdateManager::AddFixedHandle(c.H());
    Engine::LogCapture log;
    Frame();
    EXPECT_EQ(c.calls, 1);
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
}

TEST_F(UpdateManagerTest, DebugRecordsAreKeptOncePerIdAndDroppedWithTheId) {
    Counter c;
    const int id = UpdateManager::AddHandle(c.H());
    Engine::LogCapture log;
    UpdateManager::AddUpdateData(id, "tick", "Counter.Tick");
    // A second record for the same id is refused with an error in the log, and the first record
    // stays.
    UpdateManager::AddUpdateData(id, "other", "Other");
    EXPECT_EQ(um->UpdateDataMap().at(id).actionName, "tick");
    const auto errors = log.Lines(Engine::LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Only the end of the line is compared, which leaves the text in front of the message open.
    EXPECT_TRUE(errors[0].ends_with("]重复添加：" + std::to_string(id))) << errors[0];
    UpdateManager::RemoveHandleById(id);
    Frame();
    EXPECT_TRUE(um->UpdateDataMap().empty());
}

// Never finishes by itself; it is suspended at the end of each round until the next frame. It
// writes through a plain pointer, so it must be stopped before the counter goes out of scope.
Engine::Routine CountFrames(int* frames) {
    for (;;) {
        ++*frames;
        co_await Engine::NextFrame{};
    }
}

TEST_F(UpdateManagerTest, DestroyingTheObjectStopsItsRoutinesAndANewDispatcherStartsAtIdOne) {
    Counter c;
    UpdateManager::AddHandle(c.H());
    UpdateManager::AddHandle(c.H());
    int frames = 0;
    um->StartCoroutine(CountFrames(&frames));
    Frame(2);
    const int framesBefore = frames;
    // A lower bound only, so the test does not depend on whether the first round runs at the start
    // call or in the next frame.
    EXPECT_GE(framesBefore, 2);

    Engine::Object::Destroy(um->gameObject());
    Frame();
    // An unchanged count after a further frame shows that the routine ended with the object it was
    // started on.
    EXPECT_EQ(frames, framesBefore);

    // um points to the destroyed dispatcher from here on, so the checks go through the newly
    // created one. It has no registrations, and its ids begin at 1 even though 1 and 2 were given
    // out before.
    UpdateManager* fresh = &UpdateManager::Instance();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->IndexDict().empty());
    EXPECT_EQ(fresh->gameObject()->name(), "UpdateManager");
    EXPECT_EQ(UpdateManager::AddHandle(c.H()), 1);
}

TEST_F(UpdateManagerTest, ASteadyFramePassAllocatesNothing) {
    // Sized once and never grown: the handles hold addresses of the elements, and a reallocation
    // would leave them dangling.
    std::vector<Counter> counters(64);
    for (size_t i = 0; i < counters.size(); ++i) {
        if (i % 3 == 0) UpdateManager::AddForceHandle(counters[i].H());
        if (i % 3 == 1) UpdateManager::AddHandle(counters[i].H());
        if (i % 3 == 2) UpdateManager::AddFixedHandle(counters[i].H());
    }
    // Two ordinary frames let any first-run work finish before the counting starts.
    Frame(2);
    size_t allocations;
    {
        TestSupport::AllocationCounter counter;
        for (int i = 0; i < 10; ++i) {
            // Calls the two passes directly, which keeps the engine loop's own work out of the
            // count.
            um->FixedUpdate();
            um->Update();
        }
        // Read inside the block, before the test macros below do any work of their own.
        allocations = counter.count();
    }
    EXPECT_EQ(allocations, 0u);
    // Element 0 is in the force list: 2 warm-up frames and 10 direct passes make 12 calls. This
    // also shows that the measured passes really ran the handles.
    EXPECT_EQ(counters[0].calls, 12);
}

}  // namespace
