/*
 * Draws the selected path as rows of buttons taken from a pool. RefreshUI walks the window tree
 * along the path, one row per level, with BuildRow filling a row from a node's children. A click
 * goes to the root with the button's full path, and the resulting selection comes back through
 * RefreshUI. Init must have supplied the tree, or RefreshUI does nothing. FitRows sets the row
 * sizes separately, when the full window lays itself out.
 */
#include "debugger/window/DebuggerWindowNavigationBar.h"

#include <algorithm>

#include "core/settings/AppSetting.h"
#include "debugger/DebuggerSystemKalm.h"
#include "debugger/window/DebuggerSystemSkinKalm.h"
#include "debugger/window/WindowPathNode.h"
#include "platform/Layout.h"

namespace GameFramework {

NavigationBarBtnItem::~NavigationBarBtnItem() {
    // The button belongs to the item and goes with it; the Ref is tested because the object may
    // already be gone.
    if (Engine::Button* b = btn_.get()) Engine::Object::Destroy(b->gameObject());
}

void NavigationBarBtnItem::Init(const std::string& fullPath, const std::string& name, bool selected,
                                Engine::Transform* parent, Engine::Button* buttonTemplate, int rowCount) {
    // Only an item without a button clones the template. A reused one keeps its button and the
    // listener added here, so a click is not handled twice.
    if (!btn_ && buttonTemplate) {
        Engine::GameObject* go = Engine::GameObject::Instantiate(buttonTemplate->gameObject());
        btn_ = go->GetComponent<Engine::Button>();
        if (Engine::Transform* t = go->transform()->Find("Text")) label_ = t->gameObject()->GetComponent<Engine::Text>();
        if (Engine::Button* b = btn_.get()) b->onClick.AddListener([this] { OnClick(); });
    }
    rowCount_ = rowCount;
    selected_ = selected;
    RefreshColor();
    if (Engine::Text* l = label_.get()) {
        l->text = name;
        l->SetVerticesDirty();
    }
    // OnClick reads this at click time, so a reused button leads to its new window.
    fullPath_ = fullPath;
    name_ = name;
    if (Engine::Button* b = btn_.get()) {
        b->gameObject()->SetActive(true);
        b->transform()->SetParent(parent, false);
        b->transform()->setLocalScale(Engine::Vector3::one());
        // A reused button may still sit at its old place in the row; moving it last makes the
        // order follow the AddBtn calls.
        b->transform()->SetAsLastSibling();
    }
    FontSize();
}

void NavigationBarBtnItem::FontSize() {
    // The small size needs portrait and more than 6 buttons: 6 give 15, 7 give 10. rowCount_ must
    // be set before this runs.
    if (Engine::Text* l = label_.get()) l->fontSize = AppSetting::IsPortrait && rowCount_ > 6 ? 10 : 15;
}

void NavigationBarBtnItem::RefreshItemSelectName(const std::string& name) {
    // The plain name is enough, as a row holds the children of a single node.
    selected_ = name_ == name;
    RefreshColor();
    FontSize();
}

void NavigationBarBtnItem::RefreshColor() {
    Engine::Text* l = label_.get();
    DebuggerSystemKalm* root = DebuggerSystemKalm::I();
    // Without a root or a skin the label keeps its colour.
    if (!l || !root || !root->Skin()) return;
    l->color = selected_ ? root->Skin()->toggleOnColor : root->Skin()->toggleOffColor;
    l->SetVerticesDirty();
}

void NavigationBarBtnItem::OnClick() {
    // Ignoring the selected button spares its window a needless leave and enter.
    if (selected_) return;
    if (DebuggerSystemKalm* root = DebuggerSystemKalm::I()) root->SelectDebuggerWindow(fullPath_);
}

void NavigationBarBtnItem::Clear() {
    if (Engine::Button* b = btn_.get()) b->gameObject()->SetActive(false);
    fullPath_.clear();
    name_.clear();
    selected_ = false;
    rowCount_ = 0;
}

void NavigationBarRootItem::AddBtn(const std::string& fullPath, const std::string& name, bool selected,
                                   Engine::Button* buttonTemplate, int rowCount) {
    auto item = ReferencePool::Acquire<NavigationBarBtnItem>();
    item->Init(fullPath, name, selected, Root, buttonTemplate, rowCount);
    ListBtn.push_back(std::move(item));
}

void NavigationBarRootItem::RecycleAllBtn() {
    for (auto& item : ListBtn) ReferencePool::Release(item);
    // The row must forget released items, since the pool may hand them to another row.
    ListBtn.clear();
}

void NavigationBarRootItem::SetActive(bool active) {
    // A hidden row gives up its buttons, so it has to be filled again when shown.
    if (!active) RecycleAllBtn();
    if (Root) Root->gameObject()->SetActive(active);
}

void NavigationBarRootItem::RefreshBarSelectName(const std::string& name) {
    for (auto& item : ListBtn) item->RefreshItemSelectName(name);
}

void NavigationBarRootItem::RefreshColor() {
    for (auto& item : ListBtn) item->RefreshColor();
}

void DebuggerWindowNavigationBar::Init(WindowPathNode* treeRoot) {
    state_->treeRoot = treeRoot;
    // The template's height becomes the minimum row height in FitRows.
    if (Engine::GameObject* row = m_NavigationBarPrefab.get())
        if (auto* rt = dynamic_cast<Engine::RectTransform*>(row->transform())) state_->height = rt->rect().height;
}

void DebuggerWindowNavigationBar::RefreshUI(const std::vector<std::string>& path, bool clear) {
    if (path.empty() || !state_->treeRoot) return;
    // Forgetting the shown path forces every row to be rebuilt, which is needed when windows were
    // added or removed under an unchanged path.
    if (clear) state_->shownPath.clear();
    WindowPathNode* node = state_->treeRoot;
    std::string parentPath;
    for (size_t i = 0; i < path.size() && node; ++i) {
        if (i < state_->shownPath.size() && state_->shownPath[i] == path[i] && i < state_->rows.size())
            state_->rows[i]->RefreshBarSelectName(path[i]);
        else
            BuildRow(node, parentPath, path[i], i);
        // Moves down after the row is done, because row i shows the children of the node above
        // segment i. For "A/B" the parent path is empty at level 0 and "A" at level 1.
        node = node->FindInChildren(path[i]);
        if (node) parentPath = parentPath.empty() ? node->Name : parentPath + "/" + node->Name;
    }
    // Going from three levels to one hides rows 1 and 2.
    for (size_t i = path.size(); i < state_->rows.size(); ++i) state_->rows[i]->SetActive(false);
    state_->shownPath = path;
}

void DebuggerWindowNavigationBar::BuildRow(WindowPathNode* node, const std::string& parentPath,
                                           const std::string& selectedName, size_t level) {
    NavigationBarRootItem* row = nullptr;
    if (level < state_->rows.size()) {
        row = state_->rows[level].get();
        row->RecycleAllBtn();
        row->SetActive(true);
    } else {
        Engine::GameObject* rowTemplate = m_NavigationBarPrefab.get();
        if (!rowTemplate) return;
        Engine::GameObject* go = Engine::GameObject::Instantiate(rowTemplate);
        go->SetActive(true);
        go->transform()->SetParent(transform(), false);
        go->transform()->setLocalScale(Engine::Vector3::one());
        // The new row was just added last; this puts it one before the end. With 4 children it
        // takes index 2, and the child that was last stays last.
        go->transform()->SetSiblingIndex(transform()->childCount() - 2);
        state_->rows.push_back(std::make_unique<NavigationBarRootItem>(go->transform()));
        row = state_->rows.back().get();
    }
    const int count = static_cast<int>(node->Children.size());
    for (const auto& child : node->Children)
        row->AddBtn(parentPath.empty() ? child->Name : parentPath + "/" + child->Name, child->Name,
                    child->Name == selectedName, m_NavigationBarBtnPrefab.get(), count);
}

void DebuggerWindowNavigationBar::FitRows(float width) {
    for (auto& row : state_->rows) {
        auto* rt = dynamic_cast<Engine::RectTransform*>(row->Root);
        if (!rt || !rt->gameObject()->activeSelf()) continue;
        // Axis 0 is the width and is set first, since the height the grid prefers on axis 1 can
        // depend on it. With a template height of 40, a grid needing 85 gets 85 and one needing 30
        // gets 40.
        rt->SetSizeWithCurrentAnchors(0, width);
        if (auto* grid = rt->gameObject()->GetComponent<Engine::GridLayoutGroup>()) {
            rt->SetSizeWithCurrentAnchors(1, std::max(state_->height, grid->PreferredSize(1)));
            grid->SetLayout();
        }
    }
}

void DebuggerWindowNavigationBar::ApplySkin(DebuggerSystemSkinKalm& skin) {
    // The font goes on the template, so buttons cloned later start with it.
    if (Engine::Button* b = m_NavigationBarBtnPrefab.get())
        if (skin.RuntimeData())
            for (Engine::Text* t : b->gameObject()->GetComponentsInChildren<Engine::Text>(true))
                t->font = skin.RuntimeData()->font;
    // RefreshColor reads the root's current skin, not the argument, so the root must hold the new
    // skin before this call.
    for (auto& row : state_->rows) row->RefreshColor();
}

void DebuggerWindowNavigationBar::OnDestroy() {
    // Buttons go back to the pool before the rows holding them are dropped.
    for (auto& row : state_->rows) row->RecycleAllBtn();
    state_->rows.clear();
}

}  // namespace GameFramework
