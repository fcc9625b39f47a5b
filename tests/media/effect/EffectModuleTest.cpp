// The effect module over the game's packed effect templates: the table injected or
// read from "EffectConfig", showing by kind under the caller's parent or a root,
// the live effects by UID, closing and shutting down.
#include "tests/media/effect/EffectFixture.h"

namespace EffectTests {
namespace {

using Engine::LogCapture;
using Engine::LogType;

// Checks the module as a whole: where its table comes from, under which object an effect is
// placed, which effects are live and what closing and shutdown leave behind. Row builds table rows
// for the tests that inject a table with SetEffectData, while the others call UseConfig and let
// the table come from the config bundle. Show returns a UID, or 0 when nothing was made, and that
// UID is the key for Get, GetEffectDuration and Close. The roots are shared between effects and
// made on demand, so they are counted by name.
EffectData Row(int id, EffectType type, const std::string& res, double duration = 0) {
    EffectData row;
    row.id = id;
    row.type = static_cast<int32_t>(type);
    row.res = res;
    row.duration = duration;
    return row;
}

class EffectModuleTest : public EffectFixture {};

TEST_F(EffectModuleTest, PriorityAndImmediateInitialisation) {
    EXPECT_EQ(effects->Priority(), 20);
    int callbacks = 0;
    // Ends the running module first, so that the Init below starts it anew with the callback
    // already in place.
    effects->Shutdown();
    effects->InitCallback = [&] { ++callbacks; };
    effects->Init({});
    EXPECT_TRUE(effects->IsInitialized);
    // The callback has run by the time Init returns, since no frame was stepped in between.
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(effects->Table().empty());
    // Being initialised and having a table are two separate states. Init alone leaves the table
    // empty and not ready.
    EXPECT_FALSE(effects->IsTableReady());
}

TEST_F(EffectModuleTest, AnInjectedTableIsNeverCompletedFromTheConfig) {
    UseConfig();
    effects->SetEffectData({{1, Row(1, EffectType::Normal, "StarBurst")}});
    // Opened after the injection, so the absence of the table message below speaks for the Show
    // call alone.
    LogCapture log;
    // The config bundle is available here, yet an injected table counts as complete, so an id it
    // lacks is simply not found.
    EXPECT_EQ(effects->Show(2, nullptr), 0) << "id 2 is in EffectConfig, not in the injected table";
    EXPECT_TRUE(log.Contains("未找到ID[2]为的特效"));
    EXPECT_FALSE(log.Contains("Effect:设置特效数据"));
    EXPECT_EQ(effects->LiveCount(), 0u);
    EXPECT_EQ(effects->GetEffectDataById(2), nullptr);
    ASSERT_NE(effects->GetEffectDataById(1), nullptr);
    EXPECT_EQ(effects->GetEffectDataById(1)->res, "StarBurst");
}

TEST_F(EffectModuleTest, ReadingWaitsForTheConfigBundleAndKeepsTheFirstRowOfAnId) {
    {
        LogCapture log;
        // Without the bundle the read gives up and leaves the table not ready, which is what
        // allows the later attempt to succeed.
        effects->ReadEffectData();
        EXPECT_TRUE(log.Contains("Effect:配置文件AB资源为null"));
        EXPECT_FALSE(effects->IsTableReady());
        EXPECT_EQ(effects->Show(1, nullptr), 0);
    }
    UseConfig();
    LogCapture log;
    effects->ReadEffectData();
    EXPECT_TRUE(effects->IsTableReady());
    EXPECT_EQ(log.Count("表[EffectConfig]中有相同键(7)"), 1u);
    // The shorter text matches the message for any id, so a count of 1 shows that 7 is the only
    // repeated id.
    EXPECT_EQ(log.Count("中有相同键"), 1u);
    ASSERT_NE(effects->GetEffectDataById(7), nullptr);
    // The first row with id 7 is kept, and the later one is reported and dropped.
    EXPECT_EQ(effects->GetEffectDataById(7)->res, "Dust");
    EXPECT_EQ(effects->GetEffectDataById(7)->type, 3);
    EXPECT_EQ(effects->Table().size(), 8u);
    EXPECT_DOUBLE_EQ(effects->GetEffectDataById(1)->duration, 2.0);
    // Once ready, it is never read again.
    log.Clear();
    effects->ReadEffectData();
    EXPECT_FALSE(log.Contains("Effect:设置特效数据"));
}

TEST_F(EffectModuleTest, EachKindGoesUnderTheGivenParentOrItsRoot) {
    UseConfig();
    GameObject* holder = GameObject::CreateWith<Engine::RectTransform>("holder");
    holder->transform()->SetParent(canvas->transform(), false);
    holder->transform()->setPosition({2, 3, 0});
    struct Case {
        const char* what;
        int id;
        Engine::Transform* parent;
        std::string parentName;  // of the loaded object's parent
    };
    const Case cases[] = {
        {"a UI effect without parent", 2, nullptr, EffectModule::kUIRootName},
        {"a UI effect under a parent", 2, holder->transform(), "holder"},
        {"a fly effect without parent", 3, nullptr, EffectModule::kUIRootName},
        {"a scene effect without parent", 5, nullptr, EffectModule::kWorldRootName},
        {"a kind beyond the scene's", 9, nullptr, EffectModule::kWorldRootName},
        {"a line effect: always the line root", 4, holder->transform(), EffectModule::kLineRootName},
    };
    for (const Case& c : cases) {
        const int uid = effects->Show(c.id, {}, {}, {5, 5, 0}, 30, c.parent, -1, -1);
        ASSERT_NE(uid, 0) << c.what;
        std::shared_ptr<BaseEffect> e = effects->Get(uid);
        ASSERT_TRUE(e) << c.what;
        // The kind is checked through its empty folder, because there will be no object whose
        // parent could be looked at.
        if (c.id == 9) {
            // "Effect/Dust" is no template: the effect ends once its load has finished.
            EXPECT_EQ(e->getEffectFolder(), "");
            EXPECT_TRUE(FramesUntil([&] { return !effects->Get(uid); })) << c.what;
            continue;
        }
        ASSERT_TRUE(Loaded(e)) << c.what;
        EXPECT_EQ(e->gameObject->transform()->parent()->gameObject()->name(), c.parentName) << c.what;
    }
    // Each root once: the UI effect root under the UI canvas, the world one kept
    // across scene loads, the line root under the UI root with its own canvas.
    EXPECT_EQ(Named(EffectModule::kUIRootName), 1u);
    EXPECT_EQ(effects->GetUIEffectRoot()->transform()->parent(), canvas->transform());
    EXPECT_EQ(Named(EffectModule::kLineRootName), 1u);
    Engine::RectTransform* line = effects->GetLineEffectRoot();
    EXPECT_EQ(line->parent(), ui->UIRoot.get());
    auto* lineCanvas = line->gameObject()->GetComponent<Engine::Canvas>();
    ASSERT_NE(lineCanvas, nullptr);
    // A nested canvas follows the sorting of the canvas above it unless it overrides it, so
    // without this flag the order 100 and the layer Top would have no effect.
    EXPECT_TRUE(lineCanvas->overrideSorting);
    EXPECT_EQ(lineCanvas->sortingOrder, 100);
    EXPECT_EQ(lineCanvas->sortingLayerName, "Top");
    const Engine::Ref<GameObject> world = effects->GetWorldEffectRoot();
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Next"));
    Frames(1);
    // The handle is checked first and the getter after it. The same pointer shows that the root
    // survived the scene load and was not made anew.
    EXPECT_TRUE(world);
    EXPECT_EQ(effects->GetWorldEffectRoot(), world.get());
    EXPECT_EQ(Named(EffectModule::kWorldRootName), 1u);
}

TEST_F(EffectModuleTest, NothingMadeIsZeroAndNothingLive) {
    UseConfig();
    LogCapture log;
    EXPECT_EQ(effects->Show(42, nullptr), 0);
    EXPECT_TRUE(log.Contains("未找到ID[42]为的特效"));
    // The parent gives a line its starting point, so without one nothing is created and no UID
    // comes back.
    EXPECT_EQ(effects->Show(4, {}, {}, {1, 1, 0}, 0, nullptr, -1, -1), 0) << "a line needs a parent";
    EXPECT_EQ(effects->LiveCount(), 0u);
    EXPECT_EQ(effects->CreateEffect<BaseEffect>(42, nullptr, 0), nullptr);
    // Gives a load that might have been started for the refused line time to show its object.
    Frames(3);
    EXPECT_EQ(Named("Beam(Clone)"), 0u);
}

TEST_F(EffectModuleTest, LiveEffectsByUidUntilClosed) {
    UseConfig();
    const int a = effects->Show(2, nullptr);
    const int b = effects->Show(5, {1, 2, 3}, nullptr, -1, -1);
    // UIDs run on across kinds and across the different forms of Show.
    EXPECT_EQ(b, a + 1);
    ASSERT_TRUE(Loaded(effects->Get(a)));
    ASSERT_TRUE(Loaded(effects->Get(b)));
    EXPECT_EQ(effects->LiveCount(), 2u);
    EXPECT_DOUBLE_EQ(effects->GetEffectDuration(a), 0.0);
    // The position given to Show is applied as the local position under the effect's root.
    EXPECT_EQ(effects->Get(b)->gameObject->transform()->localPosition(), Vector3(1, 2, 3));
    // Close: gone at once, without the effect's completion.
    std::shared_ptr<BaseEffect> closing = effects->Get(a);
    int completions = 0;
    // Replaces the completion installed by Show, so the count tells whether Close reports an
    // ending. It must not: completion belongs to effects that end by themselves.
    closing->onComplete = [&](const std::shared_ptr<BaseEffect>&) { ++completions; };
    // Fetched before Close, because the UID no longer leads to the effect or its object
    // afterwards.
    GameObject* object = closing->gameObject.get();
    effects->Close(a);
    EXPECT_TRUE(object->destroyed());
    EXPECT_EQ(effects->Get(a), nullptr);
    EXPECT_EQ(completions, 0);
    // UIDs that are not live: nothing, none and 0.
    for (int dead : {a, 0, -1, 999}) {
        effects->Close(dead);
        EXPECT_EQ(effects->Get(dead), nullptr);
        EXPECT_DOUBLE_EQ(effects->GetEffectDuration(dead), 0.0);
    }
    EXPECT_EQ(effects->LiveCount(), 1u);
    const int c = effects->Show(1, nullptr);
    // The duration comes from the table row and is known before the object has loaded.
    EXPECT_DOUBLE_EQ(effects->GetEffectDuration(c), 2.0);
    GameObject* other = effects->Get(b)->gameObject.get();
    // Effect b has its object here while c is still loading, so both stages are closed together.
    effects->CloseAll();
    EXPECT_EQ(effects->LiveCount(), 0u);
    EXPECT_TRUE(other->destroyed());
    // Leaves the load of c time to finish. Its instance must be dropped and not appear in the
    // scene.
    Frames(5);
    EXPECT_EQ(Named("StarBurst(Clone)"), 0u) << "a closed effect still loading never shows";
}

TEST_F(EffectModuleTest, ShutdownEndsRootsAndEffectsButKeepsTheReadyFlag) {
    UseConfig();
    // This effect, the scene effect and the line below bring all three roots into being, so the
    // loop over the root names has something to find gone.
    const int uid = effects->Show(2, nullptr);
    effects->Show(5, nullptr);
    GameObject* holder = GameObject::Create("holder");
    effects->Show(4, {}, {}, {1, 1, 0}, 0, holder->transform(), -1, -1);
    ASSERT_TRUE(Loaded(effects->Get(uid)));
    GameObject* shown = effects->Get(uid)->gameObject.get();
    effects->Shutdown();
    EXPECT_FALSE(effects->IsInitialized);
    EXPECT_EQ(effects->LiveCount(), 0u);
    EXPECT_TRUE(shown->destroyed());
    Frames(1);
    for (const char* root : {EffectModule::kUIRootName, EffectModule::kWorldRootName, EffectModule::kLineRootName})
        EXPECT_EQ(Named(root), 0u) << root;
    // After a new Init the table stays empty until it is injected again.
    effects->Init({});
    // The ready flag outlives Shutdown although the rows do not. Show therefore finds a table it
    // takes as complete and does not turn to the config, even though the bundle is there.
    EXPECT_TRUE(effects->IsTableReady());
    LogCapture log;
    EXPECT_EQ(effects->Show(2, nullptr), 0);
    EXPECT_TRUE(log.Contains("未找到ID[2]为的特效"));
    // Injecting replaces the empty table, and id 2 can be shown again without another Init.
    effects->SetEffectData({{2, Row(2, EffectType::Normal, "StarBurst")}});
    EXPECT_NE(effects->Show(2, nullptr), 0);
    EXPECT_EQ(Named(EffectModule::kUIRootName), 1u) << "a root is made again after shutdown";
}

TEST_F(EffectModuleTest, ARootDestroyedFromOutsideIsMadeAgain) {
    UseConfig();
    const Engine::Ref<GameObject> first = effects->GetUIEffectRoot();
    // The module is not told about this. It has to find out that its stored root is dead when it
    // next needs it.
    Engine::Object::Destroy(first.get());
    Frames(1);
    EXPECT_FALSE(first);
    const int uid = effects->Show(2, nullptr);
    ASSERT_TRUE(Loaded(effects->Get(uid)));
    EXPECT_TRUE(Engine::IsAlive(effects->GetUIEffectRoot()));
    // The effect has to hang under the new root, not just exist beside it.
    EXPECT_EQ(effects->Get(uid)->gameObject->transform()->parent(), effects->GetUIEffectRoot()->transform());
    // The line root is made by the first conversion into it, before any line effect.
    EXPECT_EQ(Named(EffectModule::kLineRootName), 0u);
    // The result is not needed. The call is made because converting into the line root's rect
    // requires that root to exist.
    effects->WorldToRectLocalPoint({0, 0, 0});
    EXPECT_EQ(Named(EffectModule::kLineRootName), 1u);
}

TEST_F(EffectModuleTest, CreatingAsAnotherKindIsRefused) {
    UseConfig();
    LogCapture log;
    // The table decides the kind, so id 2 becomes a UIEffect whatever was asked for. Since that is
    // not a LineEffect, the result is null and the effect is disposed.
    EXPECT_EQ(effects->CreateEffect<LineEffect>(2, {}, {}, {}, 0, nullptr, -1, -1), nullptr);
    EXPECT_TRUE(log.Contains("Effect:特效[2]是UIEffect，不是LineEffect"));
    Frames(5);
    EXPECT_EQ(Named("StarBurst(Clone)"), 0u) << "the refused effect was disposed";
    // The right kind, or the base, is handed over and not kept by the module.
    auto fly = effects->CreateEffect<FlyEffect>(3, {}, {}, {1, 1, 0}, 5, nullptr, -1, -1);
    ASSERT_TRUE(fly);
    // The returned pointer is dropped at once. The live count stays 0 because effects from
    // CreateEffect are not entered under a UID in the module.
    EXPECT_TRUE(effects->CreateEffect<BaseEffect>(5, nullptr, 0));
    EXPECT_EQ(effects->LiveCount(), 0u);
    // The caller owns this flight and ends it, as closing by UID or CloseAll would not reach it.
    fly->Dispose();
}

}  // namespace
}  // namespace EffectTests
