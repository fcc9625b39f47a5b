// The rich-text stand-in's layout and notices, the curved text and the font
// material registration.
#include <gtest/gtest.h>

#include "platform/Material.h"
#include "platform/RichText.h"
#include "tests/support/FrameworkTest.h"
#include "ui/widgets/RichTextWidgets.h"
#include "ui/widgets/SmallWidgets.h"

using namespace GameFramework;
using Engine::RichText;
using Engine::Vector3;

namespace {

class RichTextWidgetsTest : public TestSupport::FrameworkTest {
protected:
    // Listeners and registered materials are held globally. They are cleared so that one test's
    // curved text or fonts cannot affect the next.
    void TearDown() override {
        Engine::RichTextEvents::ResetForTests();
        Engine::MaterialReferenceManager::ResetForTests();
        FrameworkTest::TearDown();
    }
    RichText* MakeText(const std::string& s, Engine::GameObject** out = nullptr) {
        Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("label");
        auto* t = go->AddComponent<RichText>();
        // At size 10 each character advances by 5, so four characters are 20 wide and 10 high.
        t->fontSize = 10;
        t->setText(s);
        // Lays the text out at once, so textInfo can be read without running a frame.
        t->ForceMeshUpdate();
        if (out) *out = go;
        return t;
    }
};

TEST_F(RichTextWidgetsTest, FixedAdvanceLayout) {
    RichText* t = MakeText("a b中");
    const auto& info = t->textInfo();
    // Characters are counted, not bytes: the last one takes three bytes in UTF-8 but counts once.
    ASSERT_EQ(info.characterCount, 4);
    // The space advances the line but gets no quad. Three visible characters of four vertices each
    // make the 12 below.
    EXPECT_FALSE(info.characterInfo[1].isVisible);
    EXPECT_EQ(info.characterInfo[3].vertexIndex, 8);  // after two visible characters
    EXPECT_TRUE(info.characterInfo[3].topRight == Vector3(20, 10, 0));
    EXPECT_EQ(info.meshInfo[0].vertices.size(), 12u);
    EXPECT_TRUE(t->bounds().max == Vector3(20, 10, 0));
    int notices = 0;
    // Counts only notices about this text. The second update comes after the removal, so the total
    // stays at 1.
    const int id = Engine::RichTextEvents::AddTextChanged([&](Engine::Object* o) { notices += o == t ? 1 : 0; });
    t->ForceMeshUpdate();
    Engine::RichTextEvents::RemoveTextChanged(id);
    t->ForceMeshUpdate();
    EXPECT_EQ(notices, 1);
}

TEST_F(RichTextWidgetsTest, FlatCurveLeavesTheTextStraight) {
    Engine::GameObject* go = nullptr;
    RichText* t = MakeText("abcd", &go);
    // This must be a copy, because bending rewrites the mesh's vertices in place and a reference
    // would compare them with themselves.
    const auto plain = t->textInfo().meshInfo[0].vertices;
    auto* warp = go->AddComponent<DruvWarpText>();  // finds the text, bends once enabled
    warp->vertexCurve = Engine::AnimationCurve({{0, 0}, {1, 0}});
    warp->WarpText();
    const auto& bent = t->textInfo().meshInfo[0].vertices;
    ASSERT_EQ(bent.size(), plain.size());
    for (size_t i = 0; i < bent.size(); ++i) {
        EXPECT_NEAR(bent[i].x, plain[i].x, 1e-3) << i;
        EXPECT_NEAR(bent[i].y, plain[i].y, 1e-3) << i;
    }
    // The bend has ended and released its guard, so a later text change can bend again.
    EXPECT_FALSE(warp->busy());
}

TEST_F(RichTextWidgetsTest, CurveLiftsAndTurnsCharactersAndFollowsTextChanges) {
    Engine::GameObject* go = nullptr;
    RichText* t = MakeText("abcde", &go);
    auto* warp = go->AddComponent<DruvWarpText>();
    warp->Reset();  // the default curve: three keys
    ASSERT_EQ(warp->vertexCurve.keys.size(), 3u);
    EXPECT_EQ(warp->vertexCurve.keys[1].value, 0.25f);
    EXPECT_EQ(warp->vertexCurve.keys[0].outTangent, 30);
    EXPECT_EQ(warp->vertexCurve.keys[2].inTangent, -30);
    // A gentle arch: up in the middle.
    warp->vertexCurve = Engine::AnimationCurve({{0, 0, 0, 1, 0, 0}, {0.5f, 0.25f, 0, 0, 0, 0}, {1, 0, -1, 0, 0, 0}});
    // The end keys carry slopes of 1 and -1 and the middle key a slope of 0, which gives the
    // rising, level and falling characters checked below.
    warp->WarpText();
    // Four vertices per character, with offsets 0 and 3 at the bottom left and bottom right. The
    // middle character of five starts at 8 and the last at 16.
    const auto& v = t->textInfo().meshInfo[0].vertices;
    // The middle character sits higher than the first and stays level.
    const float firstBottom = (v[0].y + v[3].y) / 2, middleBottom = (v[8].y + v[11].y) / 2;
    EXPECT_GT(middleBottom, firstBottom + 5);
    EXPECT_NEAR(v[8].y, v[11].y, 1.0);
    // The first character rises to the right (turned up), the last falls.
    EXPECT_GT(v[3].y, v[0].y);
    EXPECT_LT(v[19].y, v[16].y);
    // A text change bends again, once per change; no bend re-enters itself.
    const int pushes = t->vertexPushes();
    t->setText("abc");
    t->ForceMeshUpdate();
    // A plain layout pushes nothing, as the last check shows, so all three pushes come from
    // bending "abc". A second or nested bend would raise the number.
    EXPECT_EQ(t->vertexPushes(), pushes + 3);
    // Disabled: back to the plain layout, and no more bends.
    warp->setEnabled(false);
    // Switching the component off lays the text out afresh, which puts the first corner back on
    // the baseline.
    EXPECT_NEAR(t->textInfo().meshInfo[0].vertices[0].y, 0, 1e-6);
    t->ForceMeshUpdate();
    EXPECT_EQ(t->vertexPushes(), pushes + 3);
}

TEST_F(RichTextWidgetsTest, FontMaterialsRegisterUnderTheirNameHashOnce) {
    auto first = std::make_shared<Engine::Material>("TMP/SDF");
    first->setName("Outline Material");
    // Same name but another shader, so both materials hash to the same key and compete for one
    // entry.
    auto second = std::make_shared<Engine::Material>("TMP/SDF Other");
    second->setName("Outline Material");
    auto font = std::make_shared<Engine::FontAsset>("Hei SDF");
    Engine::GameObject* go = nullptr;
    RichText* t = MakeText("x", &go);
    auto ref = std::make_shared<ZuntFontMaterialReference>();
    // Both lists contain a null entry, which must be passed over without stopping the entries
    // after it.
    ref->zunt_FontAssets = {font, nullptr};
    ref->tempMaterials = {first, nullptr, second};
    const int rebuilds = t->rebuilds();
    // The component is filled before it is added, because it registers its lists as soon as it
    // joins the object.
    go->AddComponent(ref);
    const int hash = ZuntHelper::StringToValueHashCode("Outline Material");
    EXPECT_EQ(Engine::MaterialReferenceManager::GetFontMaterial(hash), first);  // an existing one stays
    EXPECT_TRUE(Engine::MaterialReferenceManager::HasFontAsset(font.get()));
    // The text is rebuilt once for the whole registration, not once per material.
    EXPECT_EQ(t->rebuilds(), rebuilds + 1);
}

}  // namespace
