// Red-dot badges: triggers of the running mini game, views of several types, the
// refresh of changed states only, destroyed views.
#include <gtest/gtest.h>

#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "tests/support/FrameworkTest.h"
#include "ui/widgets/RedDotModule.h"

namespace {

using namespace GameFramework;

// What the test triggers answer, by badge type.
std::map<int, bool>& Answers() {
    // The module creates the triggers itself, so the tests steer them through this shared map. It
    // outlives a single test, which is why SetUp clears it.
    static std::map<int, bool> answers;
    return answers;
}
template <int Type>
class Trigger : public RedDotTriggerBase {
public:
    // Indexing inserts false for a type without an entry, so a trigger shows nothing until a test
    // says otherwise.
    bool ShowRedDot(const RedDotArgsBase*) override { return Answers()[Type]; }
};
// Answers true whatever the map holds, so a result of true for type 3 while its map entry is unset
// can only come from this trigger.
class SecondTrigger : public RedDotTriggerBase {
public:
    bool ShowRedDot(const RedDotArgsBase*) override { return true; }
};

class Badge : public Engine::Cloneable<Badge, RedDotItemBase> {
public:
    // AddComponent builds the badge without arguments, so its types wait here until
    // SaveRedDotTyoes copies them.
    static inline std::vector<int> nextTypes;
    // One entry per refresh: the length shows whether a refresh happened, and the values show what
    // it displayed.
    std::vector<bool> shown;
    void SaveRedDotTyoes() override { redDotTypes = nextTypes; }
    void RefreshRedDot(bool show) override { shown.push_back(show); }
};

class RedDotModuleTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Answers().clear();
        // The running game must be named before Init and Start, because the triggers are chosen by
        // comparing their game with it.
        AppSetting::SetMineGameName("puzzle");
        RedDotModule::RegisterTrigger<Trigger<3>>("Game.Trigger3", "puzzle", 3);
        RedDotModule::RegisterTrigger<Trigger<7>>("Game.Trigger7", "puzzle", 7);
        RedDotModule::RegisterTrigger<SecondTrigger>("Other.Trigger3", "other", 3);
        module = GameFrameEntry::GetModule<RedDotModule>();
        module->Init({});
        module->Start();
    }
    Badge* NewBadge(std::vector<int> types) {
        Badge::nextTypes = std::move(types);
        auto* b = Engine::GameObject::CreateWith<Engine::Transform>("badge")->AddComponent<Badge>();
        // The step runs the badge's first frame, which makes its first refresh, so shown already
        // has one entry on return.
        Engine::EngineLoop::Step();  // first frame
        return b;
    }
    std::shared_ptr<RedDotModule> module;
    // As a member it exists before SetUp runs, so it also captures what Init and Start log there.
    Engine::LogCapture log;
};

TEST_F(RedDotModuleTest, TriggersOfTheRunningGameOnly) {
    const std::vector<int> three{3}, five{5};
    EXPECT_EQ(module->Triggers().size(), 2u);
    EXPECT_TRUE(log.Contains("Other.Trigger3"));  // logged, not created
    // Trigger<3> answers false here. The other game's trigger for the same type would have
    // answered true.
    EXPECT_FALSE(module->CheckShow(&three, nullptr));
    // A second trigger of the running game for a type: warned, the later one wins.
    RedDotModule::RegisterTrigger<SecondTrigger>("Game.Again3", "puzzle", 3);
    // Initialising again picks up the trigger registered just above, next to the earlier ones.
    module->Init({});
    module->Start();
    EXPECT_EQ(log.Count("检测到有红点类型【3】有重复的触发器"), 1u);
    EXPECT_TRUE(module->CheckShow(&three, nullptr));
    // A null list of types and a type without a trigger both count as nothing to show.
    EXPECT_FALSE(module->CheckShow(nullptr, nullptr));
    EXPECT_FALSE(module->CheckShow(&five, nullptr));
}

TEST_F(RedDotModuleTest, ViewsOfSeveralTypes) {
    Answers()[7] = true;
    Badge* both = NewBadge({3, 7});
    Badge* three = NewBadge({3});
    EXPECT_EQ(both->shown, std::vector<bool>{true});  // first frame: type 7 shows
    EXPECT_EQ(three->shown, std::vector<bool>{false});
    module->NotifyAll(3, nullptr);  // states unchanged: nothing refreshed
    EXPECT_EQ(both->shown.size(), 1u);
    EXPECT_EQ(three->shown.size(), 1u);
    // The two answers swap, so the badge with both types stays true for a different reason, while
    // the one with type 3 alone changes.
    Answers()[7] = false;
    Answers()[3] = true;
    module->NotifyAll(3, nullptr);  // both re-evaluated over all their types
    EXPECT_EQ(both->shown, std::vector<bool>{true});  // 3 now shows: unchanged
    EXPECT_EQ(three->shown, (std::vector<bool>{false, true}));
    Answers()[3] = false;
    module->NotifyAll(7, nullptr);
    EXPECT_EQ(both->shown, (std::vector<bool>{true, false}));
    module->NotifyAll(99, nullptr);  // no views: nothing
}

TEST_F(RedDotModuleTest, ADestroyedViewLeavesEveryList) {
    Badge* both = NewBadge({3, 7});
    Badge* other = NewBadge({7});
    Engine::Object::Destroy(both->gameObject());
    // Destruction takes effect with the frame, so the lists are examined only after a step.
    Engine::EngineLoop::Step();
    // A view of two types stands in two lists, so every list is searched and not just the one for
    // type 7.
    for (const auto& [type, list] : module->Items())
        for (const auto& r : list) EXPECT_NE(r.get(), static_cast<RedDotItemBase*>(both)) << type;
    Answers()[7] = true;
    module->NotifyAll(7, nullptr);
    // The remaining view has its first-frame false and then the new true: the removal did not
    // disturb its place in the list.
    EXPECT_EQ(other->shown, (std::vector<bool>{false, true}));
}

}  // namespace
