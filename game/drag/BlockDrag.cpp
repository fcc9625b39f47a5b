/*
 * Carries one piece from its entrance to the moment its bubbles are armed, driven from outside by
 * DragController. SetData has to run before the first touch, because the part list decides which
 * colliders belong to the piece and the slot list what it is measured against. A drag then goes
 * through OnPointDown, OnDrag for the moves and OnPointUp. OnDrag and OnPointUp ask the same
 * IsPlaceable test, so tint and snap follow one rule.
 */
#include "game/drag/BlockDrag.h"

#include <cmath>

#include "game/drag/DragController.h"
#include "game/drag/MeshAnima.h"
#include "game/level/GameController.h"
#include "game/process/ProcessControl.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Physics.h"
#include "platform/Routine.h"

namespace GameFramework::MineGame {

namespace BlockDragDetail {

Engine::Routine VibrateLater() {
    co_await Engine::WaitForSeconds{0.3f};
    JumpSDKTools::Vibrate(80, 1);
}

// A backward search from position 0 can match at index 0 alone, so the rest of the name is not
// scanned.
bool StartsWith(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }

// Centre and size of an object's mesh renderer in world space; false without one.
bool WorldBounds(const Engine::Transform* t, Engine::Bounds& out) {
    if (!t) return false;
    const auto* renderer = t->gameObject()->GetComponent<Engine::MeshRenderer>();
    if (!renderer) return false;
    out = renderer->bounds();
    return true;
}

}  // namespace BlockDragDetail

// Depth runs 2, -2.5, 0, -0.5, 0 over 0.25 + 0.25 + 0.15 + 0.15 = 0.8 s. Join makes the first move
// run beside the scaling.
void BlockDrag::Awake() {
    if (enterSequence.valid()) enterSequence.Kill();
    Engine::Transform* t = transform();
    t->setLocalScale(Engine::Vector3(0, 0, 0));
    Engine::Vector3 local = t->localPosition();
    local.z = 2;
    t->setLocalPosition(local);
    enterSequence = Engine::Tweens::NewSequence();
    enterSequence.Append(Engine::Tweens::Scale(t, Engine::Vector3(1, 1, 1), 0.25f));
    enterSequence.Join(Engine::Tweens::MoveZ(t, -2.5f, 0.25f));
    enterSequence.Append(Engine::Tweens::MoveZ(t, 0.0f, 0.25f));
    enterSequence.Append(Engine::Tweens::MoveZ(t, -0.5f, 0.15f));
    enterSequence.Append(Engine::Tweens::MoveZ(t, 0.0f, 0.15f));
}

void BlockDrag::OnDestroy() {
    if (enterSequence.valid()) enterSequence.Kill();
    if (moveTween.valid()) moveTween.Kill();
}

void BlockDrag::SetData(const std::vector<Engine::Transform*>& partList, const std::vector<Engine::Transform*>& slotList) {
    const Engine::Vector3 world = transform()->position();
    // Depth is forced to 0 because the entrance animates z, and the value read here may be a
    // passing one.
    startPosition = Engine::Vector3(world.x, world.y, 0);
    // Both lists are appended to, so a second call would add to the first one's entries.
    parts.insert(parts.end(), partList.begin(), partList.end());
    slots.insert(slots.end(), slotList.begin(), slotList.end());
}

bool BlockDrag::OnPointDown(const Engine::Transform* collider) {
    bool mine = false;
    for (const Engine::Transform* p : parts) mine = mine || p == collider;
    if (!mine) return false;
    // A return ends at z 0; at another depth it may still be running and would pull against the
    // pointer.
    if (moveTween.valid() && transform()->localPosition().z != 0) moveTween.Kill();
    transform()->setPosition(transform()->position() + Engine::Vector3(0, 0, -2));
    return true;
}

void BlockDrag::OnDrag(float dx, float dy, float dz) {
    transform()->setPosition(transform()->position() + Engine::Vector3(dx, dy, dz));
    TintSlots(IsPlaceable());
}

// Compares centres in x and y, so the lift in z plays no part. With p = 0.7 and a single part 2
// units wide, an x offset of 1.3 passes and 1.5 does not. A single part is scaled by its own size
// and fails without bounds; with several parts the slot's size counts, entries without bounds are
// skipped, and one close pair of any part and any slot is enough.
bool BlockDrag::IsPlaceable() const {
    using BlockDragDetail::WorldBounds;
    const GameController* controller = GameController::Instance;
    const float p = controller ? controller->placePercentage : 0.7f;
    if (parts.empty()) return false;
    Engine::Bounds part, slot;
    if (parts.size() == 1) {
        if (slots.empty() || !WorldBounds(parts[0], part) || !WorldBounds(slots[0], slot)) return false;
        return std::fabs(part.center.x - slot.center.x) < part.size().x * p &&
               std::fabs(part.center.y - slot.center.y) < part.size().y * p;
    }
    for (const Engine::Transform* pt : parts) {
        if (!WorldBounds(pt, part)) continue;
        for (const Engine::Transform* st : slots) {
            if (!WorldBounds(st, slot)) continue;
            if (std::fabs(part.center.x - slot.center.x) < slot.size().x * p &&
                std::fabs(part.center.y - slot.center.y) < slot.size().y * p)
                return true;
        }
    }
    return false;
}

void BlockDrag::TintSlots(bool on) {
    const Engine::Color tint = on ? kTintOn : Engine::Color(1, 1, 1, 1);
    for (Engine::Transform* s : slots) {
        if (!s) continue;
        if (auto* renderer = s->gameObject()->GetComponent<Engine::MeshRenderer>())
            if (auto m = renderer->material()) m->SetColor(Engine::Material::kColorProperty, tint);
    }
}

void BlockDrag::SetPartCollidersEnabled(bool on) {
    for (Engine::Transform* p : parts)
        if (auto* collider = p->gameObject()->GetComponent<Engine::MeshCollider>()) collider->setEnabled(on);
}

bool BlockDrag::OnPointUp() {
    if (IsPlaceable()) {
        // With its colliders off a placed piece can't be picked up again, nor stop the ray meant
        // for a bubble.
        SetPartCollidersEnabled(false);
        AudioController::I()->PlayUISound(kPlaceSound, AudioCompositeType::Parallel);
        // The target is the origin, not a slot's centre: a piece counts as fitted when its own
        // position is (0, 0, 0).
        Engine::Tweens::Move(transform(), Engine::Vector3(0, 0, 0), 0.5f);
        VibrateAfterPlacing();
        return true;
    }
    if (moveTween.valid()) moveTween.Kill();
    SetPartCollidersEnabled(true);
    moveTween = Engine::Tweens::Move(transform(), startPosition, 0.5f);
    return false;
}

void BlockDrag::VibrateAfterPlacing() { StartCoroutine(BlockDragDetail::VibrateLater()); }

void BlockDrag::ResetDragBlock() {
    // The return has to stop first, or its next step would overwrite the position set below.
    if (moveTween.valid()) moveTween.Kill();
    SetPartCollidersEnabled(true);
    TintSlots(false);
    transform()->setPosition(startPosition);
}

int BlockDrag::CompleteAllBlockPlacing() {
    int bubbles = 0;
    for (Engine::Transform* part : parts) {
        for (int i = 0; i < part->childCount(); ++i) {
            Engine::GameObject* child = part->GetChild(i)->gameObject();
            // Only the children named as bubbles are bubbles.
            if (!BlockDragDetail::StartsWith(child->name(), DragController::BubblePrefix)) continue;
            if (auto* sphere = child->GetComponent<Engine::SphereCollider>()) {
                if (auto* anima = child->GetComponent<MeshAnima>()) anima->setEnabled(true);
                sphere->setEnabled(true);
                // Widens the touch area, for example from 0.2 to 0.3. The factor applies on each
                // call, so this method should run once per level.
                sphere->radius *= 1.5f;
            } else {
                // A bubble without a sphere still needs a collider for the pointer's ray to hit.
                child->AddComponent<Engine::MeshCollider>();
            }
            ++bubbles;
        }
    }
    return bubbles;
}

}  // namespace GameFramework::MineGame
