#pragma once
// 2D colliders of the engine stand-in: a polygon collider with an overlap-point
// test. Its points are in its object's own space (a rect transform's local space,
// whose world is the screen under a screen-space canvas; else the transform's
// position and scale).
#include <boost/describe.hpp>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace Engine {

class PolygonCollider2D : public Cloneable<PolygonCollider2D> {
public:
    std::vector<Vector2> points;
    Vector2 offset{};
    // Whether the world point lies inside the polygon (even-odd rule); false when
    // disabled or with fewer than three points.
    bool OverlapPoint(const Vector2& world) const;
};

BOOST_DESCRIBE_STRUCT(PolygonCollider2D, (), (points, offset))

}  // namespace Engine
