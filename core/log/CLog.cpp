#include "core/log/CLog.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#include "core/base/MainThread.h"
#include "platform/Log.h"
#include "platform/Thread.h"
#include "platform/Time.h"

namespace GameFramework {
namespace {

// The calling thread's line buffer, reused from line to line. Its state is
// trivially destructible, so it stays readable while the thread's other objects
// are destroyed (a static object's destructor may still log at exit); the text
// itself is given back by a guard that goes with the thread, after which every
// line gets a buffer of its own.
struct LineBuffer {
    std::string* text = nullptr;
    bool busy = false;
};
thread_local LineBuffer tLineBuffer;

struct LineBufferRelease {
    LineBufferRelease() = default;
    LineBufferRelease(const LineBufferRelease&) = delete;
    LineBufferRelease& operator=(const LineBufferRelease&) = delete;
    ~LineBufferRelease() {
        delete tLineBuffer.text;
        tLineBuffer.text = nullptr;
        tLineBuffer.busy = true;
    }
};

// Room kept between lines; a buffer grown past it by one long line is given back.
constexpr size_t kKeptCapacity = 16 * 1024;

// The thread's buffer, emptied, or null while a line of this thread holds it.
std::string* ClaimLineBuffer() {
    LineBuffer& b = tLineBuffer;
    if (b.busy) return nullptr;
    if (!b.text) {
        thread_local LineBufferRelease release;
        b.text = new std::string();
    }
    b.busy = true;
    b.text->clear();
    return b.text;
}

void ReleaseLineBuffer() {
    LineBuffer& b = tLineBuffer;
    if (b.text && b.text->capacity() > kKeptCapacity) std::string().swap(*b.text);
    b.busy = false;
}

// Channel names by bit number (empty for a bit no channel has).
constexpr std::array<std::string_view, 32> kNameByBit = [] {
    std::array<std::string_view, 32> names{};
    for (const LogTagName& n : kLogTagNames)
        names[static_cast<size_t>(std::countr_zero(static_cast<uint32_t>(n.tag)))] = n.name;
    return names;
}();

void AppendNumber(std::string& out, int64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, static_cast<size_t>(r.ptr - buf));
}

}  // namespace

void AppendTagText(std::string& out, LogTAG tag) {
    const auto v = static_cast<uint32_t>(tag);
    if (v != 0 && (v & (v - 1)) == 0) {
        const std::string_view name = kNameByBit[static_cast<size_t>(std::countr_zero(v))];
        if (!name.empty()) {
            out.append(name);
            return;
        }
    }
    uint32_t named = 0;
    for (const LogTagName& n : kLogTagNames) named |= static_cast<uint32_t>(n.tag);
    if (v == 0 || (v & ~named) != 0) {
        AppendNumber(out, static_cast<int32_t>(tag));
        return;
    }
    bool first = true;
    for (const LogTagName& n : kLogTagNames) {
        if ((v & static_cast<uint32_t>(n.tag)) == 0) continue;
        if (!first) out.append(", ");
        first = false;
        out.append(n.name);
    }
}

std::string ToString(LogTAG tag) {
    std::string out;
    AppendTagText(out, tag);
    return out;
}

void CLog::SetIsShowLog(bool on) {
    Engine::Debug::Log(on ? "开启日志" : "关闭日志");
    isShowLog_.store(on, std::memory_order_relaxed);
}

void CLog::ColorToHex(const Engine::Color& c, char out[7]) {
    // Clamped before rounding: lround of a value far out of range (1e30, infinity)
    // is unspecified and would otherwise wrap to 0. NaN counts as 0.
    auto channel = [](float f) {
        double v = static_cast<double>(f) * 255.0;
        if (!(v > 0.0)) return 0u;
        if (v > 255.0) v = 255.0;
        return static_cast<unsigned>(std::lround(v));
    };
    static constexpr char kHex[] = "0123456789ABCDEF";
    const unsigned channels[3] = {channel(c.r), channel(c.g), channel(c.b)};
    for (size_t i = 0; i < 3; ++i) {
        out[2 * i] = kHex[channels[i] >> 4];
        out[2 * i + 1] = kHex[channels[i] & 15];
    }
    out[6] = '\0';
}

namespace {

// Writes "HH:mm:ss:fff" of the local time now (12 characters). The text up to the
// seconds is kept per thread and rebuilt when the second changes.
char* WriteTime(char* p) {
    struct SecondText {
        int64_t second = INT64_MIN;
        char text[9];
    };
    thread_local SecondText cached;
    const int64_t now = Engine::Clock::LocalNowMillis();
    int64_t second = now / 1000;
    int64_t ms = now - second * 1000;
    if (ms < 0) {
        ms += 1000;
        --second;
    }
    if (second != cached.second) {
        int64_t daySecond = second % 86400;
        if (daySecond < 0) daySecond += 86400;
        const int64_t parts[3] = {daySecond / 3600, daySecond / 60 % 60, daySecond % 60};
        for (size_t i = 0; i < 3; ++i) {
            cached.text[3 * i] = static_cast<char>('0' + parts[i] / 10);
            cached.text[3 * i + 1] = static_cast<char>('0' + parts[i] % 10);
            cached.text[3 * i + 2] = ':';
        }
        cached.second = second;
    }
    std::memcpy(p, cached.text, sizeof cached.text);
    p[9] = static_cast<char>('0' + ms / 100);
    p[10] = static_cast<char>('0' + ms / 10 % 10);
    p[11] = static_cast<char>('0' + ms % 10);
    return p + 12;
}

// Writes the frame field: the engine's frame counter on the main thread, nothing
// elsewhere or before the main thread is known (at most 20 characters).
char* WriteFrame(char* p) {
    const int main = MainThread::Id.load(std::memory_order_relaxed);
    if (main == 0 || Engine::Thread::CurrentId() != main) return p;
    return std::to_chars(p, p + 20, Engine::Time::frameCount()).ptr;
}

// Writes "[" TIME "-" FRAME "]" (at most 35 characters).
char* WriteTimeAndFrame(char* p) {
    *p++ = '[';
    p = WriteTime(p);
    *p++ = '-';
    p = WriteFrame(p);
    *p++ = ']';
    return p;
}

template <size_t N>
void AppendLiteral(std::string& out, const char (&text)[N]) {
    out.append(text, N - 1);
}

}  // namespace

void CLog::AppendTimeField(std::string& out) {
    char text[12];
    out.append(text, static_cast<size_t>(WriteTime(text) - text));
}

void CLog::AppendFrameField(std::string& out) {
    char text[20];
    out.append(text, static_cast<size_t>(WriteFrame(text) - text));
}

std::string CLog::TimeField() {
    std::string out;
    AppendTimeField(out);
    return out;
}

std::string CLog::FrameField() {
    std::string out;
    AppendFrameField(out);
    return out;
}

CLog::Line::Line(Layout layout, LogTAG tag, std::string_view color)
    : text_(&own_), layout_(layout), coloured_(false), claimed_(false) {
    if (std::string* shared = ClaimLineBuffer()) {
        text_ = shared;
        claimed_ = true;
    }
    std::string& out = *text_;
    try {
        char head[48];
        switch (layout) {
            case Layout::Tagged:
            case Layout::Warning:
            case Layout::Error:
                out.append(head, static_cast<size_t>(WriteTimeAndFrame(head) - head));
                if (layout != Layout::Tagged) break;
                if (color.empty()) {
                    AppendLiteral(out, "<color=#F1EB0C>[");
                    AppendTagText(out, tag);
                    AppendLiteral(out, ":] </color>");
                } else {
                    AppendLiteral(out, "<color=#");
                    out.append(color);
                    AppendLiteral(out, ">[");
                    AppendTagText(out, tag);
                    AppendLiteral(out, ":]");
                    coloured_ = true;
                }
                break;
            case Layout::ErrorLine:
                AppendLiteral(out, "<color=#FF0000>");
                out.append(head, static_cast<size_t>(WriteTimeAndFrame(head) - head));
                AppendLiteral(out, "--[ErrorNoVorsk:] </color>");
                break;
            case Layout::Release: {
                AppendLiteral(out, "[rslease--");
                out.append(head, static_cast<size_t>(WriteTime(head) - head));
                out.push_back(']');
                break;
            }
            case Layout::System:
                AppendLiteral(out, "<color=#FF8000>[SYS:]");
                coloured_ = true;
                break;
            case Layout::Procedure:
                AppendLiteral(out, "<color=#4688BC>[Fsm:]");
                coloured_ = true;
                break;
        }
    } catch (...) {
        if (claimed_) ReleaseLineBuffer();
        throw;
    }
}

CLog::Line::~Line() {
    if (claimed_) ReleaseLineBuffer();
}

void CLog::Line::Finish() {
    if (coloured_) AppendLiteral(*text_, "</color>");
    const Engine::LogType level = layout_ == Layout::Warning ? Engine::LogType::Warning
                                  : layout_ == Layout::Error ? Engine::LogType::Error
                                                             : Engine::LogType::Log;
    Engine::Debug::Write(level, *text_);
}

}  // namespace GameFramework
