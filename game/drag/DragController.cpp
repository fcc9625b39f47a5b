/*
 * Runs a level in two stages that share the touch handlers, lastPointer and the camera. While
 * placing, OnTouchBegin picks a block into dragIndex, DragStep moves it each frame and OnTouchEnd
 * records the result in blockPlaced. When all are placed, EndDragGame arms the bubbles and sets
 * isBubbleStage, after which holding the pointer down makes BubbleStep cast a ray each frame.
 * bubbleCount reaching 0 leads to PlayWinSequence, with the listeners removed beforehand. Start
 * has to find the camera and the pieces before touches are let in.
 */
#include "game/drag/DragController.h"

#include <cmath>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "game/drag/BlockDrag.h"
#include "game/drag/MeshAnima.h"
#include "game/level/GameController.h"
#include "game/level/LevelController.h"
#include "game/process/ProcessControl.h"
#include "game/ui/GuildUI.h"
#include "game/ui/SettingUI.h"
#include "platform/Application.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Physics.h"
#include "platform/Time.h"
#include "ui/input/InputManager.h"
#include "ui/window/UIModule.h"

namespace GameFramework::MineGame {

namespace DragControllerDetail {

// Compared with squared distances, which saves the root; it equals a move of about 0.00001 pixel,
// so in practice just an unmoved pointer counts as still.
constexpr float kStill = 9.9999994e-11f;

bool StartsWith(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

bool Playing() { return LevelController::I()->gameStatus == GameStatus::GameStart; }

bool FirstLevel() { return LevelController::I()->CurLevelId == 1; }

std::shared_ptr<MainMenu::GuildUI> OpenGuide() {
    auto ui = GameFrameEntry::HaveModule<UIModule>();
    return ui ? ui->GetUI<MainMenu::GuildUI>() : nullptr;
}

// The window a window message carries, or null.
BaseUI* WindowOf(const ObjectArray* args) {
    if (!args || args->empty()) return nullptr;
    // The pointer form of any_cast gives null on another type instead of throwing. It matches the
    // stored type exactly, so senders have to put in a BaseUI*, not a pointer to the derived
    // window.
    if (const auto* ui = std::any_cast<BaseUI*>(&args->front())) return *ui;
    return nullptr;
}

}  // namespace DragControllerDetail

// Turns "krev_pt_3" into "krev_bj_3". All occurrences are replaced, and a name without the prefix
// comes back unchanged, so such a part looks for a slot of its own name.
std::string DragController::SlotNameOf(const std::string& partName) {
    std::string name = partName;
    const std::string from = PiecePrefix, to = SlotPrefix;
    for (size_t at = name.find(from); at != std::string::npos; at = name.find(from, at + to.size()))
        name.replace(at, from.size(), to);
    return name;
}

void DragController::Start() {
    if (!uiListening_) {
        MsgDispatcher::AddEventListener(GameFramework::GlobalEventType::OpenUI,
                                        MsgDispatcher::EventHandler(this, &DragController::OnUIOpened));
        MsgDispatcher::AddEventListener(GameFramework::GlobalEventType::CloseUI,
                                        MsgDispatcher::EventHandler(this, &DragController::OnUIClosed));
        uiListening_ = true;
    }
    // Taken before any tilt: TiltLevel measures from this rotation and returns to it.
    startRotation = transform()->rotation();
    Engine::GameObject* cameraObject = Engine::GameObject::Find(kMainCameraName);
    mainCamera = cameraObject ? cameraObject->GetComponent<Engine::Camera>() : nullptr;
    DiscoverPieces();
    AddTouchListeners();
}

void DragController::DiscoverPieces() {
    Engine::Transform* root = transform();
    auto slotNamed = [root](const std::string& partName) -> Engine::Transform* {
        // Slots are sought among the level's direct children, also for parts nested in a piece,
        // and the first match wins. A missing one is logged and yields null, which keeps slots in
        // step with parts.
        const std::string name = SlotNameOf(partName);
        for (int i = 0; i < root->childCount(); ++i)
            if (root->GetChild(i)->gameObject()->name() == name) return root->GetChild(i);
        CLog::Error("关卡中没有零件[" + partName + "]的槽位[" + name + "]");
        return nullptr;
    };
    std::vector<Engine::Transform*> pieces;
    for (int i = 0; i < root->childCount(); ++i)
        if (DragControllerDetail::StartsWith(root->GetChild(i)->gameObject()->name(), PiecePrefix))
            pieces.push_back(root->GetChild(i));
    for (Engine::Transform* piece : pieces) {
        auto* block = piece->gameObject()->AddComponent<BlockDrag>();
        std::vector<Engine::Transform*> parts, slots;
        // The ray reports the transform that owns the collider, so parts must hold those
        // transforms: the piece itself, or its children when it has no mesh collider.
        if (piece->gameObject()->GetComponent<Engine::MeshCollider>()) {
            parts.push_back(piece);
        } else {
            for (int c = 0; c < piece->childCount(); ++c) parts.push_back(piece->GetChild(c));
        }
        for (Engine::Transform* part : parts) slots.push_back(slotNamed(part->gameObject()->name()));
        block->SetData(parts, slots);
        blocks.push_back(block);
    }
    // Shares its index with blocks; dragIndex is used for both.
    blockPlaced.assign(blocks.size(), false);
}

void DragController::AddTouchListeners() {
    // At most once: a second "CloseUI" must not make a touch lift a piece twice.
    if (touchListening_) return;
    InputManager::AddTouchBeginListener(InputManager::OnTouchHandle(this, &DragController::OnTouchBegin));
    InputManager::AddTouchEndListener(InputManager::OnTouchHandle(this, &DragController::OnTouchEnd));
    touchListening_ = true;
}

// The window listeners stay, since the CloseUI message is what brings the touches back after the
// settings popup.
void DragController::RemoveTouchOnly() {
    if (!touchListening_) return;
    InputManager::RemoveTouchBeginListener(InputManager::OnTouchHandle(this, &DragController::OnTouchBegin));
    InputManager::RemoveTouchEndListener(InputManager::OnTouchHandle(this, &DragController::OnTouchEnd));
    touchListening_ = false;
}

// Reached from the win, OnDisable and OnDestroy; the two flags make repeated calls do nothing.
// Dropping the window listeners too keeps a later CloseUI from adding the touches again after the
// win.
void DragController::RemoveTouchListeners() {
    if (uiListening_) {
        MsgDispatcher::RemoveEventListener(GameFramework::GlobalEventType::OpenUI,
                                           MsgDispatcher::EventHandler(this, &DragController::OnUIOpened));
        MsgDispatcher::RemoveEventListener(GameFramework::GlobalEventType::CloseUI,
                                           MsgDispatcher::EventHandler(this, &DragController::OnUIClosed));
        uiListening_ = false;
    }
    RemoveTouchOnly();
}

void DragController::OnDisable() { RemoveTouchListeners(); }

void DragController::OnDestroy() {
    RemoveTouchListeners();
    // A tilt under way must not call back into a controller that is gone.
    if (tiltSequence.valid()) tiltSequence.Kill();
    if (DragControllerDetail::FirstLevel())
        if (auto ui = GameFrameEntry::HaveModule<UIModule>()) ui->Close<MainMenu::GuildUI>();
}

void DragController::OnUIOpened(ObjectArray* args) {
    BaseUI* window = DragControllerDetail::WindowOf(args);
    // typeid on the dereferenced pointer compares the exact runtime class, so a class derived from
    // SettingUI would not match. The null test must come first, because typeid of a dereferenced
    // null pointer throws.
    if (window && typeid(*window) == typeid(MainMenu::SettingUI)) RemoveTouchOnly();
}

void DragController::OnUIClosed(ObjectArray* args) {
    BaseUI* window = DragControllerDetail::WindowOf(args);
    if (window && typeid(*window) == typeid(MainMenu::SettingUI)) AddTouchListeners();
}

Engine::Vector2 DragController::Pointer() {
    // The pointer is touch 0 while there is one, and stays where the last one was;
    // without any touch so far, the mouse.
    if (Engine::Input::touchCount() > 0) {
        pointer_ = Engine::Input::GetTouch(0).position;
        touched_ = true;
    }
    if (touched_) return pointer_;
    const Engine::Vector3 p = Engine::Input::mousePosition();
    return {p.x, p.y};
}

// The coordinates passed in are ignored: Pointer() is also what DragStep and ShotRayCast read, so
// differences are taken in one space.
void DragController::OnTouchBegin(float, float) {
    if (!DragControllerDetail::Playing() || !mainCamera) return;
    if (!gameObject()) {
        CLog::Error("goisnull");
        return;
    }
    if (isBubbleStage) {
        // Forgets the last position, as ShotRayCast skips an unmoved pointer and would ignore a
        // second tap on the same spot.
        lastPointer = {0, 0};
        // Above the limit of 5, so the first pop of a touch vibrates at once.
        vibrateCounter = 10;
        ShotRayCast();
        isHolding = true;
        return;
    }
    const Engine::Vector2 pointer = Pointer();
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(mainCamera->ScreenPointToRay(Engine::Vector3(pointer.x, pointer.y, 0)), hit)) return;
    dragIndex = -1;
    // OnPointDown lifts the piece that accepts the hit, so the search has to stop there.
    for (size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i]->OnPointDown(hit.transform())) {
            dragIndex = static_cast<int>(i);
            break;
        }
    // The first DragStep measures from here; an older value would make the piece jump.
    if (dragIndex != -1) lastPointer = pointer;
}

void DragController::OnTouchEnd(float, float) {
    if (!DragControllerDetail::Playing() || !mainCamera) return;
    if (isBubbleStage) {
        lastPointer = {0, 0};
        isHolding = false;
        return;
    }
    if (dragIndex == -1) return;
    if (blocks[static_cast<size_t>(dragIndex)]->OnPointUp()) {
        blockPlaced[static_cast<size_t>(dragIndex)] = true;
        dragIndex = -1;
        if (AllBlocksInRightWay()) {
            // From level 4 on.
            if (LevelController::I()->CurLevelId > 3) ProcessControl::I()->ShowEvaluate();
            EndDragGame();
        }
        return;
    }
    dragIndex = -1;
    lastPointer = {0, 0};
}

void DragController::Update() {
    DragStep();
    BubbleStep();
}

void DragController::DragStep() {
    if (dragIndex == -1) return;
    // Play can stop in the middle of a drag; the piece then goes back at once instead of hanging
    // in the air.
    if (!DragControllerDetail::Playing()) {
        CancelDrag();
        return;
    }
    const Engine::Vector2 pointer = Pointer();
    const Engine::Vector2 d = pointer - lastPointer;
    if (d.sqrMagnitude() < DragControllerDetail::kStill) return;
    // Scales pixels to a 1080 x 2340 screen, then divides by 100. On a screen 540 wide, 27 pixels
    // become 27 * 2 / 100 = 0.54 units.
    const float dy = d.y * (2340.0f / static_cast<float>(Engine::Screen::height())) / 100.0f;
    const float dx = d.x * (1080.0f / static_cast<float>(Engine::Screen::width())) / 100.0f;
    // A jump this large is no real drag, so the piece is reset instead of being sent far off.
    if (dx < -1000 || dx > 1000 || dy < -1000 || dy > 1000) {
        CancelDrag();
        return;
    }
    blocks[static_cast<size_t>(dragIndex)]->OnDrag(dx, dy, 0);
    lastPointer = pointer;
}

void DragController::BubbleStep() {
    if (!isHolding || !DragControllerDetail::Playing()) return;
    // Counts frames between vibrations: a vibrating pop sets 0, so the next can come on the sixth
    // frame after it. Past 100 the count restarts at 10, still above the limit.
    vibrateCounter = vibrateCounter > 100 ? 10 : vibrateCounter + 1;
    ShotRayCast();
}

void DragController::CancelDrag() {
    if (dragIndex == -1) return;
    blocks[static_cast<size_t>(dragIndex)]->ResetDragBlock();
    dragIndex = -1;
}

// True for an empty list as well, but it is asked just after a placement, when there is at least
// one block.
bool DragController::AllBlocksInRightWay() const {
    for (bool placed : blockPlaced)
        if (!placed) return false;
    return true;
}

void DragController::EndDragGame() {
    if (DragControllerDetail::FirstLevel())
        if (auto ui = GameFrameEntry::HaveModule<UIModule>()) ui->Show<MainMenu::GuildUI>();
    // Arms the bubbles and counts them in one pass; the count decides between the bubble stage and
    // an immediate win.
    for (BlockDrag* block : blocks) bubbleCount += block->CompleteAllBlockPlacing();
    isBubbleStage = true;
    if (bubbleCount > 0) return;
    // No bubbles: the win follows the last placement.
    if (DragControllerDetail::FirstLevel())
        if (auto ui = GameFrameEntry::HaveModule<UIModule>()) ui->Close<MainMenu::GuildUI>();
    RemoveTouchListeners();
    isBubbleStage = false;
    if (GameController* controller = GameController::Instance) controller->PlayWinSequence();
}

void DragController::ShotRayCast() {
    const Engine::Vector2 pointer = Pointer();
    if ((pointer - lastPointer).sqrMagnitude() < DragControllerDetail::kStill) return;
    lastPointer = pointer;
    if (!mainCamera) return;
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(mainCamera->ScreenPointToRay(Engine::Vector3(pointer.x, pointer.y, 0)), hit)) return;
    Engine::Transform* bubble = hit.transform();
    if (!bubble || !DragControllerDetail::StartsWith(bubble->gameObject()->name(), BubblePrefix)) return;
    const bool firstLevel = DragControllerDetail::FirstLevel();
    if (firstLevel)
        if (auto guide = DragControllerDetail::OpenGuide()) guide->HideFinger();
    AudioController::I()->PlayUISound(kPopSound, AudioCompositeType::Parallel);
    if (vibrateCounter > 5) {
        JumpSDKTools::Vibrate(5, 1);
        vibrateCounter = 0;
    }
    const Engine::Vector3 root = mainCamera->WorldToScreenPoint(transform()->position());
    Engine::GameObject* go = bubble->gameObject();
    // Bubbles with a MeshAnima are dented, others sink to z 2. In both branches the collider goes
    // off first, so that the ray can't hit the bubble again and lower bubbleCount twice.
    if (auto* anima = go->GetComponent<MeshAnima>()) {
        if (auto* sphere = go->GetComponent<Engine::SphereCollider>()) sphere->setEnabled(false);
        anima->OnEnter();
    } else {
        if (auto* collider = go->GetComponent<Engine::MeshCollider>()) collider->setEnabled(false);
        Engine::Tweens::MoveZ(bubble, 2.0f, 0.5f);
    }
    --bubbleCount;
    // Unit vector on screen from the level's origin to the pointer: an offset of (30, 40) has
    // length 50 and gives (0.6, 0.8). Below 1e-5 it becomes zero, which avoids a division by zero
    // and leaves the level untilted.
    Engine::Vector3 direction(pointer.x - root.x, pointer.y - root.y, 0);
    const float length = direction.magnitude();
    direction = length > 1e-5f ? direction * (1 / length) : Engine::Vector3(0, 0, 0);
    TiltLevel(direction);
    if (bubbleCount > 0) return;
    if (firstLevel)
        if (auto ui = GameFrameEntry::HaveModule<UIModule>()) ui->Close<MainMenu::GuildUI>();
    RemoveTouchListeners();
    isBubbleStage = false;
    if (GameController* controller = GameController::Instance) controller->PlayWinSequence();
}

// Leans by up to 5 degrees per axis and swings back: direction (0.6, 0.8) changes x by -4 and y by
// -3. The goal is built from startRotation, not the current one, so quick pops don't add up. Each
// half lasts 20 times the current frame time, about 0.33 s at 60 frames per second.
void DragController::TiltLevel(const Engine::Vector3& d) {
    if (tiltSequence.valid()) tiltSequence.Kill();
    const Engine::Vector3 e = startRotation.eulerAngles();
    const float half = Engine::Time::deltaTime() * 20;
    Engine::Transform* root = transform();
    tiltSequence = Engine::Tweens::NewSequence();
    tiltSequence.Append(Engine::Tweens::Rotate(root, Engine::Vector3(e.x - d.y * 5, e.y - d.x * 5, e.z), half));
    tiltSequence.Append(Engine::Tweens::Rotate(root, e, half));
    tiltSequence.AppendCallback([this] { OnTiltDone(); });
}

}  // namespace GameFramework::MineGame
