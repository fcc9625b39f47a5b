#pragma once
// A game logic controller, run by MineGameLogicModule.
namespace GameFramework {

class IControl {
public:
    virtual ~IControl() = default;
    // The controller's own flag of whether it wants its tick (the module ticks
    // every controller regardless).
    virtual bool ActiveUpdate() const = 0;
    virtual void SetActiveUpdate(bool active) = 0;
    virtual void OnInit() = 0;
    // Per-frame tick with the scaled and unscaled seconds since the previous frame.
    virtual void Updata(float elapseSeconds, float realElapseSeconds) = 0;
    virtual void OnDispose() = 0;
};

}  // namespace GameFramework
