// The UI event system's per-frame work and its ray casts.
//
// Pointers. While touches are reported, each touch is a pointer (its finger id);
// otherwise the mouse with its left button is pointer -1. Each frame, for each
// pointer, in this order:
//  1. position, delta (the movement since the pointer's previous frame; 0 at a
//     touch's first frame) and the front hit of a ray cast through every enabled
//     raycaster;
//  2. enter/exit: when the hovered object changes, exit goes to each object of the
//     old chain (the hovered object and its parents) below the common parent, then
//     enter to each object of the new chain below it, child first;
//  3. press (button down, touch began): press position := position; the selected
//     object := the nearest select handler of the hit (or none); down goes to the
//     nearest down handler of the hit; the pressed object is that handler, else
//     the nearest click handler; the drag object is the nearest drag handler,
//     which gets initialize-potential-drag;
//  4. drag, while pressed and the pointer moved: a drag starts once the pointer
//     is more than pixelDragThreshold (10) pixels from its press position:
//     begin-drag to the drag object; when the pressed object is not the drag
//     object it gets up and loses its click. While dragging, drag every frame the
//     pointer moved;
//  5. release (button up, touch ended or cancelled): up to the pressed object;
//     click to it when the nearest click handler of the hit is that same object and
//     it is still eligible (a click needs down and up on one handler), else drop to
//     the nearest drop handler of the hit when dragging; then end-drag to the drag
//     object when dragging. A touch's pointer then exits everything and is dropped;
//  6. scroll: a wheel value not 0 goes to the nearest scroll handler of the hit.
// Then update-selected goes to the selected object, an arrow key that went down
// this frame sends move with its direction to it, and the submit key ("return")
// going down sends submit to it.
// A press and a release in the same frame run 3 then 5.
#include <algorithm>

#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Texture.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace Engine {

using namespace ExecuteEvents;

// ----- raycasters -----

namespace {
std::vector<BaseRaycaster*>& Raycasters() {
    static std::vector<BaseRaycaster*> list;
    return list;
}
void Unlist(BaseRaycaster* r) {
    auto& l = Raycasters();
    l.erase(std::remove(l.begin(), l.end(), r), l.end());
}
}  // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::All() { return Raycasters(); }
void BaseRaycaster::OnEnable() {
    Unlist(this);
    Raycasters().push_back(this);
}
void BaseRaycaster::OnDisable() { Unlist(this); }
void BaseRaycaster::OnDestroy() { Unlist(this); }

Camera* PointerEventData::enterEventCamera() const {
    return pointerCurrentRaycast.module ? pointerCurrentRaycast.module->eventCamera() : nullptr;
}
Camera* PointerEventData::pressEventCamera() const {
    return pointerPressRaycast.module ? pointerPressRaycast.module->eventCamera() : nullptr;
}

void BaseRaycaster::ResetForTests() { Raycasters().clear(); }

bool Graphic::IsRaycastLocationValid(const Vector2&, Camera*) const { return true; }

bool Image::IsRaycastLocationValid(const Vector2& screen, Camera*) const {
    if (alphaHitTestMinimumThreshold <= 0 || !sprite || !sprite->texture()) return true;
    const RectTransform* rt = rectTransform();
    if (!rt) return true;
    const Rect r = rt->worldRect();
    if (r.width <= 0 || r.height <= 0) return false;
    const Rect& sr = sprite->textureRect();
    const float u = std::clamp((screen.x - r.x) / r.width, 0.0f, 1.0f);
    const float v = std::clamp((screen.y - r.y) / r.height, 0.0f, 1.0f);
    const int px = std::min(static_cast<int>(sr.x + u * sr.width), static_cast<int>(sr.x + sr.width) - 1);
    const int py = std::min(static_cast<int>(sr.y + v * sr.height), static_cast<int>(sr.y + sr.height) - 1);
    return sprite->texture()->GetPixel(px, py).a >= alphaHitTestMinimumThreshold;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!sprite || !rt) return;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {sprite->rect().width, sprite->rect().height};
}

Camera* GraphicRaycaster::eventCamera() const {
    const Canvas* c = GetComponent<Canvas>();
    if (!c || c->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return c->worldCamera.get();
}

namespace {
bool HasEnabledRaycaster(const GameObject* go) {
    bool found = false;
    go->ForEachComponent<GraphicRaycaster>([&found](GraphicRaycaster* r) { found = found || r->enabled(); });
    return found;
}

// The graphics of the subtree that this raycaster owns: a child object with an
// enabled raycaster of its own owns its subtree.
void Collect(const GraphicRaycaster* self, Camera* cam, Transform* t, const PointerEventData& data,
             std::vector<RaycastResult>& out, int depth) {
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (depth > 0 && HasEnabledRaycaster(go)) return;
    go->ForEachComponent<Graphic>([&](Graphic* g) {
        const RectTransform* rt = g->rectTransform();
        if (!g->raycastTarget || !rt || !RectContains(rt->worldRect(), data.position)) return;
        if (!g->HitBy(data.position) || !g->IsRaycastLocationValid(data.position, cam)) return;
        const Canvas* c = g->canvas();
        RaycastResult r;
        r.gameObject = go;
        r.graphic = g;
        r.module = const_cast<GraphicRaycaster*>(self);
        r.sortingLayer = c->sortingLayerID();
        r.sortingOrder = c->renderOrder();
        r.depth = depth;
        r.screenPosition = data.position;
        out.push_back(r);
    });
    for (Transform* child : t->children()) Collect(self, cam, child, data, out, depth + 1);
}
}  // namespace

void GraphicRaycaster::Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) {
    if (!isActiveAndEnabled()) return;
    Collect(this, eventCamera(), transform(), data, results, 0);
}

// ----- event system -----

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) {
    results.clear();
    for (BaseRaycaster* r : BaseRaycaster::All())
        if (r->isActiveAndEnabled()) r->Raycast(data, results);
    // Collected in hierarchy order; the later one is in front.
    for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
    std::sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.index > b.index;
    });
    for (size_t i = 0; i < results.size(); ++i) results[i].index = static_cast<int>(i);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    GameObject* old = selected_.get();
    if (old == go) return;
    BaseEventData data(this);
    if (old) Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    selected_ = go;
    if (go) Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
}

const PointerEventData* EventSystem::PointerData(int id) const {
    for (const auto& p : pointers_)
        if (p.data.pointerId == id) return &p.data;
    return nullptr;
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (auto& p : pointers_)
        if (p.data.pointerId == id) return p;
    pointers_.emplace_back();
    Pointer& p = pointers_.back();
    p.data.eventSystem = this;
    p.data.pointerId = id;
    return p;
}

void EventSystem::HandleEnterExit(PointerEventData& data, GameObject* target) {
    if (!target || !data.pointerEnter.get()) {
        for (auto& h : data.hovered)
            if (GameObject* go = h.get()) Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
        data.hovered.clear();
        data.pointerEnter = nullptr;
        if (!target) return;
    }
    if (data.pointerEnter.get() == target) return;
    // The nearest object of the old chain that is also in the new one.
    GameObject* common = nullptr;
    for (Transform* t = data.pointerEnter.get() ? data.pointerEnter->transform() : nullptr; t && !common; t = t->parent())
        for (Transform* u = target->transform(); u; u = u->parent())
            if (u == t) {
                common = t->gameObject();
                break;
            }
    if (GameObject* old = data.pointerEnter.get()) {
        for (Transform* t = old->transform(); t && t->gameObject() != common; t = t->parent()) {
            GameObject* go = t->gameObject();
            Execute<IPointerExitHandler>(go, [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
            data.hovered.erase(std::remove(data.hovered.begin(), data.hovered.end(), Ref<GameObject>(go)), data.hovered.end());
        }
    }
    data.pointerEnter = target;
    for (Transform* t = target->transform(); t && t->gameObject() != common; t = t->parent()) {
        GameObject* go = t->gameObject();
        Execute<IPointerEnterHandler>(go, [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
        data.hovered.push_back(Ref<GameObject>(go));
    }
}

void EventSystem::ProcessPress(Pointer& p, bool pressed, bool released) {
    PointerEventData& d = p.data;
    GameObject* current = d.pointerCurrentRaycast.gameObject;
    if (pressed) {
        p.pressed = true;
        d.eligibleForClick = true;
        d.delta = {};
        d.dragging = false;
        d.useDragThreshold = true;
        d.pressPosition = d.position;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        SetSelectedGameObject(GetEventHandler<ISelectHandler>(current));
        GameObject* newPressed =
            ExecuteHierarchy<IPointerDownHandler>(current, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
        if (!newPressed) newPressed = GetEventHandler<IPointerClickHandler>(current);
        const float now = static_cast<float>(Time::unscaledTime());
        d.clickCount = newPressed && newPressed == d.pointerPress.get() && now - d.clickTime < 0.3f ? d.clickCount + 1 : 1;
        d.clickTime = now;
        d.pointerPress = newPressed;
        d.rawPointerPress = current;
        d.pointerDrag = GetEventHandler<IDragHandler>(current);
        if (GameObject* drag = d.pointerDrag.get())
            Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
    if (released && p.pressed) ProcessRelease(p);
}

void EventSystem::ProcessRelease(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* current = d.pointerCurrentRaycast.gameObject;
    p.pressed = false;
    if (GameObject* press = d.pointerPress.get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(current);
    GameObject* press = d.pointerPress.get();
    if (press && press == clickHandler && d.eligibleForClick)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    else if (d.pointerDrag.get() && d.dragging)
        ExecuteHierarchy<IDropHandler>(current, [&](IDropHandler& h) { h.OnDrop(d); });
    if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
        Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.dragging = false;
    d.pointerDrag = nullptr;
}

void EventSystem::ProcessDrag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.get();
    if (!p.pressed || !drag || !d.IsPointerMoving()) return;
    if (!d.dragging) {
        const float t = pixelDragThreshold;
        if (!d.useDragThreshold || (d.position - d.pressPosition).sqrMagnitude() > t * t) {
            Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    if (GameObject* press = d.pointerPress.get(); press && press != drag) {
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    if (GameObject* still = d.pointerDrag.get()) Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::ProcessMove(Pointer& p) {
    PointerEventData& d = p.data;
    RaycastAll(d, hits_);
    d.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
    HandleEnterExit(d, d.pointerCurrentRaycast.gameObject);
}

void EventSystem::SendSelected() {
    GameObject* go = selected_.get();
    if (!go) return;
    BaseEventData data(this);
    Execute<IUpdateSelectedHandler>(go, [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(data); });
    struct Arrow {
        const char* key;
        MoveDirection dir;
        Vector2 v;
    };
    static const Arrow arrows[] = {{"left", MoveDirection::Left, {-1, 0}},
                                   {"up", MoveDirection::Up, {0, 1}},
                                   {"right", MoveDirection::Right, {1, 0}},
                                   {"down", MoveDirection::Down, {0, -1}}};
    for (const auto& a : arrows) {
        if (!Input::GetKeyDown(a.key)) continue;
        AxisEventData axis(this);
        axis.moveDir = a.dir;
        axis.moveVector = a.v;
        if (GameObject* target = selected_.get()) Execute<IMoveHandler>(target, [&](IMoveHandler& h) { h.OnMove(axis); });
    }
    if (!Input::GetKeyDown("return")) return;
    BaseEventData submit(this);
    if (GameObject* target = selected_.get()) Execute<ISubmitHandler>(target, [&](ISubmitHandler& h) { h.OnSubmit(submit); });
}

void EventSystem::Update() {
    if (current() != this) return;
    if (Input::touchCount() > 0) {
        for (const Touch& t : Input::touches()) {
            Pointer& p = PointerFor(t.fingerId);
            const bool began = t.phase == TouchPhase::Began;
            const bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
            p.data.delta = began ? Vector2{} : t.position - p.data.position;
            p.data.position = t.position;
            p.data.scrollDelta = {};
            ProcessMove(p);
            ProcessPress(p, began, ended);
            if (ended) {
                HandleEnterExit(p.data, nullptr);
                const int id = t.fingerId;
                pointers_.erase(std::remove_if(pointers_.begin(), pointers_.end(),
                                               [id](const Pointer& q) { return q.data.pointerId == id; }),
                                pointers_.end());
                continue;
            }
            ProcessDrag(p);
        }
    } else {
        Pointer& p = PointerFor(-1);
        const Vector3 m = Input::mousePosition();
        const Vector2 pos{m.x, m.y};
        p.data.delta = pos - p.data.position;
        p.data.position = pos;
        p.data.scrollDelta = {0, Input::mouseScrollDelta()};
        ProcessMove(p);
        ProcessPress(p, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
        ProcessDrag(p);
        if (p.data.scrollDelta.y != 0)
            ExecuteHierarchy<IScrollHandler>(p.data.pointerCurrentRaycast.gameObject,
                                             [&](IScrollHandler& h) { h.OnScroll(p.data); });
    }
    SendSelected();
}

void EventSystem::OnDisable() {
    for (auto& p : pointers_) HandleEnterExit(p.data, nullptr);
    pointers_.clear();
}

}  // namespace Engine
