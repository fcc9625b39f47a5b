#include "core/log/CLog.h"

#include <cmath>
#include <cstdio>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "platform/Log.h"
#include "platform/Thread.h"
#include "platform/Time.h"

namespace GameFramework {

std::string ToString(LogTAG tag) {
    static constexpr struct {
        int32_t value;
        const char* name;
    } kNames[] = {
        {1, "AssetBundles"}, {2, "Audio"}, {4, "Config"}, {8, "GameModel"}, {16, "Download"},
        {32, "Effect"}, {64, "Fsm"}, {128, "Lang"}, {256, "NetWork"}, {512, "Time"},
        {1024, "UI"}, {2048, "Report"}, {8192, "Login"}, {16384, "Patch"}, {32768, "SDK"},
        {65536, "Ads"}, {131072, "GFDefault"}, {262144, "GameTAG1"}, {524288, "GameTAG2"},
        {1048576, "GameTAG3"}, {2097152, "GameTAG4"}, {4194304, "GameTAG5"}, {8388608, "GameTAG6"},
        {16777216, "AssetBundlesDetailed"},
    };
    const int32_t v = static_cast<int32_t>(tag);
    std::string out;
    int32_t rest = v;
    for (const auto& n : kNames) {
        if ((v & n.value) == 0) continue;
        if (!out.empty()) out.append(", ");
        out.append(n.name);
        rest &= ~n.value;
    }
    if (v == 0 || rest != 0) return std::to_string(v);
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
    std::snprintf(out, 7, "%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
}

std::string CLog::TimeField() {
    const Engine::LocalDateTime t = Engine::Clock::LocalNow();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%03d", t.hour, t.minute, t.second, t.millisecond);
    return buf;
}

std::string CLog::FrameField() {
    const int main = GameFrameWorkQorv::MainThreadId.load(std::memory_order_relaxed);
    if (main == 0 || Engine::Thread::CurrentId() != main) return std::string();
    return std::to_string(Engine::Time::frameCount());
}

void CLog::WriteTagged(LogTAG tag, std::string_view color, const std::string& text) {
    std::string line;
    line.reserve(48 + text.size());
    line.append("[").append(TimeField()).append("-").append(FrameField()).append("]");
    if (color.empty()) {
        line.append("<color=#F1EB0C>[").append(ToString(tag)).append(":] </color>").append(text);
    } else {
        line.append("<color=#").append(color).append(">[").append(ToString(tag)).append(":]").append(text).append("</color>");
    }
    Engine::Debug::Log(line);
}

void CLog::WritePlain(int level, const std::string& text) {
    std::string line;
    line.reserve(24 + text.size());
    line.append("[").append(TimeField()).append("-").append(FrameField()).append("]").append(text);
    if (level == 2)
        Engine::Debug::LogError(line);
    else
        Engine::Debug::LogWarning(line);
}

void CLog::WriteRed(const std::string& text) {
    std::string line;
    line.append("<color=#FF0000>[").append(TimeField()).append("-").append(FrameField()).append("]--[ErrorNoVorsk:] </color>").append(text);
    Engine::Debug::Log(line);
}

void CLog::WriteRelease(const std::string& text) {
    std::string line;
    line.append("[rslease--").append(TimeField()).append("]").append(text);
    Engine::Debug::Log(line);
}

void CLog::WriteWrapped(const char* head, const std::string& text) {
    std::string line(head);
    line.append(text).append("</color>");
    Engine::Debug::Log(line);
}

}  // namespace GameFramework
