/*
 * Carries a world point into the collider's own space, takes off the offset and decides there by
 * counting edge crossings.
 */
#include "platform/Physics2D.h"

#include "platform/UI.h"

namespace Engine {

bool PolygonCollider2D::OverlapPoint(const Vector2& world) const {
    if (!isActiveAndEnabled() || points.size() < 3) return false;
    // The world point in the collider's own space.
    Vector2 local;
    if (const auto* rt = dynamic_cast<const RectTransform*>(transform())) {
        const Vector2 o = rt->WorldPoint({0, 0});
        const Vector2 ex = rt->WorldPoint({1, 0}) - o, ey = rt->WorldPoint({0, 1}) - o;
        if (ex.x == 0 || ey.y == 0) return false;
        local = {(world.x - o.x) / ex.x, (world.y - o.y) / ey.y};
    } else {
        const Vector3 p = transform()->position();
        const Vector3 s = transform()->localScale();
        if (s.x == 0 || s.y == 0) return false;
        local = {(world.x - p.x) / s.x, (world.y - p.y) / s.y};
    }
    local = local - offset;
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 a = points[i], b = points[j];
        // The first test skips level edges, so the division never meets b.y == a.y. In a square
        // from (0,0) to (2,2), the point (1,1) has one edge to its right, x = 2, so it flips once
        // and is inside.
        if ((a.y > local.y) != (b.y > local.y) && local.x < (b.x - a.x) * (local.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

}  // namespace Engine
