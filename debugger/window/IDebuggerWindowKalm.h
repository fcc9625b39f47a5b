#pragma once
// The contract of every debugger window, and of the parts that follow the skin.
// The full window parents a window's root under its window area, stretches it,
// shows and hides it, and calls these operations (DebuggerWindowFull.h says when).
#include "core/events/ObjectArray.h"
#include "platform/Math.h"

namespace Engine {
class RectTransform;
}

namespace GameFramework {

class DebuggerSystemSkinKalm;

class IDebuggerWindowKalm {
public:
    virtual ~IDebuggerWindowKalm() = default;
    virtual Engine::RectTransform* Root() = 0;
    // Whether the click-through switch is offered while this window is shown.
    virtual bool SupportClickThrough() const = 0;
    // Once, at registration.
    virtual void Initialize(const ObjectArray& args) = 0;
    // The debugger was switched on again through the gate.
    virtual void OnDebuggerSystemReopen() = 0;
    // Unregistered, or the debugger shuts its windows down.
    virtual void Shutdown() = 0;
    virtual void OnEnter() = 0;
    virtual void OnLeave() = 0;
    // Every frame while shown: scaled and unscaled seconds.
    virtual void OnUpdate(float elapse, float realElapse) = 0;
    // The window area's size; portrait when its height is at least its width.
    virtual void RefreshSize(const Engine::Vector2& size, bool isPortrait) = 0;
};

class IDebuggerWindowSkinSlot {
public:
    virtual ~IDebuggerWindowSkinSlot() = default;
    virtual void ApplySkin(DebuggerSystemSkinKalm& skin) = 0;
};

}  // namespace GameFramework
