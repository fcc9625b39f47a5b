// Fuzz target: the SDK cache files' reader. The first byte picks the record (even:
// the per-game record, odd: the shared one); the rest is the file's text. Whatever
// the text, nothing crashes, and a text read as a record writes back to a text that
// reads as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/Log.h"
#include "sdk/cache/CacheData.h"

namespace {

using namespace GameFramework;

bool SameGuides(const std::vector<GuideCacheData>& a, const std::vector<GuideCacheData>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].guideId != b[i].guideId || a[i].count != b[i].count) return false;
    return true;
}

bool Same(const CacheData& a, const CacheData& b) {
    return SameGuides(a.StartguideCount, b.StartguideCount) && SameGuides(a.CompleteguideCount, b.CompleteguideCount) &&
           a.OnceReportKeys == b.OnceReportKeys && a.RemoveAdsState == b.RemoveAdsState &&
           a.OnceReportEvent == b.OnceReportEvent && a.EventReportQueue == b.EventReportQueue &&
           a.EventReportFailQueue == b.EventReportFailQueue;
}

bool Same(const GlobalCacheData& a, const GlobalCacheData& b) {
    return a.GameIsplayed == b.GameIsplayed && a.lastGameName == b.lastGameName && a.dev_id == b.dev_id;
}

template <class T>
void RoundTrip(const std::optional<T>& read, std::optional<T> (*reader)(std::string_view)) {
    if (!read) return;
    const std::string text = CacheDataUtility::ToText(*read);
    const std::optional<T> again = reader(text);
    if (!again || !Same(*read, *again)) std::abort();
    if (CacheDataUtility::ToText(*again) != text) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Engine::Debug::SetStderrSink(false);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0)
        RoundTrip(CacheDataUtility::ReadCacheData(text), &CacheDataUtility::ReadCacheData);
    else
        RoundTrip(CacheDataUtility::ReadGlobalCacheData(text), &CacheDataUtility::ReadGlobalCacheData);
    return 0;
}
