#include "resources/bundles/LoadOperations.h"

#include <gtest/gtest.h>

#include "platform/Scene.h"
#include "resources/bundles/ResourcesUtility.h"
#include "tests/resources/BundleFixture.h"

using namespace GameFramework;
using Engine::EngineLoop;

namespace {

class LoadOperationsTest : public BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        ASSERT_TRUE(Pack(GameDescription(false), GameFiles()));
        UsePackedList();
        StartCore();
    }
};
}  // namespace

TEST_F(LoadOperationsTest, ALoadedBundleCompletesAfterTheNextPass) {
    auto first = AssetBundleManager::LoadAssetBundleAsync(kTile);
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return first->IsDone(); }, 10));
    auto again = AssetBundleManager::LoadAssetBundleAsync(kTile);
    EXPECT_FALSE(again->IsDone());
    EXPECT_EQ(again->Progress(), 0.0f);
    EngineLoop::Step();
    EXPECT_TRUE(again->IsDone());
    EXPECT_FALSE(again->MoveNext());
    EXPECT_EQ(again->Progress(), 1.0f);
    ASSERT_TRUE(again->GetAssetBundle());
    EXPECT_EQ(again->GetAssetBundle()->m_assetBundleName, kTile);
    EXPECT_EQ(again->GetAssetBundle()->m_ReferencedCount, 2);
}

TEST_F(LoadOperationsTest, AssetsOfAnotherTypeGiveNone) {
    auto text = AssetBundleManager::LoadAssetAsync(kTile, "Tile", Engine::TextAsset::kTypeName);
    auto manifest = AssetBundleManager::LoadAssetAsync(kTile, "Tile", Engine::AssetBundleManifest::kTypeName);
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return text->IsDone() && manifest->IsDone(); }, 10));
    EXPECT_TRUE(text->GetAsset<Engine::TextAsset>());
    EXPECT_FALSE(text->GetAsset<Engine::AssetBundleManifest>());
    EXPECT_FALSE(manifest->GetAsset<Engine::Object>());
    EXPECT_EQ(text->Progress(), 1.0f);
}

TEST_F(LoadOperationsTest, ASceneWaitsForItsActivation) {
    bool built = false;
    Engine::SceneManager::RegisterScene("Level1Scene", [&](Engine::Scene&) { built = true; });
    auto op = AssetBundleManager::LoadLevelAsync(kTile, "Level1Scene", false);
    auto* level = dynamic_cast<AssetBundleLoadLevelOperation*>(op.get());
    ASSERT_TRUE(level);
    EXPECT_FALSE(op->IsDone());
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return level->request() && level->request()->isDone(); }, 10));
    EXPECT_TRUE(built);
    EXPECT_TRUE(op->IsDone());
    // A finished scene load whose activation flag is off is not done.
    level->request()->allowSceneActivation = false;
    EXPECT_FALSE(op->IsDone());
    level->request()->allowSceneActivation = true;
    EXPECT_TRUE(op->IsDone());

    Engine::LogCapture log;
    auto unknown = AssetBundleManager::LoadLevelAsync(kTile, "NoSuchScene", true);
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return unknown->IsDone(); }, 5));
    EXPECT_TRUE(log.Contains("NoSuchScene"));
}

TEST_F(LoadOperationsTest, SimulationKindsAndThePlatformFolders) {
    auto asset = std::make_shared<Engine::TextAsset>("a", std::vector<uint8_t>{});
    AssetBundleLoadAssetOperationSimulation sim(asset);
    EXPECT_TRUE(sim.IsDone());
    EXPECT_FALSE(sim.Update());
    EXPECT_EQ(sim.GetAsset<Engine::TextAsset>(), asset);
    AssetBundleLoadOperationSimulation bundleSim(asset);
    EXPECT_FALSE(bundleSim.GetAssetBundle());
    EXPECT_EQ(Utility::AssetUnloadinterval, 60);
}
