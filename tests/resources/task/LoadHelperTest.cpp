#include "resources/task/LoadHelper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/resources/task/TaskFixture.h"

using namespace GameFramework;
using Engine::EngineLoop;
using Engine::TextAsset;

namespace {
class LoadHelperTest : public TaskFixture {};
constexpr const char* kSoundBundle = "sound/cards/ace.big.txt.vantor3d";
}  // namespace

TEST_F(LoadHelperTest, LoadIdsSkipTheLargestValue) {
    EXPECT_EQ(LoadHelper::NextLoadID(), 1);
    EXPECT_EQ(LoadHelper::NextLoadID(), 2);
    struct Case {
        int32_t last, next;
    } cases[] = {{0, 1}, {2147483645, 2147483646}, {2147483646, 0}, {2147483647, 0}, {-1, 0}};
    for (const auto& c : cases) {
        LoadHelper::lastLoadID = c.last;
        EXPECT_EQ(LoadHelper::NextLoadID(), c.next) << c.last;
        EXPECT_EQ(LoadHelper::lastLoadID, c.next);
    }
}

TEST_F(LoadHelperTest, AssetNamesFromPaths) {
    struct Case {
        std::string path, firstPiece;
    } cases[] = {{"Cards/ace.big.png", "ace"}, {"Sound/click", "click"}, {"a.b", "a"}, {"Deep/x/.hidden", ""}};
    for (const auto& c : cases) EXPECT_EQ(LoadHelper::FirstPiece(c.path), c.firstPiece) << c.path;
}

TEST_F(LoadHelperTest, TheIdIsReportedBeforeTheResultAlsoFromTheCache) {
    InitModule();
    std::vector<std::string> events;
    auto request = [&] {
        LoadHelper::LoadAsset<TextAsset>(
            "Data/Config",
            [&](int id, std::shared_ptr<TextAsset> a) { events.push_back("result " + std::to_string(id) + " " + a->text()); },
            [&](int id) { events.push_back("id " + std::to_string(id)); }, "AudioConfig");
    };
    request();
    EXPECT_EQ(events, (std::vector<std::string>{"id 1"}));
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return events.size() == 2; }, 30));
    request();  // served from the module's cache inside the call
    EXPECT_EQ(events, (std::vector<std::string>{"id 1", "result 1 []", "id 2", "result 2 []"}));
    EXPECT_EQ(Count(kConfig), 1);

    // Null callbacks are skipped.
    LoadHelper::LoadAsset<TextAsset>("Data/Config", nullptr, nullptr, "AudioConfig");
    EXPECT_EQ(LoadHelper::lastLoadID, 3);
}

TEST_F(LoadHelperTest, TheAwaitableAssetLoadTakesTheFirstPieceAndNeverCaches) {
    InitModule();
    auto first = LoadHelper::LoadAsset<TextAsset>("Sound/Cards/ace.big.txt");
    ASSERT_TRUE(Await(first));
    EXPECT_FALSE(first.Result()) << "the asset name is ace, which the bundle does not hold";
    auto named = LoadHelper::LoadAsset<TextAsset>("Sound/Cards/ace.big.txt", "ace.big");
    ASSERT_TRUE(Await(named));
    auto asset = named.Result();
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->text(), "ace");
    EXPECT_EQ(Count(kSoundBundle), 2);
    EXPECT_EQ(module->CachedObjectCount(), 0u);
}

TEST_F(LoadHelperTest, TheCallbackSceneLoadAnswersWithItsIdAfterTheLoad) {
    InitModule();
    LoadHelper::lastLoadID = 41;
    std::vector<std::string> events;
    float lastProgress = 0;
    LoadHelper::LoadScene(
        "Levels/Level1", [&](int id) { events.push_back("done " + std::to_string(id)); },
        [&](int id) { events.push_back("id " + std::to_string(id)); }, false, [&](float p) { lastProgress = p; });
    EXPECT_EQ(events, (std::vector<std::string>{"id 42"}));
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return events.size() == 2; }, 30));
    EXPECT_EQ(events[1], "done 42");
    EXPECT_EQ(lastProgress, 1.0f);
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Level1");
}

TEST_F(LoadHelperTest, SpritesOverWholeTexturesAreCachedUnderTheNameAsPassed) {
    InitModule();
    struct Case {
        std::string what, key, bundle, textureName;
        int width, height;
    } cases[] = {
        {"LoadSprite", "Icons/Star", "textures/icons/star.png.vantor3d", "star", 4, 2},
        {"LoadSpriteForAll", "Cards/ace.big.png", "cards/ace.big.png.vantor3d", "ace.big", 2, 2},
    };
    for (const auto& c : cases) {
        auto load = [&] {
            return c.what == "LoadSprite" ? LoadHelper::LoadSprite(c.key) : LoadHelper::LoadSpriteForAll(c.key);
        };
        auto first = load();
        ASSERT_TRUE(Await(first)) << c.what;
        auto sprite = first.Result();
        ASSERT_TRUE(sprite) << c.what;
        EXPECT_EQ(sprite->rect(), Engine::Rect(0, 0, static_cast<float>(c.width), static_cast<float>(c.height)));
        EXPECT_EQ(sprite->normalizedPivot(), Engine::Vector2(0, 0));
        EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
        EXPECT_EQ(sprite->name(), sprite->texture()->name());
        EXPECT_EQ(module->GetSprite(c.key), sprite);
        auto second = load();
        ASSERT_TRUE(second.IsCompleted()) << "a cached sprite needs no frame";
        EXPECT_EQ(second.Result(), sprite);
        EXPECT_EQ(Count(c.bundle), 1) << c.what;
    }
}

TEST_F(LoadHelperTest, SpriteLoadsThatFindNoTexture) {
    InitModule();
    Engine::LogCapture log;
    auto missing = LoadHelper::LoadSprite("Icons/Moon");
    ASSERT_TRUE(Await(missing));
    EXPECT_FALSE(missing.Result());
    EXPECT_FALSE(module->GetSprite("Icons/Moon"));
    EXPECT_TRUE(log.Contains("加载资源失败:textures/icons/moon.png.vantor3d  AssName:Moon"));

    // A last path part without an extension leaves no asset name to form.
    auto noExtension = LoadHelper::LoadSpriteForAll("Cards/ace");
    ASSERT_TRUE(noExtension.IsFaulted());
    EXPECT_THROW(noExtension.Result(), std::out_of_range);
}

TEST_F(LoadHelperTest, AtlasTexturesAreKeyedByAtlasAndSprite) {
    InitModule();
    auto common = LoadHelper::LoadTexture2DForAtlas("Common", "Star");
    auto other = LoadHelper::LoadTexture2DForAtlas("Other", "Star");
    ASSERT_TRUE(Await(common) && Await(other));
    auto fromCommon = common.Result();
    auto fromOther = other.Result();
    ASSERT_TRUE(fromCommon && fromOther);
    EXPECT_NE(fromCommon, fromOther) << "the same sprite name in another atlas is its own texture";
    EXPECT_EQ(fromCommon->width(), 2);
    EXPECT_EQ(fromOther->width(), 3);
    EXPECT_EQ(fromCommon->GetPixel(0, 0), Engine::Color::red());
    EXPECT_EQ(fromOther->GetPixel(0, 0), Engine::Color::green());
    EXPECT_EQ(fromCommon->appliedPixels(), fromCommon->rawPixels());
    EXPECT_EQ(module->GetTexture2D("Common/Star"), fromCommon);

    auto again = LoadHelper::LoadTexture2DForAtlas("Common", "Star");
    ASSERT_TRUE(again.IsCompleted());
    EXPECT_EQ(again.Result(), fromCommon);
    EXPECT_EQ(Count("uiatlas/common.spriteatlas.vantor3d"), 1);

    struct Case {
        std::string atlas, sprite;
    } misses[] = {{"Common", "Moon"}, {"Nothing", "Star"}};
    for (const auto& c : misses) {
        auto none = LoadHelper::LoadTexture2DForAtlas(c.atlas, c.sprite);
        ASSERT_TRUE(Await(none)) << c.atlas;
        EXPECT_FALSE(none.Result()) << c.atlas;
        EXPECT_FALSE(module->GetTexture2D(c.atlas + "/" + c.sprite)) << c.atlas;
    }
}

TEST_F(LoadHelperTest, TheCallbackTextureLoadAsksTheCoreOnceTheAwaitableEveryTime) {
    InitModule();
    const std::string bundle = "textures/icons/star.png.vantor3d";
    std::vector<std::shared_ptr<Engine::Texture2D>> got;
    for (int i = 0; i < 2; ++i) {
        LoadHelper::LoadTexture("Icons/Star", [&](int, std::shared_ptr<Engine::Texture2D> t) { got.push_back(t); },
                                nullptr);
        ASSERT_TRUE(EngineLoop::RunUntil([&] { return got.size() == static_cast<size_t>(i + 1); }, 30));
    }
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(Count(bundle), 1);
    for (int i = 0; i < 2; ++i) {
        auto task = LoadHelper::LoadTexture("Icons/Star");
        ASSERT_TRUE(Await(task));
        EXPECT_EQ(task.Result(), got[0]);
    }
    EXPECT_EQ(Count(bundle), 3);
}

TEST_F(LoadHelperTest, TemplateLoadsUnderTheirFolders) {
    InitModule();
    struct Case {
        bool model;
        std::string name, instance;
        bool found;
    } cases[] = {{false, "Coin", "Coin(Clone)", true}, {true, "Hero", "Hero(Clone)", true}, {false, "Hero", "", false}};
    for (const auto& c : cases) {
        std::vector<std::string> events;
        auto takeId = [&](int id) { events.push_back("id " + std::to_string(id)); };
        auto result = [&](int id, Engine::GameObject* go) {
            events.push_back("result " + std::to_string(id) + " " + (go ? go->name() : "none"));
        };
        if (c.model)
            LoadHelper::LoadModelPrefab(c.name, result, takeId);
        else
            LoadHelper::LoadPrefab(c.name, result, takeId);
        ASSERT_TRUE(EngineLoop::RunUntil([&] { return events.size() == 2; }, 30)) << c.name;
        const std::string id = std::to_string(LoadHelper::lastLoadID);
        EXPECT_EQ(events, (std::vector<std::string>{"id " + id, "result " + id + " " + (c.found ? c.instance : "none")}));

        auto task = c.model ? LoadHelper::LoadModelPrefab(c.name) : LoadHelper::LoadPrefab(c.name);
        ASSERT_TRUE(Await(task));
        EXPECT_EQ(task.IsFaulted(), !c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(task.Result()->name(), c.instance);
        }
    }
}
