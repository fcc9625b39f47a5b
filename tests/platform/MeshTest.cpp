// Meshes: the JSON form and its refusals, the setters' rules and bounds, mesh assets
// named by template fields in every form the bundle answers to, the object's own
// mesh and material beside the shared ones, and the world bounds of a renderer.
#include <gtest/gtest.h>

#include "platform/AssetBundle.h"
#include "platform/Controls.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace MeshTests {
// A unit square in the xy-plane facing -z (corners clockwise as a camera looking
// along +z sees them), with UVs.
constexpr const char* kQuad =
    R"({"vertices":[[-0.5,-0.5,0],[-0.5,0.5,0],[0.5,0.5,0],[0.5,-0.5,0]],"triangles":[0,1,2,0,2,3],)"
    R"("uv":[[0,0],[0,1],[1,1],[1,0]]})";

// Compares axis by axis, so a failure names the axis that is off. EXPECT, not ASSERT, lets the
// remaining axes be reported too.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

class MeshTest : public TestSupport::EngineTest {
protected:
    // The templates in these tests name their components as text, such as "Engine.MeshFilter", so
    // the types are registered before a bundle is read, and after the base fixture has set itself
    // up.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterControlTypes();
        RegisterMeshTypes();
    }
};

TEST(MeshJsonTest, ReadsVerticesTrianglesUvAndNormalsWithItsBounds) {
    std::string error;
    // A failed read gives an empty pointer and puts the reason in error, which is why error is
    // printed when the assertion fails.
    auto m = Mesh::FromJson(kQuad, error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->vertexCount(), 4);
    EXPECT_EQ(m->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    ASSERT_EQ(m->uv().size(), 4u);
    EXPECT_EQ(m->uv()[2], Vector2(1, 1));
    // Normals left out of the JSON stay empty; reading does not work them out from the triangles.
    EXPECT_TRUE(m->normals().empty());
    ExpectNear(m->bounds().center, {0, 0, 0});
    ExpectNear(m->bounds().size(), {1, 1, 0});

    auto lifted = Mesh::FromJson(R"({"vertices":[[1,2,3],[3,2,7],[1,6,3]],"triangles":[0,1,2],)"
                                 R"("normals":[[0,0,-1],[0,0,-1],[0,0,-1]]})",
                                 error);
    ASSERT_TRUE(lifted) << error;
    // The box is taken per axis over the three vertices: x runs from 1 to 3, y from 2 to 6, z from
    // 3 to 7. No single vertex is the upper corner (3, 6, 7). The extents are half the size, so
    // (2, 4, 4) gives (1, 2, 2).
    ExpectNear(lifted->bounds().min(), {1, 2, 3});
    ExpectNear(lifted->bounds().max(), {3, 6, 7});
    ExpectNear(lifted->bounds().center, {2, 4, 5});
    ExpectNear(lifted->bounds().extents, {1, 2, 2});
    EXPECT_EQ(lifted->normals().size(), 3u);
}

TEST(MeshJsonTest, MalformedMeshesAreRefusedWithTheReason) {
    // Each row breaks one rule in an otherwise plausible mesh. Entries are counted from 0. 1e39 is
    // valid JSON but too large for a float, so it counts as not finite. 18446744073709551615 is
    // 2^64 - 1, a whole number too large for a signed 64-bit integer: it must be refused as naming
    // no vertex, not as a fraction like 2.5. UVs and normals may be left out, but once given they
    // need one entry per vertex.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"[1,2]", "no JSON object"},
        {R"({"vertices":[[0,0,0]],)", "no JSON: "},
        {R"({"triangles":[]})", "no \"vertices\""},
        {R"({"vertices":[]})", "no \"triangles\""},
        {R"({"vertices":[[0,0,0]],"triangles":[],"colors":[]})", "unknown key \"colors\""},
        {R"({"vertices":{},"triangles":[]})", "\"vertices\" must be a list"},
        {R"({"vertices":[[0,0]],"triangles":[]})", "\"vertices\" entry 0 must be 3 finite numbers"},
        {R"({"vertices":[[0,0,0],[0,"1",0]],"triangles":[]})", "\"vertices\" entry 1 must be 3 finite numbers"},
        {R"({"vertices":[[0,0,1e39]],"triangles":[]})", "\"vertices\" entry 0 must be 3 finite numbers"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1]})", "\"triangles\" holds 2 indices, no whole triangles"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1,3]})", "\"triangles\" entry 2 names no vertex (3 vertices)"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,-1,2]})", "\"triangles\" entry 1 names no vertex (3 vertices)"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1,2.5]})", "\"triangles\" entry 2 must be a whole number"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1,18446744073709551615]})",
         "\"triangles\" entry 2 names no vertex (3 vertices)"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":"0 1 2"})", "\"triangles\" must be a list"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1,2],"uv":[[0,0],[1,0]]})",
         "\"uv\" holds 2 entries for 3 vertices"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1,2],"uv":[[0,0],[1,0],[0]]})",
         "\"uv\" entry 2 must be 2 finite numbers"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1,2],"normals":[[0,0,1]]})",
         "\"normals\" holds 1 entries for 3 vertices"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Mesh::FromJson(c.text, error)) << c.text;
        // Compared as a prefix, since the "no JSON: " row expects more text after it, which is not
        // pinned down here.
        EXPECT_TRUE(error.starts_with(c.error)) << c.text << " gave: " << error;
    }
}

TEST(MeshSetterTest, SettersKeepTheBoundsAndRefuseWhatDoesNotFit) {
    LogCapture log;
    Mesh m;
    ASSERT_TRUE(m.setVertices({{0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {0, 0, -6}}));
    // The vertices span (0, 0, -6) to (2, 4, 0), which puts the centre at (1, 2, -3).
    ExpectNear(m.bounds().center, {1, 2, -3});
    ExpectNear(m.bounds().size(), {2, 4, 6});
    // The vertices have to be in place first: the indices are checked against their number, and so
    // is the count of UVs.
    ASSERT_TRUE(m.setTriangles({0, 1, 2, 0, 2, 3}));
    ASSERT_TRUE(m.setUV({{0, 0}, {1, 0}, {0, 1}, {1, 1}}));

    // The changes run one after another on the same mesh, so a refused setter must leave it as it
    // was: 4 vertices, 6 indices and 4 UVs after each row. The setters return false and log the
    // reason. Two vertices are too few because the triangles still name index 3.
    const struct {
        const char* what;
        std::function<bool(Mesh&)> change;
        const char* line;
    } refused[] = {
        {"a partial triangle", [](Mesh& x) { return x.setTriangles({0, 1}); }, "no whole triangles"},
        {"an index past the vertices", [](Mesh& x) { return x.setTriangles({0, 1, 4}); }, "the triangle index 4 names no vertex"},
        {"a negative index", [](Mesh& x) { return x.setTriangles({0, -1, 2}); }, "the triangle index -1 names no vertex"},
        {"fewer vertices than named", [](Mesh& x) { return x.setVertices({{0, 0, 0}, {1, 1, 1}}); }, "fewer than the triangles name"},
        {"UVs of another count", [](Mesh& x) { return x.setUV({{0, 0}}); }, "1 UVs for 4 vertices"},
        {"normals of another count", [](Mesh& x) { return x.setNormals({{0, 0, 1}}); }, "1 normals for 4 vertices"},
    };
    for (const auto& c : refused) {
        // Emptied for each row, so that the reason of an earlier refusal cannot satisfy this one.
        log.Clear();
        EXPECT_FALSE(c.change(m)) << c.what;
        EXPECT_TRUE(log.Contains(c.line)) << c.what;
        EXPECT_EQ(m.vertexCount(), 4) << c.what;
        EXPECT_EQ(m.triangles().size(), 6u) << c.what;
        EXPECT_EQ(m.uv().size(), 4u) << c.what;
    }

    // More vertices: the UVs of the old count go; the bounds follow.
    ASSERT_TRUE(m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-3, 0, 0}}));
    // Five vertices no longer match the four UVs. Growing the list is accepted because the indices
    // 0 to 3 still name vertices.
    EXPECT_TRUE(m.uv().empty());
    ExpectNear(m.bounds().min(), {-3, 0, 0});
    // Set bounds stay until recalculated.
    m.setBounds(Bounds({9, 9, 9}, {1, 1, 1}));
    // bounds() returns the box that was set, although no vertex lies near (9, 9, 9).
    ExpectNear(m.bounds().center, {9, 9, 9});
    ExpectNear(m.vertexBounds().center, {-1, 0.5f, 0.5f});  // the vertices' own box stays
    // Goes back to the box of the vertices, (-3, 0, 0) to (1, 1, 1), whose centre is (-1, 0.5,
    // 0.5).
    m.RecalculateBounds();
    ExpectNear(m.bounds().center, {-1, 0.5f, 0.5f});
    m.setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}});
    // The triangles go first: while they name vertices, an empty vertex list would be refused like
    // the two-vertex one above.
    m.setTriangles({});
    EXPECT_TRUE(m.setVertices({}));
    // Without vertices the box has size zero rather than keeping the last one.
    ExpectNear(m.bounds().size(), {0, 0, 0});
}

TEST(MeshSetterTest, RecalculatedNormalsPointToTheFront) {
    std::string error;
    auto m = Mesh::FromJson(kQuad, error);
    ASSERT_TRUE(m);
    auto v = m->vertices();
    // A fifth vertex that no triangle names has no face to take a normal from. It must come out as
    // zero, not as the result of normalising a zero vector.
    v.push_back({5, 5, 5});  // used by no triangle
    ASSERT_TRUE(m->setVertices(v));
    m->RecalculateNormals();
    ASSERT_EQ(m->normals().size(), 5u);
    // For triangle 0, 1, 2 the edges from corner 0 are (0, 1, 0) and (1, 1, 0). Their cross
    // product is (0, 0, -1), so the normal points to the side from which the corners run
    // clockwise.
    for (int i = 0; i < 4; ++i) ExpectNear(m->normals()[static_cast<size_t>(i)], {0, 0, -1});
    ExpectNear(m->normals()[4], {0, 0, 0});
}

TEST_F(MeshTest, AMeshAssetIsNamedByATemplateFieldInEachFormTheBundleAnswers) {
    BundleWriter w("prefabs/level1.vantor3d");
    w.Add("assets/prefabs/level1/krev_pt1.mesh", "mesh", TestSupport::BytesOf(kQuad));
    // Has vertices but no "triangles", so the bundle lists the entry while reading it as a mesh
    // fails.
    w.Add("assets/prefabs/level1/broken.mesh", "mesh", TestSupport::BytesOf(R"({"vertices":[]})"));
    struct Case {
        const char* asset;
        bool found;
    };
    // A name is found as the full path or as the bare file name, with or without the extension and
    // in any letter case. A path that lacks a folder, one that starts below "assets", and one with
    // a cut extension are not found. "broken" does name an entry, but an unreadable one, and ends
    // with the same missing-asset message.
    const Case cases[] = {
        {"assets/prefabs/level1/krev_pt1.mesh", true}, {"Assets/Prefabs/Level1/KREV_PT1.mesh", true},
        {"assets/prefabs/level1/krev_pt1", true},      {"Assets/Prefabs/Level1/Krev_Pt1", true},
        {"krev_pt1.mesh", true},                       {"KREV_PT1", true},
        {"assets/prefabs/krev_pt1", false},            {"prefabs/level1/krev_pt1", false},
        {"assets/prefabs/level1/krev_pt1.me", false},  {"broken", false},
    };
    // One prefab per form, all added before Build(), so the forms are looked up in the same
    // bundle.
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string node = std::string(R"({"name":"Piece","components":[{"type":"Engine.MeshFilter","fields":)") +
                                 R"({"sharedMesh":{"asset":")" + cases[i].asset + R"("}}}]})";
        w.Add("assets/prefabs/level1/piece" + std::to_string(i) + ".prefab", "prefab", TestSupport::BytesOf(node));
    }
    auto bundle = AssetBundle::LoadFromMemory(w.Build());
    ASSERT_TRUE(bundle);
    std::shared_ptr<Mesh> first;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // A new capture for each form keeps an earlier form's message from counting for this one.
        LogCapture log;
        auto piece = bundle->LoadAsset<GameObject>("piece" + std::to_string(i));
        // A mesh that cannot be found does not stop the object from loading: the filter is there,
        // its field is empty and the name is logged as the template spelled it.
        ASSERT_TRUE(piece) << cases[i].asset;
        auto* filter = piece->GetComponent<MeshFilter>();
        ASSERT_TRUE(filter) << cases[i].asset;
        EXPECT_EQ(static_cast<bool>(filter->sharedMesh), cases[i].found) << cases[i].asset;
        if (!cases[i].found) {
            EXPECT_TRUE(log.Contains(std::string("no Mesh asset \"") + cases[i].asset + "\"")) << cases[i].asset;
            continue;
        }
        EXPECT_EQ(filter->sharedMesh->name(), "krev_pt1");
        EXPECT_EQ(filter->sharedMesh->vertexCount(), 4);
        // Every form gives the one loaded asset.
        if (!first) first = filter->sharedMesh;
        // Compares pointers, not contents: a second mesh read from the same entry would fail here.
        EXPECT_EQ(filter->sharedMesh, first) << cases[i].asset;
    }
    LogCapture log;
    EXPECT_FALSE(bundle->LoadAsset<Mesh>("broken"));
    // The parentheses carry the reason that Mesh::FromJson gives for a mesh without triangles,
    // followed by the entry's path.
    EXPECT_TRUE(log.Contains("holds an unreadable mesh (no \"triangles\"): assets/prefabs/level1/broken.mesh"));
    // The same entry can be asked for as text and then gives its bytes unparsed.
    auto text = bundle->LoadAsset<TextAsset>("krev_pt1");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), kQuad);
    bundle->Unload(true);
}

TEST_F(MeshTest, TheObjectsOwnMeshAndMaterialLeaveTheSharedOnesAlone) {
    std::string error;
    auto shared = Mesh::FromJson(kQuad, error);
    ASSERT_TRUE(shared);
    shared->setName("quad");
    auto sharedMaterial = std::make_shared<Material>("Standard");
    sharedMaterial->setName("slot");

    GameObject* a = GameObject::Create("a");
    auto* filter = a->AddComponent<MeshFilter>();
    auto* renderer = a->AddComponent<MeshRenderer>();
    filter->sharedMesh = shared;
    renderer->sharedMaterial = sharedMaterial;
    // Checked before the first call of mesh(), because that call is what makes the object's own
    // mesh. Until then currentMesh() is the shared one.
    EXPECT_FALSE(filter->hasMeshInstance());
    EXPECT_EQ(filter->currentMesh(), shared);

    auto own = filter->mesh();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    // Asking again must return the same mesh, or changes made through an earlier call would be
    // lost.
    EXPECT_EQ(filter->mesh(), own) << "made once";
    EXPECT_EQ(filter->currentMesh(), own);
    // The two suffixes differ: "quad Instance" for a mesh, but "slot (Instance)" for a material.
    EXPECT_EQ(own->name(), "quad Instance");
    auto v = own->vertices();
    // vertices() is copied into v, so nothing changes until setVertices. Moving one corner of the
    // own mesh to z -3 must leave the shared corner at 0, and the two boxes follow their own
    // vertices.
    v[0].z = -3;
    ASSERT_TRUE(own->setVertices(v));
    EXPECT_EQ(shared->vertices()[0].z, 0);
    EXPECT_NEAR(own->bounds().min().z, -3, 1e-6);
    EXPECT_NEAR(shared->bounds().min().z, 0, 1e-6);

    auto mat = renderer->material();
    EXPECT_NE(mat, sharedMaterial);
    EXPECT_EQ(renderer->material(), mat);
    EXPECT_EQ(mat->name(), "slot (Instance)");
    mat->SetColor("_Color", Color(0.5f, 1, 0.8f, 1));
    // The shared material keeps its white, so the colour was written to the renderer's own one
    // alone.
    EXPECT_EQ(sharedMaterial->GetColor("_Color"), Color::white());

    // A copy of the object gets copies of the own mesh and material.
    GameObject* b = GameObject::Instantiate(a);
    auto* copyFilter = b->GetComponent<MeshFilter>();
    // Asked before mesh() is called on the copy, since mesh() would make an instance and hide a
    // missing one.
    ASSERT_TRUE(copyFilter->hasMeshInstance());
    EXPECT_EQ(copyFilter->sharedMesh, shared);
    EXPECT_NE(copyFilter->mesh(), own);
    // The copy starts from the changed own mesh, not from the shared one, whose corner is still at
    // 0.
    EXPECT_EQ(copyFilter->mesh()->vertices()[0].z, -3);
    auto* copyRenderer = b->GetComponent<MeshRenderer>();
    EXPECT_NE(copyRenderer->material(), mat);
    EXPECT_EQ(copyRenderer->material()->GetColor("_Color"), Color(0.5f, 1, 0.8f, 1));

    // Without shared ones: an empty mesh and a default material.
    GameObject* bare = GameObject::Create("bare");
    EXPECT_EQ(bare->AddComponent<MeshFilter>()->mesh()->vertexCount(), 0);
    EXPECT_EQ(bare->AddComponent<MeshRenderer>()->material()->shaderName(), "Standard");
}

TEST_F(MeshTest, WorldBoundsHoldTheMeshBoundsCornersCarriedByTheTransform) {
    std::string error;
    auto quad = Mesh::FromJson(kQuad, error);
    ASSERT_TRUE(quad);
    struct Case {
        const char* what;
        // The first three place the piece inside its parent and parentScale scales that parent;
        // centre and size are the expected world box. Turned by 90 degrees about z, the square
        // stretched to 2 x 1 becomes 1 x 2. Mirrored by -2 on x its size is 2, not -2, so smallest
        // and largest have to be sought after the corners are transformed.
        Vector3 position, euler, scale, parentScale;
        Vector3 center, size;
    };
    const Case cases[] = {
        {"placed", {2, 3, 4}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {2, 3, 4}, {1, 1, 0}},
        {"scaled", {0, 0, 0}, {0, 0, 0}, {2, 3, 1}, {1, 1, 1}, {0, 0, 0}, {2, 3, 0}},
        {"turned 90 about z", {1, 0, 0}, {0, 0, 90}, {2, 1, 1}, {1, 1, 1}, {1, 0, 0}, {1, 2, 0}},
        // 45 degrees: the box of the turned square is its diagonal wide
        {"turned 45 about z", {0, 0, 0}, {0, 0, 45}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {1.4142136f, 1.4142136f, 0}},
        {"turned 90 about y", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 1, 1}},
        {"under a scaled parent", {1, 1, 0}, {0, 0, 0}, {1, 1, 1}, {3, 3, 3}, {3, 3, 0}, {3, 3, 0}},
        {"mirrored", {0, 0, 0}, {0, 0, 0}, {-2, 1, 1}, {1, 1, 1}, {0, 0, 0}, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("parent");
        parent->transform()->setLocalScale(c.parentScale);
        GameObject* go = GameObject::Create("piece");
        go->transform()->SetParent(parent->transform(), false);
        // Set after the parent, as values in its space: (1, 1, 0) under a scale of 3 lands at (3,
        // 3, 0).
        go->transform()->setLocalPosition(c.position);
        go->transform()->setLocalEulerAngles(c.euler);
        go->transform()->setLocalScale(c.scale);
        go->AddComponent<MeshFilter>()->sharedMesh = quad;
        const Bounds b = go->AddComponent<MeshRenderer>()->bounds();
        // A wider tolerance than the default leaves room for rounding in the rotations.
        ExpectNear(b.center, c.center, 1e-4f);
        ExpectNear(b.size(), c.size, 1e-4f);
        Object::DestroyImmediate(parent);
    }

    // The own mesh once made; without a mesh a point at the object.
    GameObject* go = GameObject::Create("piece");
    go->transform()->setPosition({5, 0, 0});
    auto* renderer = go->AddComponent<MeshRenderer>();
    // This renderer has no MeshFilter yet, and bounds() must still answer with a box of size zero
    // at the object.
    ExpectNear(renderer->bounds().center, {5, 0, 0});
    ExpectNear(renderer->bounds().size(), {0, 0, 0});
    auto* filter = go->AddComponent<MeshFilter>();
    filter->sharedMesh = quad;
    auto v = filter->mesh()->vertices();
    // Corners at 0.5 move to 2, so the box is 4 wide. The shared square would give 1, which shows
    // that the renderer goes by the filter's own mesh.
    for (auto& p : v) p = p * 4;
    filter->mesh()->setVertices(v);
    ExpectNear(renderer->bounds().size(), {4, 4, 0});
}

TEST_F(MeshTest, TemplatesCarryTheRendererFields) {
    // Material, mesh and prefab share the base name "slot". The template leaves out the extension,
    // so the type of the field has to choose: sharedMesh takes the mesh, sharedMaterial the
    // material.
    BundleWriter w("prefabs/slot.vantor3d");
    w.Add("assets/prefabs/slot.mat", "material", TestSupport::BytesOf(R"({"shader":"Standard","color":[1,0,0,1]})"));
    w.Add("assets/prefabs/slot.mesh", "mesh", TestSupport::BytesOf(kQuad));
    w.Add("assets/prefabs/slot.prefab", "prefab",
          TestSupport::BytesOf(R"({"name":"krev_bj1","components":[)"
                               R"({"type":"Engine.MeshFilter","fields":{"sharedMesh":{"asset":"assets/prefabs/slot"}}},)"
                               R"({"type":"Engine.MeshRenderer","fields":{"sharedMaterial":{"asset":"slot"},)"
                               R"("sortingLayerName":"Top","sortingOrder":3}}]})"));
    auto bundle = AssetBundle::LoadFromMemory(w.Build());
    ASSERT_TRUE(bundle);
    LogCapture log;
    auto slot = bundle->LoadAsset<GameObject>("assets/prefabs/slot.prefab");
    ASSERT_TRUE(slot);
    // A name that resolved to an entry of the wrong type or to none would leave an error line
    // here.
    EXPECT_TRUE(log.Lines(LogType::Error).empty());
    // The fields are read from a copy, so they have to survive both the reading of the template
    // and Instantiate.
    GameObject* copy = GameObject::Instantiate(slot.get());
    auto* renderer = copy->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(renderer->sharedMaterial);
    EXPECT_EQ(renderer->sharedMaterial->color(), Color::red());
    EXPECT_EQ(renderer->sortingLayerName, "Top");
    EXPECT_EQ(renderer->sortingOrder, 3);
    EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh->vertexCount(), 4);
    bundle->Unload(true);
}

}  // namespace MeshTests
