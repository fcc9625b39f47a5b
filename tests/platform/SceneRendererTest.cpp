// The scene renderer drawing off-screen: a canvas and a level compared with the
// reference pictures in tests/platform/references (GF_UPDATE_REFERENCES=1 writes
// them anew), the draw order of sorting layers, orders and depth, the placeholder
// of what cannot be drawn, the same bytes on every run, and the PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/Mask.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/RichText.h"
#include "platform/SceneRenderer.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/UI.h"
#include "tests/support/ReferenceImage.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace SceneRendererTests {

void ExpectMatchesReference(const RgbaImage& image, const std::string& name) {
    TestSupport::ExpectMatchesReference(image, "platform", name);
}

// The pixel at (x, y) from the top-left corner.
Color32 PixelAt(const RgbaImage& img, int x, int y) {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
    return {img.pixels[i], img.pixels[i + 1], img.pixels[i + 2], img.pixels[i + 3]};
}

// A texture of one colour with a frame of another, width × height pixels.
std::shared_ptr<Texture2D> FramedTexture(int w, int h, int frame, const Color& inside, const Color& edge) {
    auto t = std::make_shared<Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, x < frame || y < frame || x >= w - frame || y >= h - frame ? edge : inside);
    t->Apply();
    t->setName("framed");
    return t;
}

// A checkerboard of two colours in cells of cell pixels.
std::shared_ptr<Texture2D> Checker(int size, int cell, const Color& a, const Color& b) {
    auto t = std::make_shared<Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) t->SetPixel(x, y, ((x / cell + y / cell) % 2) ? a : b);
    t->Apply();
    t->setName("checker");
    return t;
}

class SceneRendererTest : public TestSupport::EngineTest {
protected:
    Resolution saved_;
    void SetUp() override {
        EngineTest::SetUp();
        saved_ = Screen::resolution;
        Screen::resolution.width = 240;
        Screen::resolution.height = 160;
    }
    void TearDown() override {
        Screen::resolution = saved_;
        SortingLayer::ResetForTests();
        EngineTest::TearDown();
    }

    static Canvas* MakeCanvas(const std::string& name, int order = 0, const std::string& layer = SortingLayer::kDefault) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        c->sortingLayerName = layer;
        return c;
    }
    // A UI element under parent: its centre at (x, y) from the parent's centre, w × h.
    static GameObject* MakeElement(const std::string& name, Component* parent, float x, float y, float w, float h) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name);
        go->transform()->SetParent(parent->transform(), false);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {w, h};
        return go;
    }
    static Camera* MakeCamera() {
        GameObject* go = GameObject::Create("Main Camera");
        go->setTag(Camera::kMainCameraTag);
        go->transform()->setPosition({0, 0, -10});
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = true;
        cam->orthographicSize = 0.8f;  // 160 pixels high: 100 pixels per unit
        return cam;
    }
    // A square mesh of side size (units) at a world position, with UVs over its texture.
    static MeshRenderer* MakeQuad(const std::string& name, const Vector3& at, float size,
                                  std::shared_ptr<Material> material) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(at);
        auto mesh = std::make_shared<Mesh>();
        const float h = size * 0.5f;
        mesh->setVertices({{-h, -h, 0}, {-h, h, 0}, {h, h, 0}, {h, -h, 0}});
        mesh->setUV({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        mesh->setTriangles({0, 1, 2, 2, 3, 0});
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        auto* mr = go->AddComponent<MeshRenderer>();
        mr->sharedMaterial = std::move(material);
        return mr;
    }
    static std::shared_ptr<Material> Plain(const Color& c) {
        auto m = std::make_shared<Material>();
        m->setColor(c);
        return m;
    }

    RgbaImage Draw() {
        OffscreenTarget target(Screen::width(), Screen::height());
        SceneRenderer renderer(target.renderer());
        renderer.Draw(target.width(), target.height());
        return target.Read();
    }
};

TEST_F(SceneRendererTest, CanvasWithASlicedSpriteAMaskedImageAndAChineseRichText) {
    Canvas* canvas = MakeCanvas("Canvas");
    // A sliced panel: a 16-pixel texture with a 4-pixel blue frame stretched to 200 x 40,
    // the frame keeping its width.
    auto framed = FramedTexture(16, 16, 4, Color(1, 0.8f, 0.2f), Color(0.1f, 0.2f, 0.9f));
    auto panelSprite = Sprite::Create(framed, {0, 0, 16, 16}, {0.5f, 0.5f});
    panelSprite->setBorder({4, 4, 4, 4});
    auto* panel = MakeElement("Panel", canvas, 0, 50, 200, 40)->AddComponent<Image>();
    panel->sprite = panelSprite;
    panel->type = Image::Type::Sliced;
    // A mask of 60 x 40 over a checkerboard image of 120 x 120: only the mask's rect shows.
    GameObject* maskGo = MakeElement("Mask", canvas, -60, -30, 60, 40);
    maskGo->AddComponent<Image>()->color = Color(0.2f, 0.2f, 0.2f);
    maskGo->AddComponent<Mask>();
    auto checker = Checker(32, 8, Color(1, 1, 1), Color(0.9f, 0.1f, 0.1f));
    auto* masked = MakeElement("Masked", maskGo->GetComponent<Mask>(), 10, 0, 120, 120)->AddComponent<Image>();
    masked->sprite = Sprite::Create(checker, {0, 0, 32, 32}, {0.5f, 0.5f});
    // A Chinese rich text, its second half coloured by a tag.
    GameObject* textGo = MakeElement("Label", canvas, 20, -20, 100, 30);
    auto* label = textGo->AddComponent<RichText>();
    label->fontSize = 24;
    label->color = Color(1, 1, 1);
    label->setText("你好<color=#00ff00>世界</color>");

    const RgbaImage img = Draw();
    // The sliced frame keeps 4 pixels at the panel's left edge (x 20..23) and its
    // inside is the centre's colour.
    EXPECT_EQ(PixelAt(img, 21, 30), (Color32{26, 51, 230, 255}));
    EXPECT_EQ(PixelAt(img, 120, 30), (Color32{255, 204, 51, 255}));
    // Outside the mask nothing of the checkerboard shows; inside it does.
    EXPECT_EQ(PixelAt(img, 20, 100), (Color32{0, 0, 0, 255}));
    const Color32 inMask = PixelAt(img, 60, 110);
    EXPECT_TRUE(inMask == (Color32{255, 255, 255, 255}) || inMask == (Color32{230, 26, 26, 255}));
    ExpectMatchesReference(img, "canvas");
}

// A filled image of 40 x 40 at the screen's centre: which quarters it covers
// (upper-left, upper-right, lower-left, lower-right).
struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    bool ul, ur, ll, lr;
};

TEST_F(SceneRendererTest, FilledImagesShowTheirFillAmountFromTheirOrigin) {
    using M = Image::FillMethod;
    const FillCase cases[] = {
        {"horizontal half from the left", M::Horizontal, 0, true, 0.5f, true, false, true, false},
        {"horizontal half from the right", M::Horizontal, 1, true, 0.5f, false, true, false, true},
        {"vertical half from the bottom", M::Vertical, 0, true, 0.5f, false, false, true, true},
        {"vertical half from the top", M::Vertical, 1, true, 0.5f, true, true, false, false},
        {"radial quarter clockwise from the bottom", M::Radial360, 0, true, 0.25f, false, false, true, false},
        {"radial quarter counter-clockwise from the bottom", M::Radial360, 0, false, 0.25f, false, false, false, true},
        {"radial three quarters clockwise from the top", M::Radial360, 2, true, 0.75f, false, true, true, true},
        {"radial 90 whole from a corner", M::Radial90, 0, true, 1.0f, true, true, true, true},
        {"radial 180 half from the bottom", M::Radial180, 0, false, 0.5f, false, true, false, true},
        {"nothing at fill 0", M::Horizontal, 0, true, 0.0f, false, false, false, false},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineLoop::ResetForTests();
        auto* image = MakeElement("Fill", MakeCanvas("Canvas"), 0, 0, 40, 40)->AddComponent<Image>();
        image->type = Image::Type::Filled;
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->fillAmount = c.amount;
        const RgbaImage img = Draw();
        auto lit = [&](int x, int y) { return PixelAt(img, x, y) == (Color32{255, 255, 255, 255}); };
        EXPECT_EQ(lit(110, 70), c.ul);
        EXPECT_EQ(lit(130, 70), c.ur);
        EXPECT_EQ(lit(110, 90), c.ll);
        EXPECT_EQ(lit(130, 90), c.lr);
    }
}

TEST_F(SceneRendererTest, LevelOfThreePiecesSeenByTheCamera) {
    MakeCamera();
    auto picture = std::make_shared<Material>();
    picture->setMainTexture(Checker(64, 16, Color(0.95f, 0.85f, 0.3f), Color(0.3f, 0.5f, 0.9f)));
    MakeQuad("Board", {0, 0, 1}, 1.4f, Plain(Color(0.25f, 0.25f, 0.3f)));
    MakeQuad("Piece1", {-0.7f, 0.2f, 0}, 0.5f, picture);
    MakeQuad("Piece2", {0, -0.3f, 0}, 0.5f, picture);
    auto* tilted = MakeQuad("Piece3", {0.7f, 0.2f, 0}, 0.5f, picture);
    tilted->transform()->setRotation(Quaternion::Euler(0, 0, 30));
    // Off the camera's view: behind it.
    MakeQuad("Behind", {0, 0, -20}, 5, Plain(Color::red()));

    const RgbaImage img = Draw();
    EXPECT_EQ(PixelAt(img, 5, 5), (Color32{0, 0, 0, 255}));       // outside the board
    EXPECT_EQ(PixelAt(img, 120, 140), (Color32{64, 64, 77, 255}));  // the board, behind the pieces
    ExpectMatchesReference(img, "level");
}

// Two squares overlap at the screen's centre; the one drawn on top shows there.
struct OrderCase {
    const char* name;
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    bool aOnTop;
};

TEST_F(SceneRendererTest, DrawOrderBySortingLayerThenOrderThenDepth) {
    const OrderCase cases[] = {
        {"a later layer on top", "Front", 0, 0, "Back", 5, -1, true},
        {"an earlier layer below", "Back", 9, -1, "Front", 0, 0, false},
        {"a higher order on top in one layer", "Back", 2, 1, "Back", 1, -1, true},
        {"the nearer on top at one order", "Back", 0, -1, "Back", 0, 1, true},
        {"the farther below at one order", "Back", 0, 2, "Back", 0, 1, false},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        EngineLoop::ResetForTests();
        SortingLayer::SetLayers({"Default", "Back", "Front"});
        MakeCamera();
        auto* a = MakeQuad("A", {0, 0, c.zA}, 0.6f, Plain(Color::red()));
        a->sortingLayerName = c.layerA;
        a->sortingOrder = c.orderA;
        auto* b = MakeQuad("B", {0.1f, 0, c.zB}, 0.6f, Plain(Color::green()));
        b->sortingLayerName = c.layerB;
        b->sortingOrder = c.orderB;
        const RgbaImage img = Draw();
        EXPECT_EQ(PixelAt(img, 125, 80), c.aOnTop ? (Color32{255, 0, 0, 255}) : (Color32{0, 255, 0, 255}));
    }
}

TEST_F(SceneRendererTest, CanvasesDrawInSortingOrderOverTheCameraView) {
    SortingLayer::SetLayers({"Default", "UI"});
    MakeCamera();
    MakeQuad("World", {0, 0, 0}, 1.0f, Plain(Color::red()));
    Canvas* top = MakeCanvas("Top", 0, "UI");
    Canvas* bottom = MakeCanvas("Bottom", 7);  // a higher order, but an earlier layer
    MakeElement("Blue", top, 0, 0, 40, 40)->AddComponent<Image>()->color = Color(0, 0, 1);
    MakeElement("Green", bottom, 10, 0, 40, 40)->AddComponent<Image>()->color = Color(0, 1, 0);
    auto* faded = MakeElement("Faded", bottom, -30, 35, 20, 20);
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    faded->AddComponent<Image>()->color = Color(1, 1, 1);
    const RgbaImage img = Draw();
    EXPECT_EQ(PixelAt(img, 120, 80), (Color32{0, 0, 255, 255}));   // both canvases: the UI layer's
    EXPECT_EQ(PixelAt(img, 148, 80), (Color32{0, 255, 0, 255}));   // the lower canvas over the world
    EXPECT_EQ(PixelAt(img, 165, 80), (Color32{255, 0, 0, 255}));   // the world under no canvas
    const Color32 half = PixelAt(img, 90, 45);                      // white at half alpha over red
    EXPECT_EQ(half.r, 255);
    EXPECT_NEAR(half.g, 128, 2);
}

TEST_F(SceneRendererTest, WhatCannotBeDrawnShowsAMagentaPlaceholderWithOneErrorLine) {
    MakeCamera();
    auto lost = std::make_shared<Material>();
    lost->setName("crate");
    lost->SetTexture(Material::kMainTexProperty, nullptr);  // its texture did not load
    MakeQuad("Crate", {-0.6f, 0, 0}, 0.5f, lost);
    Canvas* canvas = MakeCanvas("Canvas");
    auto* label = MakeElement("Label", canvas, 40, 0, 100, 30)->AddComponent<Text>();
    label->font = std::make_shared<Font>("broken-font", std::vector<uint8_t>{1, 2, 3, 4});
    label->fontSize = 20;
    label->text = "AB";
    LogCapture log;
    OffscreenTarget target(Screen::width(), Screen::height());
    SceneRenderer renderer(target.renderer());
    renderer.Draw(target.width(), target.height());
    renderer.Draw(target.width(), target.height());  // a second frame adds no line
    const RgbaImage img = target.Read();
    EXPECT_EQ(PixelAt(img, 60, 80), (Color32{255, 0, 255, 255}));
    EXPECT_EQ(PixelAt(img, 114, 75), (Color32{255, 0, 255, 255}));  // the first glyph's quad
    EXPECT_EQ(log.Lines(LogType::Error).size(), 2u);
    EXPECT_EQ(log.Count("'crate'"), 1u);
    EXPECT_EQ(log.Count("'broken-font'"), 1u);
}

TEST_F(SceneRendererTest, TheSameSceneGivesTheSamePngBytesAndTheFrameLoopDrawsEachFrame) {
    MakeCamera();
    auto picture = std::make_shared<Material>();
    picture->setMainTexture(Checker(16, 4, Color(1, 1, 1), Color(0, 0, 0)));
    MakeQuad("Piece", {0, 0, 0}, 0.7f, picture);
    auto* text = MakeElement("Label", MakeCanvas("Canvas"), 0, 40, 100, 20)->AddComponent<Text>();
    text->text = "拼图 Puzzle";
    const auto first = EncodePng(Draw());
    const auto second = EncodePng(Draw());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, second);

    OffscreenTarget target(Screen::width(), Screen::height());
    SceneRenderer renderer(target.renderer());
    int drawn = 0;
    renderer.Attach([&] { ++drawn; });
    EngineLoop::RunFrames(3);
    EXPECT_EQ(drawn, 3);
    EXPECT_EQ(EncodePng(target.Read()), first);
    renderer.Detach();
    EngineLoop::RunFrames(1);
    EXPECT_EQ(drawn, 3);
}

// One renderer drawing frame after frame copies the meshes it drew before from the
// pictures it kept of them; each frame must be the very pixels a fresh renderer
// draws of the same scene, and a change between frames must show at once.
struct KeptPictureChange {
    const char* what;
    std::function<void(MeshRenderer& piece, Texture2D& texture)> change;
};

TEST_F(SceneRendererTest, FramesDrawnAgainFromKeptPicturesMatchAFreshDrawAndShowEachChange) {
    MakeCamera();
    auto texture = Checker(64, 16, Color(0.95f, 0.85f, 0.3f), Color(0.3f, 0.5f, 0.9f));
    auto picture = std::make_shared<Material>();
    picture->setMainTexture(texture);
    MakeQuad("Board", {0, 0, 1}, 1.4f, Plain(Color(0.25f, 0.25f, 0.3f)));
    MeshRenderer* piece = MakeQuad("Piece", {-0.33f, 0.17f, 0}, 0.5f, picture);
    auto* turned = MakeQuad("Turned", {0.6f, -0.2f, 0}, 0.5f, picture);
    turned->transform()->setRotation(Quaternion::Euler(0, 0, 30));
    const std::vector<KeptPictureChange> cases = {
        {"nothing", [](MeshRenderer&, Texture2D&) {}},
        {"moved by whole pixels", [](MeshRenderer& p, Texture2D&) { p.transform()->setPosition({-0.13f, 0.27f, 0}); }},
        {"moved by a part of a pixel", [](MeshRenderer& p, Texture2D&) { p.transform()->setPosition({-0.1337f, 0.2711f, 0}); }},
        {"turned", [](MeshRenderer& p, Texture2D&) { p.transform()->setRotation(Quaternion::Euler(0, 0, 12)); }},
        {"tilted", [](MeshRenderer& p, Texture2D&) { p.transform()->setRotation(Quaternion::Euler(25, 10, 12)); }},
        {"recoloured", [](MeshRenderer& p, Texture2D&) { p.sharedMaterial->setColor(Color(1, 0.5f, 0.5f, 1)); }},
        {"repainted", [](MeshRenderer&, Texture2D& t) {
             for (int i = 0; i < 64; ++i) t.SetPixel(i, i, Color(0, 1, 0));
             t.Apply();
         }},
    };
    OffscreenTarget target(Screen::width(), Screen::height());
    SceneRenderer renderer(target.renderer());
    for (const KeptPictureChange& c : cases) {
        SCOPED_TRACE(c.what);
        c.change(*piece, *texture);
        const auto fresh = EncodePng(Draw());
        for (int frame = 0; frame < 3; ++frame) {
            renderer.Draw(target.width(), target.height());
            EXPECT_EQ(EncodePng(target.Read()), fresh) << "frame " << frame;
        }
    }
}

TEST_F(SceneRendererTest, PngFilesRoundTripAndBadOnesAreRefused) {
    TestSupport::TempDir dir;
    RgbaImage img{3, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}};
    std::string error;
    const std::string path = (dir.path() / "a.png").string();
    ASSERT_TRUE(WritePng(path, img, error)) << error;
    RgbaImage back;
    ASSERT_TRUE(ReadPng(path, back, error)) << error;
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.pixels, img.pixels);  // top row first both ways
    TestSupport::WriteFile(dir.path() / "bad.png", "not a picture");
    EXPECT_FALSE(ReadPng((dir.path() / "bad.png").string(), back, error));
    EXPECT_NE(error.find("bad.png"), std::string::npos);
    EXPECT_FALSE(ReadPng((dir.path() / "missing.png").string(), back, error));
    EXPECT_FALSE(WritePng((dir.path() / "no" / "such" / "x.png").string(), img, error));
    EXPECT_FALSE(WritePng(path, RgbaImage{2, 2, {1, 2, 3}}, error));  // pixels of another size
}

}  // namespace SceneRendererTests
