#pragma once
// The debugger templates' two layouts: a vertical stack and a grid of cells. Both
// place the active children of their object, top left first; the stack keeps each
// child's height and gives it the width inside the padding, the grid gives every
// child the cell size and sets its own height to hold the rows. They lay out when
// asked and at the late step of every frame.
#include <boost/describe.hpp>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace GameFramework {

struct DebuggerLayoutPadding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

class DebuggerVerticalLayout : public Engine::Cloneable<DebuggerVerticalLayout, Engine::Behaviour> {
public:
    int paddingLeft = 0;
    int paddingRight = 0;
    int paddingTop = 0;
    int paddingBottom = 0;
    float spacing = 0;

    DebuggerLayoutPadding padding() const { return {paddingLeft, paddingRight, paddingTop, paddingBottom}; }
    void setPadding(const DebuggerLayoutPadding& p);
    // Places the children along y (and their tops), then their x and widths.
    void SetLayoutVertical();
    void SetLayoutHorizontal();
    void LateUpdate() override {
        SetLayoutHorizontal();
        SetLayoutVertical();
    }
};

class DebuggerGridLayout : public Engine::Cloneable<DebuggerGridLayout, Engine::Behaviour> {
public:
    int paddingLeft = 0;
    int paddingRight = 0;
    int paddingTop = 0;
    int paddingBottom = 0;
    Engine::Vector2 cellSize{100, 100};
    Engine::Vector2 spacing{};

    DebuggerLayoutPadding padding() const { return {paddingLeft, paddingRight, paddingTop, paddingBottom}; }
    // The columns that fit the object's width (at least one).
    int Columns() const;
    void Layout();
    void LateUpdate() override { Layout(); }
};

BOOST_DESCRIBE_STRUCT(DebuggerVerticalLayout, (), (paddingLeft, paddingRight, paddingTop, paddingBottom, spacing))
BOOST_DESCRIBE_STRUCT(DebuggerGridLayout, (),
                      (paddingLeft, paddingRight, paddingTop, paddingBottom, cellSize, spacing))

}  // namespace GameFramework
