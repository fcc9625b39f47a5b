/*
 * Lays out the shared window as pages fill it: text columns run left to right in a scrollable
 * content area, and buttons sit in a row found through the template button's parent. A page clears
 * the window, then sets its title, buttons and columns, and each of these shows again what the
 * clearing hid. Buttons are hidden rather than destroyed, so the list only grows and later pages
 * reuse its entries. The scroll view's height is worked out separately, when the window is told
 * its size.
 */
#include "debugger/info/InformationWindowKalm.h"

#include <algorithm>

#include "debugger/window/StringTools.h"
#include "platform/Layout.h"

namespace GameFramework {

namespace InformationWindowDetail {

void SetLabel(Engine::Text* text, const std::string& value) {
    if (!text) return;
    text->text = value;
    text->SetVerticesDirty();
}

// The column's x from the content's left edge (a rectangle places by its anchored
// position), its y kept.
void SetLocalX(Engine::Component* c, float x) {
    // A plain transform has no anchored position, so it falls through to the local position, where
    // y and z are written back unchanged.
    if (auto* rt = dynamic_cast<Engine::RectTransform*>(c->transform())) {
        rt->anchoredPosition.x = x;
        return;
    }
    const Engine::Vector3 at = c->transform()->localPosition();
    c->transform()->setLocalPosition({x, at.y, at.z});
}

}  // namespace InformationWindowDetail

void InformationWindowKalm::Awake() {
    if (Engine::Text* title = m_Title.get(); title && title->text.empty()) title->gameObject()->SetActive(false);
    // A row that already has listed buttons stays visible, in case a button was added before this
    // ran.
    if (buttons_.empty())
        if (Engine::GameObject* row = ButtonRow()) row->SetActive(false);
}

// Null when there is no template or it has no parent, so callers check before using the row.
Engine::GameObject* InformationWindowKalm::ButtonRow() const {
    Engine::Button* prefab = m_BtnPrefab.get();
    Engine::Transform* parent = prefab ? prefab->transform()->parent() : nullptr;
    return parent ? parent->gameObject() : nullptr;
}

void InformationWindowKalm::SetTitle(const std::string& text) {
    Engine::Text* title = m_Title.get();
    if (!title) return;
    title->gameObject()->SetActive(true);
    InformationWindowDetail::SetLabel(title, text);
}

// With a spacing of 10, columns 100 and 200 wide land at x 10 and 120, and x ends at 330, which
// becomes the content width; a tallest column of 50 gives a content height of 70.
void InformationWindowKalm::SetText(const std::vector<std::string>& columns) {
    float x = kSpacing;
    float maxHeight = 0;
    for (size_t j = 0; j < m_Texts.size(); ++j) {
        Engine::Text* column = m_Texts[j].get();
        if (!column) continue;
        if (j >= columns.size() || columns[j].empty()) {
            column->gameObject()->SetActive(false);
            continue;
        }
        column->gameObject()->SetActive(true);
        // The text goes in before the measuring below, because the preferred width and height
        // depend on it. Axis 0 is the width and axis 1 the height.
        InformationWindowDetail::SetLabel(column, Debugger::StringTools::GetTextInLimit(columns[j]));
        InformationWindowDetail::SetLocalX(column, x);
        if (auto* rt = dynamic_cast<Engine::RectTransform*>(column->transform())) {
            rt->SetSizeWithCurrentAnchors(0, column->preferredWidth());
            rt->SetSizeWithCurrentAnchors(1, column->preferredHeight());
        }
        x += column->preferredWidth() + kSpacing;
        if (column->preferredHeight() > maxHeight) maxHeight = column->preferredHeight();
    }
    if (Engine::RectTransform* content = m_Content.get()) {
        content->SetSizeWithCurrentAnchors(0, x);
        content->SetSizeWithCurrentAnchors(1, maxHeight + 2 * kSpacing);
    }
}

Engine::Button* InformationWindowKalm::AddButton(const std::string& label, std::function<void()> action) {
    // The row must be active before the fitting at the end, which skips an inactive row.
    if (Engine::GameObject* row = ButtonRow()) row->SetActive(true);
    Engine::Button* chosen = nullptr;
    // The template itself serves as the first button, so it is listed at index 0 and copies are
    // made only from the second button on.
    if (buttons_.empty()) {
        chosen = m_BtnPrefab.get();
        if (!chosen) return nullptr;
        buttons_.emplace_back(chosen);
    } else {
        // The first hidden entry wins, so after a reset buttons come back in list order and the
        // n-th one added is again at index n - 1.
        for (const Engine::Ref<Engine::Button>& b : buttons_)
            if (Engine::Button* button = b.get(); button && !button->gameObject()->activeSelf()) {
                chosen = button;
                break;
            }
        if (!chosen) {
            Engine::Button* prefab = m_BtnPrefab.get();
            if (!prefab) return nullptr;
            Engine::GameObject* row = ButtonRow();
            Engine::GameObject* copy = Engine::GameObject::Instantiate(prefab->gameObject(), row ? row->transform() : nullptr);
            copy->transform()->setLocalScale({1, 1, 1});
            chosen = copy->GetComponent<Engine::Button>();
            if (!chosen) return nullptr;
            buttons_.emplace_back(chosen);
        }
    }
    chosen->gameObject()->SetActive(true);
    // A reused button still carries the previous page's action, since hiding it does not remove
    // listeners.
    chosen->onClick.RemoveAllListeners();
    if (Engine::Transform* t = chosen->transform()->Find("Text"))
        InformationWindowDetail::SetLabel(t->gameObject()->GetComponent<Engine::Text>(), label);
    if (action) chosen->onClick.AddListener(std::move(action));
    FitButtonRow();
    return chosen;
}

// The index counts hidden buttons too; one outside the list gives null.
Engine::Button* InformationWindowKalm::GetBtn(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= buttons_.size()) return nullptr;
    return buttons_[static_cast<size_t>(index)].get();
}

void InformationWindowKalm::Reset() {
    if (Engine::Text* title = m_Title.get()) title->gameObject()->SetActive(false);
    for (const Engine::Ref<Engine::Button>& b : buttons_)
        if (Engine::Button* button = b.get()) button->gameObject()->SetActive(false);
    if (Engine::GameObject* row = ButtonRow()) row->SetActive(false);
    for (const Engine::Ref<Engine::Text>& t : m_Texts)
        if (Engine::Text* column = t.get()) column->gameObject()->SetActive(false);
    if (Engine::RectTransform* content = m_Content.get()) {
        content->SetSizeWithCurrentAnchors(0, 0);
        content->SetSizeWithCurrentAnchors(1, 0);
    }
}

void InformationWindowKalm::FitButtonRow() const {
    Engine::GameObject* row = ButtonRow();
    if (!row || !row->activeSelf()) return;
    auto* rt = dynamic_cast<Engine::RectTransform*>(row->transform());
    auto* grid = row->GetComponent<Engine::GridLayoutGroup>();
    if (!rt || !grid) return;
    // The row holds as many lines of buttons as its width needs.
    rt->SetSizeWithCurrentAnchors(1, grid->PreferredSize(1));
    grid->SetLayout();
}

// The scroll view gets what the other shown children leave. For a height of 600, padding of 10 at
// top and bottom, spacing 5, a title of 40 and a row of 60: 600 - 20 - 45 - 65 = 470.
void InformationWindowKalm::OnRefreshSize(const Engine::Vector2& size, bool) {
    if (!layout_) layout_ = gameObject()->GetComponent<Engine::VerticalLayoutGroup>();
    const Engine::VerticalLayoutGroup* layout = layout_.get();
    // The row is fitted first because its height is subtracted in the loop below.
    FitButtonRow();
    float height = size.y;
    if (layout) height -= static_cast<float>(layout->padding.top + layout->padding.bottom);
    Engine::RectTransform* scroll = m_ScrollView.get();
    for (Engine::Transform* child : transform()->children()) {
        if (!child->gameObject()->activeSelf() || child == scroll) continue;
        // One gap goes with each shown child besides the scroll view, which matches the gaps
        // between them and it.
        height -= (layout ? layout->spacing : 0.0f);
        if (const auto* rt = dynamic_cast<const Engine::RectTransform*>(child)) height -= rt->rect().height;
    }
    if (scroll) scroll->SetSizeWithCurrentAnchors(1, height);
}

}  // namespace GameFramework
