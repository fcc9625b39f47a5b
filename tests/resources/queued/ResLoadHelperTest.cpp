/*
 * Checks how a short asset name is resolved to the full name inside a bundle, with a table of
 * cases run against one bundle built in memory. Resolved names land in a static cache that
 * outlives a single call, so the later steps lean on the loop before them: the repeated lookup of
 * "Hero" has to hit the entry the table left behind, and the closing shutdown has to find entries
 * to clear.
 */
#include "resources/queued/ResLoadHelper.h"

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "tests/resources/queued/QueuedFixture.h"

using namespace GameFramework;

namespace {
class ResLoadHelperTest : public QueuedFixture {
protected:
    // Gives each asset its own name as text; the bundle is built in memory, so the lookups need
    // neither a packed game nor a started core.
    static std::shared_ptr<Engine::AssetBundle> Bundle(const std::string& name, const std::vector<std::string>& assets) {
        Engine::BundleWriter writer(name);
        for (const auto& a : assets) writer.AddText(a, a);
        return Engine::AssetBundle::LoadFromMemory(writer.Build());
    }
};
}  // namespace

TEST_F(ResLoadHelperTest, GetIntactBundleName) {
    auto bundle = Bundle("heroes.vantor3d", {"assets/prefabs/hero", "assets/ui/superhero", "assets/a/twin",
                                             "assets/b/twin", "card"});
    ASSERT_TRUE(bundle);
    struct Case {
        const char* shortName;
        const char* result;
        const char* line;  // the log line, or null
    } cases[] = {
        {"Hero", "assets/prefabs/hero", nullptr},             // not "superhero": a match ends at a path boundary
        {"SuperHero", "assets/ui/superhero", nullptr},
        {"prefabs/HERO", "assets/prefabs/hero", nullptr},
        {"Card", "card", nullptr},                            // the whole name
        {"Twin", "twin", "获取完整的ab名称错误，给定的assetBundle[twin]有重复"},
        {"Ghost", "ghost", "资源名称[ghost]异常，未找到对应的资源"},
        {"ero", "ero", "资源名称[ero]异常，未找到对应的资源"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shortName);
        Engine::LogCapture log;
        EXPECT_EQ(ResLoadHelper::GetIntactBundleName(c.shortName, *bundle), c.result);
        if (c.line) {
            EXPECT_EQ(log.Count(c.line), 1u);
        }
        // A resolved name is cached under short name + "_" + bundle name; a miss is not.
        const std::string key = std::string(c.shortName) + "_heroes.vantor3d";
        EXPECT_EQ(ResLoadHelper::intactNameCache().count(key), c.line ? 0u : 1u);
    }
    // A new capture counts just this second lookup of "Hero", which the loop has already put in
    // the cache.
    Engine::LogCapture log;
    EXPECT_EQ(ResLoadHelper::GetIntactBundleName("Hero", *bundle), "assets/prefabs/hero");
    EXPECT_EQ(log.Count("[Hero]使用缓存的信息:[assets/prefabs/hero]"), 1u);

    // The module's shutdown empties the caches.
    Boot();
    module->Shutdown();
    EXPECT_TRUE(ResLoadHelper::intactNameCache().empty());
}
