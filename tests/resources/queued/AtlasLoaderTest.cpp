// The atlas loader over bundles the bundle core loads from files: answers from a
// loaded bundle, loads through queued loading, each request answered once.
#include "resources/queued/AtlasLoader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "resources/bundles/AssetBundleManager.h"
#include "resources/queued/ResourcesModule.h"
#include "tests/support/FrameworkTest.h"

using namespace GameFramework;
using Engine::EngineLoop;
using AtlasPtr = std::shared_ptr<Engine::SpriteAtlas>;

namespace {
const std::string kCommon = "uiatlas/common.spriteatlas.vantor3d";

using TestSupport::BytesOf;

// Bundles written to files, listed by name.
class FileServices : public IBundleServices {
public:
    // Bundle name to file path. GetAssetBundleInfo gives an unlisted name an empty path instead of
    // failing.
    std::map<std::string, std::string> files;
    // Accepts everything, so the broken bundle is not stopped by this check and fails only when it
    // is loaded.
    bool CheckContentIntegrity(const std::string&) override { return true; }
    BundleAssetInfo GetAssetBundleInfo(const std::string& name) override {
        auto it = files.find(name);
        return BundleAssetInfo(name, it == files.end() ? std::string() : it->second);
    }
    RawAssetInfo GetRawAssetInfo(const std::string& name) override { return RawAssetInfo(name, ""); }
    bool CheckHaveLocalAsset(const std::string& name) override { return files.count(name) != 0; }
};

// Runs the loader over a real bundle core: one good and one broken bundle on disk, a manifest made
// in memory, and the queued module ticked by the frame loop. Tests therefore decide how far a load
// gets by how many frames they run.
class AtlasLoaderTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::Texture2D t(4, 4);
        t.Apply();
        const auto png = t.EncodeToPNG();
        Engine::BundleWriter writer(kCommon);
        // The atlas names its sprite's texture by path, so the icon must go into the same bundle
        // under exactly that path. The tag "Common" is what requests ask for.
        writer.Add("assets/uiatlas/common.spriteatlas", "atlas",
                   BytesOf(R"({"tag":"Common","sprites":[{"name":"icon","path":"assets/uiatlas/icon.png"}]})"));
        writer.Add("assets/uiatlas/icon.png", "texture", png);
        Add(kCommon, writer.Build());
        // Listed and present on disk like the good one, but its bytes are no bundle: the request
        // for "Broken" gets past the lookup and fails in the load itself.
        Add("uiatlas/broken.spriteatlas.vantor3d", BytesOf("not a bundle"));
        auto manifest = std::make_shared<Engine::AssetBundleManifest>();
        // Built from what Add has recorded so far; a bundle added after this loop would be missing
        // from the manifest.
        for (const auto& [name, file] : services->files) manifest->entries.push_back({name, {}, {}});
        ResourcesModule::bundleServices = services;
        AssetBundleManager::Initialize();
        // Handed over directly, so the tests need no manifest bundle on disk.
        AssetBundleManager::AssetBundleManifestObject = manifest;
        module = GameFrameEntry::GetModule<ResourcesModule>();
        module->Init({});
        // Queued loads advance in the module's Update, so without this hook the RunUntil calls
        // below would wait in vain. The hook captures the fixture and has to be removed before the
        // fixture goes away.
        tick = EngineLoop::AddPhaseHook(Engine::Phase::Update, [this] { module->Update(0, 0); });
        // Added last, when the core and the module are ready. The component comes up enabled and
        // registers itself for atlas requests.
        loader = Engine::GameObject::Create("Atlases")->AddComponent<AtlasLoader>();
    }
    void TearDown() override {
        // The hook goes first because it calls through module; a frame run after the reset would
        // use a null pointer.
        EngineLoop::RemovePhaseHook(tick);
        module.reset();
        AssetBundleManager::Shutdown();
        FrameworkTest::TearDown();
    }
    void Add(const std::string& name, const std::vector<uint8_t>& bytes) {
        // Bundle names contain a slash, so "uiatlas/common..." needs its uiatlas folder created
        // before the write.
        const std::string file = (root_.path() / name).string();
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        TestSupport::WriteFile(file, std::string(bytes.begin(), bytes.end()));
        services->files[name] = file;
    }
    // A callback that records what it is answered with.
    static AtlasLoader::AtlasCallback Into(std::vector<AtlasPtr>& out) {
        // Holds the vector by reference, so it must outlive every frame in which the answer may
        // still come. A null atlas is recorded as well: the size counts answers, not successes.
        return [&out](AtlasPtr atlas) { out.push_back(std::move(atlas)); };
    }
    // Loads past the queued module, which leaves its loader cache empty. The ASSERT returns only
    // from this helper: on a timeout the test is marked failed, but its caller goes on.
    void LoadThroughTheCore(const std::string& name) {
        auto op = AssetBundleManager::LoadAssetBundleAsync(name);
        ASSERT_TRUE(EngineLoop::RunUntil([&] { return op->IsDone(); }, 20));
    }

    std::shared_ptr<FileServices> services = std::make_shared<FileServices>();
    std::shared_ptr<ResourcesModule> module;
    AtlasLoader* loader = nullptr;
    int tick = -1;
};
}  // namespace

TEST_F(AtlasLoaderTest, ALoadedAtlasAnswersAtOnceWithoutALoad) {
    LoadThroughTheCore(kCommon);
    Engine::LogCapture log;
    std::vector<AtlasPtr> got;
    Engine::SpriteAtlasManager::RequestAtlas("Common", Into(got));  // through the registration
    // No frame has run since the request, so the answer came inside the call.
    ASSERT_EQ(got.size(), 1u);
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->tag(), "Common");
    EXPECT_TRUE(log.Contains("RequestAtlas:Common"));
    EXPECT_TRUE(module->loaderCache().empty());
}

TEST_F(AtlasLoaderTest, AnAtlasCarriedByThePackAnswersFromThePack) {
    // Opened straight from the file, without the core loading it, so the pack entry added below is
    // what lets the loader answer.
    auto pack = Engine::AssetBundle::LoadFromFile(services->files.at(kCommon));
    ASSERT_TRUE(pack);
    ResourcesModule::AddPackEntry(kCommon, pack);
    Engine::LogCapture log;
    std::vector<AtlasPtr> got;
    loader->OnAtlasRequested("Common", Into(got));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], pack->LoadAsset<Engine::SpriteAtlas>("Common"));
    EXPECT_EQ(log.Count("触发图集firstpackLoad:[" + kCommon + "],bundle[" + pack->name() + ",AtlasName[Common]]"), 1u);
    EXPECT_TRUE(module->loaderCache().empty());
}

TEST_F(AtlasLoaderTest, AMissingAtlasIsLoadedThroughQueuedLoading) {
    Engine::LogCapture log;
    std::vector<AtlasPtr> got;
    loader->OnAtlasRequested("Common", Into(got));
    // Still open at this point: the request has only put a loader into the cache, under the bundle
    // name made from the tag ("Common" becomes uiatlas/common.spriteatlas.vantor3d). The answer
    // needs frames.
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(log.Count("图集资源包未加载：" + kCommon), 1u);
    EXPECT_EQ(log.Count("Common图集未找到，重新加载"), 1u);
    EXPECT_TRUE(module->loaderCache().count(kCommon));
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return !got.empty(); }, 30));
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->tag(), "Common");
    EXPECT_EQ(log.Count("图集名称Common"), 1u);
    EXPECT_EQ(log.Count("图集重新加载成功：" + got[0]->name()), 1u);
    // Loaded now: the next request answers at once.
    loader->OnAtlasRequested("Common", Into(got));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], got[0]);
}

TEST_F(AtlasLoaderTest, TwoRequestsBeforeTheLoadEachGetTheirAnswerOnce) {
    std::vector<AtlasPtr> first, second;
    loader->OnAtlasRequested("Common", Into(first));
    loader->OnAtlasRequested("Common", Into(second));
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return !first.empty() && !second.empty(); }, 30));
    // Both answers are already in; the extra frames would bring out a second answer to either
    // request.
    EngineLoop::RunFrames(5);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_TRUE(first[0]);
    EXPECT_EQ(first[0], second[0]);
}

TEST_F(AtlasLoaderTest, DisabledAutomaticLoadingOffAndAFailedLoad) {
    struct Case {
        const char* what;
        std::string tag;
        bool disabled, autoLoad;
        size_t answers;  // after the frames
        // Null skips the log check.
        const char* line;
    } cases[] = {
        {"disabled", "Common", true, true, 0, nullptr},
        {"automatic loading off", "Common", false, false, 1, "图集资源包未加载：uiatlas/common.spriteatlas.vantor3d"},
        {"a failed load", "Broken", false, true, 1, "图集加载失败"},
    };
    // The cases share one loader and run in order. IsDisabled is static, and the last case leaves
    // it false; a disabled case put at the end would finish the test with it still set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AtlasLoader::IsDisabled = c.disabled;
        loader->isAutoLoaderAtlas = c.autoLoad;
        Engine::LogCapture log;
        std::vector<AtlasPtr> got;
        loader->OnAtlasRequested(c.tag, Into(got));
        EngineLoop::RunFrames(20);
        // Disabled means no answer at all, while the other two cases answer once with a null
        // atlas. The exact count also catches a repeated answer within the 20 frames.
        ASSERT_EQ(got.size(), c.answers);
        if (!got.empty()) {
            EXPECT_FALSE(got[0]);
        }
        if (c.line) {
            EXPECT_EQ(log.Count(c.line), 1u);
        }
    }
}

TEST_F(AtlasLoaderTest, RegisteredOnlyWhileEnabledAndQueuedLoadingServes) {
    // Taken with the loader enabled, so the count includes its own handler.
    const int registered = Engine::SpriteAtlasManager::handlerCount();
    loader->setEnabled(false);
    EXPECT_EQ(Engine::SpriteAtlasManager::handlerCount(), registered - 1);
    loader->setEnabled(true);
    EXPECT_EQ(Engine::SpriteAtlasManager::handlerCount(), registered);
    loader->setEnabled(false);
    // Switched while the loader is disabled, since enabling is the moment that decides: with the
    // new resources on, it does not register and the count stays one lower.
    AppSetting::SetUseNewRes(true);
    loader->setEnabled(true);
    EXPECT_EQ(Engine::SpriteAtlasManager::handlerCount(), registered - 1);
}
