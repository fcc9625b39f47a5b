#pragma once
// The debugger's frame-rate counter: frames over real time, worked out each time
// its interval has run out (the overshoot carried over). The first update after
// construction yields a rate at once.
namespace GameFramework {

class DebuggerFpsCounter {
public:
    // An interval of 0 or less: the error "FpsCounter:Update interval is invalid."
    // and every field stays 0 (a rate is then worked out from every frame).
    explicit DebuggerFpsCounter(float updateInterval);
    // Only the real (unscaled) seconds count.
    void Update(float elapse, float realElapse);
    float UpdateInterval() const { return updateInterval_; }
    float CurrentFps() const { return currentFps_; }

private:
    float updateInterval_ = 0;
    float currentFps_ = 0;
    int frames_ = 0;
    float accumulator_ = 0;
    float timeLeft_ = 0;
};

}  // namespace GameFramework
