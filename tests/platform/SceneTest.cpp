// Scenes: single and additive loads, objects kept across loads, asynchronous loads
// and start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Thread.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;
using namespace PlatformTest;
using V = std::vector<std::string>;

namespace {

// Checks how scenes replace, join and outlive one another as loads are carried out by the engine
// loop. The fixture registers two small scenes, A and B, whose builders write to a shared event
// list. The tests then ask for loads that run at once, at the end of a frame or after a held
// activation, and step the loop to let the queued ones happen. The outcome is read from object
// lookups by name, from the scene manager's counts and from the order of the recorded events.
class SceneTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // Each scene: a root with a child (children are released with their root).
        for (std::string n : {"A", "B"}) {
            // The builder runs later, once per load, so it holds its own copy of the name; a
            // reference to the loop variable would be dead by then.
            SceneManager::RegisterScene(n, [n](Scene& s) {
                Record("build " + n + " into " + s.name());
                GameObject* root = GameObject::Create(n + "-root");
                GameObject* child = GameObject::Create(n + "-child");
                // With the child under the root, each built scene has exactly one root object,
                // which the rootCount() checks rely on.
                child->transform()->SetParent(root->transform(), false);
                // Only the root gets a recorder, so one load gives one A.Awake and one teardown
                // gives one A.OnDestroy.
                AddRecorder(root, n);
            });
        }
    }
};

TEST_F(SceneTest, SingleLoadReplacesTheSceneButKeepsDontDestroyOnLoad) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    GameObject* keeper = GameObject::Create("keeper");
    GameObject* keeperChild = GameObject::Create("keeper-child");
    keeperChild->transform()->SetParent(keeper->transform());
    // Called on the parent after the child was attached: the whole subtree moves, as the child's
    // scene shows two lines below.
    Object::DontDestroyOnLoad(keeper);
    EXPECT_EQ(keeper->scene(), SceneManager::DontDestroyOnLoadScene());
    EXPECT_EQ(keeperChild->scene(), SceneManager::DontDestroyOnLoadScene());
    // A Ref turns false when its object is destroyed, so it can be tested after the load, where a
    // raw pointer would dangle.
    Ref<GameObject> aRoot(GameObject::Find("A-root"));
    ASSERT_TRUE(aRoot);

    EXPECT_TRUE(SceneManager::LoadScene("B"));
    // Completes at the end of the frame, not at once.
    EXPECT_TRUE(aRoot);
    EXPECT_EQ(GameObject::Find("B-root"), nullptr);
    EngineLoop::Step();
    EXPECT_FALSE(aRoot);
    EXPECT_EQ(GameObject::Find("A-child"), nullptr);
    ASSERT_NE(GameObject::Find("B-root"), nullptr);
    EXPECT_EQ(GameObject::Find("B-root")->scene(), SceneManager::GetActiveScene());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "B");
    EXPECT_EQ(GameObject::Find("keeper"), keeper);
    EXPECT_EQ(GameObject::Find("keeper-child"), keeperChild);
    // The scene that holds the kept objects is not counted: keeper is alive in it, yet the count
    // is 1.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
    EXPECT_EQ(CountEvent("A.OnDestroy"), 1u);
    EXPECT_EQ(SceneManager::GetSceneByName("A"), nullptr);
    // B-root is the one root here. B-child hangs below it and keeper lives in another scene.
    EXPECT_EQ(SceneManager::GetActiveScene()->rootCount(), 1);
}

TEST_F(SceneTest, AdditiveLoadKeepsTheOldObjects) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    // Kept for comparison after the load: an additive load adds B without making it the active
    // scene.
    Scene* a = SceneManager::GetActiveScene();
    EXPECT_TRUE(SceneManager::LoadScene("B", LoadSceneMode::Additive));
    EngineLoop::Step();
    EXPECT_NE(GameObject::Find("A-root"), nullptr);
    ASSERT_NE(GameObject::Find("B-root"), nullptr);
    EXPECT_EQ(SceneManager::GetActiveScene(), a);
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    Scene* b = SceneManager::GetSceneByName("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(GameObject::Find("B-root")->scene(), b);
    EXPECT_EQ(GameObject::Find("B-child")->scene(), b);
    EXPECT_EQ(b->rootCount(), 1);

    // Re-parenting to the root keeps an object in its own scene.
    GameObject* bChild = GameObject::Find("B-child");
    // B-child becomes a second root of B. It stays in B although A is the active scene.
    bChild->transform()->SetParent(nullptr);
    EXPECT_EQ(bChild->scene(), b);

    // Takes effect without a frame step. B-child no longer hangs under B-root, so its
    // disappearance shows that the unload covers the scene's other roots too.
    EXPECT_TRUE(SceneManager::UnloadScene("B"));
    EXPECT_EQ(GameObject::Find("B-root"), nullptr);
    EXPECT_EQ(GameObject::Find("B-child"), nullptr);
    EXPECT_NE(GameObject::Find("A-root"), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, SceneLoadedCallbacks) {
    std::vector<std::string> loaded;
    // The callback writes to a local vector by reference, so it has to be removed by its id before
    // the test returns.
    const int id = SceneManager::AddSceneLoaded([&](Scene* s, LoadSceneMode m) {
        loaded.push_back(s->name() + (m == LoadSceneMode::Additive ? "+" : ""));
    });
    SceneManager::LoadSceneNow("A");
    SceneManager::LoadScene("B", LoadSceneMode::Additive);
    EngineLoop::Step();
    SceneManager::RemoveSceneLoaded(id);
    // Loaded after the removal, so this load must add no third entry to the list.
    SceneManager::LoadSceneNow("A");
    EXPECT_EQ(loaded, (V{"A", "B+"}));
}

TEST_F(SceneTest, AsyncLoadWaitsForActivation) {
    SceneManager::LoadSceneNow("A");
    auto op = SceneManager::LoadSceneAsync("B");
    ASSERT_NE(op, nullptr);
    // Set before the first step, because a load left alone completes at the end of that frame.
    op->allowSceneActivation = false;
    EngineLoop::RunFrames(3);
    EXPECT_FALSE(op->isDone());
    // Progress stops at 0.9 while activation is held, however many frames pass; 1.0 comes only
    // with completion.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_EQ(GameObject::Find("B-root"), nullptr);
    EXPECT_NE(GameObject::Find("A-root"), nullptr);

    op->allowSceneActivation = true;
    // One frame is enough once activation is allowed, since the load was only waiting for it.
    EngineLoop::Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(GameObject::Find("B-root"), nullptr);
    EXPECT_EQ(GameObject::Find("A-root"), nullptr);
}

TEST_F(SceneTest, LoadsQueuedBehindAWaitingAsyncLoadKeepTheirOrder) {
    SceneManager::LoadSceneNow("A");
    auto op = SceneManager::LoadSceneAsync("B");
    op->allowSceneActivation = false;
    EngineLoop::Step();
    // Queued behind the held load of B. It must not overtake it, or B would end up as the last
    // scene instead of A.
    SceneManager::LoadScene("A");
    EngineLoop::Step();
    // A is not loaded before the waiting load of B.
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    // The scene's name is A either way, so the build count is the real proof: 1 is the first
    // immediate load, and 2 would mean the queued one had run.
    EXPECT_EQ(CountEvent("build A into A"), 1u);
    op->allowSceneActivation = true;
    // A single frame carries out both loads, the released one and the one queued behind it.
    EngineLoop::Step();
    // Then B, then A, in the order they were asked for.
    EXPECT_EQ(CountEvent("build A into A"), 2u);
    EXPECT_EQ(CountEvent("build B into B"), 1u);
    // Searches from the back, to find the latest entry. A search from the front would find the
    // build of A from the start of the test, which comes before B in any case.
    auto pos = [](const std::string& e) { return std::find(Events().rbegin(), Events().rend(), e); };
    EXPECT_LT(pos("build A into A"), pos("build B into B"));  // reverse iterators: A came last
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
    // The operation for B counts as done even though A replaced B in the same frame.
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneTest, RoutineAwaitsAnAsyncLoad) {
    SceneManager::LoadSceneNow("A");
    bool done = false;
    // The lambda is a named local because the coroutine reaches its captures through the lambda
    // object, which must still exist when the routine resumes in a later frame.
    auto body = [&]() -> Routine {
        co_await SceneManager::LoadSceneAsync("B");
        done = GameObject::Find("B-root") != nullptr;
    };
    StartRoutine(body());
    EngineLoop::Step();
    EXPECT_FALSE(done);  // the load completes at the end of frame 1
    // The routine resumes in the frame after the one that completed the load, so B-root is found
    // only now.
    EngineLoop::Step();
    EXPECT_TRUE(done);
}

TEST_F(SceneTest, UnknownSceneLogsAnErrorAndReturnsFalse) {
    LogCapture log;
    EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
    EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
    EXPECT_FALSE(SceneManager::HasScene("Nowhere"));
    const auto errors = log.Lines(LogType::Error);
    // One error for each of the three load calls. HasScene() only asks and logs nothing.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
    EngineLoop::Step();
}

TEST_F(SceneTest, BootRunsHooksAroundTheFirstSceneAndRecordsTheMainThread) {
    // Another thread was recorded as the main thread before.
    std::thread([] { Thread::RecordMainThread(); }).join();
    // The join guarantees that the other thread's id is already recorded. This thread is still
    // running, so its id cannot equal that one.
    EXPECT_FALSE(Thread::IsMainThread());

    // Registered before the BeforeSceneLoad hooks, yet expected to run after them: the kind of
    // hook decides when it runs, not the order of registration.
    EngineLoop::AddStartupHook(StartupHook::AfterSceneLoad, [] {
        Record(std::string("after, root ") + (GameObject::Find("A-root") ? "present" : "absent"));
    });
    EngineLoop::AddStartupHook(StartupHook::BeforeSceneLoad, [] {
        Record(std::string("before, root ") + (GameObject::Find("A-root") ? "present" : "absent"));
    });
    // A second hook of the same kind, to show that hooks of one kind run in the order they were
    // added.
    EngineLoop::AddStartupHook(StartupHook::BeforeSceneLoad, [] { Record("before 2"); });
    EngineLoop::Boot("A");
    EXPECT_TRUE(Thread::IsMainThread());
    EXPECT_EQ(Thread::MainId(), Thread::CurrentId());
    // The full list fixes the sequence: both early hooks see no root, then the scene is built and
    // awoken, then the late hook finds the root. Boot does this without a frame step.
    EXPECT_EQ(Events(), (V{"before, root absent", "before 2", "build A into A", "A.Awake", "A.OnEnable",
                           "after, root present"}));
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "A");
}

TEST_F(SceneTest, ObjectsCreatedBeforeAnyLoadLiveInTheStartScene) {
    GameObject* go = GameObject::Create("early");
    ASSERT_NE(go->scene(), nullptr);
    EXPECT_EQ(go->scene(), SceneManager::GetActiveScene());
    EXPECT_NE(go->scene(), SceneManager::DontDestroyOnLoadScene());
    SceneManager::LoadSceneNow("A");
    // Looked up again by name, since the load destroys the object that go points to.
    EXPECT_FALSE(IsAlive(GameObject::Find("early")));
}

}  // namespace
