/*
 * Plays levels as a state machine that is stepped once per frame and injects at most one touch per
 * step. A stage that needs a gesture first computes the whole gesture as a list of screen
 * positions and phases in plan_, and RunPlan then feeds it out frame by frame. Other stages count
 * frames in waitFrames_ or poll the game's controllers until something has changed. The state is
 * read back after each gesture, so missed pieces or bubbles are planned again. Closing the rating
 * prompt comes before all of this and suspends the plan while it uses the frame.
 */
#include "app/ScriptedPlayer.h"

#include <string>
#include <utility>

#include "core/registry/GameFrameEntry.h"
#include "game/drag/BlockDrag.h"
#include "game/drag/DragController.h"
#include "game/level/GameController.h"
#include "game/level/LevelController.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/UI.h"
#include "ui/sdk/EvaluateUI.h"
#include "ui/window/BaseUI.h"
#include "ui/window/UIModule.h"

namespace VantorApp {

using namespace GameFramework;
using namespace GameFramework::MineGame;

namespace PlayerDetail {

// Stands for no phase at all: Touch ignores it, so a plan step carrying it is an idle frame.
constexpr int kNoTouch = -1;
constexpr int kHomeFadeFrames = 30;
constexpr int kEntranceFrames = 60;  // the pieces' 0.8 s entrance, with a margin
// At 60 frames a second the 0.5 s move takes 30 frames, which leaves 10 spare.
constexpr int kSettleFrames = 40;    // a placed piece's 0.5 s move home
constexpr int kDragFrames = 12;
constexpr int kBubbleFrames = 3;
// How long WaitWin waits before it slides over the remaining bubbles again.
constexpr int kRetryFrames = 60;

// The centre of a widget on the screen.
bool WidgetCentre(const Engine::GameObject* go, Engine::Vector2& at) {
    // On failure the output position is left untouched, so a caller can try several widgets in
    // turn.
    if (!go || !go->activeInHierarchy()) return false;
    const auto* rect = dynamic_cast<const Engine::RectTransform*>(go->transform());
    if (!rect) return false;
    const Engine::Rect r = rect->worldRect();
    at = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    return true;
}

// The world centre of an object's mesh renderer (else its position).
Engine::Vector3 CentreOf(const Engine::Transform* t) {
    if (const auto* renderer = t->gameObject()->GetComponent<Engine::MeshRenderer>()) return renderer->bounds().center;
    return t->position();
}

Engine::Vector2 OnScreen(const Engine::Camera* camera, const Engine::Vector3& world) {
    const Engine::Vector3 s = camera->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Engine::Vector2 Lerp(const Engine::Vector2& a, const Engine::Vector2& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Engine::GameObject* LevelObject() {
    GameController* c = GameController::Instance;
    Engine::Transform* root = c ? c->LevelRoot.get() : nullptr;
    // With no child, or with more than one, there is no single current level; null makes WaitLevel
    // look again next frame.
    return root && root->childCount() == 1 ? root->GetChild(0)->gameObject() : nullptr;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The first object below (or at) the root with that name, or null.
Engine::GameObject* Named(Engine::GameObject* root, const std::string& name) {
    // Depth first, parent before children, inactive objects included.
    if (!root) return nullptr;
    if (root->name() == name) return root;
    Engine::Transform* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (Engine::GameObject* found = Named(t->GetChild(i)->gameObject(), name)) return found;
    return nullptr;
}

}  // namespace PlayerDetail

// With levels at 0 Done() holds from the start and no touch is ever made.
ScriptedPlayer::ScriptedPlayer(int levels, Print print, TouchSink touch)
    : levels_(levels), print_(std::move(print)), touch_(std::move(touch)) {}

void ScriptedPlayer::Touch(const Engine::Vector2& at, int phase) {
    if (phase == PlayerDetail::kNoTouch) return;
    const Engine::Touch touch{0, at, {}, static_cast<Engine::TouchPhase>(phase)};
    if (touch_)
        touch_(touch);
    else
        Engine::Input::InjectTouch(touch);
}

// Gives true only on the call after the last step, and that call injects nothing: a plan of 3
// steps returns false three times, then true. An empty plan returns true at once.
bool ScriptedPlayer::RunPlan() {
    if (planAt_ >= plan_.size()) return true;
    const Step& s = plan_[planAt_++];
    Touch(s.at, s.phase);
    return false;
}

// One tap spans three calls: press, release at the same stored point, then a look whether the
// prompt has gone. If it is still open at that look, nothing is printed and the same call presses
// again.
bool ScriptedPlayer::CloseRatingPrompt() {
    // The release of the tap pressed in the frame before.
    if (closeTapPressed_) {
        closeTapPressed_ = false;
        closeTapReleased_ = true;
        Touch(closeTapAt_, static_cast<int>(Engine::TouchPhase::Ended));
        return true;
    }
    EvaluateUI* prompt = EvaluateUI::Current();
    const bool open = prompt && prompt->view && prompt->view->activeInHierarchy();
    if (closeTapReleased_) {
        closeTapReleased_ = false;
        if (!open) print_("rating prompt closed");
    }
    if (!open) return false;
    // The shown button that closes it without a choice: "ignore" on the star view
    // (its "no" shows only once a star is chosen), "no" on the ask-first view,
    // "wait" on the old one.
    Engine::Vector2 at;
    bool found = false;
    // The first visible button wins, since found short-circuits the later lookups and keeps its
    // position.
    for (const Engine::Button* button : {prompt->btnNext.get(), prompt->btnNo.get()})
        found = found || (button && PlayerDetail::WidgetCentre(button->gameObject(), at));
    if (!found) found = PlayerDetail::WidgetCentre(PlayerDetail::Named(prompt->view.get(), "btnWait"), at);
    // Open but without a visible button: the frame is left to the plan and the search repeats next
    // frame.
    if (!found) return false;
    Touch(at, static_cast<int>(Engine::TouchPhase::Began));
    closeTapAt_ = at;
    closeTapPressed_ = true;
    return true;
}

// Only plans the tap; the caller injects it. False while the window or its button is not ready,
// and BeforeFrame then asks again every frame.
bool ScriptedPlayer::TapHomeStart() {
    auto ui = GameFrameEntry::HaveModule<UIModule>();
    const auto home = ui ? ui->GetUI("MainUI") : nullptr;
    if (!home || !home->isInstance || home->IsDisposed()) return false;
    Engine::GameObject* start = home->Get("btn_StartGame");
    Engine::Vector2 at;
    if (!PlayerDetail::WidgetCentre(start, at)) return false;
    plan_ = {Step{at, static_cast<int>(Engine::TouchPhase::Began)}, Step{at, static_cast<int>(Engine::TouchPhase::Ended)}};
    planAt_ = 0;
    return true;
}

void ScriptedPlayer::PlanPieces() {
    // Cleared before the checks, so without a drag controller the plan is empty and no old touches
    // are replayed.
    plan_.clear();
    planAt_ = 0;
    DragController* drag = GameController::Instance ? GameController::Instance->currentDrag : nullptr;
    if (!drag || !drag->mainCamera) return;
    const Engine::Camera* camera = drag->mainCamera.get();
    // All positions are read now, before the first touch, so the plan holds only while the camera
    // and the waiting pieces stay still. Pieces already placed are skipped, which makes a second
    // call plan just the missing ones.
    for (size_t i = 0; i < drag->blocks.size(); ++i) {
        if (drag->blockPlaced[i] || drag->blocks[i]->parts.empty()) continue;
        BlockDrag* block = drag->blocks[i];
        const Engine::Vector3 part = PlayerDetail::CentreOf(block->parts[0]);
        const Engine::Vector3 piece = block->transform()->position();
        // Placed, the piece lies at the world origin.
        const Engine::Vector2 from = PlayerDetail::OnScreen(camera, part);
        // The finger holds the first part, not the piece's origin, so the target is that part's
        // place once the piece's x and y offset is gone. A piece at (3, -4) with its part at (3.5,
        // -4) is dragged until the part is at (0.5, 0).
        const Engine::Vector2 to = PlayerDetail::OnScreen(camera, part - Engine::Vector3(piece.x, piece.y, 0));
        plan_.push_back({from, static_cast<int>(Engine::TouchPhase::Began)});
        for (int f = 1; f <= PlayerDetail::kDragFrames; ++f)
            plan_.push_back({PlayerDetail::Lerp(from, to, static_cast<float>(f) / PlayerDetail::kDragFrames),
                             static_cast<int>(Engine::TouchPhase::Moved)});
        plan_.push_back({to, static_cast<int>(Engine::TouchPhase::Ended)});
        // An idle frame separates this release from the next press. Each piece thus takes 15
        // frames: press, 12 moves, release, pause.
        plan_.push_back({to, PlayerDetail::kNoTouch});
    }
}

// Plans one unbroken stroke through the bubbles in the order of blocks, parts and children.
void ScriptedPlayer::PlanBubbles() {
    plan_.clear();
    planAt_ = 0;
    DragController* drag = GameController::Instance ? GameController::Instance->currentDrag : nullptr;
    if (!drag || !drag->mainCamera) return;
    const Engine::Camera* camera = drag->mainCamera.get();
    std::vector<Engine::Vector2> points;
    for (BlockDrag* block : drag->blocks)
        for (Engine::Transform* part : block->parts)
            for (int c = 0; c < part->childCount(); ++c) {
                Engine::Transform* bubble = part->GetChild(c);
                if (!PlayerDetail::StartsWith(bubble->gameObject()->name(), DragController::BubblePrefix)) continue;
                const auto* sphere = bubble->gameObject()->GetComponent<Engine::SphereCollider>();
                const auto* mesh = bubble->gameObject()->GetComponent<Engine::MeshCollider>();
                // Only bubbles with an enabled collider are visited, so a repeated slide covers
                // just those still live.
                const bool live = (sphere && sphere->enabled()) || (mesh && mesh->enabled());
                if (live) points.push_back(PlayerDetail::OnScreen(camera, bubble->position()));
            }
    // Leaves an empty plan, with which the Bubbles stage moves on to WaitWin at its next step.
    if (points.empty()) return;
    plan_.push_back({points.front(), static_cast<int>(Engine::TouchPhase::Began)});
    Engine::Vector2 last = points.front();
    for (const Engine::Vector2& p : points)
        for (int f = 1; f <= PlayerDetail::kBubbleFrames; ++f) {
            // Each step starts from the previous point, not from the last bubble, so the steps are
            // uneven but still end on the bubble: over a distance of 9 they reach 3, 7 and 9. The
            // first bubble is also the start, so its three moves stay in place.
            last = PlayerDetail::Lerp(last, p, static_cast<float>(f) / PlayerDetail::kBubbleFrames);
            plan_.push_back({last, static_cast<int>(Engine::TouchPhase::Moved)});
        }
    plan_.push_back({last, static_cast<int>(Engine::TouchPhase::Ended)});
}

// Stages run Home, WaitLevel, Entrance, Pieces, Settle, Bubbles, WaitWin and back to WaitLevel;
// Settle can return to Pieces and WaitWin to Bubbles. Retries have no limit here, the caller's
// frame budget ends a level that cannot be won.
void ScriptedPlayer::BeforeFrame() {
    if (Done()) return;
    // Counted before the prompt check, so frames spent closing a prompt are part of the level's
    // total.
    ++levelFrames_;
    // A tap on the rating prompt takes the frame's touch; the plan waits.
    if (CloseRatingPrompt()) return;
    LevelController* levels = LevelController::I();
    switch (stage_) {
        case Stage::Home:
            if (planAt_ < plan_.size()) {
                RunPlan();
                // The stage changes in the same call as the release, so the start button is not
                // tapped twice.
                if (planAt_ >= plan_.size()) stage_ = Stage::WaitLevel;
                return;
            }
            if (++waitFrames_ < PlayerDetail::kHomeFadeFrames) return;
            // The press goes out in the frame that planned it; the release follows in the next.
            if (TapHomeStart()) RunPlan();
            return;
        case Stage::WaitLevel: {
            Engine::GameObject* level = PlayerDetail::LevelObject();
            DragController* drag = GameController::Instance ? GameController::Instance->currentDrag : nullptr;
            // After a win the old level can still be the one found, and its unchanged id keeps the
            // player waiting until another level has its blocks.
            if (!level || level->GetInstanceID() == levelId_ || !drag || drag->blocks.empty()) return;
            levelId_ = level->GetInstanceID();
            levelFrames_ = 0;
            pieces_ = static_cast<int>(drag->blocks.size());
            // Negative only before the first level, so the line is printed once. Saved progress 4
            // announces level 5.
            if (progressAtStart_ < 0) {
                progressAtStart_ = levels->levelManager ? levels->levelManager->levelUserData.levelId : 0;
                print_("saved progress " + std::to_string(progressAtStart_) + ", starting level " +
                       std::to_string(progressAtStart_ + 1));
            }
            waitFrames_ = 0;
            stage_ = Stage::Entrance;
            return;
        }
        case Stage::Entrance:
            if (++waitFrames_ < PlayerDetail::kEntranceFrames) return;
            // Planned only now, because the start positions would be wrong while the pieces still
            // move in.
            PlanPieces();
            stage_ = Stage::Pieces;
            return;
        case Stage::Pieces:
            if (!RunPlan()) return;
            waitFrames_ = 0;
            stage_ = Stage::Settle;
            return;
        case Stage::Settle: {
            if (++waitFrames_ < PlayerDetail::kSettleFrames) return;
            DragController* drag = GameController::Instance ? GameController::Instance->currentDrag : nullptr;
            if (!drag) return;
            if (!drag->AllBlocksInRightWay()) {
                PlanPieces();  // a piece went back: again
                stage_ = Stage::Pieces;
                return;
            }
            // Read before the first slide and not again, so a retry does not change the number
            // reported.
            bubbles_ = drag->bubbleCount;
            PlanBubbles();
            stage_ = Stage::Bubbles;
            return;
        }
        case Stage::Bubbles:
            if (!RunPlan()) return;
            waitFrames_ = 0;
            stage_ = Stage::WaitWin;
            return;
        case Stage::WaitWin: {
            const int won = levels->levelManager ? levels->levelManager->levelUserData.levelId : 0;
            // Both are needed: the level has ended and the progress has reached it. For level 5 a
            // progress of 4 keeps waiting, 5 counts as a win.
            if (levels->gameStatus == GameStatus::GameOver && won >= levels->CurLevelId) {
                ++wins_;
                print_("level " + std::to_string(levels->CurLevelId) + " won: " + std::to_string(pieces_) + " pieces, " +
                       std::to_string(bubbles_) + " bubbles, " + std::to_string(levelFrames_) + " frames");
                stage_ = Stage::WaitLevel;
                return;
            }
            // Slides again only while the level is still in play; one that is over but not yet
            // recorded just waits.
            if (++waitFrames_ >= PlayerDetail::kRetryFrames && levels->gameStatus == GameStatus::GameStart) {
                PlanBubbles();  // a bubble was missed: slide again
                stage_ = Stage::Bubbles;
            }
            return;
        }
    }
}

}  // namespace VantorApp
