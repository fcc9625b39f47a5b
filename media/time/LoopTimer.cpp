#include "media/time/LoopTimer.h"

#include "media/time/TimeModule.h"
#include "media/time/TimeTruncation.h"

namespace GameFramework {

void LoopTimer::AddTimes(float scaledSeconds, float unscaledSeconds) {
    if (IsPause || !TimeModule::IsTimeRunning) return;
    float step = scaledSeconds;
    if (!UseTimeScale) {
        // A long unscaled frame (the app came back from the background) adds nothing.
        if (unscaledSeconds > 1.0f) return;
        step = unscaledSeconds;
    }
    ElapsedTime += step;
    TotalTime += step;
}

void LoopTimer::Check() {
    if (IsFloatStep) {
        if (ElapsedTime >= LoopSteepTimeFloat) {
            ElapsedTime = 0;
            if (StepCallbackFloat) StepCallbackFloat(LoopSteepTimeFloat);
        }
    } else if (ElapsedTime >= static_cast<float>(LoopSteepTime)) {
        ElapsedTime = 0;
        if (StepCallback) StepCallback(LoopSteepTime);
    }
}

void LoopTimer::GamePause() {
    if (!UseGamePause) return;
    if (IsFloatStep) {
        if (StepCallbackFloat) StepCallbackFloat(ElapsedTime);
    } else if (StepCallback) {
        StepCallback(TimeTruncation::ToInt(ElapsedTime));
    }
    ElapsedTime = 0;
}

void LoopTimer::ResetTimer(bool total) {
    ElapsedTime = 0;
    if (total) TotalTime = 0;
}

void LoopTimer::Destroy() {
    StepCallback = nullptr;
    StepCallbackFloat = nullptr;
}

}  // namespace GameFramework
