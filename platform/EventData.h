#pragma once
// The UI event system's records, handler interfaces and delivery. A component
// takes an event kind by deriving from its handler interface; delivery reaches
// only components that are active and enabled (plain components always).
//   Execute: every handler of that kind on one object, in component order.
//   ExecuteHierarchy: the nearest object, from the object up through its parents,
//   that has such a handler; every handler on that object. Returns that object.
// Tests may send one event straight to an object with Execute.
#include <functional>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace Engine {

class EventSystem;
class Camera;
class Graphic;
class BaseRaycaster;

class BaseEventData {
public:
    explicit BaseEventData(EventSystem* es = nullptr) : eventSystem(es) {}
    virtual ~BaseEventData() = default;
    EventSystem* eventSystem = nullptr;
    bool used = false;
    void Use() { used = true; }
};

// One hit of a ray cast: the graphic's object, the raycaster that found it, the
// graphic's sort keys and its place in the front-first order.
struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    BaseRaycaster* module = nullptr;
    int sortingLayer = 0;
    int sortingOrder = 0;
    int depth = 0;  // hierarchy depth under its canvas
    int index = 0;  // place in the front-first list
    Vector2 screenPosition;
    bool isValid() const { return gameObject != nullptr; }
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    using BaseEventData::BaseEventData;

    int pointerId = -1;             // touch finger id, or -1 for the left mouse button
    Vector2 position;               // screen pixels now
    Vector2 delta;                  // movement since the previous frame
    Vector2 pressPosition;          // where the current press began
    Vector2 scrollDelta;
    InputButton button = InputButton::Left;
    Ref<GameObject> pointerEnter;     // the object hovered
    Ref<GameObject> pointerPress;     // the object that took the down (or the click handler)
    Ref<GameObject> rawPointerPress;  // the object hit at the press
    Ref<GameObject> pointerDrag;      // the drag handler found at the press
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    std::vector<Ref<GameObject>> hovered;  // the hovered object and its parents that got enter
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;

    bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
    Camera* enterEventCamera() const;
    Camera* pressEventCamera() const;
};

// A component that ray-casts pointers (the event system asks every enabled one).
class BaseRaycaster : public Behaviour {
public:
    virtual void Raycast(const PointerEventData& data, std::vector<RaycastResult>& results) = 0;
    virtual Camera* eventCamera() const { return nullptr; }
    // The enabled raycasters, in the order they were enabled.
    static const std::vector<BaseRaycaster*>& All();
    static void ResetForTests();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    BaseRaycaster() = default;
    BaseRaycaster(const BaseRaycaster& o) : Behaviour(o) {}
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

class AxisEventData : public BaseEventData {
public:
    using BaseEventData::BaseEventData;
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

struct IEventSystemHandler {
    virtual ~IEventSystemHandler() = default;
};
struct IPointerEnterHandler : virtual IEventSystemHandler {
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventSystemHandler {
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler : virtual IEventSystemHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventSystemHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventSystemHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventSystemHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventSystemHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventSystemHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventSystemHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IDropHandler : virtual IEventSystemHandler {
    virtual void OnDrop(PointerEventData& e) = 0;
};
struct IScrollHandler : virtual IEventSystemHandler {
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct ISelectHandler : virtual IEventSystemHandler {
    virtual void OnSelect(BaseEventData& e) = 0;
};
struct IDeselectHandler : virtual IEventSystemHandler {
    virtual void OnDeselect(BaseEventData& e) = 0;
};
struct IUpdateSelectedHandler : virtual IEventSystemHandler {
    virtual void OnUpdateSelected(BaseEventData& e) = 0;
};
struct IMoveHandler : virtual IEventSystemHandler {
    virtual void OnMove(AxisEventData& e) = 0;
};
// The submit key went down while the object was selected.
struct ISubmitHandler : virtual IEventSystemHandler {
    virtual void OnSubmit(BaseEventData& e) = 0;
};

namespace ExecuteEvents {

// Whether a component takes events now.
inline bool ShouldSend(const Component* c) {
    if (const auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject() && c->gameObject()->activeInHierarchy();
}

template <class H>
std::vector<H*> Handlers(const GameObject* go) {
    std::vector<H*> out;
    if (!go) return out;
    for (Component* c : go->GetComponents<Component>())
        if (auto* h = dynamic_cast<H*>(c); h && ShouldSend(c)) out.push_back(h);
    return out;
}

template <class H>
bool CanHandle(const GameObject* go) {
    if (!go) return false;
    for (Component* c : go->GetComponents<Component>())
        if (dynamic_cast<H*>(c) && ShouldSend(c)) return true;
    return false;
}

// Calls fn on every handler of kind H on the object; true when there was one.
template <class H, class F>
bool Execute(GameObject* go, F&& fn) {
    const auto handlers = Handlers<H>(go);
    for (H* h : handlers) fn(*h);
    return !handlers.empty();
}

// The nearest object from go up through its parents with a handler of kind H.
template <class H>
GameObject* GetEventHandler(GameObject* go) {
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (CanHandle<H>(t->gameObject())) return t->gameObject();
    return nullptr;
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* go, F&& fn) {
    GameObject* target = GetEventHandler<H>(go);
    if (target) Execute<H>(target, fn);
    return target;
}

}  // namespace ExecuteEvents

}  // namespace Engine
