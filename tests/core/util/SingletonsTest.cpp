/*
 * Checks the life of three kinds of singleton: one that is a component on a scene object, a plain
 * one and a controller. Each is reached through I(), which builds the object on first access and
 * returns the same one afterwards. The component kind depends on the engine, so its tests also
 * load scenes and step the loop to let destroyed objects go. The instances are static, which is
 * why construction is counted and the log lines of creation and disposal are checked.
 */
#include <gtest/gtest.h>

#include "core/util/Singletons.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"
#include "tests/support/TestSupport.h"

namespace GameFramework {
class TestQorv : public GFQorvSingleton<TestQorv> {
public:
    int initialised = 0;
    // The base version is called first so its own set-up still runs; the counter then shows that
    // the hook ran once for the kept instance and not at all for a rejected one.
    void InitializeSingleton() override {
        GFQorvSingleton::InitializeSingleton();
        ++initialised;
    }
};
class TestPlain : public GFSingleton<TestPlain> {
public:
    // Static, so it counts over the whole process and not per test.
    static inline int constructed = 0;
    TestPlain() { ++constructed; }
};
class TestControl : public ControlBase<TestControl> {
public:
    static inline int constructed = 0;
    TestControl() { ++constructed; }
};
}  // namespace GameFramework

using namespace GameFramework;

namespace {
// The tests' own types, registered by the fixture.
void RegisterTestTypes() {
    Engine::TypeRegistry::Register<TestQorv, Engine::Component>("GameFramework.TestQorv");
    Engine::TypeRegistry::Register<TestPlain>("GameFramework.TestPlain");
}

class SingletonTest : public TestSupport::EngineTest {
protected:
    // Runs once before the first test of the suite. The names registered here are the ones the log
    // lines print in brackets.
    static void SetUpTestSuite() { RegisterTestTypes(); }
};
}  // namespace

TEST_F(SingletonTest, AutoCreatesOneObjectKeptAcrossScenes) {
    TestQorv* a = TestQorv::I();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name(), "TestQorv_AutoCreated");
    EXPECT_EQ(a->initialised, 1);
    EXPECT_EQ(TestQorv::I(), a);
    EXPECT_TRUE(TestQorv::HasInstance());
    // Living in this scene is what lets the object survive the scene load below.
    EXPECT_EQ(a->gameObject()->scene(), Engine::SceneManager::DontDestroyOnLoadScene());

    Engine::SceneManager::RegisterScene("Other", [](Engine::Scene&) {});
    Engine::SceneManager::LoadSceneNow("Other");
    EXPECT_EQ(TestQorv::I(), a);
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<TestQorv>().size(), 1u);
}

TEST_F(SingletonTest, SecondComponentRemovesItsObject) {
    // The capture starts before the components are added, so that the warning about the second one
    // is its first line.
    Engine::LogCapture log;
    Engine::GameObject* first = Engine::GameObject::Create("first");
    TestQorv* one = first->AddComponent<TestQorv>();
    Engine::GameObject* second = Engine::GameObject::Create("second");
    TestQorv* two = second->AddComponent<TestQorv>();
    EXPECT_EQ(TestQorv::I(), one);
    // The flag is set at once, and two is still read before the loop steps; after Step the object
    // can no longer be found.
    EXPECT_TRUE(second->destroyed());
    EXPECT_EQ(two->initialised, 0);
    EXPECT_EQ(log.Count("场景中有多个单例[GameFramework.TestQorv]，删除后创建的"), 1u);
    EXPECT_TRUE(log.Lines()[0].starts_with("[rslease--"));
    Engine::EngineLoop::Step();
    EXPECT_EQ(Engine::GameObject::Find("second"), nullptr);
    EXPECT_EQ(Engine::GameObject::Find("first"), first);
}

TEST_F(SingletonTest, FindsAComponentAlreadyInTheScene) {
    Engine::GameObject* go = Engine::GameObject::Create("holder");
    TestQorv* placed = go->AddComponent<TestQorv>();
    EXPECT_EQ(TestQorv::I(), placed);
    EXPECT_EQ(Engine::GameObject::Find("TestQorv_AutoCreated"), nullptr);
}

TEST_F(SingletonTest, DisposeEmptiesTheSlotAndTheNextAccessCreatesAnew) {
    TestQorv* a = TestQorv::I();
    Engine::LogCapture log;
    a->Dispose();
    EXPECT_FALSE(TestQorv::HasInstance());
    // Current and TryGetInstance report an empty slot without filling it, whereas I() below
    // creates a new object.
    EXPECT_EQ(TestQorv::Current(), nullptr);
    EXPECT_EQ(TestQorv::TryGetInstance(), nullptr);
    EXPECT_EQ(log.Count("释放qorv单例[GameFramework.TestQorv]"), 1u);
    Engine::EngineLoop::Step();
    TestQorv* b = TestQorv::I();
    // b is not compared with a, since a new object may be given the address of the old one.
    EXPECT_NE(b, nullptr);
    EXPECT_TRUE(TestQorv::HasInstance());
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<TestQorv>().size(), 1u);
}

TEST_F(SingletonTest, PlainAndControllerSingletons) {
    const int before = TestPlain::constructed;
    TestPlain* p = TestPlain::I();
    EXPECT_EQ(TestPlain::I(), p);
    Engine::LogCapture log;
    p->Dispose();
    EXPECT_EQ(log.Count("释放脚本单例[GameFramework.TestPlain]"), 1u);
    // Disposing the plain kind writes its log line but keeps the instance, unlike the component
    // kind above; the counter confirms that one object was built in all.
    EXPECT_EQ(TestPlain::I(), p);
    EXPECT_EQ(TestPlain::constructed, before + 1);

    TestControl* c = TestControl::I();
    EXPECT_EQ(TestControl::I(), c);
    EXPECT_EQ(TestControl::constructed, 1);

    // The test reset drops the instance; the next access builds a new one.
    TestControl::ResetForTests();
    TestControl::I();
    EXPECT_EQ(TestControl::constructed, 2);
    // Leaves no controller behind for later tests.
    TestControl::ResetForTests();
}
