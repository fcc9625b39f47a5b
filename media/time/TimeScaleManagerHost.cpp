#include "media/time/TimeScaleManagerHost.h"

#include "core/base/InstanceSlot.h"
#include "core/events/UpdateManager.h"
#include "media/time/TimeScaleManager.h"

namespace GameFramework {

namespace {

struct HostState {
    bool running = false;
    // The manager's first-frame step has run since Start.
    bool started = false;
    UpdateManager::ScopedHandle handle;
};

// Never destroyed: the handle's removal must not run while the program ends,
// after the dispatcher's engine state is gone.
HostState& State() {
    static auto& state = *new HostState();
    return state;
}

}  // namespace

void TimeScaleManagerHost::Start() {
    HostState& state = State();
    if (state.running) return;
    TimeScaleManager* manager = TimeScaleManager::I();
    manager->PreInitialization();
    manager->StartListening();
    state.running = true;
    state.started = false;
    state.handle = UpdateManager::Scoped(UpdateManager::AddHandle(UpdateManager::UpdateHandle(&Frame)));
}

void TimeScaleManagerHost::Stop() {
    HostState& state = State();
    if (!state.running) return;
    state.running = false;
    // Not I(): a manager forgotten meanwhile is not made again only to stop it.
    if (InstanceSlot<TimeScaleManager>::Has()) TimeScaleManager::I()->StopListening();
    state.handle.Reset();
}

bool TimeScaleManagerHost::IsRunning() { return State().running; }

void TimeScaleManagerHost::Frame() {
    HostState& state = State();
    // The dispatcher calls a removed handle until its next pass begins.
    if (!state.running || !InstanceSlot<TimeScaleManager>::Has()) return;
    TimeScaleManager* manager = TimeScaleManager::I();
    if (!state.started) {
        state.started = true;
        manager->FirstFrame();
    }
    manager->Tick();
}

}  // namespace GameFramework
