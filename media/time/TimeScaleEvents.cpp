/*
 * Gives each of the two events one process-wide listener list, so code that raises a request needs
 * no reference to the manager that carries it out. Trigger passes its arguments on unchecked and
 * stores nothing. A request raised while no listener is registered is therefore lost, not queued.
 */
#include "media/time/TimeScaleEvents.h"

#include "core/util/UtilityText.h"

namespace GameFramework {

namespace {

// The lists live for the whole run (never destroyed), so a listener removed while
// the program ends, by an object destroyed late, still finds its list.
TimeScaleEventDetail::ListenerList<MMTimeScaleEvent::Listener>& TimeScaleListeners() {
    static auto& list = *new TimeScaleEventDetail::ListenerList<MMTimeScaleEvent::Listener>();
    return list;
}

TimeScaleEventDetail::ListenerList<MMFreezeFrameEvent::Listener>& FreezeFrameListeners() {
    static auto& list = *new TimeScaleEventDetail::ListenerList<MMFreezeFrameEvent::Listener>();
    return list;
}

}  // namespace

// Leaves out the lerp mode, curves and return settings, so requests that differ only there give
// the same text.
std::string TimeScaleProperties::ToString() const {
    // "R": the fewest digits that read back as the same float (0.5, 2, 0).
    return Utility::Text::Format("REQUESTED ts={0:R} time={1:R} lerp={2} speed={3:R} keep={4}", TimeScale, Duration,
                                 TimeScaleLerp, LerpSpeed, Infinite);
}

void MMTimeScaleEvent::Register(const Listener& listener) { TimeScaleListeners().Add(listener); }

void MMTimeScaleEvent::Unregister(const Listener& listener) { TimeScaleListeners().Remove(listener); }

void MMTimeScaleEvent::Trigger(MMTimeScaleMethods method, float timeScale, float duration, bool lerp, float lerpSpeed,
                               bool infinite, MMTimeScaleLerpModes lerpMode, const TimeScaleCurve& lerpCurve,
                               float lerpDuration, bool lerpOnReset, const TimeScaleCurve& lerpCurveOnReset,
                               float lerpDurationOnReset) {
    // Holding this snapshot keeps the list alive with the spin flag down, so a listener may
    // register, unregister or trigger again from inside its call. With A and B registered, B still
    // runs this time if A removes it, so B's object must outlive the loop.
    const auto list = TimeScaleListeners().Load();
    if (!list) return;
    for (const Listener& listener : *list)
        listener(method, timeScale, duration, lerp, lerpSpeed, infinite, lerpMode, lerpCurve, lerpDuration,
                 lerpOnReset, lerpCurveOnReset, lerpDurationOnReset);
}

void MMTimeScaleEvent::RuntimeInitialization() { TimeScaleListeners().Clear(); }

size_t MMTimeScaleEvent::ListenerCount() { return TimeScaleListeners().Count(); }

void MMFreezeFrameEvent::Register(const Listener& listener) { FreezeFrameListeners().Add(listener); }

void MMFreezeFrameEvent::Unregister(const Listener& listener) { FreezeFrameListeners().Remove(listener); }

void MMFreezeFrameEvent::Trigger(float duration) {
    const auto list = FreezeFrameListeners().Load();
    if (!list) return;
    for (const Listener& listener : *list) listener(duration);
}

// A manager that was listening receives no further freezes until its StartListening runs again.
void MMFreezeFrameEvent::RuntimeInitialization() { FreezeFrameListeners().Clear(); }

size_t MMFreezeFrameEvent::ListenerCount() { return FreezeFrameListeners().Count(); }

}  // namespace GameFramework
