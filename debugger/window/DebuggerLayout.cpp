/*
 * Positions the active children of a transform from its top-left corner, as a stack or as a grid.
 * Both layouts first pin a child's anchors to one point, after which its sizeDelta is its actual
 * size. The stack splits the work into a pass for y and one for x and width, while the grid does
 * everything in one pass using the column count from Columns.
 */
#include "debugger/window/DebuggerLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/UI.h"

namespace GameFramework {

namespace DebuggerLayoutDetail {

Engine::RectTransform* RectOf(Engine::Transform* t) { return dynamic_cast<Engine::RectTransform*>(t); }

// Anchors a child at its parent's top-left corner, its pivot there too.
void TopLeft(Engine::RectTransform* rt) {
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
}

}  // namespace DebuggerLayoutDetail

void DebuggerVerticalLayout::setPadding(const DebuggerLayoutPadding& p) {
    paddingLeft = p.left;
    paddingRight = p.right;
    paddingTop = p.top;
    paddingBottom = p.bottom;
}

void DebuggerVerticalLayout::SetLayoutVertical() {
    float y = static_cast<float>(paddingTop);
    for (Engine::Transform* child : transform()->children()) {
        Engine::RectTransform* rt = DebuggerLayoutDetail::RectOf(child);
        if (!rt || !child->gameObject()->activeSelf()) continue;
        // Read before the anchors move: for a child stretched to its parent, collapsing the
        // anchors would change the rect and lose the height. With top padding 4, spacing 2 and
        // heights 20 and 30, the children land at y -4 and -26.
        const float height = rt->rect().height;
        DebuggerLayoutDetail::TopLeft(rt);
        rt->sizeDelta.y = height;
        rt->anchoredPosition.y = -y;
        y += height + spacing;
    }
}

void DebuggerVerticalLayout::SetLayoutHorizontal() {
    Engine::RectTransform* self = DebuggerLayoutDetail::RectOf(transform());
    if (!self) return;
    // Paddings wider than the object give a width of 0, not a negative one.
    const float width = std::max(0.0f, self->rect().width - static_cast<float>(paddingLeft + paddingRight));
    for (Engine::Transform* child : transform()->children()) {
        Engine::RectTransform* rt = DebuggerLayoutDetail::RectOf(child);
        if (!rt || !child->gameObject()->activeSelf()) continue;
        const float height = rt->rect().height;
        DebuggerLayoutDetail::TopLeft(rt);
        rt->sizeDelta = {width, height};
        rt->anchoredPosition.x = static_cast<float>(paddingLeft);
    }
}

int DebuggerGridLayout::Columns() const {
    const auto* self = DebuggerLayoutDetail::RectOf(transform());
    const float width = self ? self->rect().width - static_cast<float>(paddingLeft + paddingRight) : 0;
    const float step = cellSize.x + spacing.x;
    if (step <= 0) return 1;
    // n cells need only n - 1 gaps, so one spacing is added to the width before dividing: width
    // 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x) / step)));
}

void DebuggerGridLayout::Layout() {
    Engine::RectTransform* self = DebuggerLayoutDetail::RectOf(transform());
    if (!self) return;
    const int columns = Columns();
    int i = 0;
    for (Engine::Transform* child : transform()->children()) {
        Engine::RectTransform* rt = DebuggerLayoutDetail::RectOf(child);
        if (!rt || !child->gameObject()->activeSelf()) continue;
        // i counts only the children placed, so inactive ones leave no hole in the grid.
        const int col = i % columns, row = i / columns;
        DebuggerLayoutDetail::TopLeft(rt);
        rt->sizeDelta = cellSize;
        rt->anchoredPosition = {static_cast<float>(paddingLeft) + static_cast<float>(col) * (cellSize.x + spacing.x),
                                -(static_cast<float>(paddingTop) + static_cast<float>(row) * (cellSize.y + spacing.y))};
        ++i;
    }
    // Rounds up so that a partly filled row counts: 7 children in 3 columns give 9 / 3 = 3 rows.
    // No children give 0 rows and a height of the paddings alone.
    const int rows = (i + columns - 1) / columns;
    const float height = static_cast<float>(paddingTop + paddingBottom) + static_cast<float>(rows) * cellSize.y +
                         static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    // sizeDelta.y is the height only when the vertical anchors coincide; on a stretched object it
    // is an offset from the parent's size, so it is left alone.
    if (self->anchorMin.y == self->anchorMax.y) self->sizeDelta.y = height;
}

}  // namespace GameFramework
