/*
 * Keeps the registered windows in two structures, a flat table from path to window and a tree of
 * path segments, and moves one current window through leave, hide, show and enter. Init comes
 * first, because it finds the layout, raycaster and bar and gives the bar the tree. While the full
 * window is hidden, SelectWindow only records its choice and registration marks the navigation
 * stale; SetWindowActive catches up on both. RefreshSize turns the free space into the window
 * area, after the bar has fitted its rows.
 */
#include "debugger/window/DebuggerWindowFull.h"

#include <algorithm>
#include <cmath>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "debugger/DebuggerSystemKalm.h"
#include "debugger/setting/SettingWindowKalm.h"
#include "debugger/window/DebuggerSystemSkinKalm.h"
#include "debugger/window/DebuggerWindowNavigationBar.h"
#include "debugger/window/StringTools.h"
#include "debugger/window/ToggleBtn.h"
#include "ui/input/InputManager.h"
#include "ui/widgets/UIExtension.h"

namespace GameFramework {

using Debugger::StringTools;

void DebuggerWindowFull::ShowRoot(IDebuggerWindowKalm* window, bool show) {
    if (!window) return;
    if (Engine::RectTransform* root = window->Root()) root->gameObject()->SetActive(show);
}

void DebuggerWindowFull::Init() {
    // A second run would add the button and pinch listeners twice.
    if (state_->initialised) return;
    state_->initialised = true;
    instance_ = this;
    state_->layout = gameObject()->GetComponent<Engine::VerticalLayoutGroup>();
    if (Engine::RectTransform* area = m_ChildCanvas.get())
        state_->raycaster = area->gameObject()->GetComponent<Engine::GraphicRaycaster>();
    state_->bar = gameObject()->GetComponent<DebuggerWindowNavigationBar>();
    // The bar gets a pointer to the tree itself, so windows registered later appear at its next
    // rebuild.
    if (DebuggerWindowNavigationBar* bar = state_->bar.get()) bar->Init(&state_->root);
    if (Engine::Button* exit = m_ExitBtn.get())
        exit->onClick.AddListener([] {
            if (DebuggerSystemKalm* root = DebuggerSystemKalm::I()) root->SetShowFullWindow(false);
        });
    if (Engine::Button* click = m_ClickThroughBtn.get())
        UIExtension::AddClick(click, [self = Engine::Ref<DebuggerWindowFull>(this)] {
            // The handler goes through a Ref and tests it, since a click may arrive when the
            // window is gone.
            if (DebuggerWindowFull* full = self.get()) full->OnClickThroughClick();
        });
    InputManager::AddScaleListener(InputManager::OnScaleHandle(this, &DebuggerWindowFull::OnPinch));
}

void DebuggerWindowFull::OnDestroy() {
    // The handle is built from the same object and method as in Init, which is how the listener to
    // remove is identified.
    InputManager::RemoveScaleListener(InputManager::OnScaleHandle(this, &DebuggerWindowFull::OnPinch));
    // Cleared only when it still points here, so destroying an older instance leaves a newer one
    // registered.
    if (instance_ == this) instance_ = nullptr;
}

void DebuggerWindowFull::RegisterDebuggerWindow(const std::string& path, IDebuggerWindowKalm* window,
                                                const ObjectArray& args) {
    const auto known = std::find_if(state_->table.begin(), state_->table.end(), [&](const auto& e) { return e.first == path; });
    if (known != state_->table.end()) {
        CLog::Error("注册了重复窗口", path);
        return;
    }
    if (!window) {
        CLog::Error("传入的窗口为空", path);
        return;
    }
    // The tree goes first: when it refuses the path, the window is neither put in the table nor
    // initialised.
    if (!state_->root.CreateByPath(window, StringTools::GetPaths(path))) return;
    state_->table.emplace_back(path, window);
    if (Engine::RectTransform* root = window->Root()) {
        if (Engine::RectTransform* area = m_ChildCanvas.get()) root->SetParent(area, false);
        root->SetAsLastSibling();
        // Anchors are first gathered at the centre to reset position, rotation and scale, then
        // stretched from 0 to 1 with a zero sizeDelta, so that the window fills its parent.
        root->anchorMin = root->anchorMax = {0.5f, 0.5f};
        root->anchoredPosition = {0, 0};
        root->setLocalPosition(Engine::Vector3{});
        root->setLocalRotation(Engine::Quaternion::identity());
        root->setLocalScale(Engine::Vector3::one());
        root->anchorMin = {0, 0};
        root->anchorMax = {1, 1};
        root->sizeDelta = {0, 0};
    }
    // The window is already parented and in the table here, so GetWindow finds it during its own
    // Initialize. It is hidden afterwards until selected.
    window->Initialize(args);
    ShowRoot(window, false);
    // Many registrations while hidden thus cost a single rebuild, done when the window is next
    // shown.
    if (state_->active)
        RefreshNavigation(true);
    else
        state_->navigationStale = true;
}

void DebuggerWindowFull::RefreshNavigation(bool clear) {
    // The bar goes before RefreshSize, because the height of its rows is taken off the window
    // area.
    if (DebuggerWindowNavigationBar* bar = state_->bar.get()) bar->RefreshUI(state_->currentPath, clear);
    RefreshSize();
    state_->navigationStale = false;
}

// The path may name a group instead of a window. The search then goes down through each node's
// remembered child, or its first child if none is remembered. With "A" selected and "y" remembered
// there, currentPath becomes {A, y}.
void DebuggerWindowFull::SelectWindow(const std::string& path) {
    const std::vector<std::string> segments = StringTools::GetPaths(path);
    WindowPathNode* node = state_->root.FindByPaths(segments);
    if (!node) {
        CLog::Log("没找到节点", path);
        return;
    }
    state_->currentPath = segments;
    // Each node on the way remembers the segment below it: for "A/B/C" the root stores A, A stores
    // B and B stores C. Selecting a group later leads back to the same window.
    WindowPathNode* walk = &state_->root;
    for (const std::string& s : segments) {
        walk->SelectCache = s;
        walk = walk->FindInChildren(s);
    }
    while (!node->Window) {
        if (!node->HasChildren()) return;
        std::string next = node->SelectCache;
        if (next.empty()) {
            next = node->Children.front()->Name;
            node->SelectCache = next;
        }
        WindowPathNode* child = node->FindInChildren(next);
        if (!child) return;
        node = child;
        state_->currentPath.push_back(node->Name);
    }
    IDebuggerWindowKalm* found = node->Window;
    // No OnEnter while hidden; SetWindowActive calls it when the full window opens.
    if (!state_->active) {
        state_->current = found;
        return;
    }
    // Selecting the current window again also takes it through OnLeave and OnEnter.
    if (IDebuggerWindowKalm* previous = state_->current) {
        previous->OnLeave();
        ShowRoot(previous, false);
    }
    state_->current = found;
    ShowRoot(found, true);
    found->OnEnter();
    DebuggerSystemKalm* sys = DebuggerSystemKalm::I();
    Engine::Button* click = m_ClickThroughBtn.get();
    // Windows without support, or a debugger with click-through off, hide the button. If the
    // button is already visible the state is left alone, so enabled click-through survives a
    // switch between two supporting windows.
    if (!found->SupportClickThrough() || !sys || !sys->ClickThrough())
        SetClickThroughState(ClickThroughState::Nonsupport);
    else if (!click || !click->gameObject()->activeSelf())
        SetClickThroughState(ClickThroughState::DisableClickThrough);
    // False lets the bar keep rows; the call also sizes the newly shown window.
    RefreshNavigation(false);
}

IDebuggerWindowKalm* DebuggerWindowFull::GetWindow(const std::string& path) const {
    for (const auto& [p, window] : state_->table)
        if (p == path) return window;
    return nullptr;
}

bool DebuggerWindowFull::UnregisterDebuggerWindow(const std::string& path) {
    const auto it = std::find_if(state_->table.begin(), state_->table.end(), [&](const auto& e) { return e.first == path; });
    if (it == state_->table.end()) return false;
    // Taken out before the erase invalidates the iterator. The table holds bare pointers, so
    // erasing an entry does not delete the window.
    IDebuggerWindowKalm* window = it->second;
    state_->table.erase(it);
    const bool wasCurrent = window == state_->current;
    // When the full window is hidden, SetWindowActive has already called OnLeave, so it is not
    // repeated.
    if (state_->active && wasCurrent) window->OnLeave();
    window->Shutdown();
    const std::vector<std::string> segments = StringTools::GetPaths(path);
    WindowPathNode* parent = &state_->root;
    // Stops one segment short, at the parent: for "A/B/C" it ends on node B. A missing node ends
    // the walk with null.
    for (size_t i = 0; parent && i + 1 < segments.size(); ++i) parent = parent->FindInChildren(segments[i]);
    // The remembered choice is dropped only if it named the removed child.
    if (parent && !segments.empty() && parent->RemoveChild(segments.back()) && parent->SelectCache == segments.back())
        parent->SelectCache.clear();
    if (!wasCurrent) {
        RefreshNavigation(true);
        return true;
    }
    ShowRoot(window, false);
    // Cleared before the next selection; otherwise SelectWindow would call OnLeave on a window
    // that has been shut down.
    state_->current = nullptr;
    state_->currentPath.clear();
    if (state_->active && state_->root.HasChildren()) SelectWindow(state_->root.Children.front()->Name);
    return true;
}

void DebuggerWindowFull::SetWindowActive(bool active) {
    gameObject()->SetActive(active);
    // Set before SelectWindow is called below, which would otherwise only record the window and
    // not show it.
    state_->active = active;
    IDebuggerWindowKalm* current = state_->current;
    if (!active) {
        if (current) {
            // The window is hidden but stays current, so reopening returns to it.
            current->OnLeave();
            ShowRoot(current, false);
        }
        return;
    }
    if (current) {
        ShowRoot(current, true);
        current->OnEnter();
        if (state_->navigationStale) RefreshNavigation(true);
        // The size may have changed while hidden, when OnUpdate does not compare it.
        RefreshSize();
        return;
    }
    if (state_->root.HasChildren()) {
        SelectWindow(state_->root.Children.front()->Name);
        return;
    }
    CLog::Log("窗口还没初始化，都没注册");
    // With nothing registered there is nothing to show, so the full window is closed again.
    if (DebuggerSystemKalm* sys = DebuggerSystemKalm::I()) sys->SetShowFullWindow(false);
}

void DebuggerWindowFull::OnUpdate(float elapse, float realElapse) {
    if (auto* self = dynamic_cast<Engine::RectTransform*>(transform())) {
        const Engine::Rect r = self->rect();
        // Width and height changes are added up: 3 and 3 make 6 and trigger a refresh, while 4 in
        // width alone does not.
        if (state_->active &&
            std::fabs(r.width - state_->lastSize.x) + std::fabs(r.height - state_->lastSize.y) > 5)
            RefreshSize();
    }
    if (AppSetting::IsBangs && state_->lastNotch != AppSetting::BangsPixel) RefreshSize();
    // Not tied to active: the current window is updated while hidden too, whenever this method is
    // called.
    if (IDebuggerWindowKalm* current = state_->current) current->OnUpdate(elapse, realElapse);
}

void DebuggerWindowFull::RefreshSize() {
    IDebuggerWindowKalm* current = state_->current;
    auto* self = dynamic_cast<Engine::RectTransform*>(transform());
    if (!current || !self) return;
    const Engine::Rect r = self->rect();
    state_->lastSize = {r.width, r.height};
    // A zero width counts as portrait, which also avoids the division; so does a square.
    const bool portrait = r.width <= 0 || r.height / r.width >= 1;
    Engine::RectOffset pad;
    if (AppSetting::IsBangs) {
        // The world scale: screen pixels per unit of the full window.
        const Engine::Rect world = self->worldRect();
        // Falls back to 1 for an empty rectangle, so the notch division below has no zero divisor.
        const float sx = r.width > 0 && world.width > 0 ? world.width / r.width : 1;
        const float sy = r.height > 0 && world.height > 0 ? world.height / r.height : 1;
        if (portrait) {
            pad.left = pad.right = 2;
            // The notch is in screen pixels and the padding in window units: 90 pixels at a scale
            // of 2 give 45, plus the margin of 2 makes 47. In landscape both sides get it.
            pad.top = static_cast<int>(std::ceil(AppSetting::BangsPixel / sy)) + 2;
        } else {
            pad.top = 2;
            pad.left = pad.right = static_cast<int>(std::ceil(AppSetting::BangsPixel / sx)) + 2;
        }
        state_->lastNotch = AppSetting::BangsPixel;
    } else {
        pad.left = pad.right = pad.top = 2;
        state_->lastNotch = 0;
    }
    pad.bottom = 0;
    // User paddings add to the computed ones; a list whose length is not 4 is ignored.
    if (state_->paddings && state_->paddings->size() == 4) {
        const std::vector<int>& u = *state_->paddings;
        pad.top += u[0];
        pad.bottom += u[1];
        pad.left += u[2];
        pad.right += u[3];
    }
    Engine::VerticalLayoutGroup* layout = state_->layout.get();
    if (layout) layout->padding = pad;
    const float spacing = layout ? layout->spacing : 0;
    // The navigation rows take the height their buttons need at the width they get.
    if (DebuggerWindowNavigationBar* bar = state_->bar.get())
        bar->FitRows(r.width - static_cast<float>(pad.left + pad.right));
    // The rows have their final height by now. For a height of 600, top padding 2, spacing 4 and
    // one row of 40, the area keeps 600 - 2 - 44 = 554.
    float areaHeight = r.height - static_cast<float>(pad.top + pad.bottom);
    Engine::RectTransform* area = m_ChildCanvas.get();
    for (Engine::Transform* child : transform()->children()) {
        // The area itself is skipped, as it receives what the other visible children leave.
        if (child == area || !child->gameObject()->activeInHierarchy()) continue;
        if (auto* rt = dynamic_cast<Engine::RectTransform*>(child)) areaHeight -= rt->rect().height + spacing;
    }
    const Engine::Vector2 size{r.width - static_cast<float>(pad.right + pad.left), areaHeight};
    if (area) area->sizeDelta = size;
    current->RefreshSize(size, portrait);
    if (layout) layout->SetLayout();
}

void DebuggerWindowFull::SetPidding(const std::vector<int>& paddings) {
    // Stored even without a current window; RefreshSize then returns early and a later refresh
    // uses them.
    state_->paddings = paddings;
    RefreshSize();
    if (Engine::VerticalLayoutGroup* layout = state_->layout.get()) layout->SetLayout();
}

void DebuggerWindowFull::SetClickThroughState(ClickThroughState state) {
    Engine::Button* click = m_ClickThroughBtn.get();
    Engine::GraphicRaycaster* raycaster = state_->raycaster.get();
    // Looked up on first use and then kept.
    if (click && !state_->clickThroughLabel)
        if (Engine::Transform* t = click->transform()->Find("Text"))
            state_->clickThroughLabel = t->gameObject()->GetComponent<Engine::Text>();
    Engine::Text* label = state_->clickThroughLabel.get();
    auto setLabel = [label](const char* text, const Engine::Color& colour) {
        if (!label) return;
        label->text = text;
        label->color = colour;
        label->SetVerticesDirty();
    };
    switch (state) {
        case ClickThroughState::Nonsupport:
            if (click) click->gameObject()->SetActive(false);
            if (raycaster) raycaster->setEnabled(true);
            break;
        case ClickThroughState::DisableClickThrough:
            if (click) click->gameObject()->SetActive(true);
            if (raycaster) raycaster->setEnabled(true);
            setLabel("Enable ClickThrough", Engine::Color{0, 0, 0, 1});
            break;
        case ClickThroughState::EnableClickThrough:
            if (click) click->gameObject()->SetActive(true);
            // Turning off the area's raycaster is what lets clicks through. The label names what
            // the next press will do, not the present state.
            if (raycaster) raycaster->setEnabled(false);
            setLabel("Disable ClickThrough", Engine::Color{1, 0, 0, 1});
            break;
    }
}

void DebuggerWindowFull::OnClickThroughClick() {
    Engine::GraphicRaycaster* raycaster = state_->raycaster.get();
    // The raycaster's enabled flag serves as the toggle's state, so no separate one has to be kept
    // in step.
    SetClickThroughState(raycaster && raycaster->enabled() ? ClickThroughState::EnableClickThrough
                                                           : ClickThroughState::DisableClickThrough);
}

void DebuggerWindowFull::OnPinch(float delta) {
    if (!state_->active) return;
    // A pinch of 0.5 raises the scale by 0.05; without a registered setting window nothing
    // happens.
    if (SettingWindowKalm* setting = GetWindow<SettingWindowKalm>()) setting->SetUIScale(setting->UIScale() + delta * 0.1f);
}

void DebuggerWindowFull::ApplySkin(DebuggerSystemSkinKalm& skin) {
    ToggleBtn::SetColor(skin.toggleOnColor, skin.toggleOffColor);
    // Fonts are touched only once the skin has runtime data; the colours are passed on either way.
    if (skin.RuntimeData())
        for (Engine::Text* t : gameObject()->GetComponentsInChildren<Engine::Text>(true)) {
            t->font = skin.RuntimeData()->font;
            t->SetVerticesDirty();
        }
    if (DebuggerWindowNavigationBar* bar = state_->bar.get()) bar->ApplySkin(skin);
    for (const auto& [path, window] : state_->table)
        if (auto* slot = dynamic_cast<IDebuggerWindowSkinSlot*>(window)) slot->ApplySkin(skin);
}

void DebuggerWindowFull::OnShutDown() {
    CLog::Log("OnShutDown");
    if (IDebuggerWindowKalm* current = state_->current) {
        // The current window leaves before all are shut down. The table is kept, so OnReopen can
        // still reach every window.
        current->OnLeave();
        ShowRoot(current, false);
    }
    state_->current = nullptr;
    state_->currentPath.clear();
    for (const auto& [path, window] : state_->table) window->Shutdown();
}

void DebuggerWindowFull::OnReopen() {
    for (const auto& [path, window] : state_->table) window->OnDebuggerSystemReopen();
}

}  // namespace GameFramework
