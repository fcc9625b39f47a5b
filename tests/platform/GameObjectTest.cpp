// Scene objects and components: lifecycle moments, liveness and destruction,
// transforms, lookups, instantiate and components added by registered type name.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;
using namespace PlatformTest;
using V = std::vector<std::string>;

namespace {

// Checks scene objects and components through their visible effects: Recorder components write
// each callback to a shared event list, and the tests compare it after creating, toggling,
// reparenting, copying or destroying objects. Some effects are immediate, such as Awake on an
// active object or a destroyed object turning absent; others, such as Start and deferred
// OnDestroy, need a frame, so the place of each Step call matters. Tests often clear the event
// list after their setup so that only the action under study is compared.
class GameObjectTest : public PlatformFixture {};

// ----- lifecycle -----

TEST_F(GameObjectTest, AwakeAndOnEnableAtAddComponentStartOnceBeforeTheFirstUpdate) {
    GameObject* go = GameObject::Create("go");
    Recorder* r = AddRecorder(go, "r");
    EXPECT_EQ(Events(), (V{"r.Awake", "r.OnEnable"}));
    EXPECT_TRUE(r->awoken());
    EXPECT_FALSE(r->started());
    // 2 * 0.005 = 0.01 seconds stays below the 0.02 fixed step, which keeps FixedUpdate out of the
    // list.
    EngineLoop::RunFrames(2, 0.005f);  // no fixed step yet
    EXPECT_EQ(Events(), (V{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate", "r.Update",
                           "r.LateUpdate"}));
    EXPECT_TRUE(r->started());
}

TEST_F(GameObjectTest, AddComponentTemplateGivesAnAwokenBehaviour) {
    GameObject* go = GameObject::Create("go");
    auto* r = go->AddComponent<Recorder>();
    // The label was never set here, so "r" is the Recorder's default.
    EXPECT_EQ(Events(), (V{"r.Awake", "r.OnEnable"}));
    EXPECT_EQ(go->GetComponent<Recorder>(), r);
    EXPECT_EQ(r->gameObject(), go);
    EXPECT_EQ(r->transform(), go->transform());
    // A component answers with the name of its object.
    EXPECT_EQ(r->name(), "go");
}

TEST_F(GameObjectTest, DisabledBehaviourGetsAwakeButNoEnableStartOrUpdate) {
    GameObject* go = GameObject::Create("go");
    // Awake depends on the object being active, not on the behaviour being enabled.
    Recorder* r = AddRecorder(go, "r", /*enabled=*/false);
    EXPECT_EQ(Events(), (V{"r.Awake"}));
    EngineLoop::RunFrames(2);
    EXPECT_EQ(Events(), (V{"r.Awake"}));
    // OnEnable is sent inside this call, while Start waits for the next frame.
    r->setEnabled(true);
    EXPECT_EQ(Events(), (V{"r.Awake", "r.OnEnable"}));
    // A fixed step falls due in this frame, but it comes before Start, and a behaviour that has
    // not started gets no FixedUpdate.
    EngineLoop::Step();
    EXPECT_EQ(Events(), (V{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(GameObjectTest, TogglingEnabledSendsOnDisableAndOnEnable) {
    GameObject* go = GameObject::Create("go");
    Recorder* r = AddRecorder(go, "r");
    Events().clear();
    r->setEnabled(false);
    r->setEnabled(false);  // no change, no callback
    EXPECT_FALSE(r->isActiveAndEnabled());
    r->setEnabled(true);
    EXPECT_EQ(Events(), (V{"r.OnDisable", "r.OnEnable"}));
    EXPECT_TRUE(r->isActiveAndEnabled());
}

TEST_F(GameObjectTest, SetActiveOnAParentTogglesTheChildren) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform(), false);
    AddRecorder(parent, "p");
    Recorder* c = AddRecorder(child, "c");
    EngineLoop::Step();
    Events().clear();

    // activeSelf is the object's own flag, while activeInHierarchy also needs every ancestor to be
    // active. Turning off the parent therefore changes only the second for the child, yet the
    // child's behaviours are disabled all the same.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(c->isActiveAndEnabled());
    EXPECT_EQ(CountEvent("p.OnDisable"), 1u);
    EXPECT_EQ(CountEvent("c.OnDisable"), 1u);
    EngineLoop::Step();
    EXPECT_EQ(CountEvent("c.Update"), 0u);

    Events().clear();
    parent->SetActive(true);
    EXPECT_EQ(CountEvent("p.OnEnable"), 1u);
    EXPECT_EQ(CountEvent("c.OnEnable"), 1u);
    EXPECT_EQ(CountEvent("c.Awake"), 0u);  // once only
    // Awake and Start happen once in a behaviour's life. Coming back from inactivity sends only
    // OnEnable, and then the updates resume.
    EngineLoop::Step();
    EXPECT_EQ(CountEvent("c.Update"), 1u);
    EXPECT_EQ(CountEvent("c.Start"), 0u);

    // An inactive child stays quiet when its parent comes back.
    child->SetActive(false);
    // The child is now off by its own flag as well, so the parent's return alone cannot make it
    // active.
    parent->SetActive(false);
    Events().clear();
    parent->SetActive(true);
    EXPECT_EQ(CountEvent("c.OnEnable"), 0u);
}

TEST_F(GameObjectTest, AwakeWaitsForActivation) {
    GameObject* go = GameObject::Create("go");
    go->SetActive(false);
    Recorder* r = AddRecorder(go, "r");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(go->transform(), false);
    AddRecorder(child, "c");
    // The child's own flag is on, but its inactive parent holds its Awake back too.
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(r->awoken());
    EngineLoop::RunFrames(2);
    EXPECT_TRUE(Events().empty());

    go->SetActive(true);
    // Activation goes from the parent down, and each behaviour gets Awake and OnEnable together
    // before the next one is reached.
    EXPECT_EQ(Events(), (V{"r.Awake", "r.OnEnable", "c.Awake", "c.OnEnable"}));
    EngineLoop::Step();
    EXPECT_EQ(CountEvent("r.Start"), 1u);
    EXPECT_EQ(CountEvent("c.Start"), 1u);
}

TEST_F(GameObjectTest, ReparentingUnderAnInactiveParentDisables) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("go");
    AddRecorder(go, "r");
    Events().clear();
    // Reparenting changes whether the object is active in the hierarchy, so it must send the same
    // callbacks as SetActive, at once and without a frame.
    go->transform()->SetParent(off->transform());
    EXPECT_EQ(Events(), (V{"r.OnDisable"}));
    go->transform()->SetParent(nullptr);
    EXPECT_EQ(Events(), (V{"r.OnDisable", "r.OnEnable"}));
}

TEST_F(GameObjectTest, DestroyIsAbsentAtOnceAndReleasedAtTheEndOfTheFrame) {
    GameObject* go = GameObject::Create("go");
    Recorder* r = AddRecorder(go, "r");
    EngineLoop::Step();
    Ref<GameObject> ref(go);
    Ref<Recorder> rref(r);
    // Watches the memory itself. A Ref turns absent as soon as the object is destroyed, so it
    // cannot tell whether the storage has been released.
    std::weak_ptr<Object> memory = go->weak_from_this();
    Events().clear();

    Object::Destroy(go);
    // From here on the object counts as gone for refs, liveness checks and lookups, and so does
    // its component.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(ref.alive());
    EXPECT_TRUE(ref == nullptr);
    EXPECT_FALSE(rref);
    EXPECT_FALSE(IsAlive(go));
    EXPECT_EQ(GameObject::Find("go"), nullptr);
    // The callbacks and the release are still pending, so code further up the call stack can
    // finish with the object.
    EXPECT_TRUE(Events().empty());
    EXPECT_FALSE(memory.expired());

    EngineLoop::Step();
    // The frame brings no Update or LateUpdate for the destroyed object, only the two closing
    // callbacks.
    EXPECT_EQ(Events(), (V{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_TRUE(memory.expired());
}

TEST_F(GameObjectTest, DestroyDuringAFrameHappensAtItsEnd) {
    // Destroys its victim from within Update and notes what the Ref looks like straight
    // afterwards.
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        bool sawAbsent = false;
        void Update() override {
            // An absent Ref tests false, so later frames do nothing.
            if (!victim) return;
            Object::Destroy(victim.get());
            // raw() still returns the stored pointer while the Ref already tests as absent, which
            // shows that liveness is tracked apart from the pointer.
            sawAbsent = !victim && victim.raw() != nullptr;
        }
    };
    // Created before the victim so that its Update comes first. In the other order the victim
    // would record an Update before being destroyed.
    GameObject* killerGo = GameObject::Create("killer");
    auto* k = killerGo->AddComponent<Killer>();
    GameObject* victim = GameObject::Create("victim");
    AddRecorder(victim, "v");
    k->victim = victim;
    Events().clear();
    EngineLoop::Step();
    EXPECT_TRUE(k->sawAbsent);
    // The victim started this frame (before the killer's Update) but got no Update
    // after it was destroyed, and its destruction came at the end of the frame.
    EXPECT_EQ(Events(), (V{"v.Start", "v.OnDisable", "v.OnDestroy"}));
}

TEST_F(GameObjectTest, DestroyAComponentKeepsTheObject) {
    GameObject* go = GameObject::Create("go");
    Recorder* r = AddRecorder(go, "r");
    Object::Destroy(r);
    // The component disappears from lookups and from the component list at once, though its
    // OnDestroy waits for the frame.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->components().size(), 1u);  // the transform
    EngineLoop::Step();
    EXPECT_EQ(CountEvent("r.OnDestroy"), 1u);
    EXPECT_TRUE(IsAlive(go));
}

TEST_F(GameObjectTest, DestroyWithDelayUsesScaledSeconds) {
    GameObject* go = GameObject::Create("go");
    AddRecorder(go, "r");
    Ref<GameObject> ref(go);
    Object::Destroy(go, 0.5f);
    // Four frames reach 0.4 seconds, short of the 0.5 delay. The fifth reaches it, and OnDestroy
    // runs in that same frame.
    EngineLoop::RunFrames(4, 0.1f);
    EXPECT_TRUE(ref);
    EngineLoop::Step(0.1f);
    EXPECT_FALSE(ref);
    EXPECT_EQ(CountEvent("r.OnDestroy"), 1u);

    GameObject* slow = GameObject::Create("slow");
    Ref<GameObject> slowRef(slow);
    Time::setTimeScale(0.5f);
    Object::Destroy(slow, 0.5f);
    // At half speed each frame adds 0.05, so nine frames give 0.45 and the tenth reaches 0.5.
    // Counted in unscaled time, the object would have gone after five.
    EngineLoop::RunFrames(9, 0.1f);
    EXPECT_TRUE(slowRef);
    EngineLoop::Step(0.1f);
    EXPECT_FALSE(slowRef);
}

TEST_F(GameObjectTest, DestroyImmediateRunsCallbacksAndReleasesAtOnce) {
    GameObject* go = GameObject::Create("go");
    AddRecorder(go, "r");
    Ref<GameObject> ref(go);
    std::weak_ptr<Object> memory = go->weak_from_this();
    Events().clear();
    Object::DestroyImmediate(go);
    EXPECT_FALSE(ref);
    // No strong reference is left anywhere once the call returns, and no frame was needed.
    EXPECT_TRUE(memory.expired());
    EXPECT_EQ(Events(), (V{"r.OnDisable", "r.OnDestroy"}));
}

TEST_F(GameObjectTest, DestroyingAParentDestroysItsChildren) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    GameObject* grandChild = GameObject::Create("grandchild");
    child->transform()->SetParent(parent->transform());
    grandChild->transform()->SetParent(child->transform());
    AddRecorder(child, "c");
    AddRecorder(grandChild, "g");
    Ref<GameObject> c(child), g(grandChild);
    std::weak_ptr<Object> gm = grandChild->weak_from_this();
    Events().clear();
    // The whole subtree turns absent in this call, down to the grandchild, while the callbacks
    // wait for the end of the frame.
    Object::Destroy(parent);
    EXPECT_FALSE(c);
    EXPECT_FALSE(g);
    EXPECT_TRUE(Events().empty());
    EngineLoop::Step();
    EXPECT_EQ(CountEvent("c.OnDestroy"), 1u);
    EXPECT_EQ(CountEvent("g.OnDestroy"), 1u);
    EXPECT_TRUE(gm.expired());
    // Passing true includes inactive objects, so the empty result shows that nothing lingers in
    // the scene.
    EXPECT_TRUE(GameObject::FindObjectsOfType<Recorder>(true).empty());
}

TEST_F(GameObjectTest, DestroyThenDestroyImmediateOfTheOwnerCallsOnDestroyOnce) {
    GameObject* go = GameObject::Create("go");
    Recorder* r = AddRecorder(go, "r");
    // Leaves the component pending for the end of the frame. Destroying its owner immediately then
    // finishes it early, and the pending entry must not call OnDestroy a second time.
    Object::Destroy(r);
    Object::DestroyImmediate(go);
    EngineLoop::Step();
    EXPECT_EQ(CountEvent("r.OnDestroy"), 1u);
}

TEST_F(GameObjectTest, DestroyChildThenParentInOneFrame) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(parent->transform());
    AddRecorder(child, "c");
    AddRecorder(parent, "p");
    // The child is pending on its own account and again as part of its parent's subtree, but must
    // be finished only once.
    Object::Destroy(child);
    Object::Destroy(parent);
    Object::Destroy(parent);  // twice is harmless
    EngineLoop::Step();
    EXPECT_EQ(CountEvent("c.OnDestroy"), 1u);
    EXPECT_EQ(CountEvent("p.OnDestroy"), 1u);
}

TEST_F(GameObjectTest, DestroyImmediateInUpdateDoesNotSkipOtherBehaviours) {
    // Removes an object that stands earlier in the update order while the Update pass is under
    // way.
    struct Killer : Behaviour {
        Ref<GameObject> victim;
        void Update() override {
            if (victim) Object::DestroyImmediate(victim.get());
        }
    };
    GameObject* first = GameObject::Create("first");
    AddRecorder(first, "first");
    GameObject* killer = GameObject::Create("killer");
    auto* k = killer->AddComponent<Killer>();
    GameObject* third = GameObject::Create("third");
    AddRecorder(third, "third");
    // first is updated before the killer. If its removal shifted the list under a running index,
    // the next entry, third, would be skipped for that frame.
    k->victim = first;
    EngineLoop::Step();
    EXPECT_EQ(CountEvent("third.Update"), 1u);
    EngineLoop::Step();
    EXPECT_EQ(CountEvent("third.Update"), 2u);
}

TEST_F(GameObjectTest, OnDestroyOnlyForAwokenBehaviours) {
    GameObject* go = GameObject::Create("go");
    // An inactive object never woke its recorder, so there is nothing to undo: neither OnDisable
    // nor OnDestroy is sent.
    go->SetActive(false);
    AddRecorder(go, "r");
    Object::Destroy(go);
    EngineLoop::Step();
    EXPECT_TRUE(Events().empty());
}

TEST_F(GameObjectTest, TransformCannotBeDestroyed) {
    LogCapture log;
    GameObject* go = GameObject::Create("go");
    Object::Destroy(go->transform());
    // Both forms of destruction are refused, each with one error, because an object cannot exist
    // without its transform.
    Object::DestroyImmediate(go->transform());
    EngineLoop::Step();
    EXPECT_TRUE(IsAlive(go->transform()));
    EXPECT_EQ(log.Lines(LogType::Error).size(), 2u);
}

// Objects that are neither scene objects nor components (assets) are destroyable too.
struct Asset : Object {
    // Points to a flag owned by the test, so the result can be read without touching the asset.
    // The flag must outlive the asset.
    bool* released;
    explicit Asset(bool* r) : released(r) {}
    void OnEngineDestroy() override { *released = true; }
};

TEST_F(GameObjectTest, PlainObjectsCanBeDestroyed) {
    bool released = false;
    auto asset = std::make_shared<Asset>(&released);
    Object::DestroyImmediate(asset.get());
    // Readable because the test's own shared pointer still holds the memory; destruction marks the
    // object and does not delete it.
    EXPECT_TRUE(asset->destroyed());
    EXPECT_TRUE(released);

    bool later = false;
    auto other = std::make_shared<Asset>(&later);
    Ref<Asset> ref(other.get());
    Object::Destroy(other.get());
    // A plain object follows the same two steps as a scene object: absent at once, told of its
    // destruction at the end of the frame.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(later);
    EngineLoop::Step();
    EXPECT_TRUE(later);

    // Not owned by a shared pointer: flagged without throwing.
    bool stack = false;
    // A local variable has no owning shared pointer, so asking it for shared_from_this would
    // throw. Destroy has to cope with that case.
    Asset local(&stack);
    EXPECT_NO_THROW(Object::Destroy(&local));
    EXPECT_TRUE(local.destroyed());
    EngineLoop::Step();
}

TEST_F(GameObjectTest, ComponentsOtherThanBehavioursAreToldOfTheirDestruction) {
    // Derives from Component directly, so it has none of the Behaviour callbacks and learns of its
    // end through OnEngineDestroy.
    struct Plain : Component {
        bool* flag = nullptr;
        void OnEngineDestroy() override { *flag = true; }
    };
    bool destroyed = false;
    GameObject* go = GameObject::Create("go");
    auto p = std::make_shared<Plain>();
    p->flag = &destroyed;
    go->AddComponent(p);
    // Gives up the test's reference, leaving the component to its game object.
    p.reset();
    Object::Destroy(go);
    EngineLoop::Step();
    EXPECT_TRUE(destroyed);
}

// ----- transforms -----

TEST_F(GameObjectTest, SetParentWithoutWorldPositionStaysKeepsLocalValues) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->setLocalPosition({10, 0, 0});
    parent->transform()->setLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child");
    child->transform()->setLocalPosition({1, 2, 3});
    // With false the local values stay as they are, so the child moves in the world: 10 + 2 * 1 =
    // 12, 2 * 2 = 4 and 2 * 3 = 6.
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_TRUE(child->transform()->localPosition().ExactlyEquals({1, 2, 3}));
    EXPECT_TRUE(child->transform()->localScale().ExactlyEquals({1, 1, 1}));
    EXPECT_TRUE(child->transform()->position() == Vector3(12, 4, 6));
    EXPECT_EQ(child->transform()->parent(), parent->transform());
    EXPECT_EQ(parent->transform()->childCount(), 1);
    EXPECT_EQ(parent->transform()->GetChild(0), child->transform());
}

TEST_F(GameObjectTest, SetParentWithWorldPositionStaysKeepsWorldValues) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->setLocalPosition({10, 0, 0});
    parent->transform()->setLocalRotation(Quaternion::Euler(0, 0, 90));
    parent->transform()->setLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child");
    child->transform()->setLocalPosition({1, 2, 3});
    child->transform()->setLocalRotation(Quaternion::Euler(0, 0, 30));
    // With true the local values are recomputed so that the world values stay. The offset (-9, 2,
    // 3) turned back by 90 degrees is (2, 9, 3), and halving it gives the local position (1, 4.5,
    // 1.5). The local scale becomes 1 / 2.
    child->transform()->SetParent(parent->transform(), true);
    EXPECT_TRUE(child->transform()->position() == Vector3(1, 2, 3));
    EXPECT_TRUE(child->transform()->rotation().ApproxEquals(Quaternion::Euler(0, 0, 30)));
    EXPECT_TRUE(child->transform()->lossyScale() == Vector3(1, 1, 1));
    EXPECT_TRUE(child->transform()->localScale() == Vector3(0.5f, 0.5f, 0.5f));
    // Back to the root: world values again.
    child->transform()->SetParent(nullptr, true);
    EXPECT_TRUE(child->transform()->localPosition() == Vector3(1, 2, 3));
    EXPECT_TRUE(child->transform()->localScale() == Vector3(1, 1, 1));
}

TEST_F(GameObjectTest, WorldValuesThroughARotatedScaledParent) {
    GameObject* parent = GameObject::Create("parent");
    Transform* p = parent->transform();
    p->setLocalPosition({1, 0, 0});
    p->setLocalRotation(Quaternion::Euler(0, 0, 90));
    p->setLocalScale({2, 2, 2});
    GameObject* child = GameObject::Create("child");
    Transform* c = child->transform();
    c->SetParent(p, false);
    c->setLocalPosition({1, 0, 0});
    c->setLocalRotation(Quaternion::Euler(0, 0, 30));
    // Scale first, then rotate, then translate: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then
    // (1, 2, 0). Another order would give a different point.
    EXPECT_TRUE(c->position() == Vector3(1, 2, 0)) << c->position().x << "," << c->position().y;
    // Rotations about the same axis add up: 90 + 30 = 120.
    EXPECT_TRUE(c->rotation().ApproxEquals(Quaternion::Euler(0, 0, 120)));
    EXPECT_TRUE(c->lossyScale() == Vector3(2, 2, 2));
    EXPECT_TRUE(p->InverseTransformPoint(c->position()) == Vector3(1, 0, 0));
    // Setting a world position goes the other way: (1, 4, 0) less the parent's (1, 0, 0) is (0, 4,
    // 0), turned back it is (4, 0, 0), and halved (2, 0, 0).
    c->setPosition({1, 4, 0});
    EXPECT_TRUE(c->localPosition() == Vector3(2, 0, 0));
    // Equal to the parent's world rotation, so nothing remains for the local one.
    c->setRotation(Quaternion::Euler(0, 0, 90));
    EXPECT_TRUE(c->localRotation().ApproxEquals(Quaternion::identity()));
}

TEST_F(GameObjectTest, LocalEulerAnglesReadBackInDegreesFromZeroTo360) {
    Transform* t = GameObject::Create("t")->transform();
    struct Case {
        // The angles written, and the angles expected back after wrapping.
        Vector3 set, read;
    };
    // Negative angles and those past a full turn wrap: -90 reads as 270, 370 as 10. With x at 90
    // or -90 the y and z turns share one axis, so only their combination is fixed; the expected
    // reading puts it all in y and leaves z at 0.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{0, 0, 90}, {0, 0, 90}},     {{0, 0, -90}, {0, 0, 270}},
        {{30, 45, 60}, {30, 45, 60}}, {{-10, 370, 5}, {350, 10, 5}}, {{0, 180, 0}, {0, 180, 0}},
        {{90, 30, 0}, {90, 30, 0}},   {{-90, 0, 0}, {270, 0, 0}},
    };
    for (const Case& c : cases) {
        t->setLocalEulerAngles(c.set);
        const Vector3 e = t->localEulerAngles();
        for (float a : {e.x, e.y, e.z}) {
            EXPECT_GE(a, 0.0f);
            // 360 itself is excluded and must read as 0.
            EXPECT_LT(a, 360.0f);
        }
        EXPECT_NEAR(e.x, c.read.x, 1e-2) << c.set.x << "," << c.set.y << "," << c.set.z;
        EXPECT_NEAR(e.y, c.read.y, 1e-2) << c.set.x << "," << c.set.y << "," << c.set.z;
        EXPECT_NEAR(e.z, c.read.z, 1e-2) << c.set.x << "," << c.set.y << "," << c.set.z;
        // The angles read back make the same rotation.
        EXPECT_TRUE(Quaternion::Euler(e).ApproxEquals(t->localRotation()));
    }
}

TEST_F(GameObjectTest, TheRotationTurningTheUpAxisOntoADirection) {
    const Vector3 up{0, 1, 0};
    // The directions have different lengths, since only the heading should count. The last two are
    // opposite and almost opposite to up, where the cross product vanishes or nearly does and
    // gives no usable axis by itself.
    for (const Vector3 dir : {Vector3{1, 0, 0}, Vector3{0, 5, 0}, Vector3{-3, 4, 0}, Vector3{1, 2, 3},
                              Vector3{0, -2, 0}, Vector3{0, -1, 1e-8f}}) {
        const Quaternion q = Quaternion::FromToRotation(up, dir);
        const Vector3 turned = q.Rotate(up);
        // Scaled to length 1, because a rotation keeps the length of up.
        const Vector3 unit = dir * (1 / dir.magnitude());
        EXPECT_TRUE(turned == unit) << dir.x << "," << dir.y << "," << dir.z;
        // The result must be a unit quaternion; otherwise rotating with it would distort lengths.
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5);
    }
    // No direction: no turn. The opposite direction: a half turn.
    EXPECT_TRUE(Quaternion::FromToRotation(up, {}).ApproxEquals(Quaternion::identity()));
    EXPECT_TRUE(Quaternion::FromToRotation({}, up).ApproxEquals(Quaternion::identity()));
    // w is the cosine of half the angle, so a half turn gives cos(90 degrees) = 0.
    EXPECT_NEAR(Quaternion::FromToRotation(up, {0, -1, 0}).w, 0.0f, 1e-6);
    // A direction in the xy plane turns about z only.
    const Vector3 e = Quaternion::FromToRotation(up, {-1, 0, 0}).eulerAngles();
    // Turning up onto -x is a quarter turn counterclockwise, so z reads as +90 rather than 270.
    EXPECT_NEAR(e.z, 90.0f, 1e-3);
}

TEST_F(GameObjectTest, FindByPath) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    a->transform()->SetParent(root->transform(), false);
    b->transform()->SetParent(a->transform(), false);
    EXPECT_EQ(root->transform()->Find("a"), a->transform());
    EXPECT_EQ(root->transform()->Find("a/b"), b->transform());
    // A transform's Find looks at direct children for each part of the path, so a grandchild is
    // not found by its bare name.
    EXPECT_EQ(root->transform()->Find("b"), nullptr);
    EXPECT_EQ(root->transform()->Find("a/x"), nullptr);
    EXPECT_EQ(root->transform()->Find("x/b"), nullptr);
    // The scene-wide Find takes a path starting at a root object, or a bare name that matches at
    // any depth.
    EXPECT_EQ(GameObject::Find("Root/a/b"), b);
    EXPECT_EQ(GameObject::Find("b"), b);
    EXPECT_EQ(b->transform()->root(), root->transform());
    EXPECT_TRUE(b->transform()->IsChildOf(root->transform()));
    EXPECT_FALSE(root->transform()->IsChildOf(b->transform()));
}

TEST_F(GameObjectTest, RefusesToParentToADescendant) {
    LogCapture log;
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    b->transform()->SetParent(a->transform());
    // Would make a its own ancestor, and a walk up the parents would never end. This request and
    // the next, a under itself, each log an error and leave the tree as it was.
    a->transform()->SetParent(b->transform());
    a->transform()->SetParent(a->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
    EXPECT_EQ(a->transform()->childCount(), 1);
    EXPECT_EQ(b->transform()->childCount(), 0);
    EXPECT_EQ(log.Lines(LogType::Error).size(), 2u);
}

TEST_F(GameObjectTest, SiblingOrder) {
    GameObject* p = GameObject::Create("p");
    GameObject* x = GameObject::Create("x");
    GameObject* y = GameObject::Create("y");
    GameObject* z = GameObject::Create("z");
    for (auto* g : {x, y, z}) g->transform()->SetParent(p->transform(), false);
    EXPECT_EQ(z->transform()->GetSiblingIndex(), 2);
    // The order x, y, z becomes z, x, y. Moving x to the end then gives z, y, x, which leaves y at
    // index 1.
    z->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), z->transform());
    x->transform()->SetAsLastSibling();
    EXPECT_EQ(p->transform()->GetChild(2), x->transform());
    EXPECT_EQ(y->transform()->GetSiblingIndex(), 1);
}

// ----- lookups -----

TEST_F(GameObjectTest, FindByNameSeesActiveObjectsOnly) {
    GameObject* a = GameObject::Create("Hero");
    EXPECT_EQ(GameObject::Find("Hero"), a);
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("Hero"), nullptr);
    a->SetActive(true);
    Object::Destroy(a);
    // The object is still pending destruction here, but its name no longer finds it.
    EXPECT_EQ(GameObject::Find("Hero"), nullptr);
    EXPECT_EQ(GameObject::Find("Nobody"), nullptr);
}

TEST_F(GameObjectTest, FindObjectOfType) {
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    Recorder* hidden = AddRecorder(off, "hidden");
    // Objects that are inactive in the hierarchy are left out unless true is passed.
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(true), hidden);

    GameObject* on = GameObject::Create("on");
    Recorder* disabled = AddRecorder(on, "disabled", false);
    Recorder* visible = AddRecorder(on, "visible");
    // The disabled recorder was added first, yet the enabled one is returned. The plural lookup
    // below still counts both.
    EXPECT_EQ(GameObject::FindObjectOfType<Recorder>(), visible);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>().size(), 2u);
    EXPECT_EQ(GameObject::FindObjectsOfType<Recorder>(true).size(), 3u);
    (void)disabled;
    // The transform of the inactive object is passed over, even though that object was created
    // earlier.
    EXPECT_EQ(GameObject::FindObjectOfType<Transform>(), on->transform());
}

TEST_F(GameObjectTest, ComponentLookupsInParentsAndChildren) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid");
    GameObject* leaf = GameObject::Create("leaf");
    mid->transform()->SetParent(root->transform());
    leaf->transform()->SetParent(mid->transform());
    Recorder* rootRec = AddRecorder(root, "root");
    Recorder* leafRec = AddRecorder(leaf, "leaf");

    // Both directions of search begin with the object itself, so leaf finds its own recorder and
    // not the one on root.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), leafRec);  // self first
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), rootRec);
    EXPECT_EQ(leafRec->GetComponentInParent<Recorder>(), leafRec);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rootRec);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), leafRec);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);

    // An inactive object drops out of the downward searches unless true is passed, although it is
    // still attached to its parent.
    leaf->SetActive(false);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(true), leafRec);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
}

TEST_F(GameObjectTest, InstantiateCopiesATreeWithFieldValues) {
    GameObject* root = GameObject::Create("Enemy");
    root->setTag("Foe");
    root->setLayer(5);
    root->transform()->setLocalPosition({1, 2, 3});
    Recorder* rr = AddRecorder(root, "root");
    // Changed after the component was added, so the copy must take the current value and not the
    // default one.
    rr->value = 7;
    GameObject* gun = GameObject::Create("Gun");
    gun->transform()->SetParent(root->transform(), false);
    gun->transform()->setLocalPosition({0, 1, 0});
    Recorder* gr = AddRecorder(gun, "gun");
    gr->value = 9;
    Events().clear();

    GameObject* copy = GameObject::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, root);
    // Only the root of the copied tree gets the suffix; the child keeps its plain name.
    EXPECT_EQ(copy->name(), "Enemy(Clone)");
    EXPECT_EQ(copy->tag(), "Foe");
    EXPECT_EQ(copy->layer(), 5);
    EXPECT_TRUE(copy->transform()->localPosition() == Vector3(1, 2, 3));
    auto* cr = copy->GetComponent<Recorder>();
    ASSERT_NE(cr, nullptr);
    // The component is a new instance with the same field values, and it belongs to the copied
    // object.
    EXPECT_NE(cr, rr);
    EXPECT_EQ(cr->value, 7);
    EXPECT_EQ(cr->label, "root");
    EXPECT_EQ(cr->gameObject(), copy);
    EXPECT_TRUE(cr->awoken());
    // The copy wakes within Instantiate but starts in the next frame, like any new behaviour.
    EXPECT_FALSE(cr->started());
    ASSERT_EQ(copy->transform()->childCount(), 1);
    GameObject* gunCopy = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(gunCopy->name(), "Gun");
    EXPECT_NE(gunCopy, gun);
    EXPECT_EQ(gunCopy->GetComponent<Recorder>()->value, 9);
    // (1, 2, 3) + (0, 1, 0): the child hangs from the copied root at the same local offset.
    EXPECT_TRUE(gunCopy->transform()->position() == Vector3(1, 3, 3));
    // Parent before child again. The labels were copied too, and already in place when Awake ran.
    EXPECT_EQ(Events(), (V{"root.Awake", "root.OnEnable", "gun.Awake", "gun.OnEnable"}));
    // The original is untouched.
    EXPECT_EQ(root->transform()->childCount(), 1);
    EXPECT_EQ(root->name(), "Enemy");

    EngineLoop::Step();
    // One Start from the original and one from the copy, as no frame has run before this.
    EXPECT_EQ(CountEvent("root.Start"), 2u);
    EXPECT_EQ(CountEvent("gun.Start"), 2u);
}

TEST_F(GameObjectTest, InstantiateUnderAParentAndAtAPosition) {
    GameObject* prefab = GameObject::Create("Coin");
    // An inactive template: its recorder does not wake, and copies made from it start out
    // inactive.
    prefab->SetActive(false);
    AddRecorder(prefab, "coin");
    GameObject* parent = GameObject::Create("Board");
    parent->transform()->setLocalPosition({100, 0, 0});

    GameObject* a = GameObject::Instantiate(prefab, parent->transform());
    EXPECT_EQ(a->transform()->parent(), parent->transform());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(Events().empty());  // inactive copies wait for activation
    a->SetActive(true);
    EXPECT_EQ(CountEvent("coin.Awake"), 1u);

    prefab->SetActive(true);
    // Activating the template has just woken its own recorder. Clearing that event lets the count
    // below stand for the new copy alone.
    Events().clear();
    GameObject* b = GameObject::Instantiate(prefab, Vector3(5, 6, 7), Quaternion::Euler(0, 0, 90), parent->transform());
    EXPECT_TRUE(b->transform()->position() == Vector3(5, 6, 7));
    // The position passed in is a world position, so under a parent at x = 100 the local x is 5 -
    // 100 = -95.
    EXPECT_TRUE(b->transform()->localPosition() == Vector3(-95, 6, 7));
    EXPECT_TRUE(b->transform()->rotation().ApproxEquals(Quaternion::Euler(0, 0, 90)));
    EXPECT_EQ(CountEvent("coin.Awake"), 1u);

    LogCapture log;
    // A null original gives a null result and one logged error instead of a crash.
    EXPECT_EQ(GameObject::Instantiate(nullptr), nullptr);
    EXPECT_EQ(log.Lines(LogType::Error).size(), 1u);
}

TEST_F(GameObjectTest, InstantiateLeavesOutComponentsThatCannotBeCopied) {
    struct Plain : Behaviour {};
    GameObject* go = GameObject::Create("go");
    go->AddComponent<Plain>();
    AddRecorder(go, "r");
    GameObject* copy = GameObject::Instantiate(go);
    // A component that cannot be copied is left out on its own; the object and its other
    // components are still copied.
    EXPECT_EQ(copy->GetComponent<Plain>(), nullptr);
    EXPECT_NE(copy->GetComponent<Recorder>(), nullptr);
}

TEST_F(GameObjectTest, TagsAndLayers) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    EXPECT_EQ(a->tag(), "Untagged");
    a->setTag("Player");
    b->setTag("Player");
    EXPECT_TRUE(a->CompareTag("Player"));
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 2u);
    b->SetActive(false);
    // Tag searches skip inactive objects, as searches by name do.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Player").size(), 1u);
    a->setLayer(31);
    EXPECT_EQ(a->layer(), 31);
    // Layers run from 0 to 31. An invalid number falls back to layer 0 and does not keep the
    // earlier 31.
    a->setLayer(32);
    EXPECT_EQ(a->layer(), 0);
}

TEST_F(GameObjectTest, InstanceIdsAreDistinct) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    EXPECT_NE(a->GetInstanceID(), b->GetInstanceID());
    // Objects and components draw their ids from the same range, so an object and its own
    // transform must differ too.
    EXPECT_NE(a->GetInstanceID(), a->transform()->GetInstanceID());
    EXPECT_EQ(GameObject::Create()->name(), GameObject::kDefaultName);
}

// ----- components by registered type name -----

struct Widget : Behaviour {
    // Leaves a trace in the event list, so a component created by name can be seen to wake like
    // any other.
    void Awake() override { Record("widget awake"); }
};
// A base unrelated to Component. It lets a type be registered properly and still be unfit for
// AddComponent.
struct NotAComponentBase {
    virtual ~NotAComponentBase() = default;
};
struct NotAComponent : NotAComponentBase {};

TEST_F(GameObjectTest, AddComponentByRegisteredNameOnly) {
    // The type comes first, followed by the bases it is registered under. The string is the key
    // that AddComponent looks up.
    TypeRegistry::Register<Widget, Component, Behaviour>("GameFramework.Test.Widget");
    GameObject* go = GameObject::Create("go");
    Component* c = go->AddComponent("GameFramework.Test.Widget");
    ASSERT_NE(c, nullptr);
    // The call returns a plain Component pointer, so a dynamic cast is needed to check which type
    // was created.
    EXPECT_NE(dynamic_cast<Widget*>(c), nullptr);
    EXPECT_EQ(Events(), (V{"widget awake"}));

    // Created after the successful call, so only the two refusals below are counted.
    LogCapture log;
    EXPECT_EQ(go->AddComponent("GameFramework.Test.NotRegistered"), nullptr);
    // A registered type that is not a component is refused too.
    TypeRegistry::Register<NotAComponent, NotAComponentBase>("GameFramework.Test.NotAComponent");
    EXPECT_EQ(go->AddComponent("GameFramework.Test.NotAComponent"), nullptr);
    EXPECT_EQ(log.Lines(LogType::Error).size(), 2u);
    // The transform and the widget. The refused calls left nothing behind on the object.
    EXPECT_EQ(go->components().size(), 2u);
}

}  // namespace
