#pragma once
// Time-scale requests and the two static events that carry them to the time-scale
// manager: MMTimeScaleEvent (a full request or a command) and MMFreezeFrameEvent (a
// freeze of a given length in seconds of real time).
//
// Each event keeps one list of listeners that is never changed in place: Register
// and Unregister build a new list from the one they read and install it with a
// compare-and-swap, trying again when another thread replaced the list meanwhile,
// so both may be called from any thread. Trigger takes the current list once and
// calls its listeners on the calling thread in registration order; a listener
// added or removed while a Trigger runs takes part from the next Trigger on. An
// exception thrown by a listener is not caught: it leaves Trigger, and the
// listeners after it are not called.
//
// Listener identity is the delegate's: a listener bound to a method of an object is
// removed by an equal one made anew. A listener that is registered twice is called
// twice; Unregister removes its latest registration.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Delegate.h"

namespace GameFramework {

enum class MMTimeScaleMethods : int {
    For = 0,       // push a request
    Reset = 1,     // drop every request, normal scale at once
    Unfreeze = 2,  // end the current request
};

enum class MMTimeScaleLerpModes : int {
    Speed = 0,            // each frame closes a rate-dependent share of the gap to the target
    Duration = 1,         // along a curve over a fixed time
    NoInterpolation = 2,  // nothing is applied while the request governs
};

// A curve from progress (0 to 1) to blend (0 to 1). Empty means none: a Duration-mode
// change without a curve blends linearly (blend = progress).
using TimeScaleCurve = std::function<float(float)>;

// One request, copied on every use.
struct TimeScaleProperties {
    float TimeScale = 0;  // requested time scale
    float Duration = 0;   // remaining life in seconds of real time
    bool TimeScaleLerp = false;
    float LerpSpeed = 0;  // Speed mode's rate; 0 or less counts as 1
    bool Infinite = false;  // never expires by time
    MMTimeScaleLerpModes TimeScaleLerpMode = MMTimeScaleLerpModes::Speed;
    TimeScaleCurve TimeScaleLerpCurve{};  // Duration mode: blend by progress
    float TimeScaleLerpDuration = 0;    // Duration mode: length of the change in seconds
    bool TimeScaleLerpOnReset = false;  // return to normal along a curve when it ends last
    TimeScaleCurve TimeScaleLerpCurveOnReset{};
    float TimeScaleLerpDurationOnReset = 0;

    // "REQUESTED ts=0.5 time=2 lerp=False speed=0 keep=False": the scale, duration,
    // lerp flag, lerp speed and endless flag; numbers as their shortest text that
    // reads back as the same float.
    std::string ToString() const;
};

namespace TimeScaleEventDetail {

// A copy-on-write list of listeners behind a swappable pointer. The pointer itself
// is guarded by a spin flag that is held only to copy, compare or exchange the
// pointer (never while a list is built, freed or called), so a thread that reads
// the list sees either the old or the new one whole.
template <class Listener>
class ListenerList {
public:
    using List = std::vector<Listener>;
    using Snapshot = std::shared_ptr<const List>;

    // The current list; null while it is empty.
    Snapshot Load() const {
        Guard guard(busy_);
        return list_;
    }

    void Add(const Listener& listener) {
        if (!listener) return;
        Change([&](List& list) {
            list.push_back(listener);
            return true;
        });
    }

    // Removes the latest registration equal to the listener; nothing when none is.
    void Remove(const Listener& listener) {
        Change([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (*it == listener) {
                    list.erase(std::next(it).base());
                    return true;
                }
            }
            return false;
        });
    }

    void Clear() {
        Snapshot seen = Load();
        while (seen && !CompareExchange(seen, nullptr)) {
        }
    }

    size_t Count() const {
        const Snapshot list = Load();
        return list ? list->size() : 0;
    }

private:
    class Guard {
    public:
        explicit Guard(std::atomic<bool>& busy) : busy_(busy) {
            while (busy_.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
        }
        ~Guard() { busy_.store(false, std::memory_order_release); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        std::atomic<bool>& busy_;
    };

    // Installs desired when the list is still expected; otherwise expected becomes
    // the current list and nothing changes. The replaced list is released after the
    // flag is down.
    bool CompareExchange(Snapshot& expected, Snapshot desired) {
        Snapshot replaced;
        {
            Guard guard(busy_);
            if (list_ != expected) {
                expected = list_;
                return false;
            }
            replaced = std::exchange(list_, std::move(desired));
        }
        return true;
    }

    // Builds the next list from the one read with edit (which answers whether it
    // changed anything) and installs it, from the start again whenever another
    // thread got there first.
    template <class Edit>
    void Change(const Edit& edit) {
        Snapshot seen = Load();
        for (;;) {
            auto next = seen ? std::make_shared<List>(*seen) : std::make_shared<List>();
            if (!edit(*next)) return;
            Snapshot desired = next->empty() ? nullptr : Snapshot(std::move(next));
            if (CompareExchange(seen, std::move(desired))) return;
        }
    }

    mutable std::atomic<bool> busy_{false};
    Snapshot list_;
};

}  // namespace TimeScaleEventDetail

class MMTimeScaleEvent {
public:
    // The method first, then the eleven fields of TimeScaleProperties in order.
    using Listener = Engine::Delegate<void(MMTimeScaleMethods method, float timeScale, float duration, bool lerp,
                                           float lerpSpeed, bool infinite, MMTimeScaleLerpModes lerpMode,
                                           const TimeScaleCurve& lerpCurve, float lerpDuration, bool lerpOnReset,
                                           const TimeScaleCurve& lerpCurveOnReset, float lerpDurationOnReset)>;

    static void Register(const Listener& listener);
    static void Unregister(const Listener& listener);
    // Calls every listener with the values, in registration order.
    static void Trigger(MMTimeScaleMethods method, float timeScale, float duration, bool lerp, float lerpSpeed,
                        bool infinite, MMTimeScaleLerpModes lerpMode, const TimeScaleCurve& lerpCurve,
                        float lerpDuration, bool lerpOnReset, const TimeScaleCurve& lerpCurveOnReset,
                        float lerpDurationOnReset);
    // Empties the list (a start-up reset before the first scene).
    static void RuntimeInitialization();
    static size_t ListenerCount();
};

class MMFreezeFrameEvent {
public:
    // Takes the freeze length in seconds of real time.
    using Listener = Engine::Delegate<void(float duration)>;

    static void Register(const Listener& listener);
    static void Unregister(const Listener& listener);
    static void Trigger(float duration);
    static void RuntimeInitialization();
    static size_t ListenerCount();
};

}  // namespace GameFramework
