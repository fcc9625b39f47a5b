#include "core/settings/BundleLimits.h"

#include "core/settings/FrameworkSettings.h"
#include "platform/AudioClip.h"
#include "platform/ZipArchive.h"

namespace GameFramework {

void BundleLimits::Install() {
    // A field left at zero keeps the stand-in's default.
    Engine::Zip::SetLimits({.maxEntryBytes = FrameworkSettings::GetByteCount(MaxEntryBytesSetting).value_or(0),
                            .maxBundleBytes = FrameworkSettings::GetByteCount(MaxBundleBytesSetting).value_or(0),
                            .maxEntries = FrameworkSettings::GetByteCount(MaxEntriesSetting).value_or(0)});
    Engine::SetAudioLimits({.maxClipBytes = FrameworkSettings::GetByteCount(MaxClipBytesSetting).value_or(0)});
}

}  // namespace GameFramework
