#pragma once
// One loop timer of the time module: it accumulates frame time and calls its step
// callback each time a fixed number of seconds has accumulated (at most one step a
// frame, the excess dropped), and on a game pause it can report the time gathered
// since its last step. It stands still while paused or while the app has no focus
// (TimeModule::IsTimeRunning). Created and driven by TimeModule; main thread only.
#include "platform/Delegate.h"

namespace GameFramework {

class LoopTimer {
public:
    using IntCallback = Engine::Delegate<void(int)>;
    using FloatCallback = Engine::Delegate<void(float)>;

    int id = 0;
    // The step in seconds of an int-step timer.
    int LoopSteepTime = 0;
    // The step in seconds of a float-step timer.
    float LoopSteepTimeFloat = 0;
    // True: LoopSteepTimeFloat and StepCallbackFloat; false: LoopSteepTime and StepCallback.
    bool IsFloatStep = false;
    // Makes a pause report when the game pauses.
    bool UseGamePause = false;
    // Advances by the scaled frame time; otherwise by the unscaled one.
    bool UseTimeScale = false;
    IntCallback StepCallback;
    FloatCallback StepCallbackFloat;
    // Seconds since the last step or pause report.
    float ElapsedTime = 0;
    bool IsPause = false;
    // Seconds since creation or since the total was last reset.
    float TotalTime = 0;

    // Adds the frame's time (nothing while paused or without focus). Without time
    // scale a frame of more than one unscaled second adds nothing at all.
    void AddTimes(float scaledSeconds, float unscaledSeconds);
    // Once the step has accumulated: elapsed back to 0, then the step callback with
    // the step.
    void Check();
    // The pause report (only with UseGamePause): the callback with the elapsed time
    // (truncated for an int-step timer), then elapsed back to 0. Neither pauses the
    // timer nor changes the total.
    void GamePause();
    // Elapsed back to 0, and the total too when asked.
    void ResetTimer(bool total);
    // Drops both callbacks.
    void Destroy();
    void Pause(bool pause) { IsPause = pause; }
};

}  // namespace GameFramework
