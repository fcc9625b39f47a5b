// The bubble stage of the packed game's levels and the edges of the placing stage
// around it: a level without bubbles, a part without its slot, the touch listeners
// after a restart, the tilt toward a pop, plain and dented bubbles, the spacing of
// the pop vibrations, a slide that starts on empty space and the first level's
// finger guide. Touches are injected at the projections of the level's objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "data/userdata/GlobalData.h"
#include "game/drag/MeshAnima.h"
#include "game/ui/GuildUI.h"
#include "game/ui/SettingUI.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "tests/game/level/LevelFixture.h"
#include "ui/window/UIModule.h"

namespace GameTests {
namespace {

// The angle in degrees between two rotations.
float AngleBetween(const Engine::Quaternion& a, const Engine::Quaternion& b) {
    const float dot = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * std::acos(std::fmin(1.0f, dot)) * 57.29578f;
}

class BubblePlayTest : public LevelFixture {
protected:
    static std::shared_ptr<UIModule> UI() { return GameFrameEntry::HaveModule<UIModule>(); }
    static std::vector<const Engine::AndroidCallRecord*> Vibrations() {
        return Engine::AndroidLibrary::CallsOf("vibrateStatic");
    }
    // Places every piece of the level, waiting out each move home.
    void PlaceAll() {
        for (BlockDrag* block : Drag()->blocks) {
            DragBy(block, HomeOffset(block));
            Engine::EngineLoop::RunFrames(35);
        }
    }
    // Starts the level after `won`; `edit` changes its object before the drag
    // controller's first frame, when the controller has not looked at it yet.
    void StartEdited(int won, const std::function<void(Engine::GameObject*)>& edit) {
        Level()->levelManager->levelUserData.levelId = won;
        Engine::Ref<GameController> before(GameController::Instance);
        Level()->StartGame();
        ASSERT_TRUE(RunUntil(
            [&before] {
                return GameController::Instance && GameController::Instance != before.get() && LevelObject() &&
                       GameController::Instance->currentDrag;
            },
            300));
        ASSERT_TRUE(Drag()->blocks.empty()) << "the drag controller started in the frame its level came";
        edit(LevelObject());
        ASSERT_TRUE(RunUntil([] { return !Drag()->blocks.empty(); }, 10));
        Engine::EngineLoop::RunFrames(60);  // the entrance
    }
    // The bubbles of the level's parts, in order; only those of one kind when asked.
    enum class Kind { Any, Plain, Dented };
    static std::vector<Engine::Transform*> Bubbles(Kind kind = Kind::Any) {
        std::vector<Engine::Transform*> out;
        for (BlockDrag* block : Drag()->blocks)
            for (Engine::Transform* part : block->parts)
                for (int c = 0; c < part->childCount(); ++c) {
                    Engine::Transform* bubble = part->GetChild(c);
                    const bool dented = bubble->gameObject()->GetComponent<MeshAnima>() != nullptr;
                    if (kind == Kind::Any || dented == (kind == Kind::Dented)) out.push_back(bubble);
                }
        return out;
    }
    static Engine::Vector2 OnScreen(const Engine::Transform* t) { return Screen(t->position()); }
    static std::shared_ptr<MainMenu::GuildUI> Guide() { return UI()->GetUI<MainMenu::GuildUI>(); }
    static bool FingerShown() {
        auto guide = Guide();
        return guide && guide->finger && guide->finger->gameObject()->activeInHierarchy();
    }
    // A screen point where the camera's ray meets no collider.
    static Engine::Vector2 EmptySpace() { return {8, 8}; }
};

TEST_F(BubblePlayTest, ALevelWithoutBubblesIsWonRightAfterItsLastPlacement) {
    StartFirstLevel();
    for (Engine::Transform* bubble : Bubbles()) Engine::Object::DestroyImmediate(bubble->gameObject());
    ASSERT_TRUE(Bubbles().empty());
    std::vector<BlockDrag*> blocks = Drag()->blocks;
    const BlockDrag* last = blocks.back();
    blocks.pop_back();
    for (BlockDrag* block : blocks) {
        DragBy(block, HomeOffset(block));
        Engine::EngineLoop::RunFrames(35);
    }
    EXPECT_EQ(Level()->gameStatus, GameStatus::GameStart);
    const size_t wins = Played("win");
    DragBy(const_cast<BlockDrag*>(last), HomeOffset(last));
    // The release that placed the last piece won the level.
    EXPECT_TRUE(Drag()->AllBlocksInRightWay());
    EXPECT_EQ(Drag()->bubbleCount, 0);
    EXPECT_FALSE(Drag()->isBubbleStage);
    EXPECT_EQ(Level()->gameStatus, GameStatus::GameOver);
    EXPECT_EQ(Level()->levelManager->levelUserData.levelId, 1);
    Engine::EngineLoop::RunFrames(40);
    EXPECT_EQ(Played("win"), wins + 1);
    EXPECT_FALSE(Guide()) << "the first level's guide closes with the win";
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(BubblePlayTest, APartWithoutItsSlotIsLoggedAndNeverFindsIt) {
    struct Case {
        const char* what;
        int won;              // the level after this one
        size_t parts;         // of the piece that loses a slot
        bool placeableHome;   // at the origin, over the slots it still has
    };
    const Case cases[] = {
        {"a piece that is its own part", 0, 1, false},
        {"one part of a two-part piece: the other part's slot still counts", 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string part, slot;
        StartEdited(c.won, [&](Engine::GameObject* level) {
            Engine::Transform* root = level->transform();
            for (int i = 0; i < root->childCount() && part.empty(); ++i) {
                Engine::Transform* piece = root->GetChild(i);
                if (piece->gameObject()->name().rfind(DragController::PiecePrefix, 0) != 0) continue;
                const bool ownPart = piece->gameObject()->GetComponent<Engine::MeshCollider>() != nullptr;
                if ((ownPart ? 1u : static_cast<size_t>(piece->childCount())) != c.parts) continue;
                part = ownPart ? piece->gameObject()->name() : piece->GetChild(0)->gameObject()->name();
            }
            ASSERT_FALSE(part.empty());
            slot = DragController::SlotNameOf(part);
            for (int i = 0; i < root->childCount(); ++i)
                if (root->GetChild(i)->gameObject()->name() == slot) root->GetChild(i)->gameObject()->setName("moved away");
        });
        if (HasFatalFailure()) return;
        const std::string line = "关卡中没有零件[" + part + "]的槽位[" + slot + "]";
        ASSERT_GE(Find(line), 0) << ::testing::PrintToString(Errors());
        EXPECT_LT(Find(line, Find(line) + 1), 0) << "logged once";
        BlockDrag* block = nullptr;
        for (BlockDrag* b : Drag()->blocks)
            if (b->parts.size() == c.parts && b->parts[0]->gameObject()->name() == part) block = b;
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->slots.size(), c.parts);
        EXPECT_EQ(block->slots[0], nullptr);
        // At the origin the piece covers where its slots are.
        const Engine::Vector3 start = block->transform()->position();
        block->transform()->setPosition(Engine::Vector3(0, 0, 0));
        EXPECT_EQ(block->IsPlaceable(), c.placeableHome);
        block->transform()->setPosition(start);
        // Dragged home and let go (its slots tinted on the way).
        DragBy(block, HomeOffset(block));
        Engine::EngineLoop::RunFrames(35);
        const size_t index = static_cast<size_t>(std::find(Drag()->blocks.begin(), Drag()->blocks.end(), block) -
                                                 Drag()->blocks.begin());
        EXPECT_EQ(Drag()->blockPlaced[index], c.placeableHome);
        if (!c.placeableHome) {
            EXPECT_NEAR((block->transform()->position() - block->startPosition).magnitude(), 0, 1e-3f)
                << "back at its start";
        }
    }
}

TEST_F(BubblePlayTest, TouchesReachOneControllerOnceAfterRestarts) {
    StartFirstLevel();
    // Lifted by 2 toward the camera, once per touch: a second listener would lift it by 4.
    auto liftOnce = [](const char* when) {
        SCOPED_TRACE(when);
        Engine::EngineLoop::RunFrames(60);  // the entrance of the new level's pieces
        BlockDrag* block = Drag()->blocks[0];
        const float z = block->transform()->position().z;
        ASSERT_NEAR(z, 0, 1e-3f);
        const Engine::Vector2 at = Screen(Centre(block->parts[0]));
        TouchAt(at, Engine::TouchPhase::Began);
        EXPECT_EQ(Drag()->dragIndex, 0);
        EXPECT_NEAR(block->transform()->position().z, -2, 1e-3f);
        TouchAt(at, Engine::TouchPhase::Ended);
        Engine::EngineLoop::RunFrames(35);
    };
    // Restarted in place, twice.
    for (int i = 0; i < 2; ++i) {
        Engine::Ref<DragController> old(Drag());
        Level()->ReStartGame();
        ASSERT_TRUE(RunUntil([&old] { return !old.alive() && Drag() && !Drag()->blocks.empty(); }, 300));
    }
    liftOnce("after two restarts");
    // From the settings popup: its "CloseUI" may come when the new level's controller
    // already listens, and once more for good measure.
    UI()->Show<MainMenu::SettingUI>();
    ASSERT_TRUE(RunUntil([] { return UI()->GetUI<MainMenu::SettingUI>() != nullptr; }, 120));
    std::shared_ptr<MainMenu::SettingUI> settings = UI()->GetUI<MainMenu::SettingUI>();
    Engine::EngineLoop::RunFrames(40);  // its opening animation, then "OpenUI"
    Engine::Ref<DragController> old(Drag());
    ObjectArray closed{static_cast<BaseUI*>(settings.get())};
    settings->CloseSelf();
    Level()->ReStartGame();
    ASSERT_TRUE(RunUntil([&old] { return !old.alive() && Drag() && !Drag()->blocks.empty(); }, 300));
    ASSERT_TRUE(RunUntil([] { return UI()->GetUI<MainMenu::SettingUI>() == nullptr; }, 120));
    MsgDispatcher::SendMessage(GameFramework::GlobalEventType::CloseUI, &closed);
    liftOnce("after a restart from the settings popup");
}

TEST_F(BubblePlayTest, TheTiltTurnsAwayFromTheDirectionAndBack) {
    StartFirstLevel();
    DragController* drag = Drag();
    Engine::Transform* root = drag->transform();
    const Engine::Quaternion rest = drag->startRotation;
    const Engine::Vector3 e = rest.eulerAngles();
    struct Case {
        Engine::Vector3 d;
        float frame;  // seconds of the frame the tilt starts in
    };
    const Case cases[] = {
        {{1, 0, 0}, 1.0f / 60}, {{0, 1, 0}, 1.0f / 60}, {{0.6f, -0.8f, 0}, 1.0f / 30}, {{0, 0, 0}, 1.0f / 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::vector<float>{c.d.x, c.d.y, c.frame}));
        Engine::EngineLoop::Step(c.frame);
        drag->TiltLevel(c.d);
        // Each half lasts twenty of the frame it started in.
        const float half = Engine::Time::deltaTime() * 20;
        ASSERT_TRUE(drag->tiltSequence.valid());
        EXPECT_NEAR(drag->tiltSequence.Duration(), 2 * half, 1e-5f);
        const Engine::Quaternion target = Engine::Quaternion::Euler(e.x - c.d.y * 5, e.y - c.d.x * 5, e.z);
        const int halfFrames = static_cast<int>(std::lround(half * 60));
        Engine::EngineLoop::RunFrames(halfFrames);
        EXPECT_LT(AngleBetween(root->rotation(), target), 0.1f) << "turned to the target";
        Engine::EngineLoop::RunFrames(halfFrames + 1);
        EXPECT_LT(AngleBetween(root->rotation(), rest), 0.01f) << "and back";
        EXPECT_FALSE(drag->tiltSequence.valid()) << "the finished sequence is forgotten";
    }
    // A new tilt stops the running one: it goes to its own target, and the stopped
    // one's end forgets nothing.
    drag->TiltLevel({1, 0, 0});
    Engine::EngineLoop::RunFrames(10);
    const Engine::Sequence first = drag->tiltSequence;
    drag->TiltLevel({0, 1, 0});
    EXPECT_FALSE(first.IsActive());
    Engine::EngineLoop::RunFrames(20);
    EXPECT_LT(AngleBetween(root->rotation(), Engine::Quaternion::Euler(e.x - 5, e.y, e.z)), 0.1f);
    Engine::EngineLoop::RunFrames(15);  // past the end the stopped one had
    EXPECT_TRUE(drag->tiltSequence.valid());
    Engine::EngineLoop::RunFrames(6);
    EXPECT_FALSE(drag->tiltSequence.valid());
    EXPECT_LT(AngleBetween(root->rotation(), rest), 0.01f);
}

TEST_F(BubblePlayTest, APopTiltsTheLevelAwayFromTheTouch) {
    StartFirstLevel();
    PlaceAll();
    ASSERT_TRUE(Drag()->isBubbleStage);
    DragController* drag = Drag();
    const Engine::Vector3 e = drag->startRotation.eulerAngles();
    Engine::Transform* bubble = Bubbles().front();
    const Engine::Vector2 at = OnScreen(bubble);
    const Engine::Vector2 root = Screen(drag->transform()->position());
    Engine::Vector2 d{at.x - root.x, at.y - root.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    ASSERT_GT(length, 1e-5f);
    d = {d.x / length, d.y / length};
    const int bubbles = drag->bubbleCount;
    TouchAt(at, Engine::TouchPhase::Began);
    ASSERT_EQ(drag->bubbleCount, bubbles - 1);
    ASSERT_TRUE(drag->tiltSequence.valid());
    Engine::EngineLoop::RunFrames(19);  // the first half: twenty frames from the pop's
    EXPECT_LT(AngleBetween(drag->transform()->rotation(), Engine::Quaternion::Euler(e.x - d.y * 5, e.y - d.x * 5, e.z)),
              0.1f);
    // Holding still pops nothing more and starts no new tilt.
    Engine::EngineLoop::RunFrames(25);
    EXPECT_FALSE(drag->tiltSequence.valid());
    EXPECT_EQ(drag->bubbleCount, bubbles - 1);
    TouchAt(at, Engine::TouchPhase::Ended);
}

TEST_F(BubblePlayTest, ATiltUnderWayEndsWithItsLevel) {
    StartFirstLevel();
    PlaceAll();
    ASSERT_TRUE(Drag()->isBubbleStage);
    const Engine::Vector2 at = OnScreen(Bubbles().front());
    TouchAt(at, Engine::TouchPhase::Began);
    TouchAt(at, Engine::TouchPhase::Ended);
    const Engine::Sequence tilt = Drag()->tiltSequence;
    ASSERT_TRUE(tilt.IsActive());
    // Restarted mid-tilt: the level object and its controller go at once.
    Level()->ReStartGame();
    EXPECT_FALSE(tilt.IsActive()) << "its end would call the controller that is gone";
    ASSERT_TRUE(RunUntil([] { return Drag() && !Drag()->blocks.empty(); }, 300));
    Engine::EngineLoop::RunFrames(60);
    EXPECT_FALSE(Drag()->tiltSequence.valid());
}

TEST_F(BubblePlayTest, APoppedBubbleIsGoneForTheRay) {
    StartFirstLevel();
    PlaceAll();
    ASSERT_TRUE(Drag()->isBubbleStage);
    for (Kind kind : {Kind::Plain, Kind::Dented}) {
        const bool plain = kind == Kind::Plain;
        SCOPED_TRACE(plain ? "plain" : "dented");
        const auto list = Bubbles(kind);
        ASSERT_FALSE(list.empty());
        Engine::Transform* bubble = list.front();
        Engine::GameObject* go = bubble->gameObject();
        // Ready to pop: a plain bubble got a mesh collider, a dented one its sphere.
        if (plain) {
            ASSERT_NE(go->GetComponent<Engine::MeshCollider>(), nullptr);
            EXPECT_TRUE(go->GetComponent<Engine::MeshCollider>()->enabled());
        } else {
            EXPECT_TRUE(go->GetComponent<Engine::SphereCollider>()->enabled());
            EXPECT_TRUE(go->GetComponent<MeshAnima>()->enabled());
        }
        const float z = bubble->position().z;
        const int count = Drag()->bubbleCount;
        const size_t pops = Played("pop");
        const Engine::Vector2 at = OnScreen(bubble);
        TouchAt(at, Engine::TouchPhase::Began);
        // The tilt stopped and undone, so that only the pop moves the bubble.
        Drag()->tiltSequence.Kill();
        Drag()->transform()->setRotation(Drag()->startRotation);
        TouchAt(at, Engine::TouchPhase::Ended);
        EXPECT_EQ(Drag()->bubbleCount, count - 1);
        if (plain) {
            EXPECT_FALSE(go->GetComponent<Engine::MeshCollider>()->enabled());
            // Pushed back to world z 2 in 0.5 s.
            Engine::EngineLoop::RunFrames(13);
            EXPECT_GT(bubble->position().z, z + 0.1f);
            EXPECT_LT(bubble->position().z, 1.95f);
            Engine::EngineLoop::RunFrames(17);
            EXPECT_NEAR(bubble->position().z, 2, 1e-3f);
        } else {
            EXPECT_FALSE(go->GetComponent<Engine::SphereCollider>()->enabled());
            EXPECT_EQ(go->GetComponent<MeshAnima>()->dentedVertices.size(),
                      go->GetComponent<MeshAnima>()->restVertices.size());
            EXPECT_NEAR(bubble->position().z, z, 1e-4f) << "a dented bubble stays";
            Engine::EngineLoop::RunFrames(30);
        }
        // Touching it again pops nothing.
        TouchAt(at, Engine::TouchPhase::Began);
        TouchAt(at, Engine::TouchPhase::Ended);
        EXPECT_EQ(Drag()->bubbleCount, count - 1);
        Engine::EngineLoop::RunFrames(5);
        EXPECT_EQ(Played("pop"), pops + 1);
    }
}

TEST_F(BubblePlayTest, PopVibrationsAreSpacedBySixFrames) {
    StartFirstLevel();
    PlaceAll();
    ASSERT_TRUE(Drag()->isBubbleStage);
    // The slide starts on empty space: nothing pops there.
    const int count = Drag()->bubbleCount;
    const size_t before = Vibrations().size();
    TouchAt(EmptySpace(), Engine::TouchPhase::Began);
    ASSERT_TRUE(Drag()->isHolding);
    EXPECT_EQ(Drag()->bubbleCount, count);
    EXPECT_EQ(Vibrations().size(), before);
    // Then onto one bubble after another, `gap` frames after the previous pop (the
    // frames between held still): a pop vibrates when six frames or more have passed
    // since the last vibration.
    struct Pop {
        int gap;
        bool vibrates;
    };
    const Pop pops[] = {{20, true}, {1, false}, {3, false}, {2, true}, {6, true}, {5, false}, {1, true}, {7, true}};
    const auto bubbles = Bubbles();
    ASSERT_GE(bubbles.size(), std::size(pops) + 2);
    Engine::Vector2 at = EmptySpace();
    for (size_t i = 0; i < std::size(pops); ++i) {
        SCOPED_TRACE("pop " + std::to_string(i + 1));
        for (int f = 1; f < pops[i].gap; ++f) TouchAt(at, Engine::TouchPhase::Stationary);
        const size_t vibrations = Vibrations().size();
        at = OnScreen(bubbles[i]);
        TouchAt(at, Engine::TouchPhase::Moved);
        ASSERT_EQ(Drag()->bubbleCount, count - static_cast<int>(i) - 1) << "the slide popped it";
        EXPECT_EQ(Vibrations().size(), vibrations + (pops[i].vibrates ? 1u : 0u));
    }
    TouchAt(at, Engine::TouchPhase::Ended);
    // Each a vibration of 5 ms at level 1 through the platform's vibrate call.
    const auto calls = Vibrations();
    for (size_t i = before; i < calls.size(); ++i) {
        ASSERT_EQ(calls[i]->args.size(), 2u);
        EXPECT_EQ(std::get<int64_t>(calls[i]->args[0]), 5);
        EXPECT_EQ(std::get<int32_t>(calls[i]->args[1]), 1);
    }
    // A new touch on a bubble vibrates at once; with the vibration setting off it does not.
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "vibration on" : "vibration off");
        GlobalData::SetVibration(on ? 1 : 0);
        const size_t vibrations = Vibrations().size();
        const int left = Drag()->bubbleCount;
        const Engine::Vector2 next = OnScreen(bubbles[std::size(pops) + (on ? 0 : 1)]);
        TouchAt(next, Engine::TouchPhase::Began);
        TouchAt(next, Engine::TouchPhase::Ended);
        ASSERT_EQ(Drag()->bubbleCount, left - 1);
        EXPECT_EQ(Vibrations().size(), vibrations + (on ? 1u : 0u));
    }
    GlobalData::SetVibration(1);
}

TEST_F(BubblePlayTest, TheFirstLevelsGuideOpensLosesItsFingerAndCloses) {
    struct Case {
        int won;
        bool guide;
    };
    for (const Case& c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE("level " + std::to_string(c.won + 1));
        ASSERT_FALSE(StartAfter(c.won).empty());
        Engine::EngineLoop::RunFrames(60);
        std::vector<BlockDrag*> blocks = Drag()->blocks;
        for (size_t i = 0; i < blocks.size(); ++i) {
            EXPECT_FALSE(Guide()) << "not while placing";
            DragBy(blocks[i], HomeOffset(blocks[i]));
            Engine::EngineLoop::RunFrames(35);
        }
        ASSERT_TRUE(Drag()->isBubbleStage);
        EXPECT_EQ(static_cast<bool>(Guide()), c.guide);
        EXPECT_EQ(FingerShown(), c.guide);
        const auto bubbles = Bubbles();
        // The first pop hides the finger; the guide stays.
        TouchAt(OnScreen(bubbles[0]), Engine::TouchPhase::Began);
        TouchAt(OnScreen(bubbles[0]), Engine::TouchPhase::Ended);
        EXPECT_EQ(static_cast<bool>(Guide()), c.guide);
        EXPECT_FALSE(FingerShown());
        if (!c.guide) continue;
        // The last closes it.
        for (size_t i = 1; i < bubbles.size(); ++i) {
            const Engine::Vector2 at = OnScreen(bubbles[i]);
            TouchAt(at, Engine::TouchPhase::Began);
            TouchAt(at, Engine::TouchPhase::Ended);
            if (i + 1 < bubbles.size()) {
                EXPECT_TRUE(Guide()) << i;
            }
        }
        EXPECT_EQ(Drag()->bubbleCount, 0);
        Engine::EngineLoop::RunFrames(5);
        EXPECT_FALSE(Guide());
        EXPECT_EQ(Level()->gameStatus, GameStatus::GameOver);
    }
}

}  // namespace
}  // namespace GameTests
