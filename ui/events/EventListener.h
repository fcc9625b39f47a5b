#pragma once
// Components that turn the UI event system's pointer events into callbacks.
//  - EventListener: enter, exit, down, up, click, select, update-selected and move,
//    one replaceable callback field each.
//  - DragEventListener: begin-drag, drag, end-drag, drop and click; a click that
//    arrives between a begin-drag and the end-drag or drop that follows is swallowed.
//  - LongPressEventTrigger: onLongPress once per press, in the first frame more
//    than durationThreshold game seconds after the down; exit, an up whose last
//    frame's movement is longer than moveDisCancel, or a click before it fired
//    cancel the press.
//  - LongPressOrClickEventTrigger: the same, and a click before the long press
//    fired calls onClick instead.
// Empty fields and lists are skipped.
#include <any>
#include <functional>

#include "platform/EventData.h"
#include "platform/GameObject.h"
#include "platform/UIEvent.h"

namespace GameFramework {

class EventListener : public Engine::Cloneable<EventListener>,
                      public Engine::IPointerEnterHandler,
                      public Engine::IPointerExitHandler,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IPointerClickHandler,
                      public Engine::IUpdateSelectedHandler,
                      public Engine::ISelectHandler,
                      public Engine::IMoveHandler {
public:
    using PointerDataDelegate = std::function<void(Engine::PointerEventData&)>;
    using BaseDataDelegate = std::function<void(Engine::BaseEventData&)>;
    using AxisDataDelegate = std::function<void(Engine::AxisEventData&)>;

    PointerDataDelegate onClick, onDown, onEnter, onExit, onUp;
    BaseDataDelegate onSelect, onUpdateSelect;
    AxisDataDelegate onMove;

    // The object's listener, added when it has none.
    static EventListener* Get(Engine::GameObject* go);
    static EventListener* Get(Engine::Component* c);

    void OnPointerEnter(Engine::PointerEventData& e) override { Call(onEnter, e); }
    void OnPointerExit(Engine::PointerEventData& e) override { Call(onExit, e); }
    void OnPointerDown(Engine::PointerEventData& e) override { Call(onDown, e); }
    void OnPointerUp(Engine::PointerEventData& e) override { Call(onUp, e); }
    void OnPointerClick(Engine::PointerEventData& e) override { Call(onClick, e); }
    void OnUpdateSelected(Engine::BaseEventData& e) override { Call(onUpdateSelect, e); }
    void OnSelect(Engine::BaseEventData& e) override { Call(onSelect, e); }
    void OnMove(Engine::AxisEventData& e) override { Call(onMove, e); }

private:
    template <class F, class E>
    static void Call(const F& f, E& e) {
        if (f) f(e);
    }
};

class DragEventListener : public Engine::Cloneable<DragEventListener>,
                          public Engine::IBeginDragHandler,
                          public Engine::IDragHandler,
                          public Engine::IEndDragHandler,
                          public Engine::IDropHandler,
                          public Engine::IPointerClickHandler {
public:
    using PointerDataDelegate = EventListener::PointerDataDelegate;
    PointerDataDelegate onDrag, onBeginDrag, onEndDrag, onDrop, onClick;
    std::any arg;  // the caller's value; nothing here reads it

    // The object's drag listener, added when missing; its arg := arg every time.
    static DragEventListener* Get(Engine::GameObject* go, std::any arg);

    bool dragging() const { return dragging_; }
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;
    void OnDrop(Engine::PointerEventData& e) override;
    void OnPointerClick(Engine::PointerEventData& e) override;

private:
    bool dragging_ = false;
};

class LongPressEventTrigger : public Engine::Cloneable<LongPressEventTrigger>,
                              public Engine::IPointerDownHandler,
                              public Engine::IPointerUpHandler,
                              public Engine::IPointerExitHandler,
                              public Engine::IPointerClickHandler {
public:
    float durationThreshold = 0.7f;
    float moveDisCancel = 10;
    Engine::UIEvent<> onLongPress;

    bool pressing() const { return pressing_; }
    bool fired() const { return fired_; }

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;
    void OnPointerClick(Engine::PointerEventData& e) override;
    void Update() override;

protected:
    // The click while pressed and not fired.
    virtual void ClickBeforeLongPress() { pressing_ = false; }
    bool pressing_ = false;
    bool fired_ = false;
    double pressTime_ = 0;
};

class LongPressOrClickEventTrigger : public Engine::Cloneable<LongPressOrClickEventTrigger, LongPressEventTrigger> {
public:
    Engine::UIEvent<> onClick;

protected:
    void ClickBeforeLongPress() override {
        onClick.Invoke();
        pressing_ = false;
    }
};

}  // namespace GameFramework
