#include "platform/Camera.h"

#include <cmath>

#include "platform/Application.h"

namespace Engine {

float Camera::aspect() const {
    const int h = Screen::height();
    return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 0.0f;
}

float Camera::UnitsPerPixel(float distance) const {
    const float halfHeight =
        orthographic ? orthographicSize : distance * std::tan(fieldOfView * 0.5f * 0.017453292f);
    const float h = static_cast<float>(Screen::height());
    return h > 0 ? halfHeight / (h * 0.5f) : 0.0f;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Vector3 eye = transform()->position();
    const float u = UnitsPerPixel(screen.z);
    return {eye.x + (screen.x - static_cast<float>(Screen::width()) * 0.5f) * u,
            eye.y + (screen.y - static_cast<float>(Screen::height()) * 0.5f) * u, eye.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 eye = transform()->position();
    const float d = world.z - eye.z;
    const float u = UnitsPerPixel(d);
    if (u == 0) return {0, 0, d};
    return {static_cast<float>(Screen::width()) * 0.5f + (world.x - eye.x) / u,
            static_cast<float>(Screen::height()) * 0.5f + (world.y - eye.y) / u, d};
}

}  // namespace Engine
