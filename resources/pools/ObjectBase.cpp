/*
 * Reads the coarse clock that stamps pooled objects, derives identity hash codes from addresses,
 * and builds ObjectBase, which refuses a null target.
 */
#include "resources/pools/ObjectBase.h"

#include "core/util/UtilityText.h"
#include "platform/Time.h"

namespace GameFramework {

PoolDateTime PoolClock::Now() {
    const int64_t millis = Engine::Clock::LocalNowMillisCoarse();
    const int64_t last = lastMillis_.load(std::memory_order_relaxed);
    if (millis != last) {
        // A clock set back from 5000 to 4000 raises this count, which makes ObjectPool::AnyExpired
        // distrust its bound and walk the list.
        if (millis < last) stepsBack_.fetch_add(1, std::memory_order_relaxed);
        lastMillis_.store(millis, std::memory_order_relaxed);
    }
    return PoolDateTime(std::chrono::milliseconds(millis));
}

int PoolHash::Identity(const void* address) {
    if (!address) return 0;
    const auto bits = reinterpret_cast<std::uintptr_t>(address);
    // Address 0x100000001 folds to 1 ^ 1 = 0 and is returned as 1, since 0 means no code.
    const auto folded = static_cast<uint32_t>(bits ^ (static_cast<uint64_t>(bits) >> 32));
    return folded == 0 ? 1 : static_cast<int>(folded);
}

ObjectBase::ObjectBase(std::string name, std::shared_ptr<void> target, int (*targetHash)(const void*), bool locked,
                       int priority)
    : name_(std::move(name)), target_(std::move(target)), targetHash_(targetHash), locked_(locked),
      priority_(priority), lastUseTime_(PoolClock::Now()) {
    if (!target_) throw GameFrameworkException(Utility::Text::Format("Target '{0}' is invalid.", name_));
}

}  // namespace GameFramework
