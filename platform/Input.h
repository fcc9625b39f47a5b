#pragma once
// Input of the engine stand-in: touches, mouse and keys, injected by tests or the
// window and applied in the input phase of the next frame.
#include <string>
#include <vector>

#include "platform/Math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    static int touchCount();
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();

    static Vector3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static float mouseScrollDelta();

    static bool GetKey(const std::string& key);
    static bool GetKeyDown(const std::string& key);
    static bool GetKeyUp(const std::string& key);

    // Injection: each call describes the next frame's input.
    static void InjectTouch(const Touch& t);
    static void InjectMousePosition(Vector2 p);
    static void InjectMouseButton(int button, bool down);
    static void InjectScroll(float delta);
    static void InjectKey(const std::string& key, bool down);

    // Applies the injected events (the frame loop's input phase).
    static void BeginFrame();
    // Back to the start values (tests).
    static void ResetForTests();
};

}  // namespace Engine
