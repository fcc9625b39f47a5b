#pragma once
// The framework settings file "FrameworkSettings.json", packaged with the app's data:
// a JSON object of text values (the keys and secrets the framework needs, so that
// none of them lives in code). Each value can be overridden by an environment
// variable named "GF_" + the key in upper case with every other character turned
// into '_' (GameConst.FileKey -> GF_GAMECONST_FILEKEY). Values are never logged.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace GameFramework {

class FrameworkSettings {
public:
    static constexpr const char* kFileName = "FrameworkSettings.json";

    // The value of a key; empty (and one error line naming the key) when it has none.
    static std::string Get(const std::string& key);
    static bool Has(const std::string& key);
    // The value of a key as a byte count (decimal digits, above zero); nothing when
    // the key has no value (no line), and nothing with one error line naming the key
    // (once per value) when the value is no byte count.
    static std::optional<uint64_t> GetByteCount(const std::string& key);

    // Reads the file (the engine's data folder when no path is given); false when it
    // is missing or not a JSON object of texts, in which case only the environment
    // overrides are in force.
    [[nodiscard]] static bool Load(const std::string& path = "");
    static bool loaded();
    // Replaces a value in memory (tests, tools).
    static void Set(const std::string& key, const std::string& value);
    // Forgets everything read; the next Get reads the file again.
    static void ResetForTests();

    static std::string EnvironmentName(const std::string& key);
};

}  // namespace GameFramework
