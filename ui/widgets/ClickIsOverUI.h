#pragma once
// Whether a screen point lies over UI.
namespace Engine {
class Canvas;
}

namespace GameFramework {

class ClickIsOverUI {
public:
    static ClickIsOverUI& Instance();
    // True when there is no current event system; else whether a pointer at (x, y)
    // pixels, ray-cast through every raycaster of the event system, hits anything.
    bool IsPointerOverUIObject(float x, float y) const;
    // Through the graphic raycaster of that canvas's object only; false when it has
    // none.
    bool IsPointerOverUIObject(const Engine::Canvas* canvas, float x, float y) const;

private:
    ClickIsOverUI() = default;
};

}  // namespace GameFramework
