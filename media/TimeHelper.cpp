/*
 * Subtracts the reference's milliseconds: 08:00:01 on the reference day gives 1000.
 */
#include "media/TimeHelper.h"

namespace GameFramework {

int64_t TimeHelper::ToTimestampLong(const Engine::LocalDateTime& dateTime) {
    return Engine::Clock::ToMillis(dateTime) - Engine::Clock::ToMillis(FixedStartTime);
}

}  // namespace GameFramework
