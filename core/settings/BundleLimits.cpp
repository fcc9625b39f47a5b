#include "core/settings/BundleLimits.h"

#include <charconv>
#include <cstdint>
#include <string>

#include "core/settings/FrameworkSettings.h"
#include "platform/Log.h"
#include "platform/ZipArchive.h"

namespace GameFramework {
namespace {
// The setting's byte count, or the fallback when it has none or an unreadable one.
uint64_t ByteCount(const char* key, uint64_t fallback) {
    if (!FrameworkSettings::Has(key)) return fallback;
    const std::string text = FrameworkSettings::Get(key);
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || value == 0) {
        Engine::Debug::LogError(std::string("Framework setting is no byte count, the default is kept: ") + key);
        return fallback;
    }
    return value;
}
}  // namespace

void BundleLimits::Install() {
    const Engine::Zip::Limits defaults;
    Engine::Zip::SetLimits({.maxEntryBytes = ByteCount(MaxEntryBytesSetting, defaults.maxEntryBytes),
                            .maxBundleBytes = ByteCount(MaxBundleBytesSetting, defaults.maxBundleBytes)});
}

}  // namespace GameFramework
