/*
 * Works out a frame rate from real time; a refused interval leaves m_UpdateInterval at 0, which
 * Update tests.
 */
#include "sdk/FpsCounter.h"

#include "core/log/CLog.h"

namespace GameFramework {

FpsCounter::FpsCounter(float updateInterval) : FpsCounter(updateInterval, false) {}

FpsCounter::FpsCounter(float updateInterval, bool ratesWhenRefused) : m_RatesWhenRefused(ratesWhenRefused) {
    if (updateInterval <= 0) {
        CLog::Error("FpsCounter:Update interval is invalid.");
        return;
    }
    m_UpdateInterval = updateInterval;
}

void FpsCounter::Update(float /*elapseSeconds*/, float realElapseSeconds) {
    if (m_UpdateInterval <= 0 && !m_RatesWhenRefused) return;  // a refused interval: the rate stays 0
    m_Frames++;
    m_Accumulator += realElapseSeconds;
    m_TimeLeft -= realElapseSeconds;
    if (m_TimeLeft > 0) return;
    m_CurrentFps = m_Accumulator > 0 ? static_cast<float>(m_Frames) / m_Accumulator : 0;
    m_Frames = 0;
    m_Accumulator = 0;
    // m_TimeLeft starts at 0, so the first frame already gives a rate: with interval 0.5 and a
    // frame of 0.2 s it is 1 / 0.2 = 5, and -0.2 + 0.5 leaves 0.3.
    m_TimeLeft += m_UpdateInterval;
}

}  // namespace GameFramework
