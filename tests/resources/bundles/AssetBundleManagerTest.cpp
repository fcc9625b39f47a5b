/*
 * Drives AssetBundleManager through the engine loop over a small packed game in which a level
 * depends on a tile and a config. Loads are asked for and then land over later frames, so tests
 * run the loop until requests or operations are done before they look at results. Every load
 * counts a reference on the bundle and on its dependencies, and a release takes them back. A
 * bundle at zero waits about a minute of scaled time before it is unloaded. The manager's state is
 * static, so tests start it with StartCore and the fixture resets it around each test.
 */
#include "resources/bundles/AssetBundleManager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "tests/resources/BundleFixture.h"

using namespace GameFramework;
using Engine::EngineLoop;

namespace {

// Packs the game without encryption and hands over its bundle list, but leaves the manager
// stopped. Tests call StartCore themselves, because some look at what happens without it.
class AssetBundleManagerTest : public BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        ASSERT_TRUE(Pack(GameDescription(false), GameFiles()));
        UsePackedList();
    }
    // Runs scaled seconds of frames at 1/60 s.
    static void RunSeconds(float seconds) { EngineLoop::RunFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // True once no request is pending for the three bundles. It says nothing about success, since
    // a failed request also ends, so tests check counts or entries afterwards.
    static bool Settled() { return !AssetBundleManager::GetLoadingRequest(kLevel) && !AssetBundleManager::GetLoadingRequest(kTile) && !AssetBundleManager::GetLoadingRequest(kConfig); }
    static void Land() { ASSERT_TRUE(EngineLoop::RunUntil(Settled, 20)); }
    // A fresh bundle layer over the same packed game, its manifest loaded.
    void Restart() {
        // Shutdown runs before the resets, while the manager still has the state it needs to
        // release its bundles. ResetAll also clears the game name, which therefore has to be set
        // again before the core starts. The packed files stay on disk and are used again.
        AssetBundleManager::Shutdown();
        ResetAll();
        AppSetting::SetMineGameName("puzzle");
        UsePackedList();
        StartCore();
    }
};
}  // namespace

TEST_F(AssetBundleManagerTest, NothingLoadsBeforeTheManifest) {
    // Initialize alone is not enough: StartCore would also load the manifest. The load must leave
    // no request behind that could go through later.
    AssetBundleManager::Initialize();
    Engine::LogCapture log;
    auto op = AssetBundleManager::LoadAssetBundleAsync(kTile);
    EXPECT_EQ(log.Count("Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()"), 1u);
    EXPECT_FALSE(AssetBundleManager::GetLoadingRequest(kTile));
    EngineLoop::RunFrames(3);
    EXPECT_FALSE(Loaded(kTile));
}

TEST_F(AssetBundleManagerTest, AnAssetWithItsDependenciesThenTheDelayedUnload) {
    StartCore();
    auto op = AssetBundleManager::LoadAssetAsync(kLevel, "Level1", Engine::TextAsset::kTypeName);
    // Checked before any frame has run: the requests for the dependencies are made within the call
    // itself.
    EXPECT_TRUE(AssetBundleManager::GetLoadingRequest(kTile));
    EXPECT_TRUE(AssetBundleManager::GetLoadingRequest(kConfig));
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return op->IsDone(); }, 20));
    ASSERT_TRUE(op->GetAsset<Engine::TextAsset>());
    EXPECT_EQ(op->GetAsset<Engine::TextAsset>()->text(), R"({"name":"Level1"})");
    // Dependencies keep the order given in the game description, tile before config.
    EXPECT_EQ(*AssetBundleManager::DependencyNames(kLevel), (std::vector<std::string>{kTile, kConfig}));
    for (const auto& b : {kLevel, kTile, kConfig}) EXPECT_EQ(Count(b), 1) << b;
    EXPECT_EQ(AssetBundleManager::OperationCount(), 0u);

    AssetBundleManager::UnloadAssetBundle(kLevel);
    // One release of the level gives back its dependencies too. Zero means still loaded and
    // waiting; Count would return -1 for a bundle that is gone.
    for (const auto& b : {kLevel, kTile, kConfig}) EXPECT_EQ(Count(b), 0) << b;
    EXPECT_EQ(AssetBundleManager::UnloadCountdown().size(), 3u);
    // Keeps hold of the engine's bundle, so its loaded state can still be asked after the manager
    // has dropped its entry.
    auto engineBundle = AssetBundleManager::LoadedAssetBundles().at(kLevel)->m_AssetBundle;
    // 59.5 s is 3570 frames, and the next second brings the total to 60.5 s, so the unload has to
    // fall between the two.
    RunSeconds(59.5f);
    EXPECT_TRUE(Loaded(kLevel));
    RunSeconds(1.0f);
    for (const auto& b : {kLevel, kTile, kConfig}) EXPECT_FALSE(Loaded(b)) << b;
    EXPECT_FALSE(engineBundle->loaded());
    EXPECT_TRUE(AssetBundleManager::UnloadCountdown().empty());
}

// Steps: L / T a top-level load of the level / the tile, l / t their release,
// F frames until every request has landed. Counts after the steps.
TEST_F(AssetBundleManagerTest, CountingRule) {
    // Every load counts on the whole chain, at once or when it lands. For LTFtF the level load
    // gives 1, 1, 1, the tile load makes the tile 2, and its release takes it back to 1. In LlF
    // the release comes before the bundle has landed, and the counts still end at 0 with the
    // bundles loaded.
    struct Case {
        const char* steps;
        int level, tile, config;
    } cases[] = {
        {"LF", 1, 1, 1},   {"LLF", 2, 2, 2},   {"LTF", 1, 2, 1},  {"TLF", 1, 2, 1}, {"LFL", 2, 2, 2},
        {"TFLF", 1, 2, 1},  {"LFlF", 0, 0, 0},  {"LlF", 0, 0, 0},  {"LLlF", 1, 1, 1}, {"LTFtF", 1, 1, 1},
    };
    for (const auto& c : cases) {
        // Counts are static and would carry over from the sequence before.
        Restart();
        // What the steps still hold, so that the loops after the checks release exactly that and
        // cause no extra release.
        int levels = 0, tiles = 0;
        for (const char* s = c.steps; *s; ++s) {
            switch (*s) {
                case 'L': AssetBundleManager::LoadAssetBundleAsync(kLevel), ++levels; break;
                case 'T': AssetBundleManager::LoadAssetBundleAsync(kTile), ++tiles; break;
                case 'l': AssetBundleManager::UnloadAssetBundle(kLevel), --levels; break;
                case 't': AssetBundleManager::UnloadAssetBundle(kTile), --tiles; break;
                case 'F': Land(); break;
            }
        }
        EXPECT_EQ(Count(kLevel), c.level) << c.steps;
        EXPECT_EQ(Count(kTile), c.tile) << c.steps;
        EXPECT_EQ(Count(kConfig), c.config) << c.steps;
        // Giving back what is still held brings every count to 0 and unloads all.
        for (; levels > 0; --levels) AssetBundleManager::UnloadAssetBundle(kLevel);
        for (; tiles > 0; --tiles) AssetBundleManager::UnloadAssetBundle(kTile);
        for (const auto& b : {kLevel, kTile, kConfig}) EXPECT_EQ(Count(b), 0) << c.steps << " " << b;
        // Just past the delay. A bundle left over here would mean that some sequence lost track of
        // a reference or a countdown.
        RunSeconds(60.5f);
        for (const auto& b : {kLevel, kTile, kConfig}) EXPECT_FALSE(Loaded(b)) << c.steps << " " << b;
    }
}

TEST_F(AssetBundleManagerTest, CountdownRunsOnScaledTimeAndStopsOnANewReference) {
    StartCore();
    AssetBundleManager::LoadAssetBundleAsync(kTile);
    Land();
    auto engineBundle = AssetBundleManager::LoadedAssetBundles().at(kTile)->m_AssetBundle;
    AssetBundleManager::UnloadAssetBundle(kTile);
    // With time stopped, 120 s worth of frames must not move the countdown on.
    Engine::Time::setTimeScale(0);
    RunSeconds(120);
    EXPECT_TRUE(Loaded(kTile));
    Engine::Time::setTimeScale(1);
    RunSeconds(30);
    AssetBundleManager::LoadAssetBundleAsync(kTile);
    // No frame has run since the load: the bundle was still in memory, so the new reference counts
    // at once and the countdown entry goes.
    EXPECT_EQ(Count(kTile), 1);
    EXPECT_TRUE(AssetBundleManager::UnloadCountdown().empty());
    EXPECT_EQ(AssetBundleManager::LoadedAssetBundles().at(kTile)->m_retrieveStartTime, 2147483648.0f);
    RunSeconds(61);
    // The same engine bundle as at the start, so it was neither unloaded nor loaded afresh. The
    // old countdown, 30 s in, would have ended within these 61 s.
    EXPECT_EQ(AssetBundleManager::LoadedAssetBundles().at(kTile)->m_AssetBundle, engineBundle);
}

TEST_F(AssetBundleManagerTest, AnExtraReleaseWarnsAndStaysAtZero) {
    StartCore();
    AssetBundleManager::LoadAssetBundleAsync(kTile);
    Land();
    AssetBundleManager::UnloadAssetBundle(kTile);
    // Starts after the first, proper release, so the one warning can only come from the extra one.
    Engine::LogCapture log;
    AssetBundleManager::UnloadAssetBundle(kTile);
    EXPECT_EQ(Count(kTile), 0);
    EXPECT_EQ(log.Lines(Engine::LogType::Warning).size(), 1u);
    EXPECT_EQ(AssetBundleManager::UnloadCountdown().size(), 1u);
    AssetBundleManager::LoadAssetBundleAsync(kTile);
    // One and not zero: the extra release did not take the count below zero, where it would
    // swallow this load.
    EXPECT_EQ(Count(kTile), 1);
}

TEST_F(AssetBundleManagerTest, VariantChoice) {
    // A hand-made manifest is enough here, since choosing a name needs no bundles and no running
    // core.
    auto manifest = std::make_shared<Engine::AssetBundleManifest>();
    manifest->variants = {"ui.sd", "ui.hd", "other.hd"};
    AssetBundleManager::AssetBundleManifestObject = manifest;
    struct Case {
        // The order is the preference. With hd before sd, ui becomes ui.hd although the manifest
        // lists ui.sd first. A variant in the requested name does not bind: ui.hd becomes ui.sd
        // when sd is preferred. With no active variant the first one listed is taken, with a
        // warning.
        std::vector<std::string> active;
        const char* name;
        const char* chosen;
        bool warning;
    } cases[] = {
        {{"hd", "sd"}, "ui", "ui.hd", false},
        {{"sd", "hd"}, "ui.hd", "ui.sd", false},
        {{}, "ui", "ui.sd", true},
        {{"hd"}, "plain.vantor3d", "plain.vantor3d", false},
    };
    for (const auto& c : cases) {
        AssetBundleManager::SetActiveVariants(c.active);
        Engine::LogCapture log;
        EXPECT_EQ(AssetBundleManager::RemapVariantName(c.name), c.chosen) << c.name;
        EXPECT_EQ(log.Contains("Ambigious asset bundle variant chosen because there was no matching active variant: ui.sd"),
                  c.warning);
    }
    AssetBundleManager::AssetBundleManifestObject.reset();
    // Without a manifest the name comes back unchanged.
    EXPECT_EQ(AssetBundleManager::RemapVariantName("ui"), "ui");
}

TEST_F(AssetBundleManagerTest, FailuresEndTheWaitWithTheirError) {
    StartCore();
    const std::string tileFile = GameDir() + Packer::StoredName(kTile);
    // Moves the packed tile out of the way while the list still names it, so the load fails on the
    // file and not on the lookup.
    std::filesystem::rename(tileFile, tileFile + ".away");
    struct Case {
        std::string bundle;
        std::string error;
    } cases[] = {
        {kTile, kTile + " is not a valid asset bundle."},
        {kLevel, kTile + " is not a valid asset bundle."},  // its dependency failed
        {"unlisted.vantor3d", "[unlisted.vantor3d]本地资源未找到 offset=0"},
    };
    for (const auto& c : cases) {
        Engine::LogCapture log;
        // Two kinds of operation wait on the same bundle, and both must end without a result
        // instead of waiting for ever.
        auto bundleOp = AssetBundleManager::LoadAssetBundleAsync(c.bundle);
        auto assetOp = AssetBundleManager::LoadAssetAsync(c.bundle, "x", "Object");
        ASSERT_TRUE(EngineLoop::RunUntil([&] { return bundleOp->IsDone() && assetOp->IsDone(); }, 20)) << c.bundle;
        EXPECT_FALSE(bundleOp->GetAssetBundle());
        EXPECT_FALSE(assetOp->GetAsset<Engine::Object>());
        // More frames show that a finished operation stays finished and leaves the manager's list.
        EngineLoop::RunFrames(2);
        EXPECT_TRUE(bundleOp->IsDone());
        EXPECT_EQ(AssetBundleManager::OperationCount(), 0u) << c.bundle;
        // Each operation writes the error once.
        size_t errors = 0;
        for (const auto& line : log.Lines(Engine::LogType::Error)) errors += line.find(c.error) != std::string::npos;
        // One line from the bundle operation and one from the asset operation. For the level, the
        // text names the tile, the bundle that really failed.
        EXPECT_EQ(errors, 2u) << c.bundle;
    }
    // A retry once the file is back loads the bundle.
    std::filesystem::rename(tileFile + ".away", tileFile);
    // Loads the level, so its dependency has to be tried again too. An error kept from the first
    // attempt would end this one at once.
    auto retry = AssetBundleManager::LoadAssetAsync(kLevel, "Level1", "Object");
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return retry->IsDone(); }, 20));
    EXPECT_TRUE(retry->GetAsset<Engine::GameObject>()) << "an untyped load gives the object template";
    EXPECT_TRUE(AssetBundleManager::LoadErrors().count(kTile) == 0);
}

TEST_F(AssetBundleManagerTest, UnloadNowTakesTheBundleOffTheCountdown) {
    StartCore();
    AssetBundleManager::LoadAssetBundleAsync(kTile);
    Land();
    auto engineBundle = AssetBundleManager::LoadedAssetBundles().at(kTile)->m_AssetBundle;
    AssetBundleManager::UnloadAssetBundle(kTile);
    // The bundle is waiting on the countdown when it is unloaded, so its entry there has to go as
    // well.
    AssetBundleManager::UnloadBundleNow(kTile);
    EXPECT_FALSE(Loaded(kTile));
    EXPECT_FALSE(engineBundle->loaded());
    EXPECT_TRUE(AssetBundleManager::UnloadCountdown().empty());
    AssetBundleManager::LoadAssetBundleAsync(kTile);
    Land();
    // Longer than the delay: an entry left from the first load would take the newly loaded bundle
    // away in this time.
    RunSeconds(61);
    EXPECT_EQ(Count(kTile), 1);
}

TEST_F(AssetBundleManagerTest, UnloadAllExceptKeepsTheManifestTheListAndTheirDependencies) {
    struct Case {
        std::vector<std::string> keep;
        // What must remain, in the order the manager's map gives it, by name. The manifest bundle
        // puzzle stays even when nothing is asked for, and keeping the level keeps its tile and
        // config, although the config's count has been released.
        std::vector<std::string> left;
    } cases[] = {
        {{}, {"puzzle"}},
        {{kTile}, {"prefabs/tile.prefab.vantor3d", "puzzle"}},
        {{kLevel}, {kConfig, kLevel, kTile, "puzzle"}},
    };
    for (const auto& c : cases) {
        Restart();
        AssetBundleManager::LoadAssetBundleAsync(kLevel);
        Land();
        AssetBundleManager::UnloadAssetBundle(kConfig);  // an extra release makes an error-free countdown entry
        const int unused = Engine::Resources::unloadUnusedCount();
        // Called on the component, which sits on the manager's object, unlike the static calls
        // elsewhere in these tests.
        AssetBundleManager::ManagerObject()->GetComponent<AssetBundleManager>()->UnloadAllExcept(c.keep);
        std::vector<std::string> left;
        for (const auto& [name, entry] : AssetBundleManager::LoadedAssetBundles()) left.push_back(name);
        EXPECT_EQ(left, c.left);
        // Holds for bundles that were kept too: the config in the last case stays loaded but is no
        // longer waiting to be unloaded.
        EXPECT_TRUE(AssetBundleManager::UnloadCountdown().empty());
        EXPECT_EQ(AssetBundleManager::OperationCount(), 0u);
        // Unused resources are cleared once for the whole call, not once for each bundle.
        EXPECT_EQ(Engine::Resources::unloadUnusedCount(), unused + 1);
    }
}

TEST_F(AssetBundleManagerTest, RestartAfterShutdown) {
    StartCore();
    AssetBundleManager::LoadAssetBundleAsync(kLevel);
    Land();
    // Taken before the shutdown, which empties the map it is read from.
    auto engineBundle = AssetBundleManager::LoadedAssetBundles().at(kLevel)->m_AssetBundle;
    AssetBundleManager::Shutdown();
    EXPECT_FALSE(engineBundle->loaded());
    EXPECT_TRUE(AssetBundleManager::LoadedAssetBundles().empty());
    EXPECT_FALSE(AssetBundleManager::AssetBundleManifestObject);
    EXPECT_FALSE(AssetBundleManager::DependencyNames(kLevel));
    EngineLoop::Step();
    EXPECT_FALSE(Engine::GameObject::Find(AssetBundleManager::kObjectName));
    // Asks the engine and not the manager, so a bundle the manager had merely forgotten, the
    // manifest's included, would be found here.
    EXPECT_TRUE(Engine::AssetBundle::LoadedBundleNames().empty());

    // Unlike Restart, nothing is reset or handed over again, so the game name and the bundle
    // services have to outlive a shutdown.
    StartCore();
    auto op = AssetBundleManager::LoadAssetAsync(kLevel, "Level1", "Object");
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return op->IsDone(); }, 20));
    EXPECT_TRUE(op->GetAsset<Engine::GameObject>());
    // The level was still held when the manager shut down. A count of 1 shows that none of the old
    // references came back.
    EXPECT_EQ(Count(kTile), 1);
}
