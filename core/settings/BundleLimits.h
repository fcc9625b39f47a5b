#pragma once
// The bundle archive limits of the engine stand-in, taken from the framework
// settings file:
//   "Bundle.MaxEntryBytes"   what one archive entry may inflate to
//   "Bundle.MaxBundleBytes"  what the entries of one bundle may inflate to together
//   "Bundle.MaxEntries"      how many entries one archive may hold
//   "Bundle.MaxClipBytes"    what one audio clip's decoded samples may take
// Each value is a count (of bytes, of entries) in decimal digits. A missing value keeps the
// stand-in's default; an unreadable or zero one keeps it too, with one error line
// naming the setting.
namespace GameFramework {

class BundleLimits {
public:
    static constexpr const char* MaxEntryBytesSetting = "Bundle.MaxEntryBytes";
    static constexpr const char* MaxBundleBytesSetting = "Bundle.MaxBundleBytes";
    static constexpr const char* MaxEntriesSetting = "Bundle.MaxEntries";
    static constexpr const char* MaxClipBytesSetting = "Bundle.MaxClipBytes";

    // Reads the settings and puts them in force for every later bundle open and
    // archive read or clip decode. Called once at start-up, before the first bundle opens.
    static void Install();
};

}  // namespace GameFramework
