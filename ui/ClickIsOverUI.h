#pragma once
// Whether a screen point lies over UI.
namespace GameFramework {

class ClickIsOverUI {
public:
    static ClickIsOverUI& Instance();
    // True when a UI element lies under (x, y) pixels, and also when there is no
    // current event system to ask.
    bool IsPointerOverUIObject(float x, float y) const;

private:
    ClickIsOverUI() = default;
};

}  // namespace GameFramework
