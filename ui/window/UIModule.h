#pragma once
// The UI module (priority 40): finds the scene's UI canvas (tag "GFUICanvas"),
// loads the UI root with its seven layer nodes and fits it to the screen; keeps the
// table of windows (one per class simple name), opens windows by class or by
// registered full name, loads their templates under their layer nodes, closes them
// one by one or all together, and refreshes every language-bound component.
// Initialisation completes once the root has been loaded and placed.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/ObjectArray.h"
#include "core/registry/GameFrameEntry.h"
#include "core/registry/GameFrameModule.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "ui/window/BaseUI.h"

namespace Engine {
class AssetHandle;
}  // namespace Engine

namespace GameFramework {

class UIModule : public GameFrameModule {
public:
    static constexpr float UIScaleInTime = 0.5f;
    static constexpr const char* kCanvasTag = "GFUICanvas";

    Engine::Ref<Engine::GameObject> canvas;
    Engine::Ref<Engine::RectTransform> UIRoot;
    Engine::Ref<Engine::Camera> UICamera;
    // Window sorting 100, 300, 500, ... instead of 10, 13, 16, ...; nothing sets it.
    bool UIWindowCanvasSortingOrderBy300 = false;

    using WindowTable = std::vector<std::pair<std::string, std::shared_ptr<BaseUI>>>;
    // Windows in the order they were registered.
    const WindowTable& UIList() const { return uiList_; }
    Engine::Canvas* Canvas();
    Engine::GameObject* Loading();
    // The module's list of open windows; nothing adds to it, the close-all forms empty it.
    static std::vector<std::shared_ptr<BaseUI>>& OpenUIStack();

    // The module as the registry holds it (created on first use).
    static std::shared_ptr<UIModule> Get() { return GameFrameEntry::GetModule<UIModule>(); }

    int Priority() const override { return 40; }
    void Init(const ObjectArray& args) override;
    void Start() override {}
    void Update(float, float) override {}
    void Shutdown() override;

    // The registered window of T's simple name, else a new T, registered and opened
    // with the arguments (an open window ignores them).
    template <class T>
    std::shared_ptr<T> Show(const ObjectArray& args = {}) {
        static_assert(std::is_base_of_v<BaseUI, T>, "a window derives from BaseUI");
        const std::string name = Engine::TypeRegistry::ShortName(Engine::TypeRegistry::FullName<T>());
        if (auto existing = Find(name)) return std::dynamic_pointer_cast<T>(existing);
        std::shared_ptr<T> ui;
        try {
            ui = std::make_shared<T>();
            OpenNew(name, ui, args);
        } catch (const std::exception& e) {
            OpenFailed(name, e.what());
        }
        return ui;
    }
    // As Show for the registered window type of that full name; null with an error
    // line for a name that is no registered window type.
    std::shared_ptr<BaseUI> Open(const std::string& nameSpace, const std::string& className, const ObjectArray& args = {});

    template <class T>
    std::shared_ptr<T> GetUI() const {
        return std::dynamic_pointer_cast<T>(GetUI(Engine::TypeRegistry::Name<T>()));
    }
    std::shared_ptr<BaseUI> GetUI(const std::string& name) const;

    template <class T>
    void Close() {
        CloseForName(Engine::TypeRegistry::Name<T>());
    }
    void CloseForName(const std::string& name);
    void CloseAll();
    void CloseAllNow();
    template <class T>
    void CloseAllExclude() {
        CloseAllExcept(Engine::TypeRegistry::Name<T>());
    }
    void CloseAllExcept(const std::string& keptName);
    template <class T>
    void Refresh() {
        if (auto ui = GetUI(Engine::TypeRegistry::Name<T>())) ui->Refresh();
    }
    template <class T>
    void SetActive(bool visible) {
        if (auto ui = GetUI(Engine::TypeRegistry::Name<T>())) ui->SetVisible(visible);
    }

    // The layer node of that name; the canvas (cached, logged once) when the root
    // lacks it.
    Engine::Transform* _GetUINode(const std::string& nodeName);
    // Loads "UI/" + path, places the inactive instance stretched under the node and
    // calls back two frames later with the instance and the handle (at once, with no
    // instance, when the template was not delivered).
    void LoadUI(const std::string& path, const std::string& nodeName,
                std::function<void(Engine::GameObject*, std::shared_ptr<ResourcesInfo>)> completion);
    // The same through package loading (while AppSetting::UseNewRes is on): returns
    // the template's package handle at once; the instance is the handle's asset,
    // inactive. A template that does not load calls back at once with no instance.
    using PackageDelivered = std::function<void(Engine::GameObject*, std::shared_ptr<Engine::AssetHandle>)>;
    std::shared_ptr<Engine::AssetHandle> LoadUI(const std::string& path, const std::string& nodeName,
                                                PackageDelivered completion);
    // The highest sorting index among live windows on node UIWindow; 0 for none.
    int GetWindowNum() const;
    // Plays the kind's animation on the target: 0.35 s fade-out, 0.2 s scale-out,
    // else 0.5 s.
    Engine::Routine UIAnim(Engine::Ref<Engine::GameObject> target, EUIAnim kind);
    // Refreshes every language-bound component under the canvas, inactive ones too.
    void RefreshLang();

    // Takes a window out of the table (only that very window).
    void Forget(const BaseUI* ui);

private:
    std::shared_ptr<BaseUI> Find(const std::string& name) const;
    void OpenNew(const std::string& name, const std::shared_ptr<BaseUI>& ui, const ObjectArray& args);
    void OpenFailed(const std::string& name, const char* what);
    void OnUIRootLoaded(Engine::GameObject* root);
    void PlaceTemplate(Engine::GameObject* instance, const std::string& nodeName);

    std::vector<std::pair<std::string, Engine::Ref<Engine::Transform>>> nodeCache_;
    WindowTable uiList_;
    Engine::Ref<Engine::Canvas> canvasComponent_;
    Engine::Ref<Engine::GameObject> loading_;
    // The UI root's package handle (package loading only): its bundle stays while the UI does.
    std::shared_ptr<Engine::AssetHandle> rootHandle_;
};

}  // namespace GameFramework
