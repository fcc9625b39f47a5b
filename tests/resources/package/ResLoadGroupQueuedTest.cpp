// Load groups over queued loading (package loading off): one load per path in any
// case, the share of finished loads after each completion, the wait until all end.
#include <gtest/gtest.h>

#include <vector>

#include "resources/package/NewResLoadHelper.h"
#include "tests/resources/queued/QueuedFixture.h"

using namespace GameFramework;

namespace {
class ResLoadGroupQueuedTest : public QueuedFixture {};
}  // namespace

TEST_F(ResLoadGroupQueuedTest, GroupLoadsEachPathOnceAndReportsTheShareDone) {
    Boot();
    std::vector<float> progress;
    ResLoadGroup group([&progress](float p) { progress.push_back(p); });
    group.AddResLoad("UI/UIRoot.prefab");
    group.AddResLoad("ui/uiroot.PREFAB");
    group.AddResLoad("Prefabs/Tile.prefab");
    ASSERT_EQ(group.LoadDict().size(), 2u);
    for (const auto& [path, one] : group.LoadDict()) {
        EXPECT_TRUE(one->loader) << path;
        EXPECT_FALSE(one->packageLoader) << path;
    }
    auto wait = group.WaiteComplete();
    ASSERT_TRUE(RunUntil([&wait] { return wait.IsCompleted(); }));
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_TRUE(group.AllComplete);
}
