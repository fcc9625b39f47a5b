/*
 * Keeps two sums of running time, one for the current step and one for the total. Update adds to
 * both; Update, Pause and Stop close a step through RunStep, which reports it and begins the next
 * at 0.
 */
#include "sdk/Timer.h"

#include "core/log/CLog.h"
#include "platform/Time.h"

namespace GameFramework {

void Timer::Start() {
    m_totalTime = 0;
    m_StepTime = 0;
    m_IsPause = false;
    m_IsStart = true;
}

void Timer::Update() { Update(Engine::Time::unscaledDeltaTime()); }

void Timer::Update(float dt) {
    if (!m_IsStart || m_IsPause) return;
    if (dt > LongestFrame) return;
    m_StepTime += dt;
    m_totalTime += dt;
    if (m_StepTime >= StepSeconds) RunStep();
}

void Timer::Pause() {
    if (!m_IsStart) return;
    m_IsPause = true;
    RunStep();
}

void Timer::Continue() {
    if (m_IsStart) m_IsPause = false;
}

void Timer::Stop() {
    if (!m_IsStart) return;
    // Must run before the total is cleared, or the action would be handed a total of 0.
    RunStep();
    m_IsPause = false;
    m_IsStart = false;
    m_totalTime = 0;
}

void Timer::Reset() {
    m_totalTime = 0;
    m_StepTime = 0;
}

void Timer::RunStep() {
    const int step = StepTime();
    const int total = TotalTime();
    // Cleared after both values are read: 30.4 s reports 30, and the 0.4 stays in the total alone.
    m_StepTime = 0;
    if (step == 0) {
        CLog::Warning("上报：计时器步长为0，不触发回调");
        return;
    }
    if (TriggerTimerStep) TriggerTimerStep(step, total);
}

}  // namespace GameFramework
