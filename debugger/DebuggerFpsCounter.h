#pragma once
// The debugger's frame-rate counter: frames over real time, worked out each time
// its interval has run out (the overshoot carried over). The first update after
// construction yields a rate at once. Unlike the SDK's counter, an interval of 0
// or less (the error "FpsCounter:Update interval is invalid.", every field 0)
// still works out a rate from every frame.
#include "sdk/FpsCounter.h"

namespace GameFramework {

class DebuggerFpsCounter : public FpsCounter {
public:
    explicit DebuggerFpsCounter(float updateInterval) : FpsCounter(updateInterval, true) {}
};

}  // namespace GameFramework
