#pragma once
// A camera of the engine stand-in: projection kind and size, clip planes and the
// draw order among cameras. It sits at its object's world position and looks along
// its forward direction, the world rotation applied to +z (so +z for the identity
// rotation), with its up the rotation applied to +y. The screen's centre is on its
// axis; a screen point's z is the distance along the axis.
#include <boost/describe.hpp>

#include "platform/GameObject.h"

namespace Engine {

struct Ray;

class Camera : public Cloneable<Camera> {
public:
    // The tag of the main camera's object.
    static constexpr const char* kMainCameraTag = "MainCamera";

    bool orthographic = false;
    float orthographicSize = 5;
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;

    // The first enabled camera, in object creation order, on an active object tagged
    // "MainCamera"; null when there is none.
    static Camera* main();

    // Width over height of the view: the screen's (0 while the screen has no height).
    float aspect() const;

    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    // The ray through a screen point (its z is not used), starting on the near clip
    // plane: along the forward direction for an orthographic camera, away from the
    // camera's position for a perspective one.
    Ray ScreenPointToRay(const Vector3& screen) const;
    // World units per screen pixel at a distance along the axis.
    float UnitsPerPixel(float distance) const;
};

BOOST_DESCRIBE_STRUCT(Camera, (), (orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, depth))

}  // namespace Engine
