#include "resources/task/LoadHelper.h"

#include <gtest/gtest.h>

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
