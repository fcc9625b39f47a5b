/*
 * Checks the bundle core's debug report, from the rows filled out of loaded bundles to its form as
 * bytes. The first two cases ask the core for a report; the last two build their data by hand and
 * use the report's static functions. Serialized reports are JSON text in which dependency rows are
 * dropped and spawn times are strings.
 */
#include "resources/queued/DebugReport.h"

#include <gtest/gtest.h>

#include "tests/resources/BundleFixture.h"

using namespace GameFramework;
using Engine::EngineLoop;

namespace {
class DebugReportTest : public BundleFixture {};
}  // namespace

TEST_F(DebugReportTest, EmptyCoreGivesAnEmptyReport) {
    EngineLoop::RunFrames(3);
    const DebugReport report = AssetBundleManager::GetDebugReport();
    EXPECT_TRUE(report.ProviderInfos.empty());
    EXPECT_EQ(report.BundleCount, 0);
    // Equals the frames run above, so a frame run earlier in the fixture's setup would break it.
    EXPECT_EQ(report.FrameCount, 3);
    // Room for 1000 rows is reserved even when there are none.
    EXPECT_GE(report.ProviderInfos.capacity(), 1000u);
}

TEST_F(DebugReportTest, RowsOfLoadedBundlesWithTheirDependencies) {
    ASSERT_TRUE(Pack(GameDescription(false), GameFiles()));
    UsePackedList();
    StartCore();
    const std::string level = "prefabs/level1.prefab.vantor3d";
    auto op = AssetBundleManager::LoadAssetBundleAsync(level);
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return op->IsDone(); }, 20));
    // The level depends on the tile and on this bundle. Unloading it alone leaves a dependency
    // that is still listed but no longer loaded, which gives the second row below its status 5 and
    // count 0.
    AssetBundleManager::UnloadBundleNow("data/config.vantor3d");
    const DebugReport report = AssetBundleManager::GetDebugReport();
    EXPECT_EQ(report.BundleCount, 3);  // the manifest, the level and the tile
    // Points into the report's own vector, so the report must stay unchanged while row is used.
    const DebugProviderInfo* row = nullptr;
    for (const auto& r : report.ProviderInfos)
        if (r.BundleName == level) row = &r;
    ASSERT_TRUE(row);
    EXPECT_EQ(row->RefCount, 1);
    // Counts the unloaded dependency too.
    EXPECT_EQ(row->DependCount, 2);
    ASSERT_EQ(row->DependBundleInfos.size(), 2u);
    EXPECT_EQ(row->DependBundleInfos[0].BundleName, "prefabs/tile.prefab.vantor3d");
    EXPECT_EQ(row->DependBundleInfos[0].RefCount, 1);
    EXPECT_EQ(row->DependBundleInfos[0].Status, 0);
    EXPECT_EQ(row->DependBundleInfos[1].Status, 5);
    EXPECT_EQ(row->DependBundleInfos[1].RefCount, 0);
    EXPECT_EQ(row->SpawnTime, DebugReport::SpawnTimeText(AssetBundleManager::LoadedAssetBundles().at(level)->m_SpawnTime));
}

TEST_F(DebugReportTest, RoundTripLeavesTheDependencyRowsOut) {
    DebugReport report;
    report.FrameCount = 42;
    report.BundleCount = 2;
    report.AssetCount = 7;
    DebugProviderInfo a;
    a.BundleName = "b.vantor3d";
    a.DependCount = 1;
    a.SpawnTime = DebugReport::SpawnTimeText(0.1f);
    a.RefCount = 3;
    a.Status = 4;
    // Gives the row something to lose: after the round trip DependCount is still 1 while the list
    // is empty, so the two need not agree in a report that was read back.
    a.DependBundleInfos.push_back({"dep.vantor3d", 2, 0});
    DebugProviderInfo b;
    b.BundleName = "a.vantor3d";
    report.ProviderInfos = {a, b};
    const auto bytes = DebugReport::Serialize(report);
    const std::string json(bytes.begin(), bytes.end());
    EXPECT_EQ(json.find("DependBundleInfos"), std::string::npos);
    EXPECT_NE(json.find(R"("SpawnTime":"0.1")"), std::string::npos);
    const DebugReport back = DebugReport::Deserialize(bytes);
    EXPECT_EQ(back.FrameCount, 42);
    EXPECT_EQ(back.BundleCount, 2);
    EXPECT_EQ(back.AssetCount, 7);
    ASSERT_EQ(back.ProviderInfos.size(), 2u);
    const auto& r = back.ProviderInfos[0];
    EXPECT_EQ(r.BundleName, a.BundleName);
    EXPECT_EQ(r.DependCount, 1);
    EXPECT_EQ(r.SpawnTime, "0.1");
    EXPECT_EQ(r.RefCount, 3);
    EXPECT_EQ(r.Status, 4);
    EXPECT_TRUE(r.DependBundleInfos.empty());
    // The names run against the variables: a is called "b.vantor3d" and b "a.vantor3d", so a sorts
    // after b.
    EXPECT_GT(a.CompareTo(b), 0);
    EXPECT_EQ(DebugProviderInfo::Compare(b, a), -1);
    EXPECT_EQ(DebugProviderInfo::Compare(a, a), 0);
    // Bytes that are not JSON give a default report and no exception.
    EXPECT_EQ(DebugReport::Deserialize({'x'}).FrameCount, 0);
}

TEST_F(DebugReportTest, SpawnTimesAreShortestRoundTripTexts) {
    for (float f : {0.0f, 0.1f, 1.0f / 3.0f, 123.456f, 16777216.0f, 1e-7f}) {
        const std::string text = DebugReport::SpawnTimeText(f);
        // Exact equality is meant: the text must read back as the very same float. A long text
        // such as 0.100000001 would pass too, so the fixed texts after the loop check the
        // shortness.
        EXPECT_EQ(std::stof(text), f) << text;
    }
    EXPECT_EQ(DebugReport::SpawnTimeText(0.1f), "0.1");
    EXPECT_EQ(DebugReport::SpawnTimeText(2.5f), "2.5");
}
