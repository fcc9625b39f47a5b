/*
 * Collects a page's rows into one string per column, hands them to the window at intervals, and
 * turns byte counts into short text. Each due update clears the strings, lets the derived page
 * append its rows and then applies them, so every refresh starts from nothing.
 */
#include "debugger/memory/MemoryPageBase.h"

#include <algorithm>

#include "core/util/UtilityText.h"
#include "platform/Time.h"

namespace GameFramework {

// A negative column count becomes 0, since the cast to size_t would otherwise turn it into a huge
// one.
MemoryPageBase::MemoryPageBase(MemoryPageWindow* window)
    : windowKalm(window), textBuilders(static_cast<size_t>(std::max(window->TextCount(), 0))) {}

void MemoryPageBase::OnEnter() {
    ClearTexts();
    // The sum tested in OnUpdate becomes 0, so the first update with a game time above 0
    // refreshes.
    lastRefreshTime = -refreshInterval;
    if (autoResetOnEnter) windowKalm->Reset();
}

void MemoryPageBase::OnUpdate(float, float) {
    const float now = static_cast<float>(Engine::Time::time());
    if (!(now > lastRefreshTime + refreshInterval)) return;
    lastRefreshTime = now;
    ClearTexts();
    DrawInformation();
    ApplyTexts();
}

void MemoryPageBase::ClearTexts() {
    for (std::string& t : textBuilders) t.clear();
}

void MemoryPageBase::AddRow(std::string_view name, std::optional<std::string_view> value,
                            std::optional<std::string_view> third) {
    if (textBuilders.empty()) return;
    (textBuilders[0] += name) += '\n';
    if (value && textBuilders.size() >= 2) (textBuilders[1] += *value) += '\n';
    if (third && textBuilders.size() >= 3) (textBuilders[2] += *third) += '\n';
}

std::string MemoryPageBase::FormatBytes(int64_t count) {
    if (count < 1024) return Utility::Text::Format("{0} Bytes", count);
    struct Unit {
        int64_t below;
        float scale;
        const char* format;
    };
    static constexpr int64_t k = 1024;
    static constexpr Unit units[] = {
        {k * k, static_cast<float>(k), "{0:F2} KB"},
        {k * k * k, static_cast<float>(k * k), "{0:F2} MB"},
        {k * k * k * k, static_cast<float>(k * k * k), "{0:F2} GB"},
        {k * k * k * k * k, static_cast<float>(k * k * k * k), "{0:F2} TB"},
        {k * k * k * k * k * k, static_cast<float>(k * k * k * k * k), "{0:F2} PB"},
    };
    const float value = static_cast<float>(count);
    // The first limit above the count picks the unit: 1536 gives "1.50 KB", and 1048576 is no
    // longer below the KB limit, so it gives "1.00 MB".
    for (const Unit& u : units)
        if (count < u.below) return Utility::Text::Format(u.format, value / u.scale);
    return Utility::Text::Format("{0:F2} EB", value / static_cast<float>(k * k * k * k * k * k));
}

}  // namespace GameFramework
