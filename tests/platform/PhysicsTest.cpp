// Ray casts against mesh and sphere colliders (the nearest hit, what takes part and
// what does not, front faces only, scaled spheres, layer masks and reach) and the
// pointer's press and release over colliders.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/Template.h"
#include "tests/platform/PlatformTestUtil.h"

using namespace Engine;

namespace PhysicsTests {
// A unit square in the xy-plane whose front faces -z (toward a camera at -z).
std::shared_ptr<Mesh> Quad() {
    auto m = std::make_shared<Mesh>();
    m->setVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    m->setTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

GameObject* QuadAt(const std::string& name, const Vector3& at, const std::shared_ptr<Mesh>& mesh = Quad()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    go->AddComponent<MeshCollider>()->sharedMesh = mesh;
    return go;
}

GameObject* SphereAt(const std::string& name, const Vector3& at, float radius, const Vector3& scale = Vector3::one()) {
    GameObject* go = GameObject::Create(name);
    go->transform()->setPosition(at);
    go->transform()->setLocalScale(scale);
    go->AddComponent<SphereCollider>()->radius = radius;
    return go;
}

// The name of the object the ray hits first, "" for none.
std::string HitName(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                    int mask = Physics::kAllLayers) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, hit, maxDistance, mask)) return "";
    return hit.transform()->gameObject()->name();
}

const Ray kForward({0, 0, -10}, {0, 0, 1});

class PhysicsTest : public PlatformTest::PlatformFixture {};

TEST(RayTest, DirectionIsNormalisedAndPointsLieAlongIt) {
    const Ray r({1, 2, 3}, {0, 0, 4});
    EXPECT_EQ(r.direction.z, 1);
    EXPECT_TRUE(r.GetPoint(2.5f).ApproxEquals({1, 2, 5.5f}));
    const Ray diagonal({0, 0, 0}, {3, 4, 0});
    EXPECT_NEAR(diagonal.direction.x, 0.6f, 1e-6);
    EXPECT_NEAR(diagonal.direction.y, 0.8f, 1e-6);
    EXPECT_TRUE(Ray({0, 0, 0}, {0, 0, 0}).direction.ExactlyEquals({0, 0, 0}));
}

TEST_F(PhysicsTest, TheNearestHitAmongWhatTakesPart) {
    struct Case {
        const char* what;
        std::function<void()> scene;
        Ray ray;
        std::string hit;
        float maxDistance = std::numeric_limits<float>::infinity();
        int mask = Physics::kAllLayers;
    };
    const std::vector<Case> cases = {
        {"nearest of three, made far to near", [] { QuadAt("far", {0, 0, 5}); QuadAt("mid", {0, 0, 2}); QuadAt("near", {0, 0, -1}); },
         kForward, "near"},
        {"a disabled collider is passed", [] {
             QuadAt("far", {0, 0, 5});
             QuadAt("near", {0, 0, -1})->GetComponent<MeshCollider>()->setEnabled(false);
         }, kForward, "far"},
        {"an inactive object is passed", [] { QuadAt("far", {0, 0, 5}); QuadAt("near", {0, 0, -1})->SetActive(false); },
         kForward, "far"},
        {"an object under an inactive parent is passed", [] {
             QuadAt("far", {0, 0, 5});
             GameObject* parent = GameObject::Create("parent");
             QuadAt("near", {0, 0, -1})->transform()->SetParent(parent->transform());
             parent->SetActive(false);
         }, kForward, "far"},
        {"a back face is passed", [] { QuadAt("quad", {0, 0, 0}); }, Ray({0, 0, 10}, {0, 0, -1}), ""},
        {"a back face before a front face", [] {
             QuadAt("front", {0, 0, 3});
             GameObject* turned = QuadAt("turned", {0, 0, 1});
             turned->transform()->setRotation(Quaternion::Euler(0, 180, 0));
         }, kForward, "front"},
        {"beside the square", [] { QuadAt("quad", {0, 0, 0}); }, Ray({0.6f, 0, -10}, {0, 0, 1}), ""},
        {"on the edge between its two triangles", [] { QuadAt("quad", {0, 0, 0}); }, Ray({0.1f, 0.1f, -10}, {0, 0, 1}), "quad"},
        {"behind the ray's origin", [] { QuadAt("quad", {0, 0, -20}); }, kForward, ""},
        {"beyond the reach", [] { QuadAt("quad", {0, 0, 5}); }, kForward, "", 14.9f},
        {"at the reach", [] { QuadAt("quad", {0, 0, 5}); }, kForward, "quad", 15},
        {"a layer outside the mask", [] {
             QuadAt("far", {0, 0, 5})->setLayer(8);
             QuadAt("near", {0, 0, -1})->setLayer(9);
         }, kForward, "far", std::numeric_limits<float>::infinity(), 1 << 8},
        {"the sphere before the square", [] { QuadAt("quad", {0, 0, 0}); SphereAt("ball", {0, 0, -3}, 0.5f); }, kForward, "ball"},
        {"a scaled sphere reaches the ray", [] { SphereAt("ball", {3, 0, 0}, 0.5f, {1, 1, 7}); }, kForward, "ball"},
        {"an unscaled sphere does not", [] { SphereAt("ball", {3, 0, 0}, 0.5f); }, kForward, ""},
        {"a ray from inside a sphere", [] { SphereAt("ball", {0, 0, -10}, 2); QuadAt("quad", {0, 0, 0}); }, kForward, "quad"},
        {"a ray without direction", [] { QuadAt("quad", {0, 0, 0}); }, Ray({0, 0, -10}, {0, 0, 0}), ""},
        {"a flattened object", [] { QuadAt("quad", {0, 0, 0})->transform()->setLocalScale({1, 0, 1}); }, kForward, ""},
        // A mesh is passed over when the ray misses the box of its vertices.
        {"a slanted ray into a flat mesh", [] { QuadAt("quad", {0, 0, 0}); }, Ray({-2, 0, -10}, {0.2f, 0, 1}), "quad"},
        {"a slanted ray past its corner", [] { QuadAt("quad", {0, 0, 0}); }, Ray({-2, 0, -10}, {0.26f, 0.06f, 1}), ""},
        {"bounds set elsewhere", [] {
             auto mesh = Quad();
             mesh->setBounds(Bounds({50, 50, 50}, {0.1f, 0.1f, 0.1f}));
             QuadAt("quad", {0, 0, 0}, mesh);
         }, kForward, "quad"},
        {"vertices moved after the first cast", [] {
             auto mesh = Quad();
             QuadAt("quad", {0, 0, 0}, mesh);
             HitName(kForward);
             mesh->setVertices({{4.5f, -0.5f, 0}, {4.5f, 0.5f, 0}, {5.5f, 0.5f, 0}, {5.5f, -0.5f, 0}});
         }, Ray({5, 0, -10}, {0, 0, 1}), "quad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.scene();
        EXPECT_EQ(HitName(c.ray, c.maxDistance, c.mask), c.hit);
        EngineLoop::ResetForTests();
    }
}

TEST_F(PhysicsTest, HitsGiveThePointNormalAndDistance) {
    // A square turned to face up and to the left, and a sphere scaled by -3 on x.
    GameObject* quad = QuadAt("quad", {1, 2, 3});
    quad->transform()->setRotation(Quaternion::Euler(0, 30, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({1.1f, 2.2f, -7}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider, quad->GetComponent<MeshCollider>());
    EXPECT_EQ(hit.transform(), quad->transform());
    // The plane through (1,2,3) with normal -forward of the turn.
    const Vector3 n = Quaternion::Euler(0, 30, 0).Rotate({0, 0, -1});
    EXPECT_NEAR(hit.normal.x, n.x, 1e-5);
    EXPECT_NEAR(hit.normal.y, n.y, 1e-5);
    EXPECT_NEAR(hit.normal.z, n.z, 1e-5);
    EXPECT_NEAR(Vector3::Dot(hit.point - Vector3{1, 2, 3}, n), 0, 1e-5);
    EXPECT_NEAR(hit.distance, hit.point.z + 7, 1e-5);
    Object::DestroyImmediate(quad);

    GameObject* ball = SphereAt("ball", {0, 1, 0}, 0.5f, {-3, 1, 1});
    ball->GetComponent<SphereCollider>()->center = {0, 0, 0};
    ASSERT_TRUE(Physics::Raycast(Ray({0, 1, -10}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 8.5f, 1e-5);
    EXPECT_TRUE(hit.point.ApproxEquals({0, 1, -1.5f}));
    EXPECT_TRUE(hit.normal.ApproxEquals({0, 0, -1}));
    EXPECT_NEAR(ball->GetComponent<SphereCollider>()->worldRadius(), 1.5f, 1e-6);
    // The centre is in the object's space: scaled with it.
    ball->GetComponent<SphereCollider>()->center = {0.5f, 0, 0};
    EXPECT_TRUE(ball->GetComponent<SphereCollider>()->worldCenter().ApproxEquals({-1.5f, 1, 0}));
}

TEST_F(PhysicsTest, MeshCollidersTakeTheFiltersMeshAndCanBeAddedAndToggled) {
    GameObject* go = GameObject::Create("bubble");
    auto shared = Quad();
    auto* filter = go->AddComponent<MeshFilter>();
    filter->sharedMesh = shared;
    // The own mesh, pushed 2 to the front, is the one the collider takes.
    auto own = filter->mesh();
    auto v = own->vertices();
    for (auto& p : v) p.z = -2;
    own->setVertices(v);
    EXPECT_EQ(HitName(kForward), "");
    auto* collider = go->AddComponent<MeshCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_NEAR(hit.distance, 8, 1e-5);
    EXPECT_EQ(collider->sharedMesh, own);
    collider->setEnabled(false);
    EXPECT_EQ(HitName(kForward), "");
    collider->setEnabled(true);
    EXPECT_EQ(HitName(kForward), "bubble");
    Object::Destroy(collider);
    EXPECT_EQ(HitName(kForward), "") << "a destroyed collider is passed at once";
    EngineLoop::Step();
    // Without a filter: nothing to hit.
    GameObject::Create("empty")->AddComponent<MeshCollider>();
    EXPECT_EQ(HitName(kForward), "");
}

TEST_F(PhysicsTest, CollidersOfTemplatesTakePartOnlyInTheirCopies) {
    RegisterPhysicsTypes();
    LogCapture log;
    auto ball = ObjectTemplates::Read(R"({"name":"ball","components":[{"type":"Engine.SphereCollider",)"
                                      R"("fields":{"center":[0,0,0],"radius":1}}]})",
                                      nullptr, "test");
    ASSERT_TRUE(ball);
    EXPECT_TRUE(log.Lines(LogType::Error).empty());
    EXPECT_EQ(HitName(kForward), "") << "a template stands outside the scene";
    GameObject* copy = GameObject::Instantiate(ball.get(), {0, 0, 4}, Quaternion::identity());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.transform(), copy->transform());
    EXPECT_NEAR(hit.distance, 13, 1e-5);
}

// Records the pointer's press and release moments it receives.
class Pressable : public Engine::Behaviour {
public:
    std::string label;
    void OnMouseDown() override { PlatformTest::Record(label + ".Down"); }
    void OnMouseUp() override { PlatformTest::Record(label + ".Up"); }
    void OnMouseUpAsButton() override { PlatformTest::Record(label + ".UpAsButton"); }
};

class PointerTest : public PhysicsTest {
protected:
    Resolution saved_;
    void SetUp() override {
        PhysicsTest::SetUp();
        saved_ = Screen::resolution;
        Screen::resolution.width = 1080;
        Screen::resolution.height = 2340;
    }
    void TearDown() override {
        Screen::resolution = saved_;
        PhysicsTest::TearDown();
    }
    // An orthographic main camera at (0, 0, -10) of 100 pixels per unit, and two
    // squares of 2 x 2 units, "a" at x -2 and "b" at x 2 (screen x 340 and 740).
    void Scene(bool mainCamera = true) {
        GameObject* cam = GameObject::Create("Main Camera");
        if (mainCamera) cam->setTag(Camera::kMainCameraTag);
        cam->transform()->setPosition({0, 0, -10});
        auto* c = cam->AddComponent<Camera>();
        c->orthographic = true;
        c->orthographicSize = 11.7f;
        for (auto [name, x] : {std::pair{"a", -2.0f}, std::pair{"b", 2.0f}}) {
            GameObject* go = QuadAt(name, {x, 0, 0});
            go->transform()->setLocalScale({2, 2, 1});
            auto p = std::make_shared<Pressable>();
            p->label = name;
            go->AddComponent(p);
            auto quiet = std::make_shared<Pressable>();
            quiet->label = std::string(name) + "-disabled";
            quiet->setEnabled(false);
            go->AddComponent(quiet);
        }
    }
    static void Pointer(TouchPhase phase, float x, float y = 1170) {
        Input::InjectTouch(Engine::Touch{0, {x, y}, {}, phase});
        EngineLoop::Step();
    }
};

TEST_F(PointerTest, PressAndReleaseOverCollidersReachTheObjectsBehaviours) {
    struct Case {
        const char* what;
        std::vector<std::pair<TouchPhase, float>> touches;  // phase and screen x, one per frame
        std::vector<std::string> events;
        bool mainCamera = true;
    };
    const std::vector<Case> cases = {
        {"press and release on a", {{TouchPhase::Began, 340}, {TouchPhase::Moved, 360}, {TouchPhase::Ended, 360}},
         {"a.Down", "a.Up", "a.UpAsButton"}},
        {"press on a, release on b", {{TouchPhase::Began, 340}, {TouchPhase::Moved, 740}, {TouchPhase::Ended, 740}},
         {"a.Down", "a.Up"}},
        {"press on a, release beside", {{TouchPhase::Began, 340}, {TouchPhase::Ended, 540}}, {"a.Down", "a.Up"}},
        {"a cancelled touch", {{TouchPhase::Began, 740}, {TouchPhase::Canceled, 740}}, {"b.Down", "b.Up", "b.UpAsButton"}},
        {"press beside, release on b", {{TouchPhase::Began, 540}, {TouchPhase::Moved, 740}, {TouchPhase::Ended, 740}}, {}},
        {"a release without a press", {{TouchPhase::Ended, 340}}, {}},
        {"no main camera", {{TouchPhase::Began, 340}, {TouchPhase::Ended, 340}}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scene(c.mainCamera);
        PlatformTest::Events().clear();
        for (auto [phase, x] : c.touches) Pointer(phase, x);
        EXPECT_EQ(PlatformTest::Events(), c.events);
        EngineLoop::ResetForTests();
    }
}

TEST_F(PointerTest, ThePressedObjectIsNotifiedInTheInputPhaseOnlyWhileItTakesPart) {
    Scene();
    GameObject* a = GameObject::Find("a");
    // Down comes before the frame's physics steps and per-frame callbacks.
    PlatformTest::AddRecorder(a, "rec");
    EngineLoop::Step();
    PlatformTest::Events().clear();
    Pointer(TouchPhase::Began, 340);
    ASSERT_FALSE(PlatformTest::Events().empty());
    EXPECT_EQ(PlatformTest::Events()[0], "a.Down");
    EXPECT_EQ(PlatformTest::CountEvent("a.Down"), 1u);
    EXPECT_EQ(PlatformTest::CountEvent("rec.Update"), 1u);
    // A pressed object deactivated before the release hears nothing more.
    a->SetActive(false);
    PlatformTest::Events().clear();
    Pointer(TouchPhase::Ended, 340);
    EXPECT_EQ(PlatformTest::CountEvent("a.Up"), 0u);
    // A disabled collider is not pressed.
    GameObject::Find("b")->GetComponent<MeshCollider>()->setEnabled(false);
    Pointer(TouchPhase::Began, 740);
    Pointer(TouchPhase::Ended, 740);
    EXPECT_EQ(PlatformTest::CountEvent("b.Down"), 0u);
}

}  // namespace PhysicsTests
