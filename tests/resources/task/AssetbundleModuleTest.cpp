#include "resources/task/AssetbundleModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Material.h"
#include "platform/Texture.h"
#include "platform/Time.h"
#include "tests/resources/task/TaskFixture.h"

using namespace GameFramework;
using Engine::EngineLoop;
using Engine::TextAsset;

namespace {
class AssetbundleModuleTest : public TaskFixture {};
}  // namespace

TEST_F(AssetbundleModuleTest, CompletesTwoFramesAfterTheManifestOperation) {
    EXPECT_EQ(module->Priority(), 120);
    Engine::LogCapture log;
    int64_t manifestFrame = -1;
    int64_t completionFrame = -1;
    GameFrameEntry::Initialize(module, [&] { completionFrame = Engine::Time::frameCount(); });
    EXPECT_EQ(AssetBundleManager::logMode(), LogMode::JustErrors);
    EXPECT_TRUE(AssetBundleManager::ManagerObject());
    ASSERT_TRUE(EngineLoop::RunUntil(
        [&] {
            if (manifestFrame < 0 && AssetBundleManager::AssetBundleManifestObject)
                manifestFrame = Engine::Time::frameCount();
            return completionFrame >= 0;
        },
        30));
    ASSERT_GE(manifestFrame, 0);
    EXPECT_EQ(completionFrame - manifestFrame, 2);
    EXPECT_TRUE(module->IsInitialized);
    EXPECT_EQ(log.Count(AssetbundleModule::kInitializedLine), 1u);

    // A second Init only reports completion, at once, and asks the core for nothing.
    const size_t operations = AssetBundleManager::OperationCount();
    int again = 0;
    GameFrameEntry::Initialize(module, [&] { ++again; });
    EXPECT_EQ(again, 1);
    EXPECT_EQ(AssetBundleManager::OperationCount(), operations);
}

TEST_F(AssetbundleModuleTest, AMissingManifestStillCompletesAndLeavesBundleLoadsRefused) {
    AppSetting::SetMineGameName("nosuchgame");
    Engine::LogCapture log;
    InitModule();
    EXPECT_TRUE(module->IsInitialized);
    EXPECT_FALSE(AssetBundleManager::AssetBundleManifestObject);
    EXPECT_TRUE(log.Contains(AssetbundleModule::kInitializedLine));
    EXPECT_FALSE(log.Contains("的Manifest文件加载失败"));

    // The core refuses the bundle; the load waits.
    auto task = AssetbundleModule::LoadAsset<TextAsset>("Data/Config", "LevelConfig");
    EXPECT_TRUE(log.Contains("Please initialize AssetBundleManifest"));
    EXPECT_FALSE(Await(task, 10));
    EXPECT_FALSE(Loaded(kConfig));
}

TEST_F(AssetbundleModuleTest, TheAwaitableFormAsksTheCoreEveryTimeTheCallbackFormOnce) {
    InitModule();
    auto first = AssetbundleModule::LoadAsset<TextAsset>("Data/Config", "LevelConfig");
    auto second = AssetbundleModule::LoadAsset<TextAsset>("Data/Config", "LevelConfig");
    ASSERT_TRUE(Await(first) && Await(second));
    auto a = first.Result();
    auto b = second.Result();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a, b) << "one bundle gives one object per asset";
    EXPECT_EQ(b->text(), R"([{"id":1}])");
    EXPECT_EQ(Count(kConfig), 2);
    EXPECT_EQ(module->CachedObjectCount(), 0u);

    std::vector<std::shared_ptr<TextAsset>> got;
    module->SynLoadAsset<TextAsset>("Data/Config", "AudioConfig", [&](std::shared_ptr<TextAsset> a) { got.push_back(a); });
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return !got.empty(); }, 30));
    EXPECT_EQ(Count(kConfig), 3);
    // The second request is served inside the call from the cache, without a reference.
    module->SynLoadAsset<TextAsset>("Data/Config", "AudioConfig", [&](std::shared_ptr<TextAsset> a) { got.push_back(a); });
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[0]->text(), "[]");
    EXPECT_EQ(Count(kConfig), 3);
    EXPECT_EQ(module->GetObject(std::string(kConfig) + "AudioConfig"), got[0]);

    // A key holding an object of another type answers null and does not reload.
    bool answered = false;
    module->SynLoadAsset<Engine::AssetBundleManifest>("Data/Config", "AudioConfig",
                                                      [&](std::shared_ptr<Engine::AssetBundleManifest> m) {
                                                          answered = true;
                                                          EXPECT_FALSE(m);
                                                      });
    EXPECT_TRUE(answered);
    EXPECT_EQ(Count(kConfig), 3);
}

TEST_F(AssetbundleModuleTest, AMissingAssetIsAnErrorLineAndNeverServedFromTheCache) {
    InitModule();
    const std::string line = std::string("加载资源失败:") + kConfig + "  AssName:NoSuchTable";
    Engine::LogCapture log;
    auto task = AssetbundleModule::LoadAsset<TextAsset>("Data/Config", "NoSuchTable");
    ASSERT_TRUE(Await(task));
    EXPECT_FALSE(task.Result());
    EXPECT_EQ(log.Count(line), 1u);

    for (int round = 1; round <= 2; ++round) {
        int calls = 0;
        module->SynLoadAsset<TextAsset>("Data/Config", "NoSuchTable", [&](std::shared_ptr<TextAsset> a) {
            ++calls;
            EXPECT_FALSE(a);
        });
        EXPECT_EQ(calls, 0) << "a stored null counts as absent, round " << round;
        ASSERT_TRUE(EngineLoop::RunUntil([&] { return calls == 1; }, 30));
        EXPECT_EQ(log.Count(line), static_cast<size_t>(round + 1));
        EXPECT_TRUE(module->CachedObjectCount() == 1u);
    }

    // A bundle the list does not hold yields null as well.
    auto unlisted = AssetbundleModule::LoadAsset<TextAsset>("Data/Nothing", "LevelConfig");
    ASSERT_TRUE(Await(unlisted));
    EXPECT_FALSE(unlisted.Result());
    EXPECT_TRUE(log.Contains("加载资源失败:data/nothing.vantor3d  AssName:LevelConfig"));
}

TEST_F(AssetbundleModuleTest, ADestroyedCachedObjectLoadsAgain) {
    InitModule();
    std::shared_ptr<TextAsset> first;
    module->SynLoadAsset<TextAsset>("Data/Config", "LevelConfig", [&](std::shared_ptr<TextAsset> a) { first = a; });
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return first != nullptr; }, 30));
    Engine::Object::Destroy(first.get());
    std::shared_ptr<TextAsset> second;
    module->SynLoadAsset<TextAsset>("Data/Config", "LevelConfig", [&](std::shared_ptr<TextAsset> a) { second = a; });
    EXPECT_FALSE(second);
    EXPECT_EQ(Count(kConfig), 2);
}

TEST_F(AssetbundleModuleTest, NamesOfTheBundlePaths) {
    struct Case {
        std::string path, bundle, scene, last;
    } cases[] = {
        {"Levels/Level1", "levels/level1.vantor3d", "scene/levels/level1.vantor.vantor3d", "Level1"},
        {"Prefabs/Ui/Panel.prefab", "prefabs/ui/panel.prefab.vantor3d", "scene/prefabs/ui/panel.prefab.vantor.vantor3d",
         "Panel.prefab"},
        {"Single", "single.vantor3d", "scene/single.vantor.vantor3d", "Single"},
        {"Trailing/", "trailing/.vantor3d", "scene/trailing/.vantor.vantor3d", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AssetbundleModule::BundleFileName(c.path), c.bundle) << c.path;
        EXPECT_EQ(AssetbundleModule::SceneBundleFileName(c.path), c.scene) << c.path;
        EXPECT_EQ(AssetbundleModule::LastPart(c.path), c.last) << c.path;
    }
}

TEST_F(AssetbundleModuleTest, SceneLoadsReportProgressEveryFrameThenOne) {
    InitModule();
    Engine::LogCapture log;
    struct Case {
        std::string path;
        bool additive;
        std::string level;
        std::string activeAfter;
        bool built;
    } cases[] = {
        {"Levels/Level1", true, "Level1", "Start", true},
        {"Levels/Level1", false, "Level1", "Level1", true},
        {"Levels/Missing", true, "Missing", "Level1", false},
    };
    for (const auto& c : cases) {
        log.Clear();
        std::vector<float> progress;
        std::vector<std::string> completed;
        std::vector<int64_t> frames;
        const int64_t startFrame = Engine::Time::frameCount();
        module->SynLoadScene(
            c.path, c.additive, [&](const std::string& active) { completed.push_back(active); },
            [&](float p) {
                progress.push_back(p);
                frames.push_back(Engine::Time::frameCount());
            });
        EXPECT_TRUE(progress.empty()) << c.path;
        ASSERT_TRUE(EngineLoop::RunUntil([&] { return !completed.empty(); }, 30)) << c.path;
        ASSERT_GE(progress.size(), 2u) << c.path;
        EXPECT_EQ(progress.back(), 1.0f);
        EXPECT_GT(frames.front(), startFrame - 1);
        for (size_t i = 1; i + 1 < frames.size(); ++i) EXPECT_EQ(frames[i] - frames[i - 1], 1) << c.path;
        ASSERT_EQ(completed.size(), 1u);
        EXPECT_EQ(completed[0], c.activeAfter) << c.path;
        EXPECT_EQ(log.Count("Finished loading scene " + c.level + " in "), 1u) << c.path;
        EXPECT_EQ(log.Count("当前场景 " + c.activeAfter), 1u) << c.path;
        EXPECT_EQ(Engine::GameObject::Find("Board") != nullptr, c.built || c.activeAfter == "Level1") << c.path;
    }
}

TEST_F(AssetbundleModuleTest, TheAwaitableSceneLoadEndsWithTheSceneLoaded) {
    InitModule();
    std::vector<float> progress;
    auto task = module->LoadScene("Levels/Level1", false, [&](float p) { progress.push_back(p); });
    ASSERT_TRUE(Await(task));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "Level1");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_EQ(Count(kSceneBundle), 1);
}

TEST_F(AssetbundleModuleTest, ShutdownEmptiesTheCachesAndInitLoadsTheManifestAgain) {
    InitModule();
    bool got = false;
    module->SynLoadAsset<TextAsset>("Data/Config", "LevelConfig", [&](std::shared_ptr<TextAsset>) { got = true; });
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return got; }, 30));
    module->AddSprite("Icons/Star", nullptr);
    module->AddGetTexture2D("star", nullptr);
    ASSERT_EQ(module->CachedObjectCount(), 1u);

    module->Shutdown();
    EXPECT_FALSE(module->IsInitialized);
    EXPECT_EQ(module->CachedObjectCount(), 0u);
    EXPECT_FALSE(module->GetObject(std::string(kConfig) + "LevelConfig"));
    EXPECT_FALSE(AssetBundleManager::AssetBundleManifestObject);
    EXPECT_TRUE(AssetBundleManager::LoadedAssetBundles().empty());

    Engine::LogCapture log;
    InitModule();
    EXPECT_TRUE(AssetBundleManager::AssetBundleManifestObject);
    EXPECT_TRUE(log.Contains(AssetbundleModule::kInitializedLine));
}

TEST_F(AssetbundleModuleTest, TemplatesAreCachedAndEveryRequestGetsItsOwnInstance) {
    InitModule();
    const std::string bundle = "prefabs/ui/panel.prefab.vantor3d";
    std::vector<Engine::GameObject*> got;
    auto keep = [&](Engine::GameObject* go) { got.push_back(go); };
    module->SynLoadPrefab("Prefabs/Ui/Panel", keep);
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return got.size() == 1; }, 30));
    auto original = module->GetObject(bundle + "Panel");
    ASSERT_TRUE(original) << "the template is cached under bundle file name + asset name";
    module->SynLoadPrefab("Prefabs/Ui/Panel", keep);
    ASSERT_EQ(got.size(), 2u) << "a cached template answers inside the call";
    auto task = module->LoadPrefab("Prefabs/Ui/Panel");
    ASSERT_TRUE(Await(task));
    got.push_back(task.Result());
    EXPECT_EQ(Count(bundle), 1);

    for (Engine::GameObject* go : got) {
        ASSERT_TRUE(go);
        EXPECT_NE(go, original.get());
        EXPECT_EQ(go->name(), "Panel(Clone)");
        EXPECT_EQ(go->transform()->parent(), nullptr);
        EXPECT_EQ(go->transform()->childCount(), 1);
        EXPECT_EQ(go->scene(), Engine::SceneManager::GetActiveScene());
    }
    EXPECT_NE(got[0], got[1]);
    EXPECT_NE(got[1], got[2]);

    // The asset name given by the caller is taken as it is.
    std::vector<Engine::GameObject*> named;
    module->SynLoadPrefab("Prefabs/Ui/Panel", [&](Engine::GameObject* go) { named.push_back(go); }, "panel");
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return !named.empty(); }, 30));
    EXPECT_TRUE(named[0]);
    EXPECT_TRUE(module->GetObject(bundle + "panel"));
}

TEST_F(AssetbundleModuleTest, AMissingTemplateAnswersNoneOrFailsTheAwaitableForm) {
    InitModule();
    // A key holding something that is no template counts as a missing template.
    module->AddObject("prefabs/ui/panel.prefab.vantor3dTitle",
                      std::make_shared<TextAsset>("Title", std::vector<uint8_t>{'x'}));
    struct Case {
        std::string path, asset, errorLine;
    } cases[] = {
        {"Prefabs/Ui/Nothing", "", "加载资源失败:prefabs/ui/nothing.prefab.vantor3d  AssName:Nothing"},
        {"Prefabs/Ui/Panel", "Title", ""},
    };
    for (const auto& c : cases) {
        Engine::LogCapture log;
        int answers = 0;
        module->SynLoadPrefab(c.path, [&](Engine::GameObject* go) {
            ++answers;
            EXPECT_FALSE(go);
        }, c.asset);
        ASSERT_TRUE(EngineLoop::RunUntil([&] { return answers == 1; }, 30)) << c.path;
        auto task = module->LoadPrefab(c.path, c.asset);
        ASSERT_TRUE(Await(task)) << c.path;
        ASSERT_TRUE(task.IsFaulted()) << c.path;
        EXPECT_THROW(task.Result(), std::invalid_argument);
        if (!c.errorLine.empty()) {
            EXPECT_EQ(log.Count(c.errorLine), 2u) << c.path;
        }
    }
    EXPECT_FALSE(Loaded("prefabs/ui/panel.prefab.vantor3d")) << "the cached key answered without the core";
}

TEST_F(AssetbundleModuleTest, MaterialsAndAtlasesLoadFromTheirFolders) {
    InitModule();
    std::shared_ptr<Engine::Material> material;
    module->SynLoadMaterial("Glow", [&](std::shared_ptr<Engine::Material> m) { material = m; });
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return material != nullptr; }, 30));
    EXPECT_EQ(material->shaderName(), "UI/Glow");
    EXPECT_EQ(module->GetObject("materials/glow.mat.vantor3dGlow"), material);
    auto again = module->LoadMaterial("Glow");
    ASSERT_TRUE(Await(again));
    EXPECT_EQ(again.Result(), material);
    EXPECT_EQ(Count("materials/glow.mat.vantor3d"), 2);

    auto atlas = module->LoadSpriteAtlas("Common");
    ASSERT_TRUE(Await(atlas));
    auto common = atlas.Result();
    ASSERT_TRUE(common);
    EXPECT_EQ(common->tag(), "Common");
    std::shared_ptr<Engine::SpriteAtlas> cached;
    module->SynLoadSpriteAtlas("Common", [&](std::shared_ptr<Engine::SpriteAtlas> a) { cached = a; });
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return cached != nullptr; }, 30));
    EXPECT_EQ(cached, common);
    EXPECT_TRUE(module->GetObject("uiatlas/common.spriteatlas.vantor3dCommon"));
}
