/*
 * Ends a loop timer's partial step on a game pause, reporting it first if a matching callback
 * exists: 2.7 seconds reach an int callback as 2.
 */
#include "media/time/LoopTimer.h"

#include "media/time/TimeTruncation.h"

namespace GameFramework {

void LoopTimer::GamePause() {
    if (!UseGamePause) return;
    if (callbacks) {
        if (IsFloatStep) {
            if (callbacks->StepCallbackFloat) callbacks->StepCallbackFloat(ElapsedTime);
        } else if (callbacks->StepCallback) {
            callbacks->StepCallback(TimeTruncation::ToInt(ElapsedTime));
        }
    }
    ElapsedTime = 0;
}

}  // namespace GameFramework
