// The handle over bundles of the other asset kinds: clones of object templates,
// the sprite made over a texture and the textures cut out of an atlas.
#include <gtest/gtest.h>

#include "core/base/GameFrameworkException.h"
#include "platform/GameObject.h"
#include "platform/Texture.h"
#include "resources/queued/ResourcesInfo.h"
#include "tests/support/FrameworkTest.h"

using namespace GameFramework;

namespace {
using TestSupport::BytesOf;

// A PNG of w x h pixels, each pixel's red channel its x / 255 and green its y / 255.
std::vector<uint8_t> Png(int w, int h) {
    Engine::Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, Engine::Color(x / 255.0f, y / 255.0f, 0, 1));
    t.Apply();
    return t.EncodeToPNG();
}

class ResourcesInfoKindsTest : public TestSupport::FrameworkTest {
protected:
    // A ready handle over a bundle built from the listed assets (path, kind, bytes).
    static std::shared_ptr<ResourcesInfo> Handle(
        const std::vector<std::tuple<std::string, std::string, std::vector<uint8_t>, boost::json::object>>& assets) {
        Engine::BundleWriter writer("kinds.vantor3d");
        for (const auto& [path, kind, bytes, meta] : assets) writer.Add(path, kind, bytes, meta);
        auto handle = std::make_shared<ResourcesInfo>(Engine::AssetBundle::LoadFromMemory(writer.Build()));
        handle->bundleName = "kinds.vantor3d";
        handle->setReady(true);
        return handle;
    }
    static std::shared_ptr<ResourcesInfo> TemplateHandle() {
        return Handle({{"assets/ui/panel.prefab", "prefab",
                        BytesOf(R"({"name":"Panel","tag":"Finish","children":[{"name":"Title"}]})"), {}},
                       {"assets/ui/button.prefab", "prefab", BytesOf(R"({"name":"Button","active":false})"), {}},
                       {"assets/ui/readme.txt", "text", BytesOf("hello"), {}}});
    }
};
}  // namespace

TEST_F(ResourcesInfoKindsTest, EveryInstantiateFormClonesUnderTheTemplatesName) {
    auto handle = TemplateHandle();
    const Engine::Vector3 at{1, 2, 3};
    struct Case {
        const char* form;
        std::function<Engine::GameObject*()> make;
        const char* name;
        bool active;
    } cases[] = {
        {"main object", [&] { return handle->Instantiate(); }, "Panel", true},
        {"main object, inactive", [&] { return handle->Instantiate(false); }, "Panel", false},
        {"by name", [&] { return handle->Instantiate("Button", true); }, "Button", true},
        {"by name, inactive", [&] { return handle->Instantiate("Panel", false); }, "Panel", false},
        {"at a place", [&] { return handle->Instantiate(at, Engine::Quaternion{}, true); }, "Panel", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        Engine::GameObject* clone = c.make();
        ASSERT_TRUE(clone);
        EXPECT_EQ(clone->name(), c.name);  // no suffix
        EXPECT_EQ(clone->activeSelf(), c.active);
        EXPECT_TRUE(clone->scene());
    }
    Engine::GameObject* placed = handle->Instantiate(at, Engine::Quaternion{}, true);
    EXPECT_EQ(placed->transform()->position(), at);
    EXPECT_EQ(handle->Instantiate()->transform()->childCount(), 1);
    // Not a template, or no such asset: none.
    EXPECT_FALSE(handle->Instantiate("readme", true));
    EXPECT_FALSE(handle->Instantiate("missing", true));
}

TEST_F(ResourcesInfoKindsTest, ACloneTheEngineCannotMakeIsTheUsersError) {
    // A template destroyed under the handle: the engine makes no clone.
    auto handle = TemplateHandle();
    auto main = std::dynamic_pointer_cast<Engine::GameObject>(handle->mainObject());
    ASSERT_TRUE(main);
    Engine::Object::DestroyImmediate(main.get());
    try {
        handle->Instantiate(true);
        ADD_FAILURE() << "no exception";
    } catch (const GameFrameworkException& e) {
        EXPECT_STREQ(e.what(), "Please set the user!");
    }
}

TEST_F(ResourcesInfoKindsTest, OneSpriteOverTheMainTextureWhateverThePivot) {
    auto handle = Handle({{"assets/textures/bg.png", "texture", Png(8, 4), {}}});
    // Typed loads give the asset only as a type its kind takes.
    EXPECT_TRUE(handle->LoadAsset<Engine::Texture2D>(nullptr, "bg"));
    EXPECT_FALSE(handle->LoadAsset<Engine::SpriteAtlas>(nullptr, "bg"));
    EXPECT_FALSE(handle->LoadAsset<Engine::TextAsset>(nullptr, "bg"));
    auto sprite = handle->LoadSprite(0.5f, 0.5f);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name(), "bg");
    EXPECT_EQ(sprite->rect(), Engine::Rect(0, 0, 8, 4));
    EXPECT_EQ(sprite->normalizedPivot().x, 0.5f);
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(handle->LoadSprite(0, 1), sprite);
    // A main object that is no texture gives none.
    EXPECT_FALSE(TemplateHandle()->LoadSprite(0.5f, 0.5f));
}

TEST_F(ResourcesInfoKindsTest, TexturesCopiedOutOfTheMainAtlasPerSpriteName) {
    auto handle = Handle(
        {{"assets/uiatlas/common.spriteatlas", "atlas",
          BytesOf(R"({"tag":"common","sprites":[{"name":"x","path":"assets/ui/left.png"},)"
                R"({"name":"y","path":"assets/ui/right.png"}]})"),
          {}},
         {"assets/ui/left.png", "texture", Png(2, 2), {}},
         {"assets/ui/right.png", "texture", Png(5, 3), {}}});
    auto x = handle->LoadTextureForAtlas("x");
    auto y = handle->LoadTextureForAtlas("y");
    ASSERT_TRUE(x && y);
    EXPECT_NE(x, y);
    EXPECT_EQ(handle->LoadTextureForAtlas("x"), x);
    EXPECT_EQ(x->width(), 2);
    ASSERT_EQ(y->width(), 5);
    ASSERT_EQ(y->height(), 3);
    // A copy of the sprite's pixels, applied.
    auto atlas = std::dynamic_pointer_cast<Engine::SpriteAtlas>(handle->mainObject());
    ASSERT_TRUE(atlas);
    EXPECT_NE(y, atlas->GetSprite("y")->texture());
    for (int py = 0; py < 3; ++py)
        for (int px = 0; px < 5; ++px) {
            const Engine::Color c = y->GetPixel(px, py);
            EXPECT_NEAR(c.r, px / 255.0f, 1e-3) << px << "," << py;
            EXPECT_NEAR(c.g, py / 255.0f, 1e-3) << px << "," << py;
        }
    EXPECT_EQ(y->appliedPixels(), y->rawPixels());
    EXPECT_FALSE(handle->LoadTextureForAtlas("z"));
    // A main object that is no atlas gives none.
    EXPECT_FALSE(TemplateHandle()->LoadTextureForAtlas("x"));
}
