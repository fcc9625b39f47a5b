#pragma once
// Log channels: one bit each. The enumeration and the channel names are made from
// one list, in ascending order of value (bit 12 has no channel).
#include <cstdint>
#include <string>
#include <string_view>

namespace GameFramework {

#define GF_LOG_TAGS(X)            \
    X(AssetBundles, 1)            \
    X(Audio, 2)                   \
    X(Config, 4)                  \
    X(GameModel, 8)               \
    X(Download, 16)               \
    X(Effect, 32)                 \
    X(Fsm, 64)                    \
    X(Lang, 128)                  \
    X(NetWork, 256)               \
    X(Time, 512)                  \
    X(UI, 1024)                   \
    X(Report, 2048)               \
    X(Login, 8192)                \
    X(Patch, 16384)               \
    X(SDK, 32768)                 \
    X(Ads, 65536)                 \
    X(GFDefault, 131072)          \
    X(GameTAG1, 262144)           \
    X(GameTAG2, 524288)           \
    X(GameTAG3, 1048576)          \
    X(GameTAG4, 2097152)          \
    X(GameTAG5, 4194304)          \
    X(GameTAG6, 8388608)          \
    X(AssetBundlesDetailed, 16777216)

enum class LogTAG : int32_t {
    None = 0,
#define GF_LOG_TAG_MEMBER(name, value) name = value,
    GF_LOG_TAGS(GF_LOG_TAG_MEMBER)
#undef GF_LOG_TAG_MEMBER
};

struct LogTagName {
    LogTAG tag;
    std::string_view name;
};
// Every channel with its name, in ascending order of value.
inline constexpr LogTagName kLogTagNames[] = {
#define GF_LOG_TAG_NAME(name, value) {LogTAG::name, #name},
    GF_LOG_TAGS(GF_LOG_TAG_NAME)
#undef GF_LOG_TAG_NAME
};

#undef GF_LOG_TAGS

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
// Appends that text.
void AppendTagText(std::string& out, LogTAG tag);

}  // namespace GameFramework
