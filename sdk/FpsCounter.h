#pragma once
// A frame-rate counter: counts frames and real seconds, and at the end of each
// update interval takes frames / seconds as the rate, carrying the overshoot into
// the next interval.
namespace GameFramework {

class FpsCounter {
public:
    // An interval of 0 or less is refused with the error "FpsCounter:Update interval
    // is invalid." and leaves every field at 0 (the rate stays 0).
    explicit FpsCounter(float updateInterval);
    // The scaled time is not used.
    void Update(float elapseSeconds, float realElapseSeconds);

    float UpdateInterval() const { return m_UpdateInterval; }
    float CurrentFps() const { return m_CurrentFps; }

protected:
    // With ratesWhenRefused a refused interval still works out a rate at every frame.
    FpsCounter(float updateInterval, bool ratesWhenRefused);

private:
    bool m_RatesWhenRefused = false;
    float m_UpdateInterval = 0;
    float m_CurrentFps = 0;
    int m_Frames = 0;
    float m_Accumulator = 0;
    float m_TimeLeft = 0;
};

}  // namespace GameFramework
