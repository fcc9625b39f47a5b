#pragma once
// The framework's one log facade. Each finished line goes to the engine log at one
// of three levels; the line layouts are read by other tools (the debugger console
// takes the tag word from them), so they are kept exactly. Lines pass a global
// switch and a channel mask; errors always pass. The gate is tested before any
// text is built, so a dropped line allocates nothing. Callable from any thread.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/ObjectText.h"
#include "core/log/LogTAG.h"
#include "platform/Color.h"

namespace GameFramework {

class CLog {
public:
    CLog() = default;

    static bool IsShowLog() { return isShowLog_.load(std::memory_order_relaxed); }
    static LogTAG ActiveLogTags() { return static_cast<LogTAG>(activeLogTags_.load(std::memory_order_relaxed)); }
    // Writes "开启日志" / "关闭日志" to the engine log, then sets the switch.
    static void SetIsShowLog(bool on);
    // Replaces the channel mask.
    static void ActiveLogTag(LogTAG mask) { activeLogTags_.store(static_cast<int32_t>(mask), std::memory_order_relaxed); }

    // True when a tagged line of this tag would be written.
    static bool Passes(LogTAG tag) {
        return IsShowLog() && (static_cast<int32_t>(tag) & ~activeLogTags_.load(std::memory_order_relaxed)) == 0;
    }

    template <class... A>
    static void Log(LogTAG tag, const A&... args) {
        if (Passes(tag)) WriteTagged(tag, {}, ObjectsToString(nullptr, args...));
    }
    template <class... A>
    static void Log(const A&... args) {
        if (Passes(LogTAG::GameTAG1)) WriteTagged(LogTAG::GameTAG1, {}, ObjectsToString(nullptr, args...));
    }
    // Colour text: six hex digits without "#"; empty (or null) gives the default colours.
    template <class... A>
    static void LogByColor(LogTAG tag, const char* color, const A&... args) {
        if (Passes(tag)) WriteTagged(tag, color ? std::string_view(color) : std::string_view(), ObjectsToString(nullptr, args...));
    }
    template <class... A>
    static void LogByColor(LogTAG tag, const std::string& color, const A&... args) {
        if (Passes(tag)) WriteTagged(tag, color, ObjectsToString(nullptr, args...));
    }
    template <class... A>
    static void LogByColor(LogTAG tag, const Engine::Color& color, const A&... args) {
        if (Passes(tag)) {
            char hex[7];
            ColorToHex(color, hex);
            WriteTagged(tag, std::string_view(hex, 6), ObjectsToString(nullptr, args...));
        }
    }
    template <class... A>
    static void LogByColor(const Engine::Color& color, const A&... args) {
        LogByColor(LogTAG::GameTAG1, color, args...);
    }

    template <class... A>
    static void Warning(const A&... args) {
        if (IsShowLog()) WritePlain(1, ObjectsToString(nullptr, args...));
    }
    template <class... A>
    static void Error(const A&... args) {
        WritePlain(2, ObjectsToString(nullptr, args...));
    }
    // An error line kept off the error level (it must not reach the crash reporter).
    template <class... A>
    static void ErrorNoVorsk(const A&... args) {
        WriteRed(ObjectsToString(nullptr, args...));
    }
    template <class... A>
    static void ReleaseLog(const A&... args) {
        WriteRelease(ObjectsToString(nullptr, args...));
    }
    template <class... A>
    static void Sys(const A&... args) {
        if (IsShowLog()) WriteWrapped("<color=#FF8000>[SYS:]", ObjectsToString(nullptr, args...));
    }
    template <class... A>
    static void LogProcedure(const A&... args) {
        if (IsShowLog()) WriteWrapped("<color=#4688BC>[Fsm:]", ObjectsToString(nullptr, args...));
    }

#define GF_CLOG_CHANNEL(NAME, TAG, COLOR)                                   \
    template <class... A>                                                   \
    static void NAME(const A&... args) {                                    \
        if (Passes(TAG)) WriteTagged(TAG, COLOR, ObjectsToString(nullptr, args...)); \
    }
    GF_CLOG_CHANNEL(AssetBundlesLog, LogTAG::AssetBundles, {})
    GF_CLOG_CHANNEL(AudioLog, LogTAG::Audio, {})
    GF_CLOG_CHANNEL(GameModelLog, LogTAG::GameModel, {})
    GF_CLOG_CHANNEL(DownloadLog, LogTAG::Download, {})
    GF_CLOG_CHANNEL(EffectLog, LogTAG::Effect, {})
    GF_CLOG_CHANNEL(LangLog, LogTAG::Lang, {})
    GF_CLOG_CHANNEL(UILog, LogTAG::UI, {})
    GF_CLOG_CHANNEL(SDKLog, LogTAG::SDK, {})
    GF_CLOG_CHANNEL(AdsLog, LogTAG::Ads, {})
    GF_CLOG_CHANNEL(GFDefaultLog, LogTAG::GFDefault, {})
    GF_CLOG_CHANNEL(NetLog, LogTAG::NetWork, "D95BA5")
    GF_CLOG_CHANNEL(ReportLog, LogTAG::Report, "00FF00")
#undef GF_CLOG_CHANNEL

    // The arguments' texts joined by ", " after the prefix (when not null); a null
    // argument prints as "null".
    template <class... A>
    static std::string ObjectsToString(const char* prefix, const A&... args) {
        std::string out;
        if (prefix) out.append(prefix);
        [[maybe_unused]] bool first = true;
        (AppendArg(out, first, args), ...);
        return out;
    }

    // RRGGBB of a colour (each channel scaled to 0..255, rounded, clamped; alpha ignored).
    static void ColorToHex(const Engine::Color& c, char out[7]);

    // "HH:mm:ss:fff" of the local time now, and the frame field ("" off the main thread).
    static std::string TimeField();
    static std::string FrameField();

private:
    template <class T>
    static void AppendArg(std::string& out, bool& first, const T& v) {
        if (!first) out.append(", ");
        first = false;
        if (IsNullValue(v))
            out.append("null");
        else
            AppendText(out, v);
    }

    static void WriteTagged(LogTAG tag, std::string_view color, const std::string& text);
    static void WritePlain(int level, const std::string& text);
    static void WriteRed(const std::string& text);
    static void WriteRelease(const std::string& text);
    static void WriteWrapped(const char* head, const std::string& text);

    static inline std::atomic<bool> isShowLog_{true};
    static inline std::atomic<int32_t> activeLogTags_{0xFFFFFF};
};

}  // namespace GameFramework
