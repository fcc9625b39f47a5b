#pragma once
// The recycling list's layout step: places the active children of a container at
// fixed steps from its top-left corner, one below the other or side by side.
#include <cstdint>

#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace GameFramework {

struct Padding {
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t left = 0;
    int32_t right = 0;
    Padding() = default;
    explicit Padding(const Engine::RectOffset& o) : top(o.top), bottom(o.bottom), left(o.left), right(o.right) {}
};

class MyLayout {
public:
    bool isVertical = true;
    Padding padding;
    float spacing = 0;
    Engine::Vector2 prefabSize{};  // the step of one cell, whatever a child's own size
    bool setRootSize = true;       // the container's length follows its children
    Engine::RectTransform* root = nullptr;

    void Refresh();
    void Refresh(Engine::RectTransform* container) {
        root = container;
        Refresh();
    }
};

}  // namespace GameFramework
