#pragma once
// A piece of a level: it enters with a small animation, is lifted toward the camera
// when touched, follows the pointer, tints its slots while it is close enough to
// them and, on release, snaps into place (colliders off, the place sound, a
// vibration 0.3 s later) or goes back to its start. Once every piece is placed it
// turns its parts' children into bubbles.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace GameFramework::MineGame {

class BlockDrag : public Engine::Cloneable<BlockDrag> {
public:
    // The slot tint while the piece is close enough (RGB 134, 255, 213).
    static constexpr Engine::Color kTintOn{0.5254902f, 1.0f, 0.8352941f, 1.0f};
    static constexpr int kPlaceSound = 1003;

    // The piece itself when it has a mesh collider, otherwise its children.
    std::vector<Engine::Transform*> parts;
    // One slot per part, in the same order; null for a part without its slot.
    std::vector<Engine::Transform*> slots;
    // Where the piece returns: its world x and y when it was discovered, z 0.
    Engine::Vector3 startPosition;
    Engine::Tween moveTween;
    Engine::Sequence enterSequence;

    // The entrance: scale from 0, in from z 2 over -2.5 to 0 with a small bounce.
    void Awake() override;
    void OnDestroy() override;

    // True when the collider's transform is one of the parts: the piece is lifted by
    // 2 toward the camera (a return under way stops where it is).
    bool OnPointDown(const Engine::Transform* collider);
    void OnDrag(float dx, float dy, float dz);
    // True when the piece snapped into place; otherwise it returns in 0.5 s.
    bool OnPointUp();
    void SetData(const std::vector<Engine::Transform*>& partList, const std::vector<Engine::Transform*>& slotList);
    // Back to the start at once, colliders on, slots white.
    void ResetDragBlock();
    // Prepares the bubbles of the parts; their number.
    int CompleteAllBlockPlacing();

    bool IsPlaceable() const;
    void TintSlots(bool on);
    void SetPartCollidersEnabled(bool on);
    void VibrateAfterPlacing();
};

}  // namespace GameFramework::MineGame
