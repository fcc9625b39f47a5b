/*
 * Draws the text of an information page in timed passes. OnEnter empties the column texts and sets
 * the clock back so that the next update draws; OnUpdate then lets the page's DrawInformation fill
 * the columns through AddRow and AddBlankLine, and ApplyTexts hands them to the window. The column
 * count is taken from the window once, at construction. With a null window there are no columns,
 * so adding rows and applying them do nothing. The InfoText functions and FormatBytes turn values
 * into the strings the pages pass in.
 */
#include "debugger/info/BaseInformationWindowKalm.h"

#include <exception>

#include "core/log/CLog.h"
#include "core/util/UtilityText.h"
#include "debugger/info/InformationWindowKalm.h"
#include "platform/Time.h"

namespace GameFramework {

BaseInformationWindowKalm::BaseInformationWindowKalm(IInformationWindow* window)
    : windowKalm(window), textBuilders(window ? static_cast<size_t>(window->TextCount()) : 0) {}

Engine::RectTransform* BaseInformationWindowKalm::Root() { return windowKalm ? windowKalm->rectTransform() : nullptr; }

void BaseInformationWindowKalm::OnEnter() {
    ClearTexts();
    // With an interval of 0.2 the sum tested in OnUpdate becomes 0, so the first update at a game
    // time above zero draws at once.
    lastRefreshTime = -refreshInterval;
    if (autoResetOnEnter && windowKalm) windowKalm->Reset();
}

void BaseInformationWindowKalm::OnUpdate(float, float) {
    const float now = static_cast<float>(Engine::Time::time());
    if (!(now > lastRefreshTime + refreshInterval)) return;
    // Stamped before drawing, so a page that throws is tried again after the interval and not on
    // each frame.
    lastRefreshTime = now;
    ClearTexts();
    try {
        DrawInformation();
    } catch (const std::exception& e) {
        // A figure the engine refuses (the unit converter without a screen DPI): this
        // refresh shows nothing new.
        CLog::Error("信息页刷新失败", e.what());
        // Skipping ApplyTexts leaves the texts of the last good refresh in the window.
        return;
    }
    ApplyTexts();
}

void BaseInformationWindowKalm::RefreshSize(const Engine::Vector2& size, bool) {
    if (windowKalm) windowKalm->OnRefreshSize(size, false);
}

void BaseInformationWindowKalm::AddRow(std::string_view name, std::optional<std::string_view> value,
                                       std::optional<std::string_view> third) {
    if (textBuilders.empty()) return;
    textBuilders[0].append(name).push_back('\n');
    if (value && textBuilders.size() >= 2) textBuilders[1].append(*value).push_back('\n');
    if (third && textBuilders.size() >= 3) textBuilders[2].append(*third).push_back('\n');
}

void BaseInformationWindowKalm::AddBlankLine() {
    // A column that is still empty gets no line feed, so a page cannot begin with a blank line.
    for (std::string& b : textBuilders)
        if (!b.empty()) b.push_back('\n');
}

void BaseInformationWindowKalm::ClearTexts() {
    for (std::string& b : textBuilders) b.clear();
}

void BaseInformationWindowKalm::ApplyTexts() {
    if (windowKalm) windowKalm->SetText(textBuilders);
}

std::string BaseInformationWindowKalm::FormatBytes(int64_t count) {
    using Utility::Text;
    // Negative counts also end here and print as they are.
    if (count < 1024) return Text::Format("{0} Bytes", count);
    // The count goes through a 32-bit float before the unit divides it, so a count
    // just below a unit's threshold may round up to it (1048575 gives 1024.00 KB).
    const float value = static_cast<float>(count);
    struct Unit {
        int64_t below;
        float divisor;
        const char* format;
    };
    // Ordered from small to large, since the loop takes the first unit whose limit lies above the
    // count: 1536 is below 1 << 20 and gives 1536 / 1024 = "1.50 KB".
    static constexpr Unit kUnits[] = {
        {1ll << 20, 1024.0f, "{0:F2} KB"},
        {1ll << 30, 1048576.0f, "{0:F2} MB"},
        {1ll << 40, 1073741824.0f, "{0:F2} GB"},
        {1ll << 50, 1099511627776.0f, "{0:F2} TB"},
        {1ll << 60, 1125899906842624.0f, "{0:F2} PB"},
    };
    for (const Unit& u : kUnits)
        if (count < u.below) return Text::Format(u.format, value / u.divisor);
    return Text::Format("{0:F2} EB", value / 1152921504606846976.0f);
}

namespace InfoText {

std::string Bool(bool value) { return value ? "True" : "False"; }
std::string Float(float value) { return Utility::Text::Format("{0}", value); }
std::string Double(double value) { return Utility::Text::Format("{0}", value); }
std::string F2(float value) { return Utility::Text::Format("{0:F2}", value); }
std::string Vector2(float x, float y) { return Utility::Text::Format("({0:F2}, {1:F2})", x, y); }
std::string Vector3(float x, float y, float z) { return Utility::Text::Format("({0:F2}, {1:F2}, {2:F2})", x, y, z); }
std::string Rect(float x, float y, float width, float height) {
    return Utility::Text::Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", x, y, width, height);
}
std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += "; ";
        out += items[i];
    }
    return out;
}

}  // namespace InfoText

}  // namespace GameFramework
