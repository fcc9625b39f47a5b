// The start-up of the bundle modules over the packed app, as the app's driver runs
// it: every registered module initialised in descending priority, the next one
// after the previous reported completion; then loads through the task front and the
// queued front.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/UpdateManager.h"
#include "platform/TypeRegistry.h"
#include "resources/bundles/VersionMondule.h"
#include "resources/queued/ResLoadHelper.h"
#include "resources/task/LoadHelper.h"
#include "tests/resources/task/TaskFixture.h"

using namespace GameFramework;
using Engine::EngineLoop;

namespace {

class TaskStartupTest : public TaskFixture {
protected:
    // The driver: one module at a time, in registry order.
    Engine::Routine InitAll() {
        auto modules = GameFrameEntry::GetAllModule();
        while (!modules.empty()) {
            auto next = modules.front();
            modules.pop();
            bool done = false;
            GameFrameEntry::Initialize(next, [&done] { done = true; });
            Engine::WaitUntil completed{[&done] { return done; }};
            co_await std::move(completed);
            const GameFrameModule& initialised = *next;
            order.push_back(Engine::TypeRegistry::FullName(typeid(initialised)));
        }
        finished = true;
    }
    std::vector<std::string> order;
    bool finished = false;
};

TEST_F(TaskStartupTest, TheBundleModulesStartInPriorityOrderThenTheFrontLoads) {
    ResourcesModule::bundleServices.reset();  // the version module reads the packed list itself
    GameFrameEntry::GetModule<ResourcesModule>();
    GameFrameEntry::GetModule<VersionMondule>();
    ASSERT_TRUE(GameFrameEntry::HaveModule<AssetbundleModule>());
    Engine::LogCapture log;
    UpdateManager::Instance().StartCoroutine(InitAll());
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return finished; }, 60));
    EXPECT_EQ(order, (std::vector<std::string>{"GameFramework.VersionMondule", "GameFramework.AssetbundleModule",
                                               "GameFramework.ResourcesModule"}));
    EXPECT_TRUE(log.Contains("初始化VersionMondule完成"));
    EXPECT_TRUE(log.Contains(AssetbundleModule::kInitializedLine));
    ASSERT_TRUE(AssetBundleManager::AssetBundleManifestObject);

    int loadId = -1;
    std::shared_ptr<Engine::TextAsset> table;
    LoadHelper::LoadAsset<Engine::TextAsset>(
        "Data/Config", [&](int, std::shared_ptr<Engine::TextAsset> t) { table = t; }, [&](int id) { loadId = id; },
        "LevelConfig");
    auto scene = LoadHelper::LoadScene("Levels/Level1", false);
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return table && scene.IsCompleted(); }, 60));
    EXPECT_EQ(loadId, 1);
    EXPECT_EQ(table->text(), R"([{"id":1}])");
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Level1");
    EXPECT_TRUE(Engine::GameObject::Find("Board"));

    // The queued front over the same start-up: the config bundle's handle, and the
    // atlases it fetches through task loading ("UIAtlas/<name>.spriteatlas"). Once the
    // registry is started the queued module is ticked alone, as the game's entry does
    // before the game starts.
    GameFrameEntry::Start();
    struct Tick {
        int id = Engine::EngineLoop::AddPhaseHook(Engine::Phase::Update, [] {
            GameFrameEntry::ResourcesModuleUpdate(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
        });
        ~Tick() { Engine::EngineLoop::RemovePhaseHook(id); }
    } tick;
    std::shared_ptr<ResourcesInfo> config;
    ResLoadHelper::LoadAsset("Data/Config", [&](const std::shared_ptr<ResourcesInfo>& info) { config = info; });
    std::shared_ptr<Engine::SpriteAtlas> other;
    bool otherAnswered = false;
    ResLoadHelper::LoadSpriteAtlas("Other", [&](std::shared_ptr<Engine::SpriteAtlas> a) {
        other = std::move(a);
        otherAnswered = true;
    });
    auto common = ResLoadHelper::LoadSpriteAtlasAsync("Common");
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return config && otherAnswered && common.IsCompleted(); }, 60));
    auto viaHandle = config->LoadAsset<Engine::TextAsset>({}, "LevelConfig");
    ASSERT_TRUE(viaHandle);
    EXPECT_EQ(viaHandle->text(), R"([{"id":1}])");
    const std::shared_ptr<Engine::SpriteAtlas> commonAtlas = common.Result();  // taken once
    ASSERT_TRUE(commonAtlas);
    ASSERT_TRUE(other);
    EXPECT_EQ(commonAtlas->tag(), "Common");
    EXPECT_EQ(other->tag(), "Other");
    ASSERT_TRUE(commonAtlas->GetSprite("Star"));
    EXPECT_EQ(commonAtlas->GetSprite("Star")->texture()->width(), 2);
    EXPECT_EQ(other->GetSprite("Star")->texture()->width(), 3);
}

}  // namespace
