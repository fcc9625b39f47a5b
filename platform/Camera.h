#pragma once
// A camera of the engine stand-in: projection kind and size, clip planes and the
// draw order among cameras. It looks along +z from its position (its rotation is
// not taken into account); the screen's centre is on its axis, and a screen
// point's z is the distance along the axis.
#include <boost/describe.hpp>

#include "platform/GameObject.h"

namespace Engine {

class Camera : public Cloneable<Camera> {
public:
    bool orthographic = false;
    float orthographicSize = 5;
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;

    // Width over height of the view: the screen's (0 while the screen has no height).
    float aspect() const;

    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // World units per screen pixel at a distance along the axis.
    float UnitsPerPixel(float distance) const;
};

BOOST_DESCRIBE_STRUCT(Camera, (), (orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, depth))

}  // namespace Engine
