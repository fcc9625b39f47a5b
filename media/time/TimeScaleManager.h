#pragma once
// The time-scale manager: lets any code slow game time down, speed it up or freeze
// it for a while, through MMTimeScaleEvent and MMFreezeFrameEvent.
//
// Requests are stacked: the newest governs and counts down in real (unscaled) time;
// when it ends the one beneath governs again (a request that is not on top does not
// count down). When the last one ends, time returns to NormalTimeScale, at once or,
// when the ended request asks for it, along its return curve (an endless request
// the per-frame step removes once its curve has run). The per-frame step drives the
// engine's time scale, fixed physics step and maximum frame step.
//
// Lifecycle, run by a host (TimeScaleManagerHost) in this order: PreInitialization,
// StartListening, then on the first frame Initialization (through FirstFrame) and
// Tick every frame; StopListening when it stops. Main thread only, the events'
// Register and Unregister aside.
#include <limits>
#include <vector>

#include "core/util/Singletons.h"
#include "media/time/TimeScaleEvents.h"

namespace GameFramework {

class TimeScaleManager : public GFSingleton<TimeScaleManager> {
public:
    TimeScaleManager() = default;
    // Takes this manager's listeners off both events.
    ~TimeScaleManager() override;
    TimeScaleManager(const TimeScaleManager&) = delete;
    TimeScaleManager& operator=(const TimeScaleManager&) = delete;

    // The scale when no request is active.
    float NormalTimeScale = 1;
    // Which engine settings ApplyTimeScale writes.
    bool UpdateTimescale = true;
    bool UpdateFixedDeltaTime = true;
    bool UpdateMaximumDeltaTime = true;
    // The engine's time scale read back after the last application.
    float CurrentTimeScale = 1;
    // The scale the manager is heading for.
    float TargetTimeScale = 1;

    // TargetTimeScale = NormalTimeScale, records the engine's fixed and maximum step
    // and applies NormalTimeScale.
    virtual void Initialization();
    // SetTimeScale(NormalTimeScale).
    virtual void ResetTimeScale();
    // Writes a value to the engine: nothing when it equals the last value applied
    // (even if other code changed the engine since); else the time scale, the fixed
    // step (initial × value, not for 0: a freeze keeps the last fixed step) and the
    // maximum step (initial × value, 0 for a freeze), each as its Update flag allows,
    // then reads the engine's scale back. A NaN is ignored and a negative value
    // counts as 0.
    virtual void ApplyTimeScale(float newValue);
    // Ends the top request; when none is left, returns to normal along the ended
    // request's return curve (pushed as a request through MMTimeScaleEvent) or at
    // once. On an empty stack it repeats that decision for the request removed last.
    virtual void Unfreeze();
    // For pushes a request of the eleven values, Reset calls ResetTimeScale, Unfreeze
    // calls Unfreeze; any other method does nothing.
    virtual void OnTimeScaleEvent(MMTimeScaleMethods method, float timeScale, float duration, bool lerp,
                                  float lerpSpeed, bool infinite, MMTimeScaleLerpModes lerpMode,
                                  const TimeScaleCurve& lerpCurve, float lerpDuration, bool lerpOnReset,
                                  const TimeScaleCurve& lerpCurveOnReset, float lerpDurationOnReset);
    // Pushes scale 0 for that many seconds of real time, without interpolation.
    virtual void OnMMFreezeFrameEvent(float duration);
    // Raises an endless request for the value without interpolation.
    virtual void SetTimeScaleTo(float newValue);
    // Drops every request and applies the value at once.
    virtual void SetTimeScale(float newValue);
    // The per-frame step.
    virtual void Tick();
    // Raises a freeze of that many seconds of real time.
    virtual void SetFreezeFrame(float duration);
    // Pushes a request (a Duration-mode change widens its Duration to its lerp
    // durations) and records the real time of the push.
    virtual void SetTimeScale(TimeScaleProperties timeScaleProperties);
    // Makes the request stack anew (empty).
    virtual void PreInitialization();
    // Raises the Reset command.
    virtual void ResetTimeScaleToNormalTime();
    // The host's first-frame step: Initialization.
    virtual void FirstFrame();

    // Registers OnTimeScaleEvent and OnMMFreezeFrameEvent with the two events (once,
    // however often it is called); StopListening removes both.
    void StartListening();
    void StopListening();

    // Forgets the instance (a start-up reset before the first scene): the host stops
    // and the instance is destroyed, so the next I() makes a fresh manager.
    static void InitializeStatics();

    // Read-only views of the state.
    const std::vector<TimeScaleProperties>& Requests() const { return _timeScaleProperties; }
    const TimeScaleProperties& CurrentProperty() const { return _currentProperty; }
    const TimeScaleProperties& ResetProperty() const { return _resetProperty; }
    float InitialFixedDeltaTime() const { return _initialFixedDeltaTime; }
    float InitialMaximumDeltaTime() const { return _initialMaximumDeltaTime; }
    float StartedAt() const { return _startedAt; }
    bool LerpingBackToNormal() const { return _lerpingBackToNormal; }
    float TimeScaleLastTime() const { return _timeScaleLastTime; }

protected:
    // The requests, newest at the back (the top).
    std::vector<TimeScaleProperties> _timeScaleProperties;
    // The top request as last counted down; kept when the stack empties, so its
    // interpolation settings keep governing the move toward NormalTimeScale.
    TimeScaleProperties _currentProperty;
    // The request most recently removed by Unfreeze.
    TimeScaleProperties _resetProperty;
    float _initialFixedDeltaTime = 0;
    float _initialMaximumDeltaTime = 0;
    // Real time of the latest push.
    float _startedAt = 0;
    // The top request is the automatic return to normal.
    bool _lerpingBackToNormal = false;
    float _timeScaleLastTime = -std::numeric_limits<float>::infinity();

private:
    // Ends the automatic return to normal once its change is complete.
    void EndReturnToNormal();

    // A NaN reached ApplyTimeScale since the last value it applied (reported once
    // per run of them rather than every frame).
    bool nanReported_ = false;
};

// The start-up resets before the first scene: both events' listener lists emptied,
// then TimeScaleManager::InitializeStatics.
void ResetTimeScaleStatics();

}  // namespace GameFramework
