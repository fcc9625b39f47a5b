#include "media/time/FrameTimer.h"

#include "media/time/TimeModule.h"
#include "platform/Time.h"

namespace GameFramework {

void FrameTimer::AddTimer() {
    if (isComplete || !TimeModule::IsTimeRunning) return;
    if (useTimeScale) {
        elapsed += Engine::Time::deltaTime();
    } else {
        const float frame = Engine::Time::unscaledDeltaTime();
        // A long unscaled frame (the app came back from the background) does nothing.
        if (frame > 1.0f) return;
        elapsed += frame;
    }
    if (progressAction) progressAction(elapsed);
    if (elapsed >= duration) {
        if (completeAction) completeAction();
        if (isLoop)
            elapsed -= duration;
        else
            isComplete = true;
    }
}

}  // namespace GameFramework
