/*
 * Builds a pointer event at the given point, ray-casts it through the whole event system or one
 * canvas, and reports whether the hit list is non-empty.
 */
#include "ui/widgets/ClickIsOverUI.h"

#include <vector>

#include "platform/UI.h"

namespace GameFramework {

ClickIsOverUI& ClickIsOverUI::Instance() {
    // Allocated once on the first call and never deleted, so it stays usable while other statics
    // are destroyed at exit.
    static ClickIsOverUI& instance = *new ClickIsOverUI();
    return instance;
}

bool ClickIsOverUI::IsPointerOverUIObject(float x, float y) const {
    Engine::EventSystem* es = Engine::EventSystem::current();
    if (!es) return true;
    Engine::PointerEventData data(es);
    data.position = {x, y};
    std::vector<Engine::RaycastResult> hits;
    es->RaycastAll(data, hits);
    return !hits.empty();
}

bool ClickIsOverUI::IsPointerOverUIObject(const Engine::Canvas* canvas, float x, float y) const {
    if (!canvas) return false;
    auto* raycaster = canvas->GetComponent<Engine::GraphicRaycaster>();
    if (!raycaster) return false;
    Engine::PointerEventData data(Engine::EventSystem::current());
    data.position = {x, y};
    std::vector<Engine::RaycastResult> hits;
    raycaster->Raycast(data, hits);
    return !hits.empty();
}

}  // namespace GameFramework
