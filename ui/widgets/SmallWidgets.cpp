/*
 * Holds three helpers that share no state: a switch run at start, a polygon hit test and a text
 * hash. The hit test brings the screen point into the collider's space and asks for overlap. The
 * hash decodes UTF-8 as it goes and mixes in UTF-16 units.
 */
#include "ui/widgets/SmallWidgets.h"

#include "data/userdata/GlobalData.h"
#include "platform/Camera.h"

namespace GameFramework {

void ReleaseVerSwitch::Start() { gameObject()->SetActive(!GlobalData::IsReleaseVersion()); }

Engine::PolygonCollider2D* UIPolygonImage::Polygon() {
    if (!areaPolygon_.get()) areaPolygon_ = GetComponent<Engine::PolygonCollider2D>();
    return areaPolygon_.get();
}

bool UIPolygonImage::IsRaycastLocationValid(const Engine::Vector2& screen, Engine::Camera* eventCamera) const {
    if (!eventCamera) return false;
    // Polygon() fills its cache on first use and so is not const; the cast lets this const
    // override call it.
    auto* self = const_cast<UIPolygonImage*>(this);
    const Engine::PolygonCollider2D* polygon = self->Polygon();
    if (!polygon) return false;
    Engine::Vector2 world = screen;
    const Engine::Canvas* c = canvas();
    if (c && c->rootCanvas()->renderMode == Engine::RenderMode::WorldSpace) {
        const Engine::Vector3 w = eventCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
        world = {w.x, w.y};
    }
    return polygon->OverlapPoint(world);
}

int32_t ZuntHelper::StringToValueHashCode(const std::string& s) {
    uint32_t hash = 0;
    auto mix = [&hash](uint32_t unit) { hash = (hash * 33u) ^ unit; };
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        uint32_t cp = b;
        size_t len = 1;
        if (b >= 0xF0) {
            len = 4;
            cp = b & 0x07u;
        } else if (b >= 0xE0) {
            len = 3;
            cp = b & 0x0Fu;
        } else if (b >= 0xC0) {
            len = 2;
            cp = b & 0x1Fu;
        }
        if (i + len > s.size()) {  // a cut sequence: its bytes as they are
            mix(b);
            ++i;
            continue;
        }
        for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        // A code point above 0xFFFF is mixed as its surrogate pair and so counts as two units:
        // U+1F600 leaves 0xF600 after the subtraction and gives 0xD83D, then 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            mix(0xD800u + (cp >> 10));
            mix(0xDC00u + (cp & 0x3FFu));
        } else {
            mix(cp);
        }
        i += len;
    }
    return static_cast<int32_t>(hash);
}

}  // namespace GameFramework
