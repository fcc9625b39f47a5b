#pragma once
// The full window's navigation bar: one row of buttons per level of the selected
// window path, each row holding the children of the node above it; the button of
// the selected child is coloured "on". Rows are kept per level and hidden, never
// destroyed; buttons come from the reference pool and keep their button objects.
#include <boost/describe.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/util/ReferencePool.h"
#include "debugger/window/DebuggerFresh.h"
#include "debugger/window/IDebuggerWindowKalm.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace GameFramework {

class WindowPathNode;

class NavigationBarBtnItem : public IReference {
public:
    ~NavigationBarBtnItem() override;
    void Init(const std::string& fullPath, const std::string& name, bool selected, Engine::Transform* parent,
              Engine::Button* buttonTemplate, int rowCount);
    void RefreshItemSelectName(const std::string& name);
    void RefreshColor();
    // Hides the button; the pool keeps the item (and its button) for reuse.
    void Clear() override;

    Engine::Button* button() const { return btn_.get(); }
    Engine::Text* label() const { return label_.get(); }
    const std::string& fullPath() const { return fullPath_; }
    const std::string& name() const { return name_; }
    bool selected() const { return selected_; }

private:
    void FontSize();
    void OnClick();
    Engine::Ref<Engine::Button> btn_;
    Engine::Ref<Engine::Text> label_;
    std::string fullPath_;
    std::string name_;
    bool selected_ = false;
    int rowCount_ = 0;
};

class NavigationBarRootItem {
public:
    explicit NavigationBarRootItem(Engine::Transform* row) : Root(row) {}
    void AddBtn(const std::string& fullPath, const std::string& name, bool selected, Engine::Button* buttonTemplate,
                int rowCount);
    void RecycleAllBtn();
    void SetActive(bool active);
    void RefreshBarSelectName(const std::string& name);
    void RefreshColor();

    Engine::Transform* Root;
    std::vector<std::shared_ptr<NavigationBarBtnItem>> ListBtn;
};

class DebuggerWindowNavigationBar : public Engine::Cloneable<DebuggerWindowNavigationBar, Engine::Behaviour>,
                                    public IDebuggerWindowSkinSlot {
public:
    Engine::Ref<Engine::GameObject> m_NavigationBarPrefab;
    Engine::Ref<Engine::Button> m_NavigationBarBtnPrefab;

    void Init(WindowPathNode* treeRoot);
    void RefreshUI(const std::vector<std::string>& path, bool clear);
    void ApplySkin(DebuggerSystemSkinKalm& skin) override;
    float NavigationBarHeight() const { return state_->height; }
    // Gives every shown row that width and the height its grid of buttons needs.
    void FitRows(float width);
    const std::vector<std::unique_ptr<NavigationBarRootItem>>& rows() const { return state_->rows; }
    void OnDestroy() override;

private:
    void BuildRow(WindowPathNode* node, const std::string& parentPath, const std::string& selectedName, size_t level);
    struct State {
        WindowPathNode* treeRoot = nullptr;
        std::vector<std::unique_ptr<NavigationBarRootItem>> rows;
        std::vector<std::string> shownPath;
        float height = 0;
    };
    DebuggerFresh<State> state_;
};

BOOST_DESCRIBE_STRUCT(DebuggerWindowNavigationBar, (), (m_NavigationBarPrefab, m_NavigationBarBtnPrefab))

}  // namespace GameFramework
