/*
 * Finds or adds listener components on scene objects and keeps the little state that drag and
 * long-press handling need between events. A drag is a flag that mutes clicks, while a press is a
 * start time that Update compares with the clock each frame.
 */
#include "ui/events/EventListener.h"

#include "platform/Time.h"

namespace GameFramework {

EventListener* EventListener::Get(Engine::GameObject* go) {
    if (!go) return nullptr;
    if (auto* l = go->GetComponent<EventListener>()) return l;
    return go->AddComponent<EventListener>();
}

EventListener* EventListener::Get(Engine::Component* c) { return c ? Get(c->gameObject()) : nullptr; }

DragEventListener* DragEventListener::Get(Engine::GameObject* go, std::any arg) {
    if (!go) return nullptr;
    auto* l = go->GetComponent<DragEventListener>();
    if (!l) l = go->AddComponent<DragEventListener>();
    l->arg = std::move(arg);
    return l;
}

void DragEventListener::OnBeginDrag(Engine::PointerEventData& e) {
    // The callback runs before the flag changes, so dragging() is still false inside onBeginDrag,
    // and still true inside onEndDrag and onDrop.
    if (onBeginDrag) onBeginDrag(e);
    dragging_ = true;
}
void DragEventListener::OnDrag(Engine::PointerEventData& e) {
    if (onDrag) onDrag(e);
}
void DragEventListener::OnEndDrag(Engine::PointerEventData& e) {
    if (onEndDrag) onEndDrag(e);
    dragging_ = false;
}
void DragEventListener::OnDrop(Engine::PointerEventData& e) {
    if (onDrop) onDrop(e);
    dragging_ = false;
}
void DragEventListener::OnPointerClick(Engine::PointerEventData& e) {
    if (dragging_) return;
    if (onClick) onClick(e);
}

void LongPressEventTrigger::OnPointerDown(Engine::PointerEventData&) {
    pressTime_ = Engine::Time::time();
    pressing_ = true;
    fired_ = false;
}

void LongPressEventTrigger::OnPointerUp(Engine::PointerEventData& e) {
    // The last frame's movement, not the distance from the press point.
    if (e.delta.magnitude() > moveDisCancel) pressing_ = false;
}

void LongPressEventTrigger::OnPointerExit(Engine::PointerEventData&) { pressing_ = false; }

void LongPressEventTrigger::OnPointerClick(Engine::PointerEventData&) {
    // fired_ stays set until the next down, so the click that ends a long press is ignored.
    if (!fired_) ClickBeforeLongPress();
}

void LongPressEventTrigger::Update() {
    // With a threshold of 0.7, a press at 10.0 has not fired at 10.5 and fires in a frame at 10.8.
    if (pressing_ && !fired_ && Engine::Time::time() - pressTime_ > durationThreshold) {
        fired_ = true;
        onLongPress.Invoke();
    }
}

}  // namespace GameFramework
