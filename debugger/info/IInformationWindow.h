#pragma once
// What an information or memory page needs of the window it draws into: a title, a
// row of buttons and text columns side by side.
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace Engine {
class Button;
class RectTransform;
}  // namespace Engine

namespace GameFramework {

class IInformationWindow {
public:
    virtual ~IInformationWindow() = default;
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

}  // namespace GameFramework
