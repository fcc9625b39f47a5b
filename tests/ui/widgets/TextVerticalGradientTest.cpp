// Vertical text gradients: the three-colour bands of each glyph, the two-colour
// recolouring of the whole text, and the cases they leave alone.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Template.h"
#include "platform/UI.h"
#include "tests/support/FrameworkTest.h"
#include "ui/widgets/TextVerticalGradient.h"

namespace {

using namespace GameFramework;
using Engine::Color32;
using Engine::UIVertex;
using Engine::VertexHelper;

// Fixture whose go stays null until NewText runs, so a test that adds an effect to go has to call
// NewText first, even with an empty string when it only needs the object.
class GradientTest : public TestSupport::FrameworkTest {
protected:
    // The text is pure green so that vertices keeping the text's own colour stand apart from the
    // red and blue bands and from the white and black of the two-colour effect.
    Engine::Text* NewText(const std::string& s) {
        go = Engine::GameObject::CreateWith<Engine::RectTransform>("label");
        auto* text = go->AddComponent<Engine::Text>();
        text->text = s;
        text->fontSize = 100;
        text->color = Engine::Color(0, 1, 0, 1);
        return text;
    }
    Engine::GameObject* go = nullptr;
};

// The texture coordinate is the position divided by 100, so a vertex at height 85 should carry
// 0.85. The dull default colour 9, 9, 9 shows whether an effect has touched the vertex.
UIVertex At(float x, float y, Color32 c = {9, 9, 9, 255}) {
    UIVertex v;
    v.position = {x, y, 0};
    v.color = c;
    v.uv0 = {x / 100, y / 100, 0, 0};
    return v;
}

// Each glyph becomes five bands of two triangles, 5 * 6 = 30 vertices, so three letters give 90.
// The bands meet at heights 85, 50, 30 and 10. Red and blue replace the text's green here: a
// product of red and green would be black.
TEST_F(GradientTest, ThreeColourBands) {
    auto* text = NewText("abc");
    auto* effect = go->AddComponent<TextVerticalGradientThreeColor>();
    effect->colorBottom = Engine::Color(1, 1, 1, 1);  // not read
    VertexHelper vh;
    Engine::UIMesh::Rebuild(*text, vh);
    ASSERT_EQ(vh.currentVertCount(), 90);
    ASSERT_EQ(vh.currentIndexCount(), 90);  // 30 triangles
    const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, textColour{0, 255, 0, 255};
    struct Case {
        int index;  // within a glyph's 30
        float y;
        Color32 colour;
    };
    // In a band's six vertices, numbers 2 and 4 lie on its lower edge. Index 16 is 12 + 4, the
    // third band's lower edge at height 30, and index 28 is 24 + 4, the foot of the glyph.
    const std::vector<Case> cases = {
        {0, 100, textColour}, {1, 100, textColour}, {2, 85, red},  {4, 85, red},      {10, 50, red},
        {16, 30, blue},       {22, 10, red},        {26, 0, textColour}, {28, 0, textColour}};
    for (int glyph = 0; glyph < 3; ++glyph)
        for (const Case& c : cases) {
            const UIVertex& v = vh.vertices()[static_cast<size_t>(glyph * 30 + c.index)];
            EXPECT_FLOAT_EQ(v.position.y, c.y) << glyph << "/" << c.index;
            EXPECT_EQ(v.color, c.colour) << glyph << "/" << c.index;
        }
    // No vertex is shared between triangles, so the indices simply count up from 0 to 89.
    for (int i = 0; i < 90; ++i) EXPECT_EQ(vh.indices()[static_cast<size_t>(i)], i);
    // The band vertices' first texture coordinates are interpolated too.
    EXPECT_FLOAT_EQ(vh.vertices()[2].uv0.y, 0.85f);
}

// The quad gives 6 stream vertices and the loose triangle 3. Only the 6 form a glyph and grow to
// 30; the other 3 are copied behind them, which makes 33.
TEST_F(GradientTest, ThreeColourSlantedQuadAndRemainder) {
    NewText("");
    auto* effect = go->AddComponent<TextVerticalGradientThreeColor>();
    VertexHelper vh;
    // A slanted glyph: the upper corners 20 to the right of the lower ones.
    const UIVertex quad[4] = {At(20, 100), At(70, 100), At(50, 0), At(0, 0)};
    vh.AddUIVertexQuad(quad);
    vh.AddVert(At(1, 1));
    vh.AddVert(At(2, 2));
    vh.AddVert(At(3, 3));
    vh.AddTriangle(4, 5, 6);  // three stream vertices: no whole glyph
    effect->ModifyMesh(vh);
    ASSERT_EQ(vh.currentVertCount(), 33);
    EXPECT_EQ(vh.currentIndexCount(), 33);
    // Following the slant would give x = 50 + 20 * 0.85 = 67 here. The bands instead run straight
    // down from the upper corners.
    EXPECT_FLOAT_EQ(vh.vertices()[2].position.x, 70);  // R85 keeps the upper right x
    EXPECT_FLOAT_EQ(vh.vertices()[4].position.x, 20);  // L85 the upper left x
    EXPECT_FLOAT_EQ(vh.vertices()[24].position.x, 20);  // L10 too
    EXPECT_EQ(vh.vertices()[30].position, (Engine::Vector3{1, 1, 0}));
    EXPECT_EQ(vh.vertices()[32].color, (Color32{9, 9, 9, 255}));
}

// The expected values fit a product divided by 256 and cut off: 255 * 255 gives 254, 255 * 2 gives
// 1 and 128 * 128 gives 64. Full times full therefore loses one step.
TEST_F(GradientTest, Multiply) {
    EXPECT_EQ(TextVerticalGradientThreeColor::Multiply({255, 255, 128, 0}, {255, 2, 128, 255}), (Color32{254, 1, 64, 0}));
}

TEST_F(GradientTest, TwoColourOverTheWholeText) {
    NewText("");
    auto* effect = go->AddComponent<TextVerticalGradientTwoColor>();
    struct Case {
        float y;
        Color32 colour;
    };
    // The colour runs from black to white with height, and fractions are cut off: 0.25 * 255 =
    // 63.75 becomes 63.
    const std::vector<Case> cases = {{0, {0, 0, 0, 255}}, {25, {63, 63, 63, 255}}, {50, {127, 127, 127, 255}},
                                     {75, {191, 191, 191, 255}}, {100, {255, 255, 255, 255}}};
    VertexHelper vh;
    for (const Case& c : cases) vh.AddVert(At(0, c.y));
    effect->ModifyMesh(vh);
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(vh.vertices()[i].color, cases[i].colour) << cases[i].y;
    EXPECT_EQ(vh.vertices()[1].uv0.y, 0.25f);  // other attributes stay
    // At either end of the range the blend collapses to one colour. The same mesh can be passed
    // again because the result depends on vertex heights, not on the colours left by the previous
    // call.
    for (const float center : {0.0f, 1.0f}) {
        effect->center = center;
        effect->ModifyMesh(vh);
        for (const UIVertex& v : vh.vertices()) EXPECT_EQ(v.color, center == 0 ? effect->bottomColor : effect->topColor);
    }
    // Every vertex at one height: the bottom colour.
    effect->center = 0.5f;
    // The height span is 5 - 5 = 0, so there is no fraction to blend by and a fixed answer is
    // needed.
    VertexHelper flat;
    flat.AddVert(At(0, 5));
    flat.AddVert(At(9, 5));
    effect->ModifyMesh(flat);
    EXPECT_EQ(flat.vertices()[1].color, effect->bottomColor);
}

TEST_F(GradientTest, InactiveEffectsAndEmptyTextsLeaveTheMesh) {
    auto* text = NewText("ab");
    auto* three = go->AddComponent<TextVerticalGradientThreeColor>();
    auto* two = go->AddComponent<TextVerticalGradientTwoColor>();
    VertexHelper plain, vh;
    // The mesh built straight from the text is the reference for the rebuild with both effects
    // switched off.
    Engine::UIMesh::BuildText(*text, plain);
    three->setEnabled(false);
    two->setEnabled(false);
    Engine::UIMesh::Rebuild(*text, vh);
    ASSERT_EQ(vh.currentVertCount(), plain.currentVertCount());
    for (int i = 0; i < vh.currentVertCount(); ++i)
        EXPECT_EQ(vh.vertices()[static_cast<size_t>(i)].color, plain.vertices()[static_cast<size_t>(i)].color);
    three->setEnabled(true);
    two->setEnabled(true);
    // Both effects are on again, so they must cope with a mesh that has no vertices at all.
    text->text.clear();
    Engine::UIMesh::Rebuild(*text, vh);
    EXPECT_EQ(vh.currentVertCount(), 0);
    EXPECT_EQ(vh.currentIndexCount(), 0);
}

TEST_F(GradientTest, FromATemplateAndRebuiltWhenSwitched) {
    const char* json = R"({"name":"label","transform":{"kind":"rect"},"components":[
        {"type":"Engine.Text","fields":{"text":"ab","fontSize":10}},
        {"type":"GameFramework.TextVerticalGradientTwoColor",
         "fields":{"topColor":[255,0,0,255],"bottomColor":[0,0,255,255],"center":0.5}}]})";
    auto tmpl = Engine::ObjectTemplates::Read(json, nullptr, "label");
    ASSERT_NE(tmpl, nullptr);
    Engine::GameObject* label = Engine::GameObject::Instantiate(tmpl.get());
    auto* text = label->GetComponent<Engine::Text>();
    auto* two = label->GetComponent<TextVerticalGradientTwoColor>();
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->topColor, (Color32{255, 0, 0, 255}));
    Engine::EngineLoop::Step();  // the canvas update builds the mesh through the effect
    // Two glyphs of four vertices: this effect recolours in place and does not split the quads as
    // the three-colour one does.
    ASSERT_EQ(text->mesh().currentVertCount(), 8);
    EXPECT_EQ(text->mesh().vertices()[0].color, (Color32{255, 0, 0, 255}));  // upper-left: top
    EXPECT_EQ(text->mesh().vertices()[3].color, (Color32{0, 0, 255, 255}));  // lower-left: bottom
    // Nothing here asks for a rebuild, so the switch itself must mark the mesh as stale for the
    // next step to pick up.
    two->setEnabled(false);
    Engine::EngineLoop::Step();
    EXPECT_EQ(text->mesh().vertices()[0].color, (Color32{255, 255, 255, 255}));  // the text's own
    two->setEnabled(true);
    Engine::EngineLoop::Step();
    EXPECT_EQ(text->mesh().vertices()[0].color, (Color32{255, 0, 0, 255}));

    // An 8-bit colour out of range: an error line, the field keeps its default.
    Engine::LogCapture log;
    auto bad = Engine::ObjectTemplates::Read(
        R"({"name":"x","components":[{"type":"GameFramework.TextVerticalGradientTwoColor",
            "fields":{"topColor":[256,0,0,255]}}]})",
        nullptr, "bad");
    // One bad field does not sink the template: it is still returned, with its component in place.
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetComponent<TextVerticalGradientTwoColor>()->topColor, (Color32{255, 255, 255, 255}));
    EXPECT_EQ(log.Count("expected four whole numbers 0..255"), 1u);
}

}  // namespace
