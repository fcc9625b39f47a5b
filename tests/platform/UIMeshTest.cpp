// The UI mesh of the stand-in: vertex buffer operations, the triangle stream of a
// quad, a text's glyph quads, mesh effects run at a rebuild and asking for one, and
// the graphics' meshes rebuilt by the canvas update when asked.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/UI.h"
#include "platform/UIMesh.h"

namespace {

using namespace Engine;

UIVertex At(float x, float y) {
    UIVertex v;
    v.position = {x, y, 0};
    return v;
}

TEST(UIMeshTest, BufferAndStream) {
    VertexHelper vh;
    const UIVertex quad[4] = {At(0, 1), At(1, 1), At(1, 0), At(0, 0)};  // UL, UR, LR, LL
    vh.AddUIVertexQuad(quad);
    EXPECT_EQ(vh.currentVertCount(), 4);
    EXPECT_EQ(vh.currentIndexCount(), 6);
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    const std::vector<Vector3> expected = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 1, 0}};
    ASSERT_EQ(stream.size(), expected.size());
    for (size_t i = 0; i < stream.size(); ++i) EXPECT_EQ(stream[i].position, expected[i]) << i;
    UIVertex v = At(9, 9);
    vh.PopulateUIVertex(v, 7);  // outside: unchanged
    EXPECT_EQ(v.position, (Vector3{9, 9, 0}));
    vh.SetUIVertex(v, 2);
    vh.PopulateUIVertex(v, 2);
    EXPECT_EQ(v.position, (Vector3{9, 9, 0}));
    vh.Clear();
    EXPECT_EQ(vh.currentVertCount(), 0);
    EXPECT_EQ(vh.currentIndexCount(), 0);
}

TEST(UIMeshTest, ColourTo8Bits) {
    struct Case {
        Color in;
        Color32 out;
    };
    for (const Case c : {Case{{1, 0, 0.5f, 1}, {255, 0, 128, 255}}, Case{{2, -1, 0.3f, 0}, {255, 0, 76, 0}}})
        EXPECT_EQ(Color32::From(c.in), c.out);
}

class CountingEffect : public Cloneable<CountingEffect, BaseMeshEffect> {
public:
    int calls = 0;
    void ModifyMesh(VertexHelper&) override { ++calls; }
};

class UIMeshObjects : public ::testing::Test {
protected:
    void SetUp() override { EngineLoop::ResetForTests(); }
};

TEST_F(UIMeshObjects, GlyphQuadsAndEffects) {
    GameObject* go = GameObject::CreateWith<RectTransform>("label");
    auto* text = go->AddComponent<Text>();
    text->text = "a b中";
    text->fontSize = 10;
    text->color = Color::red();
    auto* effect = go->AddComponent<CountingEffect>();
    VertexHelper vh;
    UIMesh::Rebuild(*text, vh);
    EXPECT_EQ(vh.currentVertCount(), 12);  // three glyphs with a quad, the space none
    EXPECT_EQ(vh.vertices()[8].position.x, 18);  // the fourth character starts at 3 × 6
    EXPECT_EQ(vh.vertices()[0].color, (Color32{255, 0, 0, 255}));
    EXPECT_EQ(effect->calls, 1);
    const int asked = effect->rebuildRequests;
    effect->setEnabled(false);
    effect->setEnabled(true);
    EXPECT_EQ(effect->rebuildRequests, asked + 2);
}

// Tints every vertex while enabled; counts the buffers it was handed.
class TintEffect : public Cloneable<TintEffect, BaseMeshEffect> {
public:
    int calls = 0;
    int lastCount = -1;
    void ModifyMesh(VertexHelper& vh) override {
        ++calls;
        lastCount = vh.currentVertCount();
        if (!isActiveAndEnabled()) return;
        for (int i = 0; i < vh.currentVertCount(); ++i) {
            UIVertex v;
            vh.PopulateUIVertex(v, i);
            v.color = {0, 0, 255, 255};
            vh.SetUIVertex(v, i);
        }
    }
};

TEST_F(UIMeshObjects, EffectsEnabledOrDisabledRebuildTheMesh) {
    GameObject* go = GameObject::CreateWith<RectTransform>("label");
    auto* text = go->AddComponent<Text>();
    text->text = "ab";
    text->color = Color::white();
    EXPECT_TRUE(text->verticesDirty());  // enabling the graphic asks for its mesh
    EngineLoop::Step();
    EXPECT_EQ(text->meshRebuilds(), 1);
    ASSERT_EQ(text->mesh().currentVertCount(), 8);
    EXPECT_EQ(text->mesh().vertices()[0].color, (Color32{255, 255, 255, 255}));

    // Adding (enabling) an effect: rebuilt once at the frame's canvas update, the
    // effect's step handed the text's own vertices.
    auto* effect = go->AddComponent<TintEffect>();
    EXPECT_TRUE(text->verticesDirty());
    EXPECT_EQ(text->meshRebuilds(), 1);
    EngineLoop::Step();
    EXPECT_EQ(text->meshRebuilds(), 2);
    EXPECT_EQ(effect->calls, 1);
    EXPECT_EQ(effect->lastCount, 8);
    EXPECT_EQ(text->mesh().vertices()[0].color, (Color32{0, 0, 255, 255}));
    EngineLoop::Step();  // nothing asked: no rebuild
    EXPECT_EQ(text->meshRebuilds(), 2);

    // Disabling it gives back the plain mesh; several requests in a frame rebuild once.
    effect->setEnabled(false);
    effect->setEnabled(true);
    effect->setEnabled(false);
    EngineLoop::Step();
    EXPECT_EQ(text->meshRebuilds(), 3);
    EXPECT_EQ(text->mesh().vertices()[0].color, (Color32{255, 255, 255, 255}));
    go->SetActive(false);  // the effect's disable on an inactive object
    go->SetActive(true);
    EngineLoop::Step();
    EXPECT_EQ(text->meshRebuilds(), 4);
}

TEST_F(UIMeshObjects, ImagesAreOneQuadAndDestroyedGraphicsAreSkipped) {
    GameObject* go = GameObject::CreateWith<RectTransform>("img");
    static_cast<RectTransform*>(go->transform())->sizeDelta = {20, 10};
    auto* img = go->AddComponent<Image>();
    img->Rebuild();
    ASSERT_EQ(img->mesh().currentVertCount(), 4);
    EXPECT_EQ(img->mesh().vertices()[0].position, (Vector3{-10, 5, 0}));  // upper-left around the pivot
    EXPECT_EQ(img->mesh().vertices()[2].position, (Vector3{10, -5, 0}));
    EXPECT_FALSE(img->verticesDirty());  // the rebuild answered the pending request
    GameObject* gone = GameObject::CreateWith<RectTransform>("gone");
    gone->AddComponent<Text>()->text = "x";
    Object::Destroy(gone);
    EngineLoop::Step();
    EXPECT_EQ(img->meshRebuilds(), 1);
}

}  // namespace
