/*
 * Writes the object pool's log lines, raises its lookup error and turns an expire time into a
 * release cutoff. None of it depends on the pooled type, so it stays out of the ObjectPool
 * template. The one-argument ExpireCutoff reads the clock and hands over to the other.
 */
#include "resources/pools/ObjectPool.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/log/CLog.h"
#include "core/util/Utils.h"

namespace GameFramework::ObjectPoolText {

namespace {
bool LogPasses() { return CLog::Passes(LogTAG::GFDefault); }
}  // namespace

void Log(const char* format, const std::string& a) {
    if (LogPasses()) Utils::LogForMat(format, {a});
}

void Log(const char* format, const std::string& a, const std::string& b) {
    if (LogPasses()) Utils::LogForMat(format, {a, b});
}

void Log(const char* format, const std::string& a, const std::string& b, const std::string& c) {
    if (LogPasses()) Utils::LogForMat(format, {a, b, c});
}

void WarnNotInUse(const std::string& poolKey, const std::string& objectName) {
    CLog::Warning(Utility::Text::Format("Object pool '{0}' can not unspawn '{1}' which is not in use.", poolKey,
                                        objectName));
}

void ThrowTargetNotFound(const std::string& poolKey) {
    throw GameFrameworkException(Utility::Text::Format("Can not find target in object pool '{0}'.", poolKey));
}

PoolDateTime ExpireCutoff(float expireTime) {
    // Tested before the clock is read, so a pool whose objects never expire skips that read. The
    // negated form also sends NaN here.
    if (!(expireTime < ObjectPoolDefaults::ExpireTime)) return PoolClock::MinValue();
    return ExpireCutoff(expireTime, PoolClock::Now());
}

PoolDateTime ExpireCutoff(float expireTime, PoolDateTime now) {
    if (!(expireTime < ObjectPoolDefaults::ExpireTime)) return PoolClock::MinValue();
    const double nowMillis = static_cast<double>(now.time_since_epoch().count());
    // With now at 10000 ms and an expire time of 2.5 s the cutoff is 7500, and free objects last
    // used at or before it count as expired.
    const double cutoff = nowMillis - std::round(static_cast<double>(expireTime) * 1000.0);
    // An expire time reaching before the clock's first moment expires nothing.
    if (cutoff <= static_cast<double>(std::numeric_limits<int64_t>::min())) return PoolClock::MinValue();
    return PoolDateTime(std::chrono::milliseconds(static_cast<int64_t>(cutoff)));
}

}  // namespace GameFramework::ObjectPoolText
