#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace {
class BuiltinResourcesTest : public TestSupport::EngineTest {};
}  // namespace

TEST_F(BuiltinResourcesTest, TextsByPathWithOrWithoutExtension) {
    TestSupport::WriteFile(dataDir() + "/Resources/firstpack.txt", R"(["a.vantor3d"])");
    TestSupport::WriteFile(dataDir() + "/Resources/Config/GFLanguageConfig.json", "{}");
    auto first = Resources::LoadText("firstpack");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), R"(["a.vantor3d"])");
    EXPECT_EQ(first->name(), "firstpack");
    ASSERT_TRUE(Resources::LoadText("Config/GFLanguageConfig"));
    EXPECT_TRUE(Resources::LoadText("firstpack.txt"));
    for (const char* bad : {"missing", "", "/etc/passwd", "../FrameworkSettings", "Config//GFLanguageConfig"})
        EXPECT_FALSE(Resources::LoadText(bad)) << bad;
}

TEST_F(BuiltinResourcesTest, PlacedTemplatesAndCollections) {
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Ball"), nullptr);
    GameObject* ball = GameObject::Create("Ball");
    Resources::PlaceTemplate("Prefabs/Ball", ball);
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Ball"), ball);
    EXPECT_FALSE(ball->activeSelf());
    auto op = Resources::UnloadUnusedAssets();
    EXPECT_FALSE(op->isDone());
    EngineLoop::Step();
    EXPECT_TRUE(op->isDone());
    GC::Collect();
    EXPECT_EQ(Resources::unloadUnusedCount(), 1);
    EXPECT_EQ(GC::collectionCount(), 1);
    EngineLoop::ResetForTests();
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Ball"), nullptr);
}
