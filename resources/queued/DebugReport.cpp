/*
 * Orders the debug rows by bundle name and converts a report to JSON bytes and back. Serialize and
 * Deserialize are counterparts that leave the field mapping to JsonUtility.
 */
#include "resources/queued/DebugReport.h"

#include <charconv>

#include "platform/JsonUtility.h"

namespace GameFramework {

int DebugProviderInfo::Compare(const DebugProviderInfo& a, const DebugProviderInfo& b) {
    const int c = a.BundleName.compare(b.BundleName);
    // compare may return any negative or positive number; callers get exactly -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::vector<uint8_t> DebugReport::Serialize(const DebugReport& report) {
    const std::string text = Engine::JsonUtility::ToJson(report);
    return std::vector<uint8_t>(text.begin(), text.end());
}

DebugReport DebugReport::Deserialize(const std::vector<uint8_t>& bytes) {
    DebugReport report;
    // The bytes are viewed as text without a copy, which is enough because the view is used only
    // during this call.
    Engine::JsonUtility::FromJsonOverwrite(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                           report);
    return report;
}

std::string DebugReport::SpawnTimeText(float seconds) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, seconds);
    // to_chars writes no terminating zero, so the text is cut at end: 0.5f gives "0.5".
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace GameFramework
