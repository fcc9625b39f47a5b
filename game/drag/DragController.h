#pragma once
// The level object's controller: it finds the pieces and their slots by name, turns
// touches into drags of the pieces and, once every piece is placed, into popping
// the bubbles of their parts; the last pop starts the win sequence. Touches act only
// while a level is being played, and not while the settings popup is open.
#include <string>
#include <vector>

#include "core/events/ObjectArray.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace Engine {
class Camera;
}

namespace GameFramework::MineGame {

class BlockDrag;

class DragController : public Engine::Cloneable<DragController> {
public:
    static constexpr const char* PiecePrefix = "krev_pt";
    static constexpr const char* SlotPrefix = "krev_bj";
    static constexpr const char* BubblePrefix = "krev_pp";
    static constexpr const char* kMainCameraName = "Main Camera";
    static constexpr int kPopSound = 1002;

    // ---- the placing stage
    std::vector<BlockDrag*> blocks;
    std::vector<bool> blockPlaced;
    Engine::Quaternion startRotation = Engine::Quaternion::identity();
    Engine::Ref<Engine::Camera> mainCamera;
    int dragIndex = -1;
    Engine::Vector2 lastPointer{};

    // ---- the bubble stage
    bool isBubbleStage = false;
    bool isHolding = false;
    int bubbleCount = 0;
    float vibrateCounter = 0;
    Engine::Sequence tiltSequence;

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnTouchBegin(float x, float y);
    void OnTouchEnd(float x, float y);
    void CancelDrag();
    bool AllBlocksInRightWay() const;
    // The bubble stage starts.
    void EndDragGame();
    // Pops the bubble under the pointer, if any.
    void ShotRayCast();
    void TiltLevel(const Engine::Vector3& direction);
    void OnTiltDone() { tiltSequence = Engine::Sequence(); }
    void RemoveTouchListeners();

    // The names a slot of that piece or part carries.
    static std::string SlotNameOf(const std::string& partName);

private:
    void DiscoverPieces();
    void AddTouchListeners();
    void RemoveTouchOnly();
    void OnUIOpened(ObjectArray* args);
    void OnUIClosed(ObjectArray* args);
    void DragStep();
    void BubbleStep();
    Engine::Vector2 Pointer();
    Engine::Vector2 pointer_{};
    bool touched_ = false;
    bool touchListening_ = false;
    bool uiListening_ = false;
};

}  // namespace GameFramework::MineGame
