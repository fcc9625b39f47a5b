// Dragging and placing the pieces of the game's first level, and popping its
// bubbles, by touches injected at the projections of the level's objects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/drag/MeshAnima.h"
#include "platform/Material.h"
#include "game/ui/GuildUI.h"
#include "tests/game/level/LevelFixture.h"
#include "ui/window/UIModule.h"

namespace GameTests {
namespace {

// Plays the first level by injected touches and checks what the drag controller and its pieces
// show after a known number of frames. A test starts the level, projects an object to the screen,
// sends touches there and steps the engine loop, which moves the pieces, plays the sounds and
// fires the vibrations. Time is counted in frames of 1/60 s, so the order of touches and frames is
// part of each test. Sounds and vibrations are compared with counts taken just before the action.
// The dent of a single bubble is checked at the end on a hand-made mesh, without a level.
class DragPlayTest : public LevelFixture {
protected:
    static BlockDrag* FirstBlock() { return Drag() && !Drag()->blocks.empty() ? Drag()->blocks[0] : nullptr; }
    // Looks at the first slot alone, which must exist and not be null. A slot without a renderer
    // gives a default colour.
    static Engine::Color SlotColour(const BlockDrag* block) {
        const auto* r = block->slots[0]->gameObject()->GetComponent<Engine::MeshRenderer>();
        return r ? const_cast<Engine::MeshRenderer*>(r)->material()->color() : Engine::Color();
    }
    static size_t Vibrations() { return Engine::AndroidLibrary::CallsOf("vibrateStatic").size(); }
    // Places every piece of the level.
    void PlaceAll() {
        for (BlockDrag* block : Drag()->blocks) {
            DragBy(block, HomeOffset(block));
            // 35 frames are about 0.58 s: the piece is at rest in its slot before the next one is
            // touched.
            Engine::EngineLoop::RunFrames(35);
        }
    }
};

TEST_F(DragPlayTest, ThePiecesEnter) {
    // StartAfter returns with the entrance still to run, which the moments below need.
    ASSERT_FALSE(StartAfter(0).empty());
    BlockDrag* block = FirstBlock();
    ASSERT_NE(block, nullptr);
    struct Moment {
        int frame;  // since the level object came
        float z;
        float scale;
    };
    // 0.25 s: grown and at -2.5; 0.5 s: back at 0; 0.65 s: -0.5; 0.8 s: 0 (the
    // pieces came a frame before the level was seen with them).
    const std::vector<Moment> moments = {{14, -2.5f, 1}, {29, 0, 1}, {38, -0.5f, 1}, {47, 0, 1}};
    int at = 0;
    for (const Moment& m : moments) {
        // The frames in the table are absolute, so only the difference is run: 14, then 15, 9 and
        // 9.
        Engine::EngineLoop::RunFrames(m.frame - at);
        at = m.frame;
        EXPECT_NEAR(block->transform()->position().z, m.z, 0.2f) << m.frame;
        EXPECT_NEAR(block->transform()->localScale().x, m.scale, 0.05f) << m.frame;
    }
}

TEST_F(DragPlayTest, ADragMovesByTheReferenceScreen) {
    StartFirstLevel();
    BlockDrag* block = FirstBlock();
    ASSERT_NE(block, nullptr);
    struct Case {
        int width;
        float units;  // for 54 pixels to the right
    };
    // A pixel is worth 0.01 units on a screen 1080 wide. At 540 the same 54 pixels count as 108,
    // hence 1.08.
    for (const Case& c : {Case{1080, 0.54f}, Case{540, 1.08f}}) {
        const Engine::Vector3 before = block->transform()->position();
        const Engine::Vector2 from = Screen(Centre(block->parts[0]));
        TouchAt(from, Engine::TouchPhase::Began);
        const int saved = Engine::Screen::resolution.width;
        // Changed only for the move: the touch point was projected, and the piece picked up, at
        // the real width.
        Engine::Screen::resolution.width = c.width;
        TouchAt({from.x + 54, from.y}, Engine::TouchPhase::Moved);
        Engine::Screen::resolution.width = saved;
        EXPECT_NEAR(block->transform()->position().x - before.x, c.units, 1e-3f) << c.width;
        EXPECT_NEAR(block->transform()->position().z, -2, 1e-3f);  // lifted toward the camera
        // Released far from its slot: back to its start in 0.5 s.
        TouchAt({from.x + 54, from.y}, Engine::TouchPhase::Ended);
        // The return takes 30 frames; the next case needs the piece at its start again.
        Engine::EngineLoop::RunFrames(35);
        EXPECT_NEAR(block->transform()->position().x, block->startPosition.x, 1e-3f);
    }
}

TEST_F(DragPlayTest, PlaceableWithinTheTolerance) {
    StartFirstLevel();
    BlockDrag* block = nullptr;
    // With a single part, one distance alone decides whether the piece is placeable.
    for (BlockDrag* b : Drag()->blocks)
        if (b->parts.size() == 1) block = b;
    ASSERT_NE(block, nullptr);
    const Engine::Vector3 slot = Centre(block->slots[0]);
    const float width = block->parts[0]->gameObject()->GetComponent<Engine::MeshRenderer>()->bounds().size().x;
    struct Case {
        float share;
        bool placeable;
    };
    // The limit lies between 0.6 and 0.7 of the part's width. The exact fit comes last, so a
    // refusal is also seen to be taken back.
    for (const Case& c : {Case{0.6f, true}, Case{0.7f, false}, Case{0.0f, true}}) {
        // Read anew for each case, since the case before moved the piece. Adding slot - part
        // centres it on the slot, and the share then shifts it sideways.
        const Engine::Vector3 part = Centre(block->parts[0]);
        block->transform()->setPosition(block->transform()->position() + (slot - part) +
                                        Engine::Vector3(width * c.share, 0, 0));
        EXPECT_EQ(block->IsPlaceable(), c.placeable) << c.share;
        block->TintSlots(block->IsPlaceable());
        // Placeable means a green tint: full green with red below 0.6. A refused piece must not
        // show it.
        EXPECT_EQ(SlotColour(block).g == 1 && SlotColour(block).r < 0.6f, c.placeable) << c.share;
    }
}

TEST_F(DragPlayTest, PlacingPlaysVibratesAndTurnsCollidersOff) {
    StartFirstLevel();
    BlockDrag* block = FirstBlock();
    const size_t sounds = Played("place"), vibrations = Vibrations();
    DragBy(block, HomeOffset(block));
    EXPECT_TRUE(Drag()->blockPlaced[0]);
    // The sound comes within 0.2 s of the placement, while the vibration must still be
    // outstanding.
    Engine::EngineLoop::RunFrames(12);  // 0.2 s
    EXPECT_EQ(Played("place"), sounds + 1);
    EXPECT_EQ(Vibrations(), vibrations);
    Engine::EngineLoop::RunFrames(12);  // past 0.3 s
    ASSERT_EQ(Vibrations(), vibrations + 1);
    for (Engine::Transform* part : block->parts)
        EXPECT_FALSE(part->gameObject()->GetComponent<Engine::MeshCollider>()->enabled());
    // A placed piece cannot be picked up again.
    Engine::EngineLoop::RunFrames(20);
    const Engine::Vector3 placed = block->transform()->position();
    DragBy(block, {100, 0});
    EXPECT_NEAR((block->transform()->position() - placed).magnitude(), 0, 1e-3f);
}

TEST_F(DragPlayTest, TheSettingsPopupCancelsAHeldPiece) {
    StartFirstLevel();
    BlockDrag* block = FirstBlock();
    DragBy(block, HomeOffset(block), 10, /*release=*/false);
    EXPECT_EQ(Drag()->dragIndex, 0);
    // No popup is opened: the paused status alone makes the controller drop the piece in its next
    // frame.
    Level()->gameStatus = GameStatus::GamePause;
    Engine::EngineLoop::Step();
    EXPECT_EQ(Drag()->dragIndex, -1);
    // One frame after the pause the piece is already at its start, without the 0.5 s return of a
    // normal release.
    EXPECT_NEAR((block->transform()->position() - block->startPosition).magnitude(), 0, 1e-3f);
    // Red is back at 1, so the tint from hovering over the slot is gone too.
    EXPECT_FLOAT_EQ(SlotColour(block).r, 1);
    Level()->gameStatus = GameStatus::GameStart;
}

TEST_F(DragPlayTest, TouchingAReturningPieceStopsItWhereItIs) {
    StartFirstLevel();
    BlockDrag* block = FirstBlock();
    DragBy(block, {-200, -200});
    Engine::EngineLoop::RunFrames(10);  // a third of the way back
    const Engine::Vector3 midway = block->transform()->position();
    // Without some distance left to go, a piece that had simply arrived would pass as stopped.
    ASSERT_GT((midway - block->startPosition).magnitude(), 0.1f);
    TouchAt(Screen(Centre(block->parts[0])), Engine::TouchPhase::Began);
    // 10 and 20 frames make up the whole 0.5 s return, so one still running would have reached the
    // start by now. Only x and y are compared, because the touch lifts the piece in z.
    Engine::EngineLoop::RunFrames(20);
    const Engine::Vector3 held = block->transform()->position();
    EXPECT_NEAR(held.x, midway.x, 1e-3f);
    EXPECT_NEAR(held.y, midway.y, 1e-3f);
    TouchAt(Screen(Centre(block->parts[0])), Engine::TouchPhase::Ended);
}

TEST_F(DragPlayTest, SlidingPopsEveryBubbleOnceThenTheWin) {
    StartFirstLevel();
    PlaceAll();
    ASSERT_TRUE(Drag()->isBubbleStage);
    const int bubbles = Drag()->bubbleCount;
    ASSERT_GT(bubbles, 0);
    // The first level shows the finger guide.
    auto ui = GameFrameEntry::HaveModule<UIModule>();
    EXPECT_TRUE(ui->GetUI<MainMenu::GuildUI>());
    // Every child of a part is taken as a bubble.
    std::vector<Engine::Transform*> list;
    for (BlockDrag* block : Drag()->blocks)
        for (Engine::Transform* part : block->parts)
            for (int c = 0; c < part->childCount(); ++c) list.push_back(part->GetChild(c));
    const size_t pops = Played("pop"), vibrations = Vibrations();
    // Holding still pops nothing more.
    TouchAt(Screen(list[0]->position()), Engine::TouchPhase::Began);
    EXPECT_EQ(Vibrations(), vibrations + 1);  // the first pop of a touch vibrates at once
    EXPECT_EQ(Drag()->bubbleCount, bubbles - 1);
    Engine::EngineLoop::RunFrames(5);
    EXPECT_EQ(Drag()->bubbleCount, bubbles - 1);
    EXPECT_EQ(Played("pop"), pops + 1);
    // Each position is projected again for every touch, because a pop tilts the level and moves
    // the bubbles on the screen. Three touches on each bubble would show one popping twice in the
    // counts below.
    for (size_t i = 1; i < list.size(); ++i)
        for (int f = 0; f < 3; ++f) TouchAt(Screen(list[i]->position()), Engine::TouchPhase::Moved);
    TouchAt(Screen(list.back()->position()), Engine::TouchPhase::Ended);
    EXPECT_EQ(Drag()->bubbleCount, 0);
    Engine::EngineLoop::RunFrames(5);
    EXPECT_EQ(Played("pop"), pops + static_cast<size_t>(bubbles));
    EXPECT_EQ(Level()->gameStatus, GameStatus::GameOver);
    EXPECT_FALSE(ui->GetUI<MainMenu::GuildUI>());
    EXPECT_EQ(Level()->levelManager->levelUserData.levelId, 1);
}

// Needs the engine only, so it does not start a level.
class MeshAnimaTest : public TestSupport::EngineTest {};

TEST_F(MeshAnimaTest, TheDentStopsAtNinetyPercent) {
    // A column of vertices from z 0 to 1: the cap above 0.55 is mirrored below it
    // and pushed 0.13 further, in ten steps of 0.1 that end at 0.9.
    auto* go = Engine::GameObject::Create("bubble");
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->setVertices({{0, 0, 0}, {0, 0, 0.5f}, {0, 0, 0.8f}, {0, 0, 1}});
    mesh->setTriangles({0, 1, 2, 1, 2, 3});
    // The mesh must be in place before MeshAnima is added, as maxDepth is expected right
    // afterwards.
    go->AddComponent<Engine::MeshFilter>()->sharedMesh = mesh;
    // Off centre on purpose, so that the reset to zero can be seen.
    go->AddComponent<Engine::SphereCollider>()->center = Engine::Vector3(1, 1, 1);
    auto* anima = go->AddComponent<MeshAnima>();
    EXPECT_FLOAT_EQ(anima->maxDepth, 1);
    EXPECT_EQ(go->GetComponent<Engine::SphereCollider>()->center, Engine::Vector3(0, 0, 0));
    anima->OnEnter();
    const float h = 0.55f;
    // -0.13 + 0.55 - 0.45 = -0.03 for the vertex at z 1. The one at 0.5 lies below the cap and
    // keeps its place.
    const float target = -0.13f + h - (1 - h);
    EXPECT_FLOAT_EQ(anima->dentedVertices[3].z, target);
    EXPECT_FLOAT_EQ(anima->dentedVertices[1].z, 0.5f);
    Engine::EngineLoop::RunFrames(60);
    const auto& now = go->GetComponent<Engine::MeshFilter>()->mesh()->vertices();
    // The top vertex ends at 1 + 0.9 * (-0.03 - 1) = 0.073, short of the full target of -0.03.
    EXPECT_NEAR(now[3].z, 1 + 0.9f * (target - 1), 1e-4f);
    EXPECT_FLOAT_EQ(now[1].z, 0.5f);
    EXPECT_FLOAT_EQ(mesh->vertices()[3].z, 1);  // the shared mesh is untouched
}

}  // namespace
}  // namespace GameTests
