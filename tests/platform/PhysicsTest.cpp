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
    // Builds a new mesh on each call, so changing one does not touch another. The corners are set
    // before the triangles that name them.
    auto m = std::make_shared<Mesh>();
    m->setVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    m->setTriangles({0, 1, 2, 0, 2, 3});
    return m;
}

// The default argument is evaluated at each call, so objects made without a mesh of their own do
// not share one, and a test may move the vertices of one alone.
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
    // The radius is in the object's space; the scale set above enlarges it in the world.
    go->AddComponent<SphereCollider>()->radius = radius;
    return go;
}

// The name of the object the ray hits first, "" for none.
std::string HitName(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                    int mask = Physics::kAllLayers) {
    RaycastHit hit;
    // hit is read only after a cast that returned true.
    if (!Physics::Raycast(ray, hit, maxDistance, mask)) return "";
    return hit.transform()->gameObject()->name();
}

// Starts at z -10 and runs along +z, so a square at height z is met at distance z + 10: one at z 5
// at 15, one at z -1 at 9.
const Ray kForward({0, 0, -10}, {0, 0, 1});

class PhysicsTest : public PlatformTest::PlatformFixture {};

TEST(RayTest, DirectionIsNormalisedAndPointsLieAlongIt) {
    const Ray r({1, 2, 3}, {0, 0, 4});
    // The length 4 of the given direction is dropped. GetPoint therefore takes a distance in
    // units: 2.5 from z 3 gives 5.5.
    EXPECT_EQ(r.direction.z, 1);
    EXPECT_TRUE(r.GetPoint(2.5f).ApproxEquals({1, 2, 5.5f}));
    const Ray diagonal({0, 0, 0}, {3, 4, 0});
    EXPECT_NEAR(diagonal.direction.x, 0.6f, 1e-6);
    EXPECT_NEAR(diagonal.direction.y, 0.8f, 1e-6);
    // A zero direction has no length to divide by and stays zero. The cases below rely on such a
    // ray hitting nothing.
    EXPECT_TRUE(Ray({0, 0, 0}, {0, 0, 0}).direction.ExactlyEquals({0, 0, 0}));
}

TEST_F(PhysicsTest, TheNearestHitAmongWhatTakesPart) {
    struct Case {
        const char* what;
        // Builds the scene when the case runs, not when the table is made, so the objects of one
        // case do not stand in another.
        std::function<void()> scene;
        Ray ray;
        std::string hit;
        // The defaults let a row leave out reach and mask when it does not deal with them.
        float maxDistance = std::numeric_limits<float>::infinity();
        int mask = Physics::kAllLayers;
    };
    // The square at z 5 lies at distance 15, so a reach of 14.9 misses and 15 still hits. The
    // sphere at x 3 with radius 0.5 has a world radius of 3.5 under the scale (1, 1, 7), because
    // the largest axis counts even though it is z. The slanted ray with 0.2 on x arrives at x -2 +
    // 10 * 0.2 = 0 and hits; the one with 0.26 and 0.06 arrives at (0.6, 0.6), outside the corner
    // at 0.5.
    const std::vector<Case> cases = {
        {"nearest of three, made far to near", [] { QuadAt("far", {0, 0, 5}); QuadAt("mid", {0, 0, 2}); QuadAt("near", {0, 0, -1}); },
         kForward, "near"},
        {"a disabled collider is passed", [] {
             QuadAt("far", {0, 0, 5});
             // The collider is off while its object stays active, so the flag of the component has
             // to be looked at by itself.
             QuadAt("near", {0, 0, -1})->GetComponent<MeshCollider>()->setEnabled(false);
         }, kForward, "far"},
        {"an inactive object is passed", [] { QuadAt("far", {0, 0, 5}); QuadAt("near", {0, 0, -1})->SetActive(false); },
         kForward, "far"},
        {"an object under an inactive parent is passed", [] {
             QuadAt("far", {0, 0, 5});
             GameObject* parent = GameObject::Create("parent");
             // This object's own active flag stays on; what takes it out is the parent being
             // switched off.
             QuadAt("near", {0, 0, -1})->transform()->SetParent(parent->transform());
             parent->SetActive(false);
         }, kForward, "far"},
        {"a back face is passed", [] { QuadAt("quad", {0, 0, 0}); }, Ray({0, 0, 10}, {0, 0, -1}), ""},
        {"a back face before a front face", [] {
             QuadAt("front", {0, 0, 3});
             GameObject* turned = QuadAt("turned", {0, 0, 1});
             // Half a turn about y shows its back to the ray. Although it is nearer, at 11 against
             // 13, the ray goes on to the front face behind it.
             turned->transform()->setRotation(Quaternion::Euler(0, 180, 0));
         }, kForward, "front"},
        {"beside the square", [] { QuadAt("quad", {0, 0, 0}); }, Ray({0.6f, 0, -10}, {0, 0, 1}), ""},
        {"on the edge between its two triangles", [] { QuadAt("quad", {0, 0, 0}); }, Ray({0.1f, 0.1f, -10}, {0, 0, 1}), "quad"},
        {"behind the ray's origin", [] { QuadAt("quad", {0, 0, -20}); }, kForward, ""},
        {"beyond the reach", [] { QuadAt("quad", {0, 0, 5}); }, kForward, "", 14.9f},
        {"at the reach", [] { QuadAt("quad", {0, 0, 5}); }, kForward, "quad", 15},
        {"a layer outside the mask", [] {
             QuadAt("far", {0, 0, 5})->setLayer(8);
             // The mask 1 << 8 holds layer 8 alone, so the nearer square on layer 9 is passed.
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
             // Puts the settable bounds far from the square. The early rejection has to go by the
             // box of the vertices, or this ray would be thrown out before a triangle is looked
             // at.
             mesh->setBounds(Bounds({50, 50, 50}, {0.1f, 0.1f, 0.1f}));
             QuadAt("quad", {0, 0, 0}, mesh);
         }, kForward, "quad"},
        {"vertices moved after the first cast", [] {
             auto mesh = Quad();
             QuadAt("quad", {0, 0, 0}, mesh);
             // This cast is made for its effect: it lets the collider work out what it keeps of
             // the mesh, which the new vertices then make stale. A ray at x 5 hits only if the
             // change is noticed.
             HitName(kForward);
             mesh->setVertices({{4.5f, -0.5f, 0}, {4.5f, 0.5f, 0}, {5.5f, 0.5f, 0}, {5.5f, -0.5f, 0}});
         }, Ray({5, 0, -10}, {0, 0, 1}), "quad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.scene();
        EXPECT_EQ(HitName(c.ray, c.maxDistance, c.mask), c.hit);
        // Empties the scene; the next case puts its objects in the same places and would otherwise
        // hit the old ones.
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
    // A point in the plane has no part along the normal when measured from the square's centre,
    // which holds wherever on the square the ray lands.
    EXPECT_NEAR(Vector3::Dot(hit.point - Vector3{1, 2, 3}, n), 0, 1e-5);
    // The ray starts at z -7 and runs straight along z, so the distance is the hit's z plus 7,
    // about 9.94 here.
    EXPECT_NEAR(hit.distance, hit.point.z + 7, 1e-5);
    Object::DestroyImmediate(quad);

    GameObject* ball = SphereAt("ball", {0, 1, 0}, 0.5f, {-3, 1, 1});
    ball->GetComponent<SphereCollider>()->center = {0, 0, 0};
    ASSERT_TRUE(Physics::Raycast(Ray({0, 1, -10}, {0, 0, 1}), hit));
    // The scale of -3 counts by its size: the radius is 0.5 * 3 = 1.5, and 10 - 1.5 leaves 8.5. A
    // negative radius would put the hit on the far side.
    EXPECT_NEAR(hit.distance, 8.5f, 1e-5);
    EXPECT_TRUE(hit.point.ApproxEquals({0, 1, -1.5f}));
    EXPECT_TRUE(hit.normal.ApproxEquals({0, 0, -1}));
    EXPECT_NEAR(ball->GetComponent<SphereCollider>()->worldRadius(), 1.5f, 1e-6);
    // The centre is in the object's space: scaled with it.
    ball->GetComponent<SphereCollider>()->center = {0.5f, 0, 0};
    // Here the sign does matter: 0.5 * -3 carries the centre to x -1.5, and the object's place
    // adds 1 on y.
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
    // A filter alone is drawn but not hit; a collider is needed.
    EXPECT_EQ(HitName(kForward), "");
    auto* collider = go->AddComponent<MeshCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    // The own mesh stands at z -2, so the distance is 8. The shared one at z 0 would give 10.
    EXPECT_NEAR(hit.distance, 8, 1e-5);
    // The collider fills its empty mesh field from the filter when it is added, and prefers the
    // mesh the object owns.
    EXPECT_EQ(collider->sharedMesh, own);
    collider->setEnabled(false);
    EXPECT_EQ(HitName(kForward), "");
    // Turning it on again brings the same mesh back into play without setting it anew.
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
    // The template names its collider by the text "Engine.SphereCollider", so the type has to be
    // registered before Read.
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
    // 10 to the plane z 0, 4 more to the copy's centre, less the radius 1.
    EXPECT_NEAR(hit.distance, 13, 1e-5);
}

// A ray cast keeps what it works out of each collider (world placements, the
// triangles grouped by place): every later change must be seen by the next cast.
TEST_F(PhysicsTest, ChangesAfterACastAreSeenByTheNext) {
    // No hit can lie at a negative distance, so -1 is free to mark a miss in the table.
    constexpr float kMiss = -1;
    struct Case {
        const char* what;
        std::function<void(GameObject*)> change;
        float before, after;  // the distances along kForward (kMiss for none)
    };
    // Moves all corners of the collider's mesh to one height by editing that mesh in place. The
    // collider keeps the same pointer, so the change can be noticed only in the mesh.
    auto vertices = [](GameObject* go, float z) {
        const auto& mesh = go->GetComponent<MeshCollider>()->sharedMesh;
        auto v = mesh->vertices();
        for (auto& p : v) p.z = z;
        mesh->setVertices(v);
    };
    // The list 0, 2, 1, 0, 3, 2 reverses the corners of both triangles, so the ray meets their
    // backs. The list 0, 2, 3, 0, 1, 2 names the same triangles in another order, so the distance
    // stays 10. A scale of 0 on x leaves no area to hit.
    const Case cases[] = {
        {"the object moved", [](GameObject* go) { go->transform()->setPosition({0, 0, 2}); }, 10, 12},
        {"its parent moved",
         [](GameObject* go) {
             GameObject* parent = GameObject::Create("parent");
             go->transform()->SetParent(parent->transform());
             // Only the parent moves after the object was put under it. The object's own local
             // values do not change, so a check of those alone would miss the new place at z -3.
             parent->transform()->setLocalPosition({0, 0, -3});
         },
         10, 7},
        {"the object turned away",
         [](GameObject* go) { go->transform()->setLocalRotation(Quaternion::Euler(0, 180, 0)); }, 10, kMiss},
        {"the object scaled", [](GameObject* go) { go->transform()->setLocalScale({0, 1, 1}); }, 10, kMiss},
        {"the vertices moved", [&vertices](GameObject* go) { vertices(go, -4); }, 10, 6},
        {"the triangles turned round",
         [](GameObject* go) { go->GetComponent<MeshCollider>()->sharedMesh->setTriangles({0, 2, 1, 0, 3, 2}); }, 10,
         kMiss},
        {"the triangles were listed anew",
         [](GameObject* go) { go->GetComponent<MeshCollider>()->sharedMesh->setTriangles({0, 2, 3, 0, 1, 2}); }, 10,
         10},
        {"another mesh was set",
         [](GameObject* go) {
             auto other = Quad();
             auto v = other->vertices();
             // The corners shrink to x 0.25 to 0.35 at z 1, so a ray along x 0 passes beside them.
             // The old square would still be hit.
             for (auto& p : v) p = p * 0.1f + Vector3{0.3f, 0, 1};
             other->setVertices(v);
             go->GetComponent<MeshCollider>()->sharedMesh = other;
         },
         10, kMiss},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object with a new mesh for each case, so no change carries over.
        GameObject* go = QuadAt("quad", {0, 0, 0});
        RaycastHit hit;
        // The first cast also fills what the collider keeps; without it there would be nothing old
        // for the change to outdate.
        EXPECT_TRUE(Physics::Raycast(kForward, hit));
        EXPECT_NEAR(hit.distance, c.before, 1e-5);
        c.change(go);
        // Reaching little beyond the new hit: what was kept of the old place must not
        // stand in for the new one.
        const float reach = c.after == kMiss ? 100 : c.after + 0.5f;
        const bool hits = Physics::Raycast(kForward, hit, reach);
        EXPECT_EQ(hits, c.after != kMiss);
        // When a hit comes where a miss was expected, the failed check above is enough; comparing
        // with -1 would only add noise.
        if (hits && c.after != kMiss) {
            EXPECT_NEAR(hit.distance, c.after, 1e-5);
        }
        EXPECT_EQ(go->GetComponent<MeshCollider>()->Raycast(kForward, hit, reach), c.after != kMiss)
            << "the collider's own cast agrees";
        // The case with a parent left the object under it, so the root is destroyed. In the other
        // cases the object is its own root.
        Object::DestroyImmediate(go->transform()->root()->gameObject());
    }

    // A sphere: its centre, radius and place.
    GameObject* ball = SphereAt("ball", {0, 0, 0}, 1);
    auto* sphere = ball->GetComponent<SphereCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_NEAR(hit.distance, 9, 1e-5);
    // From here one value changes at a time and the earlier ones stay. Radius 2 gives 10 - 2 = 8,
    // and the centre at z 3 then gives 10 + 3 - 2 = 11.
    sphere->radius = 2;
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_NEAR(hit.distance, 8, 1e-5);
    sphere->center = {0, 0, 3};
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_NEAR(hit.distance, 11, 1e-5);
    // The scale halves the centre's offset to 1.5, but x and y are still 1, so the radius stays 2:
    // 10 + 1.5 - 2 = 9.5.
    ball->transform()->setLocalScale({1, 1, 0.5f});
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-5) << "centre 1.5, radius 2 (the largest scale axis)";
    ball->transform()->setPosition({5, 0, 0});
    // The centre is now 5 to the side of the ray, beyond the radius 2.
    EXPECT_FALSE(Physics::Raycast(kForward, hit));
    // A copy stands where it is put, not where the original was worked out.
    GameObject* copy = GameObject::Instantiate(ball, {0, 0, 10}, Quaternion::identity());
    ASSERT_TRUE(Physics::Raycast(kForward, hit));
    EXPECT_EQ(hit.transform(), copy->transform());
    // The copy has the scale, radius and centre of the original: 10 + 10 + 1.5 - 2 = 19.5. The
    // original at x 5 is still out of the way.
    EXPECT_NEAR(hit.distance, 19.5f, 1e-5);
}

// A mesh of many triangles hits what its triangles hit one by one: the nearest, of
// equally near ones the first listed (its normal tells which).
TEST_F(PhysicsTest, ABigMeshHitsWhatItsTrianglesHitOneByOne) {
    constexpr int kCells = 16;
    // A wavy sheet of 17 x 17 vertices and 16 * 16 * 2 = 512 triangles, with heights within 0.7 of
    // zero, so that neighbouring triangles differ in normal and distance.
    std::vector<Vector3> v;
    std::vector<int> tri;
    for (int y = 0; y <= kCells; ++y)
        for (int x = 0; x <= kCells; ++x)
            v.push_back({x - kCells / 2.0f, y - kCells / 2.0f, 0.7f * std::sin(1.3f * x) * std::cos(0.9f * y)});
    // The vertices were added row by row, kCells + 1 to a row, so this finds the one at column x
    // and row y.
    auto at = [](int x, int y) { return y * (kCells + 1) + x; };
    for (int y = 0; y < kCells; ++y)
        for (int x = 0; x < kCells; ++x)
            tri.insert(tri.end(), {at(x, y), at(x, y + 1), at(x + 1, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)});
    // In front of the grid, two triangles through the point (0.25, 0.25, -5) with
    // other normals: a ray along z through that point meets both at the same distance.
    const int tie = static_cast<int>(v.size());
    // The first three lie flat at z -5. The others rise by 0.25 per unit of x and of y from -5.625
    // at (-1, -1): at (0.25, 0.25) that is -5.625 + 2 * 0.3125 = -5, the same height as the flat
    // one.
    v.insert(v.end(), {{-1, -1, -5}, {-1, 2, -5}, {2, -1, -5}, {-1, -1, -5.625f}, {-1, 2, -4.875f}, {2, -1, -4.875f}});
    for (bool flatFirst : {true, false}) {
        SCOPED_TRACE(flatFirst ? "the flat one listed first" : "the tilted one listed first");
        std::vector<int> all = tri;
        const std::vector<int> flat{tie, tie + 1, tie + 2}, tilted{tie + 3, tie + 4, tie + 5};
        // Listed amid the grid, so that they fall in different parts of the mesh.
        all.insert(all.begin() + 3 * 40, (flatFirst ? flat : tilted).begin(), (flatFirst ? flat : tilted).end());
        // 3 * 40 indices are 40 whole triangles. An offset that is no multiple of 3 would tear a
        // triangle apart and shift the corners of those after it.
        all.insert(all.end() - 3 * 40, (flatFirst ? tilted : flat).begin(), (flatFirst ? tilted : flat).end());
        GameObject* go = GameObject::Create("big");
        go->transform()->setPosition({0.5f, -0.25f, 1});
        auto mesh = std::make_shared<Mesh>();
        mesh->setVertices(v);
        mesh->setTriangles(all);
        auto* big = go->AddComponent<MeshCollider>();
        big->sharedMesh = mesh;
        // One triangle at a time on a probe in the same place, taking no part.
        GameObject* probeObject = GameObject::Create("probe");
        // The same place as the big mesh, so both work with the same world coordinates and their
        // results can be compared exactly.
        probeObject->transform()->setPosition(go->transform()->position());
        auto* probe = probeObject->AddComponent<MeshCollider>();
        // Disabled, it stays out of Physics::Raycast and cannot be the hit there, while its own
        // Raycast still answers.
        probe->setEnabled(false);
        probe->sharedMesh = std::make_shared<Mesh>();
        probe->sharedMesh->setVertices(v);

        // The first ray is aimed at the point shared by the two extra triangles. It starts 5 in
        // front of it in the mesh's space, and the object is neither turned nor scaled, so the
        // distance is 5 in the world too.
        std::vector<Ray> rays{Ray(go->transform()->TransformPoint({0.25f, 0.25f, -10}), {0, 0, 1})};
        // A fixed seed makes the same numbers on each run. The unsigned arithmetic wraps around on
        // overflow, which the generator needs.
        uint32_t seed = 12345;
        auto unit = [&seed] {
            seed = seed * 1664525u + 1013904223u;
            // The top 24 bits fit a float without rounding. Divided by 2^24 they give a value from
            // 0 up to, but not including, 1.
            return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        while (rays.size() < 200)
            rays.emplace_back(Vector3{unit() * 20 - 10, unit() * 20 - 10, -12},
                              Vector3{unit() - 0.5f, unit() - 0.5f, 1.5f});
        int hits = 0;
        for (size_t r = 0; r < rays.size(); ++r) {
            RaycastHit expected, one;
            bool found = false;
            for (size_t i = 0; i < all.size(); i += 3) {
                // One triangle at a time, but with the full vertex list, so the original indices
                // stay valid.
                probe->sharedMesh->setTriangles({all[i], all[i + 1], all[i + 2]});
                // Strictly nearer: at equal distance the triangle listed earlier stays. The big
                // mesh has to keep this rule however it groups its triangles.
                if (probe->Raycast(rays[r], one, 100) && (!found || one.distance < expected.distance)) {
                    expected = one;
                    found = true;
                }
            }
            RaycastHit got;
            ASSERT_EQ(Physics::Raycast(rays[r], got, 100), found) << "ray " << r;
            if (!found) continue;
            ++hits;
            EXPECT_EQ(got.collider, big);
            // Compared for equality, without a tolerance: the grouping may decide which triangles
            // are looked at, but not change the result for the one that is hit.
            EXPECT_EQ(got.distance, expected.distance) << "ray " << r;
            EXPECT_TRUE(got.normal.ExactlyEquals(expected.normal)) << "ray " << r;
        }
        // Guards against rays that mostly miss, which would leave little compared: more than half
        // of the 200 have to hit.
        EXPECT_GT(hits, 100);
        RaycastHit first;
        ASSERT_TRUE(Physics::Raycast(rays[0], first));
        EXPECT_NEAR(first.distance, 5, 1e-6);
        // Both triangles are met at distance 5, so only the normal tells which was taken: (0, 0,
        // -1) belongs to the flat one, expected just when it is listed first.
        EXPECT_EQ(first.normal.ExactlyEquals({0, 0, -1}), flatFirst);
        // Both objects go before the second pass, or the old mesh would stand in the same place as
        // the new one.
        Object::DestroyImmediate(go);
        Object::DestroyImmediate(probeObject);
    }
}

// Records the pointer's press and release moments it receives.
class Pressable : public Engine::Behaviour {
public:
    // Written in front of each event, so that the list shows which object, and which of its
    // behaviours, was notified.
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
        // The resolution is static and outlives the test, so it is kept here and put back in
        // TearDown before the base class takes down the rest.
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
        // Without the tag the camera exists but is not the main one; the pointer then presses
        // nothing.
        if (mainCamera) cam->setTag(Camera::kMainCameraTag);
        cam->transform()->setPosition({0, 0, -10});
        auto* c = cam->AddComponent<Camera>();
        c->orthographic = true;
        // Half the visible height in units: 11.7 units over half of 2340 pixels makes 100 pixels
        // per unit. World x -2 therefore lies at 540 - 200 = 340.
        c->orthographicSize = 11.7f;
        for (auto [name, x] : {std::pair{"a", -2.0f}, std::pair{"b", 2.0f}}) {
            GameObject* go = QuadAt(name, {x, 0, 0});
            // Two units are 200 pixels, so "a" covers screen x 240 to 440 and "b" 640 to 840. A
            // touch at 360 is still on "a", and one at 540 falls between them.
            go->transform()->setLocalScale({2, 2, 1});
            // Made before it is added, so the label is set by the time the object has it.
            auto p = std::make_shared<Pressable>();
            p->label = name;
            go->AddComponent(p);
            // A disabled behaviour beside the enabled one on the same object. Its label appears in
            // no expected list, so any call to it fails the comparison.
            auto quiet = std::make_shared<Pressable>();
            quiet->label = std::string(name) + "-disabled";
            quiet->setEnabled(false);
            go->AddComponent(quiet);
        }
    }
    static void Pointer(TouchPhase phase, float x, float y = 1170) {
        // The y of 1170 is the middle of the screen, world y 0, where the squares stand. A step
        // after each touch gives it a frame of its own.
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
    // The release goes to the object that was pressed, wherever the pointer is by then; UpAsButton
    // comes in addition when it is still over that object. A cancelled touch counts as a release.
    // A press beside the squares binds nothing, so a later release over "b" stays silent.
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
        // The event list is shared between the cases and is emptied once the scene stands, so that
        // just the touches are compared.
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
    // Runs the recorder's first frame before the list is emptied, so that its start-up events do
    // not come ahead of the press.
    EngineLoop::Step();
    PlatformTest::Events().clear();
    Pointer(TouchPhase::Began, 340);
    ASSERT_FALSE(PlatformTest::Events().empty());
    // In first place, ahead of whatever the recorder notes in the same frame, including its one
    // Update.
    EXPECT_EQ(PlatformTest::Events()[0], "a.Down");
    EXPECT_EQ(PlatformTest::CountEvent("a.Down"), 1u);
    EXPECT_EQ(PlatformTest::CountEvent("rec.Update"), 1u);
    // A pressed object deactivated before the release hears nothing more.
    a->SetActive(false);
    PlatformTest::Events().clear();
    Pointer(TouchPhase::Ended, 340);
    // The release lands where the press was, so what silences it is the object being inactive.
    EXPECT_EQ(PlatformTest::CountEvent("a.Up"), 0u);
    // A disabled collider is not pressed.
    GameObject::Find("b")->GetComponent<MeshCollider>()->setEnabled(false);
    // The earlier touch has ended, so this is a new press, over a square whose object is active
    // and whose collider alone is off.
    Pointer(TouchPhase::Began, 740);
    Pointer(TouchPhase::Ended, 740);
    EXPECT_EQ(PlatformTest::CountEvent("b.Down"), 0u);
}

}  // namespace PhysicsTests
