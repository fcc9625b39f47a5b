#pragma once
// The information window: the object the information pages draw into. It holds a
// title, a row of buttons (copies of one template button), and a scroll view whose
// content holds the text columns side by side: column 0 the row names, column 1
// the values, column 2 a third text. One window is shared by most pages; whichever
// page is shown owns its title, buttons and columns. Main thread only.
#include <boost/describe.hpp>
#include <functional>
#include <string>
#include <vector>

#include "debugger/info/IInformationWindow.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Layout.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace GameFramework {

class InformationWindowKalm : public Engine::Cloneable<InformationWindowKalm, Engine::Behaviour>,
                              public IInformationWindow {
public:
    // The key under which the pages of one registration pass share their window.
    static constexpr const char* kSharedKey = "InformationWindow";
    static constexpr float kSpacing = 10;

    Engine::Ref<Engine::Text> m_Title;
    std::vector<Engine::Ref<Engine::Text>> m_Texts;
    Engine::Ref<Engine::RectTransform> m_Content;
    Engine::Ref<Engine::RectTransform> m_ScrollView;
    // Its parent object is the button row; its label is its child "Text".
    Engine::Ref<Engine::Button> m_BtnPrefab;

    // Hides an empty title, and the button row while no button is listed.
    void Awake() override;

    void SetTitle(const std::string& text) override;
    // Shows each non-empty builder's text in its column, the columns side by side
    // from the left (an empty one is hidden and takes no room), and sizes the content.
    void SetText(const std::vector<std::string>& columns) override;
    // A shown button with this label and only this click action (none may be given):
    // a hidden listed button when there is one, else a new copy of the template.
    Engine::Button* AddButton(const std::string& label, std::function<void()> action) override;
    Engine::Button* GetBtn(int index) const;
    int TextCount() const override { return static_cast<int>(m_Texts.size()); }
    const std::vector<Engine::Ref<Engine::Button>>& buttons() const { return buttons_; }
    // Hides the title, the buttons, the button row and the columns; content size 0.
    void Reset() override;
    // Fits the scroll view's height into the window below the shown title and buttons.
    void OnRefreshSize(const Engine::Vector2& size, bool isPortrait) override;

    Engine::RectTransform* rectTransform() const override { return dynamic_cast<Engine::RectTransform*>(transform()); }

private:
    Engine::GameObject* ButtonRow() const;
    // The button row's height to the lines its shown buttons take.
    void FitButtonRow() const;

    std::vector<Engine::Ref<Engine::Button>> buttons_;
    Engine::Ref<Engine::VerticalLayoutGroup> layout_;
};

BOOST_DESCRIBE_STRUCT(InformationWindowKalm, (), (m_Title, m_Texts, m_Content, m_ScrollView, m_BtnPrefab))

}  // namespace GameFramework
