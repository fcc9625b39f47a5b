#pragma once
// A camera of the engine stand-in: projection kind and size, clip planes and the
// draw order among cameras.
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
};

BOOST_DESCRIBE_STRUCT(Camera, (), (orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane, depth))

}  // namespace Engine
