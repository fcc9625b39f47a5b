/*
 * Adds up frames and real seconds, and turns them into a rate when the interval runs out.
 */
#include "debugger/DebuggerFpsCounter.h"

#include "core/log/CLog.h"

namespace GameFramework {

DebuggerFpsCounter::DebuggerFpsCounter(float updateInterval) {
    if (updateInterval <= 0) {
        CLog::Error("FpsCounter:Update interval is invalid.");
        return;
    }
    updateInterval_ = updateInterval;
}

void DebuggerFpsCounter::Update(float, float realElapse) {
    ++frames_;
    accumulator_ += realElapse;
    timeLeft_ -= realElapse;
    if (timeLeft_ > 0) return;
    currentFps_ = accumulator_ > 0 ? static_cast<float>(frames_) / accumulator_ : 0;
    frames_ = 0;
    accumulator_ = 0;
    // Adding keeps the overshoot: with an interval of 0.5 and timeLeft_ at -0.02, the next one
    // lasts 0.48.
    timeLeft_ += updateInterval_;
}

}  // namespace GameFramework
