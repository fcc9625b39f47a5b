#pragma once
// The base of the memory pages: plain debugger windows that draw into the shared
// information window (title, a row of buttons, text columns side by side). A shown
// page rebuilds its rows at most every 0.2 seconds of game time, one text per
// column, and hands them to the window.
//
// The window is reached through MemoryPageWindow, the few operations the pages
// use, named as the information window's component names them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/window/IDebuggerWindowKalm.h"

namespace Engine {
class Button;
}

namespace GameFramework {

// What a memory page needs of the window it draws into.
class MemoryPageWindow {
public:
    virtual ~MemoryPageWindow() = default;
    // The window's own rectangle.
    virtual Engine::RectTransform* rectTransform() const = 0;
    // The number of text columns.
    virtual int TextCount() const = 0;
    // Shows the title with that text.
    virtual void SetTitle(const std::string& text) = 0;
    // Shows a button with that label; action (none allowed) runs on its click.
    virtual Engine::Button* AddButton(const std::string& label, std::function<void()> action) = 0;
    // Hides the title, the buttons and the columns.
    virtual void Reset() = 0;
    // Shows the columns' texts (an empty text hides its column).
    virtual void SetText(const std::vector<std::string>& columns) = 0;
    // Fits the window into the window area.
    virtual void OnRefreshSize(const Engine::Vector2& size, bool isPortrait) = 0;
};

class MemoryPageBase : public IDebuggerWindowKalm, public IDebuggerWindowSkinSlot {
public:
    static constexpr float kRefreshInterval = 0.2f;

    explicit MemoryPageBase(MemoryPageWindow* window);

    Engine::RectTransform* Root() override { return windowKalm->rectTransform(); }
    bool SupportClickThrough() const override { return true; }
    void Initialize(const ObjectArray&) override {}
    void OnDebuggerSystemReopen() override {}
    void Shutdown() override {}
    // Empties the texts, resets the window and makes the next update refresh.
    void OnEnter() override;
    void OnLeave() override { ClearTexts(); }
    // At most once per refresh interval of game time: the rows again from nothing.
    void OnUpdate(float elapse, float realElapse) override;
    void RefreshSize(const Engine::Vector2& size, bool) override { windowKalm->OnRefreshSize(size, false); }
    // The current texts are handed to the window again.
    void ApplySkin(DebuggerSystemSkinKalm&) override { ApplyTexts(); }

    // "{0} Bytes" below 1024, else the count as a 32-bit float in the largest unit it
    // reaches, two decimals: "{0} KB", "MB", "GB", "TB", "PB", "EB".
    static std::string FormatBytes(int64_t count);

    MemoryPageWindow* window() const { return windowKalm; }
    // The texts of the columns as the last refresh left them.
    const std::vector<std::string>& texts() const { return textBuilders; }

protected:
    // Appends the page's rows.
    virtual void DrawInformation() = 0;
    // One line in each column that is given a text (and that the window has): the
    // name always, the value in column 1, the third in column 2; a missing one
    // writes nothing, not even the line feed.
    void AddRow(std::string_view name, std::optional<std::string_view> value = std::nullopt,
                std::optional<std::string_view> third = std::nullopt);
    void ClearTexts();
    void ApplyTexts() { windowKalm->SetText(textBuilders); }

    MemoryPageWindow* windowKalm;
    std::vector<std::string> textBuilders;
    bool autoResetOnEnter = true;
    float refreshInterval = kRefreshInterval;
    float lastRefreshTime = 0;
};

}  // namespace GameFramework
