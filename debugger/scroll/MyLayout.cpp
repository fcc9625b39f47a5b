/*
 * Walks the container's children in order, skipping inactive ones and those without a rect
 * transform, and advances one offset by the cell size plus spacing. Each child is pinned to the
 * top-left corner and stretched across the run to match the container. The final offset then
 * becomes the container's own length when setRootSize is on.
 */
#include "debugger/scroll/MyLayout.h"

namespace GameFramework {

namespace MyLayoutDetail {
bool Same(const Engine::Vector2& a, const Engine::Vector2& b) { return (a - b).sqrMagnitude() < 1e-10f; }
void SetIfDifferent(Engine::Vector2& field, const Engine::Vector2& value) {
    if (!Same(field, value)) field = value;
}
}  // namespace MyLayoutDetail

void MyLayout::Refresh() {
    if (!root) return;
    const Engine::Vector2 topLeft{0, 1};
    MyLayoutDetail::SetIfDifferent(root->pivot, topLeft);
    float y = -static_cast<float>(padding.top);
    float x = static_cast<float>(padding.left);
    const Engine::Rect rootRect = root->rect();
    for (Engine::Transform* t : root->children()) {
        auto* child = dynamic_cast<Engine::RectTransform*>(t);
        if (!child || !child->gameObject()->activeSelf()) continue;
        MyLayoutDetail::SetIfDifferent(child->pivot, topLeft);
        MyLayoutDetail::SetIfDifferent(child->anchorMin, topLeft);
        MyLayoutDetail::SetIfDifferent(child->anchorMax, topLeft);
        const Engine::Rect r = child->rect();
        if (isVertical && r.width != rootRect.width) child->SetSizeWithCurrentAnchors(0, rootRect.width);
        if (!isVertical && r.height != rootRect.height) child->SetSizeWithCurrentAnchors(1, rootRect.height);
        child->anchoredPosition = {x, y};
        if (isVertical) y -= prefabSize.y + spacing;
        else x += prefabSize.x + spacing;
    }
    if (!setRootSize) return;
    // Takes back the spacing added after the last cell. Three cells of 20 with spacing 5 and
    // paddings 2 and 3 end at -77, become -72, and give a height of 75.
    if (root->childCount() > 0) y += spacing;
    if (isVertical) root->SetSizeWithCurrentAnchors(1, -(y - static_cast<float>(padding.bottom)));
    else root->SetSizeWithCurrentAnchors(0, x + static_cast<float>(padding.right));
}

}  // namespace GameFramework
