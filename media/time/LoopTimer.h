#pragma once
// One loop timer of the time module: it accumulates frame time and calls its step
// callback each time a fixed number of seconds has accumulated (at most one step a
// frame, the excess dropped), and on a game pause it can report the time gathered
// since its last step. It stands still while paused or while the app has no focus
// (TimeModule::IsTimeRunning). Created and driven by TimeModule; main thread only.
#include <memory>

#include "media/time/TimeRunning.h"
#include "platform/Delegate.h"

namespace GameFramework {

class LoopTimer {
public:
    using IntCallback = Engine::Delegate<void(int)>;
    using FloatCallback = Engine::Delegate<void(float)>;

    // The per-frame state is kept small and the callbacks apart (Callbacks), so that
    // a walk over many timers reads little memory.
    int id = 0;
    // The step in seconds of an int-step timer.
    int LoopSteepTime = 0;
    // The step in seconds of a float-step timer.
    float LoopSteepTimeFloat = 0;
    // Seconds since the last step or pause report.
    float ElapsedTime = 0;
    // Seconds since creation or since the total was last reset.
    float TotalTime = 0;
    // True: LoopSteepTimeFloat and StepCallbackFloat; false: LoopSteepTime and StepCallback.
    bool IsFloatStep = false;
    // Makes a pause report when the game pauses.
    bool UseGamePause = false;
    // Advances by the scaled frame time; otherwise by the unscaled one.
    bool UseTimeScale = false;
    bool IsPause = false;

    struct Callbacks {
        IntCallback StepCallback;
        FloatCallback StepCallbackFloat;
    };
    // Null when the timer has neither callback.
    std::unique_ptr<Callbacks> callbacks;

    void SetCallbacks(const IntCallback& step, const FloatCallback& stepFloat) {
        if (step || stepFloat)
            callbacks.reset(new Callbacks{step, stepFloat});
        else
            callbacks.reset();
    }

    // Adds the frame's time (nothing while paused or without focus). Without time
    // scale a frame of more than one unscaled second adds nothing at all.
    void AddTimes(float scaledSeconds, float unscaledSeconds) {
        if (IsPause || !TimeRunning::IsTimeRunning) return;
        float step = scaledSeconds;
        if (!UseTimeScale) {
            // A long unscaled frame (the app came back from the background) adds nothing.
            if (unscaledSeconds > 1.0f) return;
            step = unscaledSeconds;
        }
        ElapsedTime += step;
        TotalTime += step;
    }
    // Once the step has accumulated: elapsed back to 0, then the step callback with
    // the step.
    void Check() {
        if (IsFloatStep) {
            if (ElapsedTime >= LoopSteepTimeFloat) {
                ElapsedTime = 0;
                if (callbacks && callbacks->StepCallbackFloat) callbacks->StepCallbackFloat(LoopSteepTimeFloat);
            }
        } else if (ElapsedTime >= static_cast<float>(LoopSteepTime)) {
            ElapsedTime = 0;
            if (callbacks && callbacks->StepCallback) callbacks->StepCallback(LoopSteepTime);
        }
    }
    // The pause report (only with UseGamePause): the callback with the elapsed time
    // (truncated for an int-step timer), then elapsed back to 0. Neither pauses the
    // timer nor changes the total.
    void GamePause();
    // Elapsed back to 0, and the total too when asked.
    void ResetTimer(bool total) {
        ElapsedTime = 0;
        if (total) TotalTime = 0;
    }
    // Drops both callbacks.
    void Destroy() { callbacks.reset(); }
    void Pause(bool pause) { IsPause = pause; }
};

}  // namespace GameFramework
