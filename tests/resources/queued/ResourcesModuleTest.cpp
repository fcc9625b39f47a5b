/*
 * Drives the queued loader from request to release over a small packed game. A request only
 * registers a loader under its bundle name; the ticks run by the fixture start it, take a slot
 * from the load budget, and later answer the waiting callbacks with one shared handle. Most tests
 * therefore make requests, run frames until the answers arrive, and then check three things that
 * must balance again: the budget, the busy flag and the reference count in the bundle core. The
 * rest cover start-up with a first pack, failures, unloading, shutdown and downloads.
 */
#include "resources/queued/ResourcesModule.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/AsciiText.h"
#include "platform/Scene.h"
#include "resources/queued/DownloadQueue.h"
#include "tests/resources/queued/QueuedFixture.h"

using namespace GameFramework;
using Engine::EngineLoop;
using Handles = std::vector<std::shared_ptr<ResourcesInfo>>;

namespace {
// The key that LoadPrefab("UI/UIRoot") ends up with: the path in lower case, then ".prefab", then
// the bundle suffix.
const std::string kRoot = "ui/uiroot.prefab.vantor3d";

class ResourcesModuleTest : public QueuedFixture {};
}  // namespace

// The callbacks run in request order, but the handle is shared, so its arguments are those of the
// later request: both callbacks see "second".
TEST_F(ResourcesModuleTest, TwoRequestsInOneFrameShareOneLoadAndOneHandle) {
    Boot();
    std::vector<int> order;
    Handles got;
    auto first = module->LoadPrefab("UI/UIRoot", [&](const std::shared_ptr<ResourcesInfo>& h) {
        order.push_back(1);
        got.push_back(h);
    }, {std::string("first")});
    auto second = module->LoadPrefab("UI/UIRoot", [&](const std::shared_ptr<ResourcesInfo>& h) {
        order.push_back(2);
        got.push_back(h);
    }, {std::string("second")});
    EXPECT_EQ(first, second);
    EXPECT_EQ(module->requestedCount(), 1u);
    EXPECT_TRUE(got.empty());  // nothing starts before the next tick
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(got[0]->bundleName, kRoot);
    EXPECT_EQ(got[0]->GetArg<std::string>(0), "second");
    EXPECT_EQ(module->loaderCache().size(), 1u);
    EXPECT_EQ(Count(kRoot), 1);  // one load, one reference in the core
    // The slot taken by the load is back once the answers are out. A slot lost per load would
    // slowly starve the queue.
    EXPECT_EQ(module->loadBudget(), ResourcesModule::MaxLoadCount);
    EXPECT_FALSE(module->isBusy());
}

// A loaded bundle is still not answered inside LoadAsset itself. The callback waits for the next
// tick, so callers can rely on it coming after the call returns; LoadAssetNow is the form that
// differs.
TEST_F(ResourcesModuleTest, ALoadedBundleAnswersInTheNextStartPassWithoutASlot) {
    Boot();
    Handles got;
    module->LoadAsset("Data/Config", Record(got));
    ASSERT_TRUE(RunUntil([&] { return got.size() == 1; }));
    module->LoadAsset("Data/Config", Record(got), {7});
    EXPECT_EQ(got.size(), 1u);
    EngineLoop::Step();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], got[0]);
    // The existing handle takes over the new request's arguments, although no second load took
    // place.
    EXPECT_EQ(got[1]->GetArg<int>(0), 7);
    EXPECT_EQ(Count(kConfig), 1);
    EXPECT_EQ(module->loadBudget(), ResourcesModule::MaxLoadCount);
}

// One bundle more than the budget allows, so exactly one loader has to wait for a slot.
TEST_F(ResourcesModuleTest, TheBudgetKeepsAtMostAHundredLoadsInFlight) {
    std::map<std::string, std::string> files;
    boost::json::array bundles;
    for (int i = 0; i < 101; ++i) {
        files["Many/B" + std::to_string(i) + ".txt"] = std::to_string(i);
        bundles.push_back(boost::json::object{{"path", "Many/B" + std::to_string(i) + ".txt"}});
    }
    boost::json::object d = QueuedDescription();
    d["bundles"] = std::move(bundles);
    PackAndStart(d, files);
    Init();
    int answered = 0;
    int64_t firstAnswerFrame = -1;
    for (int i = 0; i < 101; ++i)
        module->LoadAsset("Many/B" + std::to_string(i) + ".txt", [&](const std::shared_ptr<ResourcesInfo>& h) {
            EXPECT_TRUE(h);
            // The post-increment makes this true for the first answer alone, the moment at which a
            // slot can first come free.
            if (answered++ == 0) firstAnswerFrame = Engine::Time::frameCount();
        });
    // The first tick starts 100 of the 101 loads and uses up the budget. The running count reads
    // 101 because it includes the loader that is still waiting.
    EngineLoop::Step();
    EXPECT_EQ(module->loadBudget(), 0);
    EXPECT_EQ(module->waitingCount(), 1u);
    EXPECT_EQ(module->runningCount(), 101);
    int64_t lastStartFrame = -1;
    ASSERT_TRUE(RunUntil([&] {
        EXPECT_GE(module->loadBudget(), 0);
        // While the last loader still waits, the next frame is the earliest in which it can start.
        // The value is overwritten until the list is empty, so what remains is the frame of the
        // actual start.
        if (module->waitingCount() == 1) lastStartFrame = Engine::Time::frameCount() + 1;
        return answered == 101;
    }, 60));
    // The 101st starts in the first tick after a report.
    EXPECT_EQ(lastStartFrame, firstAnswerFrame + 1);
    EXPECT_EQ(module->loadBudget(), ResourcesModule::MaxLoadCount);
    EXPECT_FALSE(module->isBusy());
}

// The first call finds nothing loaded and has to wait for frames like any other load. The second
// finds the bundle and calls back before it returns, with the same handle and without holding a
// slot afterwards.
TEST_F(ResourcesModuleTest, LoadAssetNowAnswersALoadedBundleInsideTheCall) {
    Boot();
    Handles got;
    module->LoadAssetNow("Data/Config", Record(got));
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(RunUntil([&] { return got.size() == 1; }));
    EXPECT_FALSE(module->isBusy());  // the immediate request never made the module busy
    module->LoadAssetNow("Data/Config", Record(got));
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1], got[0]);
    EXPECT_EQ(module->loadBudget(), ResourcesModule::MaxLoadCount);
}

// An immediate request must not start a second load beside the running one, or the core would hold
// two references for a single handle. It joins the callbacks already waiting instead.
TEST_F(ResourcesModuleTest, LoadAssetNowOnALoadingLoaderAddsItsCallbackToTheOneLoad) {
    Boot();
    Handles got;
    module->LoadAsset("Data/Config", Record(got));
    EngineLoop::Step();  // the load is running now
    ASSERT_EQ(module->loaderCache().at(kConfig)->state(), LoadState::State_Loading);
    module->LoadAssetNow("Data/Config", Record(got));
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(Count(kConfig), 1);  // one load routine
    EXPECT_EQ(module->loadBudget(), ResourcesModule::MaxLoadCount);
}

TEST_F(ResourcesModuleTest, LoadAssetNowStartsALoaderStillWaitingForASlot) {
    Boot();
    // A loader that joined the waiting list and was not started yet.
    Handles got;
    auto loader = module->LoadAsset("Data/Config", Record(got));
    // Called by hand to reach a state that normally passes within a tick: with false the loader
    // joins the waiting list and does not begin to load.
    loader->Start(false);
    ASSERT_EQ(module->waitingCount(), 1u);
    // The immediate request takes the loader off the waiting list and starts it. Were it left
    // there, a later tick could start it a second time; the reference count of 1 below rules that
    // out.
    module->LoadAssetNow("Data/Config", Record(got));
    EXPECT_EQ(module->waitingCount(), 0u);
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(Count(kConfig), 1);
    EXPECT_EQ(module->loadBudget(), ResourcesModule::MaxLoadCount);
}

// Every operation that names a bundle, with the bundle it asks for.
TEST_F(ResourcesModuleTest, BundleNames) {
    Boot();
    const LoadAssetCompleteHandler none;
    // Requests are stored as functions so that the size of the cache can be read just before each
    // one runs.
    struct Case {
        std::function<void()> request;
        std::string bundle;
    } cases[] = {
        {[&] { module->LoadAsset("Data/Config", none); }, "data/config.vantor3d"},
        {[&] { module->LoadPrefab("UI/UIRoot", none); }, "ui/uiroot.prefab.vantor3d"},
        {[&] { module->LoadAssetNoExtName("Extra/Raw.Bytes", none); }, "extra/raw.bytes"},
        {[&] { module->LoadAssetNow("Extra/Now", none); }, "extra/now.vantor3d"},
        {[&] { module->LoadScene("SampleScene", none); }, "scene/samplescene.vantor.vantor3d"},
        {[&] { module->LoadScene("Levels/Level1", none); }, "scene/levels/level1.vantor.vantor3d"},
        {[&] { module->LoadScene("Other.vantor3d", none); }, "scene/other.vantor3d.vantor.vantor3d"},
        {[&] { ResLoadHelper::LoadPrefab("Level1", none); }, "prefabs/level1.prefab.vantor3d"},
        {[&] { ResLoadHelper::LoadPrefabOri("UI/Panel", none); }, "ui/panel.prefab.vantor3d"},
        {[&] { ResLoadHelper::LoadModelPrefab("Hero", none); }, "model/hero.prefab.vantor3d"},
        {[&] { ResLoadHelper::LoadMaterial("Glow", none); }, "materials/glow.mat.vantor3d"},
        {[&] { ResLoadHelper::LoadTexture("Bg", none); }, "textures/bg.vantor3d"},
        {[&] { ResLoadHelper::LoadAsset("data/LayerCollisionMatrix.bytes", none); },
         "data/layercollisionmatrix.bytes.vantor3d"},
        {[&] { ResLoadHelper::LoadScene("Levels/Level2", none); }, "scene/levels/level2.vantor.vantor3d"},
    };
    // No frame runs in this test, so nothing is loaded and names that are not in the packed game
    // do no harm. Growth by exactly one entry also shows that a request makes one loader and that
    // no two rows share a name.
    for (const auto& c : cases) {
        const size_t before = module->loaderCache().size();
        c.request();
        EXPECT_EQ(module->loaderCache().size(), before + 1) << c.bundle;
        EXPECT_TRUE(module->loaderCache().count(c.bundle)) << c.bundle;
    }
    // The bundle name keeps the folder, while the scene is looked up by the last part of the path
    // in its original case: "Levels/Level1" gives "Level1".
    auto* scene = dynamic_cast<SceneLoader*>(module->loaderCache().at("scene/levels/level1.vantor.vantor3d").get());
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->sceneName, "Level1");
}

// The progress callback is recorded with its frame number, so the test can check the timing as
// well as the values.
TEST_F(ResourcesModuleTest, ASceneLoadReportsProgressOncePerFrameThenOne) {
    Boot();
    Engine::LogCapture log;
    std::vector<std::pair<int64_t, float>> progress;
    Handles got;
    int64_t requestFrame = Engine::Time::frameCount();
    auto loader = module->LoadScene("SampleScene", Record(got), false,
                                    [&](float p) { progress.emplace_back(Engine::Time::frameCount(), p); });
    ASSERT_TRUE(RunUntil([&] { return got.size() == 1; }));
    EXPECT_FALSE(got[0]);  // scene loads make no handle
    EXPECT_EQ(Engine::SceneManager::GetActiveScene()->name(), "SampleScene");
    ASSERT_TRUE(Engine::GameObject::Find("Board"));  // built from the bundle's scene
    ASSERT_GE(progress.size(), 2u);
    // Requests start in the tick after the call, and the first report comes in a later frame than
    // the start.
    const int64_t startFrame = requestFrame + 1;
    EXPECT_GT(progress.front().first, startFrame);
    // Consecutive frame numbers prove both halves of the rule: no frame is skipped and none
    // reports twice.
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_EQ(progress[i].first, progress[i - 1].first + 1) << i;
    EXPECT_EQ(progress.back().second, 1.0f);
    // The value 1 is kept for the final report, so a caller can take it as the end of the load.
    for (size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_LT(progress[i].second, 1.0f);
    EXPECT_EQ(log.Count("Finished loading scene SampleScene in "), 1u);
    EXPECT_EQ(log.Count("当前场景 SampleScene"), 1u);
    EXPECT_EQ(loader->state(), LoadState::State_Complete);
    EXPECT_EQ(module->loadBudget(), ResourcesModule::MaxLoadCount);
    EXPECT_TRUE(module->resourcesQorv());  // the routine host survives the single load
    // Each start pass loads the scene again.
    module->LoadScene("SampleScene", Record(got));
    // Read before any frame has run, so this is still the object of the first load. A different id
    // afterwards shows that the scene was built anew and not reused.
    const int board = Engine::GameObject::Find("Board")->GetInstanceID();
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    EXPECT_EQ(log.Count("Finished loading scene SampleScene in "), 2u);
    ASSERT_TRUE(Engine::GameObject::Find("Board"));
    EXPECT_NE(Engine::GameObject::Find("Board")->GetInstanceID(), board);
}

// The answer is null here as it is for a scene that loads, so the callback alone cannot tell the
// two apart. The log lines do: the error appears and the finished line does not.
TEST_F(ResourcesModuleTest, ASceneThatCannotBeLoadedFailsWithoutTheFinishedLine) {
    Boot();
    Engine::LogCapture log;
    Handles got;
    // The bundle is listed and loads; it holds no scene of that name.
    module->LoadScene("Levels/Level1", Record(got));
    ASSERT_TRUE(RunUntil([&] { return got.size() == 1; }));
    EXPECT_FALSE(got[0]);
    EXPECT_EQ(log.Count("Cant load AB : scene/levels/level1.vantor.vantor3d"), 1u);
    EXPECT_EQ(log.Count("Finished loading scene"), 0u);
    EXPECT_EQ(module->loadBudget(), ResourcesModule::MaxLoadCount);
}

// Both kinds of loader sit in one cache under the bundle name, so a name belongs to whichever kind
// asked first. The test tries both orders, and the refused call returns null.
TEST_F(ResourcesModuleTest, OneNameIsEitherAnAssetBundleOrASceneBundle) {
    Boot();
    Engine::LogCapture log;
    const LoadAssetCompleteHandler none;
    // LoadAssetNoExtName takes the name without adding a suffix, which lets the test hit the very
    // key that LoadScene builds from "SampleScene".
    EXPECT_TRUE(module->LoadAssetNoExtName("scene/samplescene.vantor.vantor3d", none));
    EXPECT_FALSE(module->LoadScene("SampleScene", none));
    EXPECT_EQ(log.Count("资源[scene/samplescene.vantor.vantor3d]已作为资源包加载，不能作为场景加载"), 1u);
    EXPECT_TRUE(module->LoadScene("Levels/Level1", none));
    EXPECT_FALSE(module->LoadAssetNoExtName("scene/levels/level1.vantor.vantor3d", none));
    EXPECT_EQ(log.Count("资源[scene/levels/level1.vantor.vantor3d]已作为场景加载，不能作为资源包加载"), 1u);
}

// The default description lists no first pack. That is logged but is no failure: completion is
// reported inside Init, before any frame runs.
TEST_F(ResourcesModuleTest, WithoutAFirstPackInitCompletesAtOnce) {
    Engine::LogCapture log;
    PackAndStart();
    Init();
    EXPECT_EQ(initCompletions, 1);
    EXPECT_TRUE(module->IsInitialized);
    EXPECT_EQ(log.Count("Not found element in patch manifest : firstpack.vantor3d"), 1u);
    EXPECT_EQ(log.Count("ResourcesModule初始化完成"), 1u);
    ASSERT_TRUE(module->resourcesQorv());
    EXPECT_EQ(module->resourcesQorv()->gameObject()->name(), "ResourcesQorv");
    // A second Init only reports.
    Init();
    // The completion callback fires again, while the log line stays at one, so the start-up work
    // itself was not repeated.
    EXPECT_EQ(initCompletions, 2);
    EXPECT_EQ(log.Count("ResourcesModule初始化完成"), 1u);
}

// Here completion has to wait for the pack, so it comes some frames after Init and not inside it.
TEST_F(ResourcesModuleTest, TheFirstPackServesTheBundlesItCarries) {
    Engine::LogCapture log;
    PackAndStart(QueuedDescription({"Prefabs/Tile.prefab", "Pair"}));
    Init();
    EXPECT_EQ(initCompletions, 0);
    ASSERT_TRUE(RunUntil([&] { return initCompletions == 1; }));
    EXPECT_EQ(log.Count("加载firstpack"), 1u);
    EXPECT_EQ(log.Count("ResourcesModule初始化完成"), 1u);
    const auto& packs = ResourcesModule::packBundles();
    // One entry per carried bundle, both pointing at the same pack: a bundle inside the pack is
    // found by its own name.
    ASSERT_EQ(packs.size(), 2u);
    const auto pack = packs.at(kTile);
    EXPECT_EQ(packs.at("pair.vantor3d"), pack);

    Handles got;
    module->LoadPrefab("Prefabs/Tile", Record(got));
    EngineLoop::Step();  // completes in the first step of its routine
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0]->assetBundle, pack);
    // A count of -1 means the core has no entry for the bundle, unlike 0, which is a bundle it
    // holds without references.
    EXPECT_EQ(Count(kTile), -1);  // the core never loaded it
    EXPECT_EQ(log.Count("触发firstpackLoad:[prefabs/tile.prefab.vantor3d],bundle[firstpack.vantor3d]"), 1u);
    EXPECT_EQ(got[0]->LoadAsset<Engine::TextAsset>(nullptr, "Tile")->text(), "tile");
    EXPECT_EQ(module->loadBudget(), ResourcesModule::MaxLoadCount);
}

// The registry is static and needs no started module. The three calls cover a new entry, the same
// bundle with the same pack, and a bundle claimed by a second pack; the last two change nothing
// and log one line each.
TEST_F(ResourcesModuleTest, PackRegistrationKeepsTheFirstPack) {
    auto Bundle = [](const std::string& name) {
        Engine::BundleWriter writer(name);
        writer.AddText("assets/x.txt", "x");
        return Engine::AssetBundle::LoadFromMemory(writer.Build());
    };
    auto packA = Bundle("packa.vantor3d");
    auto packB = Bundle("packb.vantor3d");
    ASSERT_TRUE(packA && packB);
    Engine::LogCapture log;
    ResourcesModule::AddABPack({"a.vantor3d", "b.vantor3d"}, packA);
    ResourcesModule::AddABPack({"a.vantor3d"}, packA);
    // "b.vantor3d" already belongs to packA, so this claim is reported and the entry stays as it
    // was.
    ResourcesModule::AddPackEntry("b.vantor3d", packB);
    EXPECT_EQ(ResourcesModule::packBundles().at("a.vantor3d"), packA);
    EXPECT_EQ(ResourcesModule::packBundles().at("b.vantor3d"), packA);
    EXPECT_EQ(log.Count("资源[{aseetBundleName}]已经添加到pack[packa.vantor3d]中，无需添加"), 1u);
    EXPECT_EQ(log.Count("错误的资源引用：资源[{aseetBundleName}]存在于多个pack中:[packb.vantor3d] [packa.vantor3d]"), 1u);
}

// Each way the first pack can fail leaves start-up waiting with the error line.
TEST_F(ResourcesModuleTest, FirstPackFailures) {
    const std::string list = dataDir() + "/Resources/firstpack.json";
    // The first three cases spoil the list of carried bundles, the last one the pack file itself.
    struct Case {
        const char* what;
        std::function<void()> spoil;
    } cases[] = {
        {"no resource", [&] { std::filesystem::remove(list); }},
        {"not JSON", [&] { TestSupport::WriteFile(list, "[\"a"); }},
        {"no array of texts", [&] { TestSupport::WriteFile(list, "[1]"); }},
        {"broken pack bundle", [&] { TestSupport::WriteFile(StoredFile("firstpack.vantor3d"), "not a bundle"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the completion count and the module left by the previous case, so the zero
        // checked below belongs to this case.
        Restart();
        PackAndStart(QueuedDescription({"Prefabs/Tile.prefab"}));
        // Has to come after packing, which writes these files, and before Init, which reads them.
        c.spoil();
        Engine::LogCapture log;
        Init();
        // A predicate that stays false simply runs ten frames, which gives a late completion the
        // chance to show up.
        RunUntil([] { return false; }, 10);
        EXPECT_EQ(initCompletions, 0);
        EXPECT_EQ(log.Count("FirstPackError，请检测首包资源是否存在"), 1u);
        EXPECT_TRUE(ResourcesModule::packBundles().empty());
    }
}

// A bundle that cannot be loaded answers every waiting requester with null, once,
// gives the slot back, keeps no handle, and the next request tries again.
TEST_F(ResourcesModuleTest, LoadFailuresAndTheRetry) {
    // The two cases fail at different points: one bundle is missing from the manifest, the other
    // is listed but has unusable content.
    struct Case {
        const char* path;
        bool spoilFile;  // a listed bundle whose file is no bundle; else an unlisted bundle
    } cases[] = {{"Nothing/Here", false}, {"UI/UIRoot.prefab", true}};
    Boot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string bundle = Engine::AsciiLower(c.path) + ".vantor3d";
        std::string saved;
        if (c.spoilFile) {
            // The good bytes are kept so that the file can be mended before the retry.
            saved = TestSupport::ReadFile(StoredFile(bundle));
            TestSupport::WriteFile(StoredFile(bundle), "not a bundle");
        }
        std::vector<std::string> messages;
        // The listener is scoped to one pass of the loop, so the messages of one case do not run
        // into the next.
        auto listener = MsgDispatcher::AddScopedEventListener("GF_ResLoadError", [&](ObjectArray* args) {
            messages.push_back(args && !args->empty() ? std::any_cast<std::string>((*args)[0]) : "");
        });
        Engine::LogCapture log;
        Handles got;
        module->LoadAsset(c.path, Record(got));
        module->LoadAsset(c.path, Record(got));
        ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
        // A few frames more than needed, so that a second answer or a second error message would
        // be caught.
        EngineLoop::RunFrames(3);
        EXPECT_EQ(got, (Handles{nullptr, nullptr}));
        // Two requesters but one message: the event belongs to the failed load, not to the
        // callbacks.
        EXPECT_EQ(messages, std::vector<std::string>{bundle});
        EXPECT_EQ(log.Count("加载资源发生错误"), 1u);
        EXPECT_EQ(log.Count("Cant load AB : " + bundle), 1u);
        EXPECT_FALSE(module->loadedAssetBundle().count(bundle));
        // The loader stays in the cache but is back in its first state, which is what lets the
        // next request start it again.
        EXPECT_EQ(module->loaderCache().at(bundle)->state(), LoadState::State_None);
        EXPECT_EQ(module->loadBudget(), ResourcesModule::MaxLoadCount);
        EXPECT_FALSE(module->isBusy());

        if (c.spoilFile) TestSupport::WriteFile(StoredFile(bundle), saved);
        module->LoadAsset(c.path, Record(got));
        ASSERT_TRUE(RunUntil([&] { return got.size() == 3; }));
        EXPECT_EQ(static_cast<bool>(got[2]), c.spoilFile) << "the retry loads the mended bundle";
        // The capture still holds the line of the first failure: the mended bundle leaves it at 1,
        // the unlisted one fails again and makes it 2.
        EXPECT_EQ(log.Count("Cant load AB : " + bundle), c.spoilFile ? 1u : 2u);
    }
}

// Unloading by handle and by name must end in the same state: handle released, loader reset, and
// no reference left in the core.
TEST_F(ResourcesModuleTest, UnloadByHandleAndByName) {
    Boot();
    Handles got;
    module->LoadPrefab("UI/UIRoot", Record(got));
    ASSERT_TRUE(RunUntil([&] { return got.size() == 1; }));
    auto handle = got[0];
    ASSERT_EQ(Count(kRoot), 1);
    Engine::LogCapture log;
    module->UnloadUnusedBundle(handle);
    EXPECT_EQ(log.Count("准备卸载资源：[ui/uiroot.prefab.vantor3d]"), 1u);
    EXPECT_TRUE(handle->isReleased());
    EXPECT_FALSE(handle->assetBundle);
    EXPECT_TRUE(module->loadedAssetBundle().empty());
    EXPECT_EQ(module->loaderCache().at(kRoot)->state(), LoadState::State_None);
    EXPECT_EQ(Count(kRoot), 0);  // the loader's reference is given back
    // A caller may still hold a released handle. Unloading it again is just logged, and the count
    // stays at 0 instead of dropping below it.
    module->UnloadUnusedBundle(handle);
    EXPECT_EQ(log.Count("卸载资源失败,资源已经被释放了[ui/uiroot.prefab.vantor3d]"), 1u);
    EXPECT_EQ(Count(kRoot), 0);

    // The name is put in lower case and given the suffix before the lookup, as the logged name
    // shows.
    module->UnloadUnusedBundle(std::string("Never/Loaded"));
    EXPECT_EQ(log.Count("卸载资源失败，未找到资源：[never/loaded.vantor3d]"), 1u);

    // The next request makes a new handle with a new reference.
    module->LoadPrefab("UI/UIRoot", Record(got));
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    EXPECT_NE(got[1], handle);
    EXPECT_EQ(Count(kRoot), 1);
    // The form taking a name wants the asset path with ".prefab", which it turns into the same key
    // that LoadPrefab produced.
    module->UnloadUnusedBundle(std::string("UI/UIRoot.prefab"));
    EXPECT_TRUE(got[1]->isReleased());
    EXPECT_EQ(Count(kRoot), 0);
}

TEST_F(ResourcesModuleTest, UnloadAllKeepsTheConfigAndTheListedBundles) {
    Boot();
    Handles got;
    module->LoadAsset("Data/Config", Record(got));
    module->LoadPrefab("UI/UIRoot", Record(got));
    module->LoadPrefab("Prefabs/Tile", Record(got));
    ASSERT_TRUE(RunUntil([&] { return got.size() == 3; }));
    // Held by the test because the module drops its own entry, and the handle is checked after
    // that.
    const auto root = module->GetBundleInfo(kRoot);
    Engine::LogCapture log;
    // Two spellings of one bundle. Both become prefabs/tile.prefab.vantor3d, so the second is
    // logged as a duplicate and the bundle is still kept once.
    std::vector<std::string> keep{"Prefabs/Tile.prefab", "prefabs/tile.prefab"};
    module->UnloadAllAssetBundle(keep);
    EXPECT_EQ(keep.back(), "data/config");  // the list form appends to the caller's list
    EXPECT_EQ(log.Count("ResourcesModule:开始卸载所有资源"), 1u);
    EXPECT_EQ(log.Count("ResourcesModule:保留资源[prefabs/tile.prefab.vantor3d]"), 1u);
    EXPECT_EQ(log.Count("ResourcesModule:资源重复[prefabs/tile.prefab.vantor3d]"), 1u);
    EXPECT_EQ(log.Count("ResourcesModule:保留资源[data/config.vantor3d]"), 1u);
    EXPECT_EQ(log.Count("ResourcesModule：开始卸载资源异常，_loaderCache个数[3]和_loadedAssetBundle个数[3]"), 1u);
    // The loaders of the tile and the config remain; the one for the root is removed from the
    // cache, not merely reset.
    EXPECT_EQ(module->loaderCache().size(), 2u);
    EXPECT_FALSE(module->loaderCache().count(kRoot));
    EXPECT_FALSE(module->GetBundleInfo(kRoot));
    EXPECT_TRUE(root->isReleased());
    EXPECT_FALSE(root->assetBundle);
    EXPECT_FALSE(Loaded(kRoot));
    EXPECT_TRUE(Loaded(kConfig));
    EXPECT_TRUE(Loaded(kTile));
    EXPECT_EQ(module->loadBudget(), ResourcesModule::MaxLoadCount);
    EXPECT_FALSE(module->isBusy());

    // The array form leaves the caller's list alone.
    const std::vector<std::string> none;
    // Being const, the list selects the form that cannot append to it. The config survives even
    // though the list does not name it, while the tile, kept last time, now goes.
    module->UnloadAllAssetBundle(none);
    EXPECT_TRUE(none.empty());
    EXPECT_FALSE(Loaded(kTile));
    EXPECT_TRUE(Loaded(kConfig));
}

// The config is always kept, so its loader outlives the unload even though its load is cut short.
// The waiting callback is neither answered nor dropped until somebody asks for the bundle again.
TEST_F(ResourcesModuleTest, AKeptLoaderStoppedMidLoadAnswersAtItsNextRequest) {
    Boot();
    Handles got;
    module->LoadAsset("Data/Config", Record(got));
    EngineLoop::Step();
    auto loader = module->loaderCache().at(kConfig);
    ASSERT_EQ(loader->state(), LoadState::State_Loading);
    module->UnloadAllAssetBundle(std::vector<std::string>{});
    EXPECT_EQ(loader->state(), LoadState::State_None);
    EXPECT_EQ(loader->waitingCallbacks(), 1u);
    // Nothing restarts the load by itself: the loader went back to its first state and sits there
    // until a new request arrives.
    EngineLoop::RunFrames(5);
    EXPECT_TRUE(got.empty());
    module->LoadAsset("Data/Config", Record(got));
    // Both the callback from before the unload and the new one are answered, in one go and with
    // one handle.
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0], got[1]);
    EXPECT_EQ(Count(kConfig), 1);  // the stopped load's reference was given back
    EXPECT_EQ(module->loadBudget(), ResourcesModule::MaxLoadCount);
}

// A load in flight when every bundle is unloaded gives its core reference back,
// whether its loader is dropped or kept: the bundle lands with no reference, and
// the next request holds the only one.
TEST_F(ResourcesModuleTest, UnloadAllGivesBackTheReferenceOfEveryLoadInFlight) {
    // The keep list decides whether the loader stays in the cache; the reference count has to come
    // out the same either way.
    const struct {
        const char* what;
        std::vector<std::string> keep;
        bool loaderKept;
    } cases[] = {
        {"dropped loader", {}, false},
        {"kept loader", {"Prefabs/Tile.prefab"}, true},
    };
    for (const auto& c : cases) {
        Boot();
        Handles got;
        module->LoadPrefab("Prefabs/Tile", Record(got));
        // A single tick starts the load without finishing it, which is the window this test is
        // about.
        EngineLoop::Step();
        auto loader = module->loaderCache().at(kTile);
        ASSERT_EQ(loader->state(), LoadState::State_Loading) << c.what;
        ASSERT_FALSE(Loaded(kTile)) << c.what;  // still in flight
        module->UnloadAllAssetBundle(c.keep);
        EXPECT_EQ(module->loaderCache().count(kTile) != 0, c.loaderKept) << c.what;
        // The core finishes the load it has begun, so frames must run before the count means
        // anything.
        EngineLoop::RunFrames(10);
        EXPECT_TRUE(got.empty()) << c.what;
        EXPECT_EQ(Count(kTile), 0) << c.what;  // landed, held by nobody
        module->LoadPrefab("Prefabs/Tile", Record(got));
        // The number of answers depends on the case: a kept loader also answers its old callback,
        // a dropped one does not. Waiting for a last answer that is not null fits both.
        ASSERT_TRUE(RunUntil([&] { return !got.empty() && got.back(); })) << c.what;
        EXPECT_EQ(Count(kTile), 1) << c.what;
        // Boot packs again and expects exactly one completion, so the state of this case has to be
        // cleared first.
        Restart();
    }
}

TEST_F(ResourcesModuleTest, ShutdownDropsLoadersAndHandlesButNoBundle) {
    Boot();
    Handles got;
    module->LoadAsset("Data/Config", Record(got));
    ASSERT_TRUE(RunUntil([&] { return got.size() == 1; }));
    Engine::GameObject* host = module->resourcesQorv()->gameObject();
    module->Shutdown();
    EXPECT_FALSE(module->IsInitialized);
    EXPECT_TRUE(module->loaderCache().empty());
    EXPECT_TRUE(module->loadedAssetBundle().empty());
    EXPECT_FALSE(module->resourcesQorv());
    EXPECT_TRUE(host->destroyed());
    // Shutdown forgets the module's own records, but the bundle stays loaded in the core.
    EXPECT_TRUE(Loaded(kConfig));
    // A handle kept by its requester can still be unloaded after a new Init.
    Init();
    // The module no longer lists this handle, yet a requester that kept it can still release it,
    // and the next request then gets a usable one.
    module->UnloadUnusedBundle(got[0]);
    EXPECT_TRUE(got[0]->isReleased());
    module->LoadAsset("Data/Config", Record(got));
    ASSERT_TRUE(RunUntil([&] { return got.size() == 2; }));
    EXPECT_TRUE(got[1]);
}

// The switch is thrown after a normal start, so the refusals come from the setting and not from a
// module that is not ready.
TEST_F(ResourcesModuleTest, WithPackageLoadingOnTheFrontRefusesEveryCall) {
    Boot();
    AppSetting::SetUseNewRes(true);
    Engine::LogCapture log;
    const LoadAssetCompleteHandler none;
    // The two atlas calls differ in how they refuse: the callback form must not call back at all,
    // while the awaitable form is already complete and holds null.
    const std::function<void()> calls[] = {
        [&] { EXPECT_FALSE(ResLoadHelper::LoadAsset("Data/Config", none)); },
        [&] { ResLoadHelper::LoadAssetNow("Data/Config", none); },
        [&] { ResLoadHelper::LoadAssetNoExtName("data/config", none); },
        [&] { ResLoadHelper::LoadPrefab("Level1", none); },
        [&] { ResLoadHelper::LoadPrefabOri("UI/UIRoot", none); },
        [&] { ResLoadHelper::LoadModelPrefab("Hero", none); },
        [&] { ResLoadHelper::LoadTexture("Bg", none); },
        [&] { ResLoadHelper::LoadMaterial("Glow", none); },
        [&] { ResLoadHelper::LoadScene("SampleScene", none); },
        [&] { ResLoadHelper::LoadSpriteAtlas("Common", [](std::shared_ptr<Engine::SpriteAtlas>) { FAIL(); }); },
        [&] {
            auto atlas = ResLoadHelper::LoadSpriteAtlasAsync("Common");
            ASSERT_TRUE(atlas.IsCompleted());
            EXPECT_FALSE(atlas.Result());
        },
    };
    size_t expected = 0;
    for (const auto& call : calls) {
        call();
        // Counting up by one per call shows that each helper logs the refusal exactly once, with
        // no helper passing through a second one that logs too.
        EXPECT_EQ(log.Count("当前使用的是新资源加载，请使用NewResLoadHelper"), ++expected);
    }
    EXPECT_TRUE(module->loaderCache().empty());
    // The module's own tick does nothing either.
    module->LoadAsset("Data/Config", none);
    // A direct call to the module still registers the request; it is the tick that leaves it
    // alone, so the count stays at 1 and nothing is loaded.
    EngineLoop::RunFrames(3);
    EXPECT_EQ(module->requestedCount(), 1u);
    EXPECT_FALSE(Loaded(kConfig));
}

// The test plays the download queue itself: the hooks record what the module asks for and hand out
// task ids.
TEST_F(ResourcesModuleTest, DownloadsGoThroughTheInstalledQueue) {
    Boot();
    struct Recorded {
        std::vector<std::string> adds;
        std::vector<std::pair<int, int>> priorities;
    } rec;
    // Stands for the tasks in the queue, from url to id. It is what lets a second request for one
    // url be recognised.
    std::map<std::string, int> tasks;
    DownloadQueue::Hook().HaveDownTask = [&](const std::string& url) -> std::optional<int> {
        auto it = tasks.find(url);
        return it == tasks.end() ? std::nullopt : std::optional<int>(it->second);
    };
    DownloadQueue::Hook().AddDownload = [&](const std::string& local, const std::string& url) {
        rec.adds.push_back(local + "|" + url);
        // The right side of an assignment is evaluated first, since C++17, so the size is read
        // before the new key is added: the first task gets 0 + 10 = 10.
        return tasks[url] = static_cast<int>(tasks.size()) + 10;
    };
    DownloadQueue::Hook().ChangeDownTaskPriority = [&](int id, int priority) { rec.priorities.emplace_back(id, priority); };

    // The streaming list has every bundle locally: no download.
    Engine::LogCapture log;
    // -1 means that no download task was made.
    EXPECT_EQ(module->DownloadAsset(kConfig, 3), -1);
    EXPECT_EQ(log.Count("不进行资源下载-因为资源已经存在与本地=" + kConfig), 1u);

    // Services that have nothing locally.
    struct Remote : IBundleServices {
        bool CheckContentIntegrity(const std::string&) override { return true; }
        BundleAssetInfo GetAssetBundleInfo(const std::string& name) override {
            return BundleAssetInfo(name, "/local/" + name, "https://cdn/" + name, 1, false, "", std::nullopt, false);
        }
        RawAssetInfo GetRawAssetInfo(const std::string& name) override { return RawAssetInfo(name, ""); }
        // This answer is what opens the way to a download; the local path and the url given above
        // then end up in the recorded add.
        bool CheckHaveLocalAsset(const std::string&) override { return false; }
    };
    ResourcesModule::bundleServices = std::make_shared<Remote>();
    const int id = module->DownloadAsset("a.vantor3d", 5);
    EXPECT_EQ(id, 10);
    EXPECT_EQ(rec.adds, std::vector<std::string>{"/local/a.vantor3d|https://cdn/a.vantor3d"});
    EXPECT_TRUE(rec.priorities.empty());
    // The url already has a task, so its id comes back and the new priority 7 is passed on instead
    // of a second add.
    EXPECT_EQ(module->DownloadAsset("a.vantor3d", 7), id);
    EXPECT_EQ(log.Count("资源已经在等待下载中a.vantor3d"), 1u);
    EXPECT_EQ(rec.priorities, (std::vector<std::pair<int, int>>{{id, 7}}));
    EXPECT_EQ(rec.adds.size(), 1u);

    // With the hooks gone there is no queue to take the request, so even a bundle that is missing
    // locally gives -1.
    DownloadQueue::ResetForTests();
    EXPECT_EQ(module->DownloadAsset("b.vantor3d", 1), -1);
}
