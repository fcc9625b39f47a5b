#pragma once
// One frame timer of the time module: it advances by the engine's frame time and,
// once its duration has accumulated, calls its completion action, then either
// completes (one-shot) or carries the excess into its next period (repeating); a
// progress callback gets the accumulated time at every advance. It stands still
// while the app has no focus (TimeModule::IsTimeRunning). Created and driven by
// TimeModule; main thread only.
#include <memory>

#include "media/time/TimeRunning.h"
#include "platform/Delegate.h"
#include "platform/Time.h"

namespace GameFramework {

class FrameTimer {
public:
    using Action = Engine::Delegate<void()>;
    using Progress = Engine::Delegate<void(float)>;

    // The per-frame state and the progress callback come first, the completion
    // action, called seldom, lives apart, so that a walk over many timers reads
    // little memory.
    // The timer's id; an every-second companion shares the id of its main timer.
    int id = 0;
    // Seconds to completion, or between two completions of a repeating timer.
    float duration = 0;
    float elapsed = 0;
    // Advances by the engine's scaled frame time; otherwise by the unscaled one.
    bool useTimeScale = false;
    bool isLoop = false;
    // A one-shot timer has completed and no longer advances.
    bool isComplete = false;
    Progress progressAction;
    // Null without a completion action.
    std::unique_ptr<Action> completeAction;

    void SetActions(const Action& complete, const Progress& progress) {
        progressAction = progress;
        completeAction = complete ? std::make_unique<Action>(complete) : nullptr;
    }

    // One advance by the engine's frame time (Engine::Time::deltaTime or
    // unscaledDeltaTime): nothing once complete or without focus; without time scale
    // a frame of more than one second does nothing. Then the progress callback with
    // the accumulated time, and the completion once the duration is reached.
    void AddTimer() {
        if (isComplete || !TimeRunning::IsTimeRunning) return;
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
            if (completeAction) (*completeAction)();
            if (isLoop)
                elapsed -= duration;
            else
                isComplete = true;
        }
    }
};

}  // namespace GameFramework
