#pragma once
// The framework's one log facade. Each finished line goes to the engine log at one
// of three levels; the line layouts are read by other tools (the debugger console
// takes the tag word from them), so they are kept exactly. Lines pass a global
// switch and a channel mask; errors always pass. The gate is tested before any
// text is built, so a dropped line allocates nothing; a kept line is built in one
// reused buffer. Callable from any thread.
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
        if (Passes(tag)) Write(Layout::Tagged, tag, {}, args...);
    }
    template <class... A>
    static void Log(const A&... args) {
        if (Passes(LogTAG::GameTAG1)) Write(Layout::Tagged, LogTAG::GameTAG1, {}, args...);
    }
    // Colour text: six hex digits without "#"; empty (or null) gives the default colours.
    template <class... A>
    static void LogByColor(LogTAG tag, const char* color, const A&... args) {
        if (Passes(tag)) Write(Layout::Tagged, tag, color ? std::string_view(color) : std::string_view(), args...);
    }
    template <class... A>
    static void LogByColor(LogTAG tag, const std::string& color, const A&... args) {
        if (Passes(tag)) Write(Layout::Tagged, tag, color, args...);
    }
    template <class... A>
    static void LogByColor(LogTAG tag, const Engine::Color& color, const A&... args) {
        if (Passes(tag)) {
            char hex[7];
            ColorToHex(color, hex);
            Write(Layout::Tagged, tag, std::string_view(hex, 6), args...);
        }
    }
    template <class... A>
    static void LogByColor(const Engine::Color& color, const A&... args) {
        LogByColor(LogTAG::GameTAG1, color, args...);
    }

    template <class... A>
    static void Warning(const A&... args) {
        if (IsShowLog()) Write(Layout::Warning, LogTAG::None, {}, args...);
    }
    template <class... A>
    static void Error(const A&... args) {
        Write(Layout::Error, LogTAG::None, {}, args...);
    }
    // An error line kept off the error level (it must not reach the crash reporter).
    template <class... A>
    static void ErrorNoVorsk(const A&... args) {
        Write(Layout::ErrorLine, LogTAG::None, {}, args...);
    }
    template <class... A>
    static void ReleaseLog(const A&... args) {
        Write(Layout::Release, LogTAG::None, {}, args...);
    }
    template <class... A>
    static void Sys(const A&... args) {
        if (IsShowLog()) Write(Layout::System, LogTAG::None, {}, args...);
    }
    template <class... A>
    static void LogProcedure(const A&... args) {
        if (IsShowLog()) Write(Layout::Procedure, LogTAG::None, {}, args...);
    }

#define GF_CLOG_CHANNEL(NAME, TAG, COLOR)                     \
    template <class... A>                                     \
    static void NAME(const A&... args) {                      \
        if (Passes(TAG)) Write(Layout::Tagged, TAG, COLOR, args...); \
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
        AppendArgs(out, args...);
        return out;
    }

    // RRGGBB of a colour (each channel scaled to 0..255, rounded, clamped; alpha ignored).
    static void ColorToHex(const Engine::Color& c, char out[7]);

    // "HH:mm:ss:fff" of the local time now, and the frame field ("" off the main thread).
    static std::string TimeField();
    static std::string FrameField();

private:
    // The line layouts; TEXT (the joined arguments) follows the head.
    enum class Layout : uint8_t {
        // "[" TIME "-" FRAME "]<color=#F1EB0C>[" TAG ":] </color>" TEXT, or with a
        // colour C: "[" TIME "-" FRAME "]<color=#" C ">[" TAG ":]" TEXT "</color>"; info
        Tagged,
        // "[" TIME "-" FRAME "]" TEXT at warning or error level
        Warning,
        Error,
        // The error line kept at info level (ErrorNoVorsk):
        // "<color=#FF0000>[" TIME "-" FRAME "]--[ErrorNoVorsk:] </color>" TEXT
        ErrorLine,
        // "[rslease--" TIME "]" TEXT; info
        Release,
        // "<color=#FF8000>[SYS:]" TEXT "</color>"; info
        System,
        // "<color=#4688BC>[Fsm:]" TEXT "</color>"; info
        Procedure,
    };

    // One line under construction: its head is written at once, the arguments are
    // appended, and Finish adds the tail and hands the line to the engine log. The
    // text lives in a buffer the calling thread reuses from line to line (a text
    // form that logs while a line is built gets a buffer of its own), so a kept
    // line allocates nothing once the buffer has grown to its size.
    class Line {
    public:
        Line(Layout layout, LogTAG tag, std::string_view color);
        ~Line();
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;
        std::string& text() { return *text_; }
        void Finish();

    private:
        std::string* text_;
        std::string own_;
        Layout layout_;
        bool coloured_;
        bool claimed_;
    };

    template <class... A>
    static void Write(Layout layout, LogTAG tag, std::string_view color, const A&... args) {
        Line line(layout, tag, color);
        AppendArgs(line.text(), args...);
        line.Finish();
    }

    template <class... A>
    static void AppendArgs(std::string& out, const A&... args) {
        [[maybe_unused]] bool first = true;
        (AppendArg(out, first, args), ...);
    }
    template <class T>
    static void AppendArg(std::string& out, bool& first, const T& v) {
        if (!first) out.append(", ", 2);
        first = false;
        if (IsNullValue(v))
            out.append("null", 4);
        else
            AppendText(out, v);
    }

    static void AppendTimeField(std::string& out);
    static void AppendFrameField(std::string& out);

    static inline std::atomic<bool> isShowLog_{true};
    static inline std::atomic<int32_t> activeLogTags_{0xFFFFFF};
};

}  // namespace GameFramework
