// Asset kinds of bundles: textures, sprites, atlases, materials, templates and
// scenes, by typed and untyped, sync and async loads; the late binding of atlases;
// tasks awaiting bundle operations.
#include <gtest/gtest.h>

#include "platform/AssetBundle.h"
#include "platform/AudioClip.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Routine.h"
#include "platform/Template.h"
#include "platform/Texture.h"
#include "platform/Time.h"
#include "tests/platform/AudioFiles.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace {
using TestSupport::BytesOf;

// A PNG of w x h pixels whose lower-left pixel is red and the rest blue.
std::vector<uint8_t> Png(int w, int h) {
    Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel(x, y, Color(0, 0, 1, 1));
    t.SetPixel(0, 0, Color::red());
    t.Apply();
    return t.EncodeToPNG();
}

class AssetKindsTest : public TestSupport::EngineTest {
protected:
    std::vector<uint8_t> KindsBundle() {
        BundleWriter w("ui/kinds.vantor3d");
        w.Add("assets/ui/icon.png", "texture", Png(4, 2));
        boost::json::object meta;
        meta["rect"] = boost::json::array{1, 0, 2, 2};
        meta["pivot"] = boost::json::array{0, 1};
        meta["pixelsPerUnit"] = 50;
        w.Add("assets/ui/part.png", "texture", Png(4, 2), meta);
        w.Add("assets/ui/star.png", "texture", Png(3, 3));
        w.Add("assets/ui/common.spriteatlas", "atlas",
              BytesOf(R"({"tag":"common","sprites":[{"name":"icon","path":"assets/ui/icon.png"},)"
                    R"({"name":"star","path":"assets/ui/star.png"}]})"));
        w.Add("assets/ui/glow.mat", "material",
              BytesOf(R"({"shader":"UI/Glow","color":[1,0.5,0,1],"floats":{"_Strength":2.5},)"
                    R"("textures":{"_MainTex":{"asset":"assets/ui/star.png"}}})"));
        w.Add("assets/ui/panel.prefab", "prefab", BytesOf(R"({"name":"Panel","children":[{"name":"Title"}]})"));
        w.Add("assets/ui/menu.scene", "scene", BytesOf(R"([{"name":"Root"}])"));
        w.AddText("assets/ui/readme.txt", "hello");
        return w.Build();
    }
};
}  // namespace

TEST_F(AssetKindsTest, TypedAndUntypedLoadsGiveEachKindAndAnotherKindGivesNone) {
    auto b = AssetBundle::LoadFromMemory(KindsBundle());
    ASSERT_TRUE(b);
    struct Case {
        std::string name, typeName;
        bool found;
        std::string madeName;  // the object's name when found
    };
    const std::vector<Case> cases = {
        {"icon", "Texture2D", true, "icon"},       {"icon", "Sprite", true, "icon"},
        {"icon", "Object", true, "icon"},          {"common", "SpriteAtlas", true, "common"},
        {"glow", "Material", true, "glow"},        {"panel", "GameObject", true, "Panel"},
        {"menu", "SceneAsset", true, "menu"},      {"readme", "TextAsset", true, "readme"},
        {"icon", "TextAsset", false, ""},          {"icon", "Material", false, ""},
        {"glow", "Texture2D", false, ""},          {"panel", "Sprite", false, ""},
        {"readme", "GameObject", false, ""},       {"panel", "TextAsset", true, "panel"},       {"common", "Sprite", false, ""},
        {"menu", "GameObject", false, ""},         {"missing", "Object", false, ""},
    };
    for (const auto& c : cases) {
        auto sync = b->LoadAsset(c.name, c.typeName);
        EXPECT_EQ(static_cast<bool>(sync), c.found) << c.name << " as " << c.typeName;
        auto req = b->LoadAssetAsync(c.name, c.typeName);
        EXPECT_FALSE(req->isDone());
        EngineLoop::Step();
        ASSERT_TRUE(req->isDone());
        EXPECT_EQ(req->asset, sync) << c.name << " as " << c.typeName << ": async gives the same object";
        if (sync) {
            EXPECT_EQ(sync->name(), c.madeName);
        }
    }
    // Untyped loads give the kind's own object.
    EXPECT_TRUE(std::dynamic_pointer_cast<Texture2D>(b->LoadAsset("icon", "Object")));
    EXPECT_TRUE(std::dynamic_pointer_cast<SpriteAtlas>(b->LoadAsset("common", "Object")));
    EXPECT_TRUE(std::dynamic_pointer_cast<GameObject>(b->LoadAsset("panel", "Object")));
    EXPECT_TRUE(std::dynamic_pointer_cast<Texture2D>(b->mainObject()));
}

TEST_F(AssetKindsTest, TexturePixelsRoundTripThroughPngBottomRowFirst) {
    auto b = AssetBundle::LoadFromMemory(KindsBundle());
    auto t = b->LoadAsset<Texture2D>("icon");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->GetPixel(0, 0), Color::red());
    EXPECT_EQ(t->GetPixel(3, 1), Color(0, 0, 1, 1));
    EXPECT_EQ(t->GetPixel(-5, -5), Color::red()) << "outside coordinates clamp to the edge";
    EXPECT_EQ(t->GetPixels().size(), 8u);

    // Edits are seen by what draws the texture after Apply.
    t->SetPixel(3, 1, Color::green());
    EXPECT_EQ(t->GetPixel(3, 1), Color::green());
    EXPECT_NE(t->appliedPixels(), t->rawPixels());
    t->Apply();
    EXPECT_EQ(t->appliedPixels(), t->rawPixels());
    std::string error;
    auto again = Texture2D::FromPNG(t->EncodeToPNG(), error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->GetPixel(3, 1), Color::green());

    LogCapture log;
    EXPECT_FALSE(t->SetPixels(std::vector<Color>(3)));
    EXPECT_TRUE(log.Contains("3 colours for 4x2 pixels"));
    EXPECT_TRUE(t->SetPixels(std::vector<Color>(8, Color::white())));
    EXPECT_EQ(t->GetPixel(1, 1), Color::white());
}

TEST_F(AssetKindsTest, BadOrOversizedImagesAreRefusedWithTheirReason) {
    const auto png = Png(16, 8);
    struct Case {
        std::string label;
        std::vector<uint8_t> bytes;
        ImageLimits limits;
        std::string reason;
    };
    std::vector<uint8_t> cut(png.begin(), png.end() - 16);
    const std::vector<Case> cases = {
        {"empty", {}, {}, "no image bytes"},
        {"not a png", BytesOf("GIF89a...."), {}, "not a PNG image"},
        {"cut short", cut, {}, "unreadable PNG image"},
        {"wider than the side limit", png, {8, 1000}, "16x8 pixels is beyond the limits"},
        {"more pixels than the limit", png, {100, 100}, "16x8 pixels is beyond the limits"},
    };
    for (const auto& c : cases) {
        SetImageLimits(c.limits);
        std::string error;
        EXPECT_FALSE(Texture2D::FromPNG(c.bytes, error)) << c.label;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.label << ": " << error;
    }
    SetImageLimits({});
    std::string error;
    EXPECT_TRUE(Texture2D::FromPNG(png, error)) << error;

    // In a bundle the same is an error line and no asset.
    BundleWriter w("bad.vantor3d");
    w.Add("assets/bad.png", "texture", BytesOf("nope"));
    auto b = AssetBundle::LoadFromMemory(w.Build());
    LogCapture log;
    EXPECT_FALSE(b->LoadAsset<Texture2D>("bad"));
    EXPECT_FALSE(b->LoadAsset<Sprite>("bad"));
    EXPECT_TRUE(log.Contains("holds an unreadable texture (not a PNG image"));
}

TEST_F(AssetKindsTest, SpritesComeFromTheirTextureWithTheMetadata) {
    auto b = AssetBundle::LoadFromMemory(KindsBundle());
    auto whole = b->LoadAsset<Sprite>("icon");
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->texture(), b->LoadAsset<Texture2D>("icon")) << "the sprite shares the bundle's texture";
    EXPECT_EQ(whole->rect(), Rect(0, 0, 4, 2));
    EXPECT_EQ(whole->pivot(), Vector2(2, 1));
    EXPECT_FLOAT_EQ(whole->pixelsPerUnit(), 100);

    auto part = b->LoadAsset<Sprite>("part");
    ASSERT_TRUE(part);
    EXPECT_EQ(part->rect(), Rect(1, 0, 2, 2));
    EXPECT_EQ(part->textureRect(), Rect(1, 0, 2, 2));
    EXPECT_EQ(part->pivot(), Vector2(0, 2));
    EXPECT_FLOAT_EQ(part->pixelsPerUnit(), 50);

    auto tex = std::make_shared<Texture2D>(8, 8);
    struct Case {
        Rect rect;
        float ppu;
        bool made;
    };
    const std::vector<Case> cases = {
        {{0, 0, 8, 8}, 100, true}, {{4, 4, 4, 4}, 1, true}, {{5, 0, 4, 4}, 100, false},
        {{0, 0, 0, 4}, 100, false}, {{-1, 0, 2, 2}, 100, false}, {{0, 0, 2, 2}, 0, false},
    };
    LogCapture log;
    for (const auto& c : cases) {
        auto s = Sprite::Create(tex, c.rect, {0.5f, 0.5f}, c.ppu);
        EXPECT_EQ(static_cast<bool>(s), c.made) << c.rect.x << "," << c.rect.y << " " << c.rect.width << " ppu " << c.ppu;
    }
    EXPECT_FALSE(Sprite::Create(nullptr, {0, 0, 1, 1}, {0, 0}));
    EXPECT_TRUE(log.Contains("Could not create sprite"));
}

TEST_F(AssetKindsTest, AtlasHoldsASpritePerImageByName) {
    auto b = AssetBundle::LoadFromMemory(KindsBundle());
    auto atlas = b->LoadAsset<SpriteAtlas>("common");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->tag(), "common");
    EXPECT_EQ(atlas->spriteCount(), 2);
    auto star = atlas->GetSprite("star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->rect(), Rect(0, 0, 3, 3)) << "an atlas sprite is the whole image";
    EXPECT_EQ(star->texture(), b->LoadAsset<Texture2D>("star"));
    EXPECT_FALSE(atlas->GetSprite("star(Clone)"));
    EXPECT_FALSE(atlas->GetSprite("moon"));
    ASSERT_EQ(atlas->GetSprites().size(), 2u);
    EXPECT_EQ(atlas->GetSprites()[0]->name(), "icon");

    struct Case {
        std::string label, data, line;
    };
    const std::vector<Case> bad = {
        {"no json", "[[", "no tag and sprite list"},
        {"no tag", R"({"sprites":[]})", "no tag and sprite list"},
        {"sprite without path", R"({"tag":"x","sprites":[{"name":"a"}]})", "a sprite without name and path"},
        {"missing texture", R"({"tag":"x","sprites":[{"name":"a","path":"assets/none.png"}]})", "no texture assets/none.png"},
        {"names itself", R"({"tag":"x","sprites":[{"name":"a","path":"assets/self.spriteatlas"}]})", "no texture"},
    };
    for (const auto& c : bad) {
        BundleWriter w("atlas/" + std::to_string(&c - bad.data()) + ".vantor3d");
        w.Add("assets/self.spriteatlas", "atlas", BytesOf(c.data));
        auto broken = AssetBundle::LoadFromMemory(w.Build());
        LogCapture log;
        EXPECT_FALSE(broken->LoadAsset<SpriteAtlas>("self")) << c.label;
        EXPECT_TRUE(log.Contains(c.line)) << c.label;
    }
}

TEST_F(AssetKindsTest, MaterialPropertiesLoadAndCopy) {
    auto b = AssetBundle::LoadFromMemory(KindsBundle());
    auto m = b->LoadAsset<Material>("glow");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shaderName(), "UI/Glow");
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 1));
    EXPECT_TRUE(m->HasProperty("_Strength"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Strength"), 2.5f);
    EXPECT_EQ(m->mainTexture(), b->LoadAsset<Texture2D>("star"));
    EXPECT_FALSE(m->HasProperty("_Missing"));
    EXPECT_FLOAT_EQ(m->GetFloat("_Missing"), 0);

    Material copy(*m);
    copy.SetFloat("_Strength", 1);
    copy.setColor(Color::black());
    EXPECT_FLOAT_EQ(m->GetFloat("_Strength"), 2.5f) << "a copy has its own properties";
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(Material().color(), Color::white());

    struct Case {
        std::string data, reason;
    };
    const std::vector<Case> bad = {
        {"7", "no JSON object"},
        {R"({"color":[1,2]})", "color: expected a list of 4 numbers"},
        {R"({"floats":{"_A":"x"}})", "_A: expected a number"},
        {R"({"floats":[]})", "\"floats\" must be an object"},
        {R"({"textures":{"_MainTex":{"asset":"nowhere.png"}}})", "no Texture2D asset \"nowhere.png\""},
    };
    for (const auto& c : bad) {
        std::string error;
        EXPECT_FALSE(Material::FromJson(c.data, [](const std::string&) { return nullptr; }, error)) << c.data;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.data << ": " << error;
    }
}

TEST_F(AssetKindsTest, UnloadingWithObjectsDestroysEveryKindLoaded) {
    auto b = AssetBundle::LoadFromMemory(KindsBundle());
    std::vector<std::shared_ptr<Object>> loaded = {b->LoadAsset("icon", "Texture2D"), b->LoadAsset("icon", "Sprite"),
                                                   b->LoadAsset("common", "SpriteAtlas"), b->LoadAsset("glow", "Material"),
                                                   b->LoadAsset("panel", "GameObject")};
    for (auto& o : loaded) ASSERT_TRUE(o);
    b->Unload(true);
    for (auto& o : loaded) EXPECT_TRUE(o->destroyed()) << o->name();
}

// ----- the late binding of atlases -----

TEST_F(AssetKindsTest, AtlasRequestsReachHandlersAndTheBindAnswersWaitingUsers) {
    std::vector<std::string> asked;
    std::vector<SpriteAtlasManager::AtlasCallback> binds;
    const int id = SpriteAtlasManager::AddAtlasRequested([&](const std::string& tag, SpriteAtlasManager::AtlasCallback bind) {
        asked.push_back(tag);
        binds.push_back(std::move(bind));
    });
    std::vector<std::string> answers;
    auto user = [&](const std::string& who) {
        return [&answers, who](std::shared_ptr<SpriteAtlas> a) { answers.push_back(who + ":" + (a ? a->tag() : "none")); };
    };
    SpriteAtlasManager::RequestAtlas("common", user("a"));
    SpriteAtlasManager::RequestAtlas("common", user("b"));
    EXPECT_EQ(asked, (std::vector<std::string>{"common", "common"}));
    EXPECT_TRUE(answers.empty()) << "users wait until the atlas is bound";

    auto atlas = std::make_shared<SpriteAtlas>("common", std::vector<std::shared_ptr<Sprite>>{});
    binds[0](atlas);
    EXPECT_EQ(answers, (std::vector<std::string>{"a:common", "b:common"}));
    binds[1](atlas);
    EXPECT_EQ(answers.size(), 2u) << "each user is answered once";
    EXPECT_EQ(SpriteAtlasManager::BoundAtlas("common"), atlas);

    // A bound tag answers at once without asking; a null bind answers with none.
    SpriteAtlasManager::RequestAtlas("common", user("c"));
    EXPECT_EQ(answers.back(), "c:common");
    EXPECT_EQ(asked.size(), 2u);
    SpriteAtlasManager::RequestAtlas("ui", user("d"));
    binds.back()(nullptr);
    EXPECT_EQ(answers.back(), "d:none");
    EXPECT_FALSE(SpriteAtlasManager::BoundAtlas("ui"));

    // Without a handler: a warning, and the user waits for a later bind.
    SpriteAtlasManager::RemoveAtlasRequested(id);
    EXPECT_EQ(SpriteAtlasManager::handlerCount(), 0);
    LogCapture log;
    SpriteAtlasManager::RequestAtlas("late", user("e"));
    EXPECT_TRUE(log.Contains("wasn't listened to while late requested"));
    SpriteAtlasManager::Bind(std::make_shared<SpriteAtlas>("late", std::vector<std::shared_ptr<Sprite>>{}));
    EXPECT_EQ(answers.back(), "e:late");
}

// ----- tasks awaiting bundle operations -----

namespace {
Task<std::string> OpenAndRead(std::vector<uint8_t> bytes, std::vector<long long>& frames, bool failAfter) {
    auto open = AssetBundle::LoadFromMemoryAsync(std::move(bytes));
    co_await open;
    frames.push_back(Time::frameCount());
    if (!open->assetBundle) throw std::runtime_error("no bundle");
    auto req = open->assetBundle->LoadAssetAsync("readme", TextAsset::kTypeName);
    co_await req;
    frames.push_back(Time::frameCount());
    if (failAfter) throw std::runtime_error("failed after the asset");
    co_return std::static_pointer_cast<TextAsset>(req->asset)->text();
}
}  // namespace

TEST_F(AssetKindsTest, TasksAwaitBundleOperationsFrameByFrameAndFaultsReachTheAwaiter) {
    struct Case {
        std::string label;
        bool validBundle, failAfter;
        std::string outcome;
        size_t frames;
    };
    const std::vector<Case> cases = {
        {"reads the asset", true, false, "hello", 2},
        {"no bundle", false, false, "error: no bundle", 1},
        {"fault after the asset", true, true, "error: failed after the asset", 2},
    };
    for (const auto& c : cases) {
        std::vector<long long> frames;
        std::string outcome;
        LogCapture log;
        const long long start = Time::frameCount();
        Task<std::string> inner = OpenAndRead(c.validBundle ? KindsBundle() : BytesOf("no zip"), frames, c.failAfter);
        auto awaiter = [&]() -> Task<void> {
            try {
                outcome = co_await inner;
            } catch (const std::exception& e) {
                outcome = std::string("error: ") + e.what();
            }
        };
        Task<void> t = awaiter();
        EXPECT_FALSE(t.IsCompleted()) << c.label;
        ASSERT_TRUE(EngineLoop::RunUntil([&] { return t.IsCompleted(); }, 10)) << c.label;
        EXPECT_EQ(outcome, c.outcome) << c.label;
        ASSERT_EQ(frames.size(), c.frames) << c.label;
        // Each operation completes in a later frame, and the task goes on in that frame.
        for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i], start + 1 + static_cast<long long>(i)) << c.label;
        AssetBundle::UnloadAllAssetBundles(true);
    }
}

// Clips (WAV, OGG) load by their type and as plain objects, by file name in any
// case; the index carries their length. A clip entry that does not decode gives
// none and one error line.
TEST_F(AssetKindsTest, ClipsLoadByTypeAndABrokenOneGivesNoneWithOneLine) {
    const auto wav = AudioFiles::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 22050, std::vector<float>(2 * 2205, 0.25f));
    const auto ogg = AudioFiles::Encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, std::vector<float>(22050, 0.0f));
    BundleWriter w("sfx/clips.vantor3d");
    w.Add("assets/sfx/click.wav", "clip", wav, boost::json::object{{"length", 0.1}});
    w.Add("assets/sfx/music.ogg", "clip", ogg, boost::json::object{{"length", 0.5}});
    w.Add("assets/sfx/broken.wav", "clip", std::vector<uint8_t>(wav.begin(), wav.end() - 8));
    w.AddText("assets/sfx/notes.txt", "la");
    auto b = AssetBundle::LoadFromMemory(w.Build());
    ASSERT_TRUE(b);
    const struct {
        const char* name;
        const char* type;
        int channels;  // 0: nothing
    } cases[] = {
        {"click", "AudioClip", 2},         {"Click.WAV", "AudioClip", 2}, {"assets/sfx/music.ogg", "AudioClip", 1},
        {"music", "Object", 1},            {"click", "TextAsset", 0},     {"click", "Texture2D", 0},
        {"notes", "AudioClip", 0},
    };
    for (const auto& c : cases) {
        auto clip = std::dynamic_pointer_cast<AudioClip>(b->LoadAsset(c.name, c.type));
        EXPECT_EQ(clip ? clip->channels() : 0, c.channels) << c.name << " as " << c.type;
    }
    auto click = b->LoadAsset<AudioClip>("click");
    ASSERT_TRUE(click);
    EXPECT_EQ(click->name(), "click");
    EXPECT_EQ(click->frequency(), 22050);
    EXPECT_EQ(click->samples(), 2205);
    EXPECT_EQ(b->LoadAsset<AudioClip>("click"), click) << "loaded once";
    EXPECT_EQ(b->mainObject(), click);
    EXPECT_EQ(b->Find("music")->meta.at("length").as_double(), 0.5);

    LogCapture log;
    EXPECT_FALSE(b->LoadAsset<AudioClip>("broken"));
    EXPECT_EQ(log.Lines(LogType::Error),
              std::vector<std::string>{"The asset bundle 'sfx/clips.vantor3d' holds an unreadable clip (cut short): "
                                       "assets/sfx/broken.wav"});

    auto req = b->LoadAssetAsync("music", AudioClip::kTypeName);
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return req->isDone(); }, 5));
    EXPECT_EQ(req->asset, b->LoadAsset<AudioClip>("music"));
    b->Unload(true);
    EXPECT_TRUE(click->destroyed()) << "unloading with its objects destroys the clip";
}
