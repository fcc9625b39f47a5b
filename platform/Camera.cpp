/*
 * Converts between screen pixels and world points for a camera, and finds the main one. Both
 * directions go through view space, where z is the distance along the axis, and share one pixel
 * scale. Nothing is cached: screen size and transform are read at each call.
 */
#include "platform/Camera.h"

#include <cmath>

#include "platform/Application.h"
#include "platform/Physics.h"

namespace Engine {

Camera* Camera::main() {
    for (GameObject* go : AllGameObjects()) {
        if (!go->CompareTag(kMainCameraTag) || !go->activeInHierarchy()) continue;
        Camera* found = nullptr;
        go->ForEachComponent<Camera>([&found](Camera* c) {
            if (!found && c->enabled()) found = c;
        });
        // A tagged object whose cameras are all disabled does not end the search.
        if (found) return found;
    }
    return nullptr;
}

float Camera::aspect() const {
    const int h = Screen::height();
    return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 0.0f;
}

float Camera::UnitsPerPixel(float distance) const {
    // Orthographic size is half the view's height: 5 on a screen 1000 pixels high gives 5 / 500 =
    // 0.01 units per pixel.
    const float halfHeight =
        orthographic ? orthographicSize : distance * std::tan(fieldOfView * 0.5f * 0.017453292f);
    const float h = static_cast<float>(Screen::height());
    return h > 0 ? halfHeight / (h * 0.5f) : 0.0f;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    const Vector3 eye = transform()->position();
    const float u = UnitsPerPixel(screen.z);
    const Vector3 view{(screen.x - static_cast<float>(Screen::width()) * 0.5f) * u,
                       (screen.y - static_cast<float>(Screen::height()) * 0.5f) * u, screen.z};
    return eye + transform()->rotation().Rotate(view);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 view = transform()->rotation().Inverse().Rotate(world - transform()->position());
    const float d = view.z;
    const float u = UnitsPerPixel(d);
    // No scale exists at the eye of a perspective camera or without a screen height; this avoids
    // dividing by zero.
    if (u == 0) return {0, 0, d};
    return {static_cast<float>(Screen::width()) * 0.5f + view.x / u,
            static_cast<float>(Screen::height()) * 0.5f + view.y / u, d};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    const Vector3 start = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return Ray(start, transform()->rotation().Rotate({0, 0, 1}));
    // Eye, near point and the point at distance 1 lie on one line.
    return Ray(start, ScreenToWorldPoint({screen.x, screen.y, 1}) - transform()->position());
}

}  // namespace Engine
