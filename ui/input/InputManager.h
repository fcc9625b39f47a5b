#pragma once
// The input singleton: the touch, mouse and key listener lists. Created on first
// use and kept for the whole run (across scene loads).
namespace GameFramework {

class InputManager {
public:
    static InputManager& Instance();
    // Clears every touch, mouse and key listener list.
    void Shutdown();

private:
    InputManager() = default;
};

}  // namespace GameFramework
