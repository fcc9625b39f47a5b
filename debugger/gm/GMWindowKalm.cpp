#include "debugger/gm/GMWindowKalm.h"

#include <algorithm>

#include "core/log/CLog.h"
#include "debugger/window/DebuggerSystemSkinKalm.h"

namespace GameFramework {

namespace GMWindowDetail {

template <class Pred>
void RemoveIf(std::vector<GMWindowKalm::GMItem>& items, Pred pred, bool destroyButtons) {
    const auto end = std::stable_partition(items.begin(), items.end(), [&](const auto& item) { return !pred(item); });
    if (destroyButtons)
        for (auto it = end; it != items.end(); ++it)
            if (Engine::Button* b = it->btn.get()) Engine::Object::Destroy(b->gameObject());
    items.erase(end, items.end());
}

Engine::Text* LabelOf(Engine::Button* b) {
    if (!b) return nullptr;
    Engine::Transform* t = b->transform()->Find("Text");
    return t ? t->gameObject()->GetComponent<Engine::Text>() : nullptr;
}

}  // namespace GMWindowDetail

void GMWindowKalm::RegistGM(const std::string& name, const Callback& callback) {
    if (!callback || name.empty()) {
        CLog::Log("注册GM参数异常");
        return;
    }
    auto named = [&name](const GMItem& item) { return item.name == name; };
    if (std::any_of(created_.begin(), created_.end(), named) || std::any_of(pending_.begin(), pending_.end(), named)) {
        CLog::Log("重复注册GM", name);
        return;
    }
    pending_.push_back({name, callback, {}, nextId_++});
    dirty_ = true;
}

void GMWindowKalm::RenameGM(const std::string& name, const Callback& callback) {
    for (GMItem& item : pending_)
        if (item.callback == callback) item.name = name;
    for (GMItem& item : created_)
        if (item.callback == callback) {
            item.name = name;
            if (Engine::Text* label = GMWindowDetail::LabelOf(item.btn.get())) {
                label->text = name;
                label->SetVerticesDirty();
            }
        }
}

void GMWindowKalm::UnregistGMByName(const std::string& name) {
    auto named = [&name](const GMItem& item) { return item.name == name; };
    GMWindowDetail::RemoveIf(pending_, named, false);
    GMWindowDetail::RemoveIf(created_, named, true);
}

void GMWindowKalm::UnregistGMByCallback(const Callback& callback) {
    auto same = [&callback](const GMItem& item) { return item.callback == callback; };
    GMWindowDetail::RemoveIf(pending_, same, false);
    GMWindowDetail::RemoveIf(created_, same, true);
}

void GMWindowKalm::Run(const GMItem& item, const std::string& text) {
    CLog::Log("GM action:" + item.name);
    // A copy runs: the command may change the registry.
    const Callback callback = item.callback;
    if (callback) callback(text);
}

bool GMWindowKalm::InvokeGM(const std::string& name, const std::string& text) {
    for (auto* list : {&created_, &pending_})
        for (const GMItem& item : *list)
            if (item.name == name) {
                Run(item, text);
                return true;
            }
    return false;
}

void GMWindowKalm::OnClickItem(uint64_t id) {
    for (const GMItem& item : created_)
        if (item.id == id) {
            const Engine::InputField* input = m_InputField.get();
            Run(item, input ? input->text() : std::string());
            return;
        }
}

void GMWindowKalm::ResetForTests() {
    created_.clear();
    pending_.clear();
    dirty_ = false;
}

void GMWindowKalm::Initialize(const ObjectArray&) {
    if (Engine::Button* prefab = m_BtnPrefab.get()) prefab->gameObject()->SetActive(false);
    if (Engine::RectTransform* content = m_ContentTf.get())
        state_->contentGrid = content->gameObject()->GetComponent<Engine::GridLayoutGroup>();
    state_->windowLayout = gameObject()->GetComponent<Engine::VerticalLayoutGroup>();
}

void GMWindowKalm::OnUpdate(float, float) {
    if (!dirty_) return;
    Engine::Button* prefab = m_BtnPrefab.get();
    if (!prefab) return;
    Engine::Transform* parent = prefab->transform()->parent();
    for (GMItem& item : pending_) {
        Engine::GameObject* go = Engine::GameObject::Instantiate(prefab->gameObject());
        go->SetActive(true);
        go->transform()->SetParent(parent, false);
        go->transform()->setLocalScale(Engine::Vector3::one());
        auto* button = go->GetComponent<Engine::Button>();
        if (Engine::Text* label = GMWindowDetail::LabelOf(button)) label->text = item.name;
        if (button)
            button->onClick.AddListener([self = Engine::Ref<GMWindowKalm>(this), id = item.id] {
                if (GMWindowKalm* window = self.get()) window->OnClickItem(id);
            });
        item.btn = button;
        created_.push_back(item);
    }
    pending_.clear();
    dirty_ = false;
    FitContent();
}

void GMWindowKalm::FitContent() {
    Engine::GridLayoutGroup* grid = state_->contentGrid.get();
    Engine::RectTransform* content = m_ContentTf.get();
    if (!grid || !content) return;
    content->SetSizeWithCurrentAnchors(1, grid->PreferredSize(1));
    grid->SetLayout();
}

void GMWindowKalm::RefreshSize(const Engine::Vector2& size, bool isPortrait) {
    const Engine::VerticalLayoutGroup* layout = state_->windowLayout.get();
    const Engine::RectOffset pad = layout ? layout->padding : Engine::RectOffset{};
    const float spacing = layout ? layout->spacing : 0;
    Engine::RectTransform* scroll = m_ScrollViewTf.get();
    if (scroll) {
        float height = size.y - static_cast<float>(pad.top + pad.bottom);
        for (Engine::Transform* child : transform()->children()) {
            if (child == scroll) continue;
            if (auto* rt = dynamic_cast<Engine::RectTransform*>(child)) height -= rt->rect().height + spacing;
        }
        const float width = scroll->rect().width;
        scroll->sizeDelta = {width, height};
    }
    if (Engine::GridLayoutGroup* grid = state_->contentGrid.get())
        grid->cellSize.x = isPortrait ? size.x - static_cast<float>(pad.left + pad.right) - kScrollBarWidth -
                                            static_cast<float>(grid->padding.horizontal())
                                      : kLandscapeCellWidth;
    FitContent();
}

void GMWindowKalm::ApplySkin(DebuggerSystemSkinKalm& skin) {
    Engine::Button* prefab = m_BtnPrefab.get();
    if (!prefab || !skin.RuntimeData()) return;
    for (Engine::Text* t : prefab->gameObject()->GetComponentsInChildren<Engine::Text>(true)) t->font = skin.RuntimeData()->font;
}

}  // namespace GameFramework
