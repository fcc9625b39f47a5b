#pragma once
// Log channels: one bit each.
#include <cstdint>
#include <string>

namespace GameFramework {

enum class LogTAG : int32_t {
    None = 0,
    AssetBundles = 1,
    Audio = 2,
    Config = 4,
    GameModel = 8,
    Download = 16,
    Effect = 32,
    Fsm = 64,
    Lang = 128,
    NetWork = 256,
    Time = 512,
    UI = 1024,
    Report = 2048,
    Login = 8192,
    Patch = 16384,
    SDK = 32768,
    Ads = 65536,
    GFDefault = 131072,
    GameTAG1 = 262144,
    GameTAG2 = 524288,
    GameTAG3 = 1048576,
    GameTAG4 = 2097152,
    GameTAG5 = 4194304,
    GameTAG6 = 8388608,
    AssetBundlesDetailed = 16777216,
};

constexpr LogTAG operator|(LogTAG a, LogTAG b) {
    return static_cast<LogTAG>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr LogTAG operator&(LogTAG a, LogTAG b) {
    return static_cast<LogTAG>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
constexpr LogTAG operator~(LogTAG a) { return static_cast<LogTAG>(~static_cast<int32_t>(a)); }

// Member names in ascending order of value joined by ", " ("UI", "Audio, UI"); a
// value with bits no member names prints as its number.
std::string ToString(LogTAG tag);

}  // namespace GameFramework
