#pragma once
// The engine clock. Headless runs advance it by the step given to the frame loop;
// nothing here reads the machine clock except LocalNow when no local time is set.
#include <atomic>
#include <cstdint>

namespace Engine {

struct TimeState {
    int64_t frameCount = 0;
    float deltaTime = 0, unscaledDeltaTime = 0;
    double time = 0, unscaledTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    double fixedTime = 0;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
};

class Time {
public:
    static int64_t frameCount() { return s_.frameCount; }
    static float deltaTime() { return s_.inFixedStep ? s_.fixedDeltaTime : s_.deltaTime; }
    static float unscaledDeltaTime() { return s_.unscaledDeltaTime; }
    static double time() { return s_.inFixedStep ? s_.fixedTime : s_.time; }
    static double unscaledTime() { return s_.unscaledTime; }
    // Readable from any thread.
    static double realtimeSinceStartup() { return realtime_.load(std::memory_order_relaxed); }
    static float timeScale() { return s_.timeScale; }
    static void setTimeScale(float v) { s_.timeScale = v < 0 ? 0 : v; }
    static float fixedDeltaTime() { return s_.fixedDeltaTime; }
    static void setFixedDeltaTime(float v) { s_.fixedDeltaTime = v > 0.0001f ? v : 0.0001f; }
    static float maximumDeltaTime() { return s_.maximumDeltaTime; }
    static void setMaximumDeltaTime(float v) { s_.maximumDeltaTime = v < 0 ? 0 : v; }
    static double fixedTime() { return s_.fixedTime; }
    static bool inFixedTimeStep() { return s_.inFixedStep; }

    // Resets the clock to its start values (tests).
    static void ResetForTests();

private:
    friend class EngineLoop;
    static inline TimeState s_{};
    static inline std::atomic<double> realtime_{0.0};
};

// Local wall-clock date and time. Settable for determinism; when set, it advances
// with the engine's real time from the moment it was set.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    int dayOfWeek = 4;  // 0 = Sunday
};

class Clock {
public:
    static LocalDateTime LocalNow();
    // Milliseconds since 1970-01-01 in local time.
    static int64_t LocalNowMillis();
    // The same clock read at the system tick's resolution (a few milliseconds), for
    // stamps taken many times a frame: several times cheaper than LocalNowMillis.
    static int64_t LocalNowMillisCoarse();
    static void SetLocalNow(const LocalDateTime& t);
    static void UseSystemClock();
    static LocalDateTime FromMillis(int64_t localMillis);
    static int64_t ToMillis(const LocalDateTime& t);

private:
    // The set clock's now; false while the system clock is in use.
    static bool FixedNowMillis(int64_t& out);
};

}  // namespace Engine
