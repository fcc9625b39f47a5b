#pragma once
// Small widgets: the release-build switch of debug-only objects, an invisible
// image whose touch area is a polygon, and the rich-text name hash.
#include <cstdint>
#include <string>

#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/UI.h"

namespace GameFramework {

// At its first frame the object stays active exactly when this is no release build.
class ReleaseVerSwitch : public Engine::Cloneable<ReleaseVerSwitch> {
public:
    void Start() override;
};

// Draws nothing; takes pointer hits only inside the polygon collider on its object,
// and only through an event camera (the screen point at depth 0 made a world point
// by it; under a screen-space canvas the UI's world is the screen).
class UIPolygonImage : public Engine::Cloneable<UIPolygonImage, Engine::Image> {
public:
    // The polygon collider on the object, looked up and kept on first use.
    Engine::PolygonCollider2D* Polygon();
    bool IsRaycastLocationValid(const Engine::Vector2& screen, Engine::Camera* eventCamera) const override;
    // The image's geometry: none.
    int VertexCount() const { return 0; }

private:
    mutable Engine::Ref<Engine::PolygonCollider2D> areaPolygon_;
};

namespace ZuntHelper {
// Start at 0; for each UTF-16 unit c of the text, hash := (hash × 33) xor c,
// wrapping at 32 bits. "abc" gives 108832, "" gives 0.
int32_t StringToValueHashCode(const std::string& utf8);
}  // namespace ZuntHelper

}  // namespace GameFramework
