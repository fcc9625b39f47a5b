#pragma once
// The packed game on its home screen, its levels started by the level flow: the
// level object under the level root, its pieces and bubbles on the screen through
// the level camera, and touches injected at their projections (one per frame).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/drag/BlockDrag.h"
#include "game/drag/DragController.h"
#include "game/level/GameController.h"
#include "game/level/LevelController.h"
#include "platform/AndroidLibrary.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "tests/game/GameRoadFixture.h"

namespace GameTests {

class LevelFixture : public GameRoadFixture {
protected:
    void SetUp() override {
        GameRoadFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NE(BootToEntry(), nullptr);
        ASSERT_TRUE(RunUntil([] { return MineGameMain::EnterGame; }));
        Engine::EngineLoop::RunFrames(2);
        reports = TestSupport::RecordingReports();  // the reports from here on
    }
    static LevelController* Level() { return LevelController::I(); }
    // The level object under the level root, or null.
    static Engine::GameObject* LevelObject() {
        GameController* c = GameController::Instance;
        Engine::Transform* root = c ? c->LevelRoot.get() : nullptr;
        return root && root->childCount() == 1 ? root->GetChild(0)->gameObject() : nullptr;
    }
    // Starts the level after `won` and runs until its object is there; its name.
    std::string StartAfter(int won) {
        Level()->levelManager->levelUserData.levelId = won;
        // The level comes in a freshly loaded level scene.
        Engine::Ref<GameController> before(GameController::Instance);
        Level()->StartGame();
        const bool loaded = RunUntil(
            [&before] {
                // ... and its drag controller has found its pieces (at its first frame).
                return GameController::Instance && GameController::Instance != before.get() && LevelObject() &&
                       GameController::Instance->currentDrag && !GameController::Instance->currentDrag->blocks.empty();
            },
            300);
        EXPECT_TRUE(loaded) << ::testing::PrintToString(Errors());
        return loaded ? LevelObject()->name() : std::string();
    }
    static size_t Played(const std::string& clip) {
        size_t n = 0;
        for (const auto& r : Engine::AudioMixer::records()) n += r.clip == clip;
        return n;
    }

    static DragController* Drag() { return GameController::Instance ? GameController::Instance->currentDrag : nullptr; }
    static const Engine::Camera* LevelCamera() { return Drag() ? Drag()->mainCamera.get() : nullptr; }
    // The world centre of an object's mesh renderer.
    static Engine::Vector3 Centre(const Engine::Transform* t) {
        const auto* r = t->gameObject()->GetComponent<Engine::MeshRenderer>();
        return r ? r->bounds().center : t->position();
    }
    static Engine::Vector2 Screen(const Engine::Vector3& world) {
        const Engine::Vector3 s = LevelCamera()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static void TouchAt(const Engine::Vector2& at, Engine::TouchPhase phase) {
        Engine::Input::InjectTouch(Engine::Touch{0, at, {}, phase});
        Engine::EngineLoop::Step();
    }
    // Starts level 1 and waits out its pieces' entrance.
    void StartFirstLevel() {
        ASSERT_FALSE(StartAfter(0).empty());
        ASSERT_NE(Drag(), nullptr);
        Engine::EngineLoop::RunFrames(60);
    }
    // Drags the piece from its first part by `by` screen pixels in `frames` moves;
    // released unless `release` is false.
    static void DragBy(BlockDrag* block, const Engine::Vector2& by, int frames = 10, bool release = true) {
        const Engine::Vector2 from = Screen(Centre(block->parts[0]));
        TouchAt(from, Engine::TouchPhase::Began);
        for (int f = 1; f <= frames; ++f)
            TouchAt({from.x + by.x * f / frames, from.y + by.y * f / frames}, Engine::TouchPhase::Moved);
        if (release) TouchAt({from.x + by.x, from.y + by.y}, Engine::TouchPhase::Ended);
    }
    // The screen offset that brings the piece to the world origin.
    static Engine::Vector2 HomeOffset(const BlockDrag* block) {
        const Engine::Vector3 p = block->transform()->position();
        const Engine::Vector3 c = Centre(block->parts[0]);
        const Engine::Vector2 a = Screen(c), b = Screen(c - Engine::Vector3(p.x, p.y, 0));
        return {b.x - a.x, b.y - a.y};
    }
};

}  // namespace GameTests
