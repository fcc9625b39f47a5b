#pragma once
// Runs the time-scale manager's lifecycle on a handle of the per-frame dispatcher
// (UpdateManager). Start: TimeScaleManager::I(), PreInitialization, StartListening
// and the handle; the handle's first call runs the manager's first-frame step
// (Initialization), then every call runs Tick (the first frame too). Stop:
// StopListening and the handle's removal. Nothing starts it by itself. Main thread
// only.
namespace GameFramework {

class TimeScaleManagerHost {
public:
    // Nothing while running.
    static void Start();
    // Nothing while stopped. A Stop from inside a frame pass ends the ticks at once,
    // although the dispatcher removes the handle at its next pass only.
    static void Stop();
    static bool IsRunning();

private:
    static void Frame();
};

}  // namespace GameFramework
