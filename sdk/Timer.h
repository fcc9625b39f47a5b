#pragma once
// The analytics step timer: while it runs it adds up the engine's unscaled frame
// time; every 30 seconds of step, and whenever it is paused or stopped, it hands
// the whole seconds of the step that passed and of its total to its action. Its
// owner makes it, ticks it once per frame and starts, pauses, resumes and stops it.
//
// A frame longer than 1 s (the app was suspended) counts nowhere. Closing a step
// drops the fraction of a second beyond its whole seconds: it is in the total and
// in no step. A step of 0 whole seconds only writes the warning
// "上报：计时器步长为0，不触发回调". Whole seconds are truncated toward zero.
#include <functional>

namespace GameFramework {

class Timer {
public:
    using StepAction = std::function<void(int step, int total)>;
    static constexpr float StepSeconds = 30.0f;
    static constexpr float LongestFrame = 1.0f;

    explicit Timer(StepAction action = {}) : TriggerTimerStep(std::move(action)) {}

    // Both times 0, running, not paused (a pending step is dropped).
    void Start();
    // Per-frame tick on the engine's unscaled frame time.
    void Update();
    // The same with the frame time given.
    void Update(float dt);
    // Only when started: paused, then the step closes.
    void Pause();
    // Only when started: the pause ends.
    void Continue();
    // Only when started: the step closes, then stopped with the total 0.
    void Stop();
    // Both times 0; the flags stay.
    void Reset();
    // Closes the current step.
    void RunStep();

    int TotalTime() const { return static_cast<int>(m_totalTime); }
    int StepTime() const { return static_cast<int>(m_StepTime); }
    bool IsPause() const { return m_IsPause; }
    bool IsStart() const { return m_IsStart; }

private:
    float m_totalTime = 0;
    float m_StepTime = 0;
    bool m_IsPause = false;
    bool m_IsStart = false;
    StepAction TriggerTimerStep;
};

}  // namespace GameFramework
