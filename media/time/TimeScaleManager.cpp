#include "media/time/TimeScaleManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/base/InstanceSlot.h"
#include "core/log/CLog.h"
#include "media/time/TimeScaleManagerHost.h"
#include "platform/Time.h"

namespace GameFramework {

namespace {

// The engine's real (unscaled) time of the current frame.
float RealTime() { return static_cast<float>(Engine::Time::unscaledTime()); }

// A step length computed as initial × scale is written only when it is a number;
// below 0 it is written as 0 (an initial step that other code set negative).
template <class Write>
void WriteStep(float step, Write write) {
    if (std::isnan(step)) return;
    write(step > 0 ? step : 0.0f);
}

}  // namespace

TimeScaleManager::~TimeScaleManager() { StopListening(); }

void TimeScaleManager::Initialization() {
    TargetTimeScale = NormalTimeScale;
    _initialFixedDeltaTime = Engine::Time::fixedDeltaTime();
    _initialMaximumDeltaTime = Engine::Time::maximumDeltaTime();
    ApplyTimeScale(NormalTimeScale);
}

void TimeScaleManager::ResetTimeScale() { SetTimeScale(NormalTimeScale); }

void TimeScaleManager::ApplyTimeScale(float newValue) {
    // A NaN (a curve or request that divided by zero) is not written anywhere: it
    // would turn the engine's delta times into NaN and, since it never equals
    // itself, defeat the same-value check below forever. Keeping the values last
    // written is the conservative choice: time goes on at the last rate applied
    // until a valid value comes.
    if (std::isnan(newValue)) {
        if (!nanReported_) CLog::Warning("TimeScaleManager: a time scale that is not a number was ignored");
        nanReported_ = true;
        return;
    }
    nanReported_ = false;
    // A negative scale would run time backwards and make the fixed and maximum steps
    // negative; 0 (a freeze) is the nearest valid value, the one the engine's own
    // time scale clamps to.
    if (newValue <= 0) newValue = 0;
    if (newValue == _timeScaleLastTime) return;
    if (UpdateTimescale) Engine::Time::setTimeScale(newValue);
    if (newValue != 0 && UpdateFixedDeltaTime)
        WriteStep(_initialFixedDeltaTime * newValue, [](float v) { Engine::Time::setFixedDeltaTime(v); });
    if (UpdateMaximumDeltaTime)
        WriteStep(_initialMaximumDeltaTime * newValue, [](float v) { Engine::Time::setMaximumDeltaTime(v); });
    CurrentTimeScale = Engine::Time::timeScale();
    _timeScaleLastTime = CurrentTimeScale;
}

void TimeScaleManager::Unfreeze() {
    if (!_timeScaleProperties.empty()) {
        _resetProperty = std::move(_timeScaleProperties.back());
        _timeScaleProperties.pop_back();
    }
    if (!_timeScaleProperties.empty()) return;
    if (_resetProperty.TimeScaleLerp && _resetProperty.TimeScaleLerpMode == MMTimeScaleLerpModes::Duration &&
        _resetProperty.TimeScaleLerpOnReset) {
        _lerpingBackToNormal = true;
        // A listener may call back into the manager; the values it gets stay put.
        const TimeScaleProperties ended = _resetProperty;
        MMTimeScaleEvent::Trigger(MMTimeScaleMethods::For, NormalTimeScale, ended.TimeScaleLerpDuration, true,
                                  ended.LerpSpeed, true, MMTimeScaleLerpModes::Duration,
                                  ended.TimeScaleLerpCurveOnReset, ended.TimeScaleLerpDurationOnReset, false,
                                  TimeScaleCurve(), 0.2f);
    } else {
        ResetTimeScale();
    }
}

void TimeScaleManager::OnTimeScaleEvent(MMTimeScaleMethods method, float timeScale, float duration, bool lerp,
                                        float lerpSpeed, bool infinite, MMTimeScaleLerpModes lerpMode,
                                        const TimeScaleCurve& lerpCurve, float lerpDuration, bool lerpOnReset,
                                        const TimeScaleCurve& lerpCurveOnReset, float lerpDurationOnReset) {
    switch (method) {
        case MMTimeScaleMethods::For:
            SetTimeScale(TimeScaleProperties{timeScale, duration, lerp, lerpSpeed, infinite, lerpMode, lerpCurve,
                                             lerpDuration, lerpOnReset, lerpCurveOnReset, lerpDurationOnReset});
            break;
        case MMTimeScaleMethods::Reset:
            ResetTimeScale();
            break;
        case MMTimeScaleMethods::Unfreeze:
            Unfreeze();
            break;
    }
}

void TimeScaleManager::OnMMFreezeFrameEvent(float duration) {
    TimeScaleProperties freeze;
    freeze.TimeScale = 0;
    freeze.Duration = duration;
    SetTimeScale(std::move(freeze));
}

void TimeScaleManager::SetTimeScaleTo(float newValue) {
    MMTimeScaleEvent::Trigger(MMTimeScaleMethods::For, newValue, 0, false, 0, true, MMTimeScaleLerpModes::Speed,
                              TimeScaleCurve(), 0.2f, false, TimeScaleCurve(), 0.2f);
}

void TimeScaleManager::SetTimeScale(float newValue) {
    _timeScaleProperties.clear();
    ApplyTimeScale(newValue);
}

void TimeScaleManager::Tick() {
    const float frameTime = Engine::Time::unscaledDeltaTime();
    // Count the top request down; an expired one ends, and the one beneath it
    // loses this frame's time as well.
    while (!_timeScaleProperties.empty()) {
        TimeScaleProperties& top = _timeScaleProperties.back();
        top.Duration -= frameTime;
        _currentProperty = top;
        TargetTimeScale = _currentProperty.TimeScale;
        if (_currentProperty.Duration > 0 || _currentProperty.Infinite) break;
        Unfreeze();
    }
    if (_timeScaleProperties.empty()) TargetTimeScale = NormalTimeScale;

    if (!_currentProperty.TimeScaleLerp) {
        ApplyTimeScale(TargetTimeScale);
        return;
    }
    switch (_currentProperty.TimeScaleLerpMode) {
        case MMTimeScaleLerpModes::Speed: {
            if (_currentProperty.LerpSpeed <= 0) _currentProperty.LerpSpeed = 1;
            const float current = Engine::Time::timeScale();
            const float share = std::clamp(frameTime * _currentProperty.LerpSpeed, 0.0f, 1.0f);
            ApplyTimeScale(current + (TargetTimeScale - current) * share);
            break;
        }
        case MMTimeScaleLerpModes::Duration: {
            const float elapsed = RealTime() - _startedAt;
            const float length = _currentProperty.TimeScaleLerpDuration;
            // No length to spread the change over (0 / 0 would give NaN): the target
            // at once.
            if (!(length > 0)) {
                ApplyTimeScale(TargetTimeScale);
                EndReturnToNormal();
                break;
            }
            const float progress = elapsed / length;
            const TimeScaleCurve& curve = _currentProperty.TimeScaleLerpCurve;
            const float blend = std::clamp(curve ? curve(progress) : progress, 0.0f, 1.0f);
            const float current = Engine::Time::timeScale();
            ApplyTimeScale(current + (TargetTimeScale - current) * blend);
            if (elapsed > length) {
                ApplyTimeScale(TargetTimeScale);
                EndReturnToNormal();
            }
            break;
        }
        case MMTimeScaleLerpModes::NoInterpolation:
            break;
    }
}

void TimeScaleManager::EndReturnToNormal() {
    if (!_lerpingBackToNormal) return;
    _lerpingBackToNormal = false;
    // The return request was pushed only if this manager was listening.
    if (!_timeScaleProperties.empty()) _timeScaleProperties.pop_back();
}

void TimeScaleManager::SetFreezeFrame(float duration) { MMFreezeFrameEvent::Trigger(duration); }

void TimeScaleManager::SetTimeScale(TimeScaleProperties timeScaleProperties) {
    if (timeScaleProperties.TimeScaleLerp && timeScaleProperties.TimeScaleLerpMode == MMTimeScaleLerpModes::Duration)
        timeScaleProperties.Duration =
            std::max({timeScaleProperties.Duration, timeScaleProperties.TimeScaleLerpDuration,
                      timeScaleProperties.TimeScaleLerpDurationOnReset});
    _startedAt = RealTime();
    _timeScaleProperties.push_back(std::move(timeScaleProperties));
}

void TimeScaleManager::PreInitialization() { _timeScaleProperties = {}; }

void TimeScaleManager::ResetTimeScaleToNormalTime() {
    MMTimeScaleEvent::Trigger(MMTimeScaleMethods::Reset, 0, 0, false, 0, false, MMTimeScaleLerpModes::Speed,
                              TimeScaleCurve(), 0.2f, false, TimeScaleCurve(), 0.2f);
}

void TimeScaleManager::FirstFrame() { Initialization(); }

void TimeScaleManager::StartListening() {
    // Taken off first, so that calling it again never registers the manager twice
    // (one StopListening then always takes it off).
    StopListening();
    MMTimeScaleEvent::Register(MMTimeScaleEvent::Listener(this, &TimeScaleManager::OnTimeScaleEvent));
    MMFreezeFrameEvent::Register(MMFreezeFrameEvent::Listener(this, &TimeScaleManager::OnMMFreezeFrameEvent));
}

void TimeScaleManager::StopListening() {
    MMTimeScaleEvent::Unregister(MMTimeScaleEvent::Listener(this, &TimeScaleManager::OnTimeScaleEvent));
    MMFreezeFrameEvent::Unregister(MMFreezeFrameEvent::Listener(this, &TimeScaleManager::OnMMFreezeFrameEvent));
}

void TimeScaleManager::InitializeStatics() {
    // The instance is destroyed, not merely left unreachable, so nothing may call it
    // afterwards: the host stops first, and the destructor takes the manager's
    // listeners off both events.
    TimeScaleManagerHost::Stop();
    PlainSingleton<TimeScaleManager>::ResetForTests();
}

void ResetTimeScaleStatics() {
    MMTimeScaleEvent::RuntimeInitialization();
    MMFreezeFrameEvent::RuntimeInitialization();
    TimeScaleManager::InitializeStatics();
}

}  // namespace GameFramework
