#pragma once
// The base of the debugger's information pages: plain windows that draw rows of
// text into an information window. While a page is shown it rebuilds its rows at
// most every 0.2 seconds of game time (the scaled clock, so a stopped time scale
// freezes it after the first refresh): one text per column, names in column 0,
// values in column 1, a third text in column 2. Entering a page resets the window
// (unless the page keeps its own window's buttons) and the page sets its title and
// adds its buttons. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/info/IInformationWindow.h"
#include "debugger/window/IDebuggerWindowKalm.h"

namespace GameFramework {

class BaseInformationWindowKalm : public IDebuggerWindowKalm, public IDebuggerWindowSkinSlot {
public:
    static constexpr float kRefreshInterval = 0.2f;

    explicit BaseInformationWindowKalm(IInformationWindow* window);

    Engine::RectTransform* Root() final;
    bool SupportClickThrough() const final { return true; }
    void Initialize(const ObjectArray&) override {}
    void OnDebuggerSystemReopen() override {}
    void Shutdown() override {}
    void OnEnter() override;
    void OnLeave() override { ClearTexts(); }
    void OnUpdate(float elapse, float realElapse) override;
    void RefreshSize(const Engine::Vector2& size, bool isPortrait) final;
    // The current texts go to the window again (the skin may have changed fonts).
    void ApplySkin(DebuggerSystemSkinKalm&) final { ApplyTexts(); }

    IInformationWindow* window() const { return windowKalm; }
    const std::vector<std::string>& texts() const { return textBuilders; }
    bool autoReset() const { return autoResetOnEnter; }

    // "{0} Bytes" below 1024; otherwise the count as a 32-bit float over the largest
    // unit below it, with two decimals ("1.00 KB" ... "EB").
    static std::string FormatBytes(int64_t count);

protected:
    virtual void DrawInformation() = 0;

    // A name line in column 0; a value or third text only where given (and the
    // window has the column): a missing one writes nothing, not even the line feed.
    void AddRow(std::string_view name, std::optional<std::string_view> value = std::nullopt,
                std::optional<std::string_view> third = std::nullopt);
    // One line feed in every column that already holds text.
    void AddBlankLine();
    void ClearTexts();
    void ApplyTexts();

    IInformationWindow* windowKalm;
    std::vector<std::string> textBuilders;
    bool autoResetOnEnter = true;
    float refreshInterval = kRefreshInterval;
    float lastRefreshTime = 0;
};

// The pages' value forms.
namespace InfoText {
std::string Bool(bool value);
// General form, at most 7 significant digits (doubles 15), a point as separator.
std::string Float(float value);
std::string Double(double value);
// Two decimals.
std::string F2(float value);
std::string Vector2(float x, float y);
std::string Vector3(float x, float y, float z);
std::string Rect(float x, float y, float width, float height);
// The items joined by "; ".
std::string Join(const std::vector<std::string>& items);
}  // namespace InfoText

}  // namespace GameFramework
