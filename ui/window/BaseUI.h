#pragma once
// The bases of what the UI module manages. UIObject binds a plain object to an
// instantiated template (outlet map, scale-based visibility, binding hooks).
// BaseUI is the base of every window: layer node, open and close animations,
// loading mark, open arguments, and the open and close sequences. BaseItem is a
// list item cloned from a template under a parent.
//
// A window class has a parameterless constructor that sets UINode, OpenAnim and
// CloseAnim, is registered with the type registry under its full name as BaseUI
// (the simple name keys the module's table, the namespace's last segment names
// the template folder), and has a template at "UI/" + UIPath() whose root asset is
// named after the class and carries an outlet component.
//
// Messages (the window travels as a BaseUI*): "GF_VisibleUI" (window, bool) on
// every SetVisible, "OpenUI" when the open animation has finished, "CloseUI" as the
// last step of the animated close, "GF_LoadUIOver" when a wait finds the object.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "core/events/ObjectArray.h"
#include "core/log/CLog.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"
#include "platform/TypeRegistry.h"
#include "platform/UI.h"
#include "resources/queued/ResourcesInfo.h"
#include "ui/window/UIOutlet.h"

namespace Engine {
class AssetHandle;
class SpriteRenderer;
}  // namespace Engine

namespace GameFramework {

enum class EUINode : int { UIMain = 0, UIWindow = 1, UIPopup = 2, UITip = 3, UIAlert = 4, UIStory = 5, UIMessage = 6 };
const char* ToString(EUINode node);

enum class EUIAnim : int { None = 0, FadeIn = 1, FadeOut = 2, ScaleIn = 3, ScaleOut = 4, Customize = 5 };

class UIObject {
public:
    UIObject() = default;
    virtual ~UIObject() = default;
    UIObject(const UIObject&) = delete;
    UIObject& operator=(const UIObject&) = delete;

    OutletMap objectList;
    Engine::Ref<Engine::GameObject> gameObject;
    Engine::Ref<Engine::Transform> transform;
    Engine::Ref<Engine::RectTransform> rectTransform;
    bool isInstance = false;

    // The last hook of binding.
    virtual void Awake() {}
    virtual void Dispose();
    virtual void VisibleBefore(bool flag) { (void)flag; }
    virtual void VisibleImp(bool flag);
    virtual void SetVisible(bool flag);
    virtual void Normalize();
    virtual void InitializeComponent() {}
    virtual void Initialize() {}
    virtual void InitializeSkin() {}

    // Binds an instantiated template: transforms, outlet map, active, then the hooks
    // InitializeComponent, Initialize, SetVisible (current flag), InitializeSkin, Awake.
    void initGameObject(Engine::GameObject* go);

    // The outlet of that name; null with an error line when there is none.
    Engine::GameObject* Get(const std::string& name) const;
    template <class T>
    T* Get(const std::string& name) const {
        Engine::GameObject* go = Get(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    // Component T of the descendant at a path ("a/b") under the parent (the bound
    // transform when null); null with an error line when the path leads nowhere.
    template <class T>
    T* GetComponen(const std::string& path, Engine::Transform* parent = nullptr) const {
        Engine::Transform* base = parent ? parent : transform.get();
        Engine::Transform* found = base ? base->Find(path) : nullptr;
        if (!found) {
            ReportMissingPath(base, path, Engine::TypeRegistry::Name<T>());
            return nullptr;
        }
        return found->GetComponent<T>();
    }
    template <class T>
    T* GetComponen(const std::string& path, const Engine::Component* parent) const {
        return GetComponen<T>(path, parent ? parent->transform() : nullptr);
    }
    template <class T>
    T* GetComponen(const std::string& path, const Engine::GameObject* parent) const {
        return GetComponen<T>(path, parent ? parent->transform() : nullptr);
    }

    // Hides every outlet object (scale zero); entries mapped to none are skipped.
    void HideAllObject();
    void ShowObject(const std::vector<Engine::GameObject*>& objects);
    // An atlas sprite through package loading, its handle kept per target (a second
    // call on the same target releases the first handle). With package loading off
    // it logs "仅支持新资源加载" and loads nothing.
    void SetSprite(Engine::Image* target, const std::string& spriteName, const std::string& atlasName,
                   bool autoSize = false);
    void SetSprite(Engine::SpriteRenderer* target, const std::string& spriteName, const std::string& atlasName,
                   bool autoSize = false);
    // Releases every kept sprite handle, then the package's unused assets.
    void ReleaseDynamicResLoad();
    // Target -> the package handle of the atlas load made for it; none until the
    // first SetSprite.
    using SpriteHandles = std::map<const void*, std::shared_ptr<Engine::AssetHandle>>;
    std::unique_ptr<SpriteHandles> DynamicSpriteHandles;

    bool IsVisible() const { return m_isVisible; }
    bool IsDisposed() const { return m_isDispose; }

protected:
    bool m_isVisible = true;
    bool m_isDispose = false;

private:
    void KeepSpriteHandle(const void* target, std::shared_ptr<Engine::AssetHandle> handle);
    static void ReportMissingPath(const Engine::Transform* parent, const std::string& path, const std::string& type);
};

class UIModule;

class BaseUI : public UIObject, public std::enable_shared_from_this<BaseUI> {
public:
    BaseUI() = default;

    EUINode UINode = EUINode::UIWindow;
    ObjectArray _args;
    EUIAnim OpenAnim = EUIAnim::None;
    EUIAnim CloseAnim = EUIAnim::None;
    bool EnableLoading = false;
    std::function<void()> CloseAction;
    // The template's package handle (package loading only), released at close.
    std::shared_ptr<Engine::AssetHandle> TemplateHandle;
    int SortingIndex = 0;

    void Dispose() override;
    void VisibleBefore(bool flag) override { (void)flag; }
    void SetVisible(bool flag) override;

    // The template path below "UI/": the namespace's last segment + "/" + the
    // class's simple name.
    virtual std::string UIPath() const;
    virtual void Refresh() {}
    // Ends when the window is bound or disposed (see IsLoadedOrDisposed).
    virtual Engine::Routine AwaitIEnumerator();
    virtual void CloseSelf();
    virtual void showLoading();
    virtual void CloseBefore() {}
    virtual void OpenLater() {}
    virtual Engine::Routine CloseAnimCustomize();
    virtual void closeLoading();
    virtual Engine::Task<void> Await();
    virtual Engine::Routine OpenAnimCustomize();

    // The class's simple name (the module's key).
    std::string ClassName() const;

    // The first open argument that holds a T; T{} when none does.
    template <class T>
    T GetArg() const {
        for (const auto& a : _args)
            if (const T* v = std::any_cast<T>(&a)) return *v;
        return T{};
    }
    // The argument at an index converted to T; T{} past the arguments or when it
    // does not convert.
    template <class T>
    T GetArg(int index) const {
        if (index < 0 || index >= static_cast<int>(_args.size())) return T{};
        const std::any& a = _args[static_cast<size_t>(index)];
        if (const T* v = std::any_cast<T>(&a)) return *v;
        if constexpr (std::is_arithmetic_v<T>) {
            if (auto n = AsNumber(a)) return static_cast<T>(*n);
        }
        return T{};
    }

    // The module's steps.
    void OpenWindow(const ObjectArray& args);
    void OnUILoaded(Engine::GameObject* instance, std::shared_ptr<ResourcesInfo> handle);
    void SetWindowSorting();
    Engine::Routine OpenRoutine(Engine::Ref<Engine::GameObject> instance);
    Engine::Routine CloseAsync();
    void CloseNow();
    // True once bound (first sending "GF_LoadUIOver") or disposed.
    bool IsLoadedOrDisposed();

private:
    static std::optional<double> AsNumber(const std::any& a);
    void ReleaseTemplate();
    // Hides the loading mark without running the hook (for a discarded late instance).
    void HideLoadingMark();
};

class BaseItem : public UIObject {
public:
    void Dispose() override;
    virtual void Refresh() {}
    virtual std::string UIPath() const;

    // Clones the template under the parent (keeping local placement) and binds it.
    void Instantiate(const Engine::GameObject* templ, Engine::Transform* parent);
    void Instantiate(const IUIoutlet* outlet, Engine::Transform* parent);
    void InstantiateNoNewItem(Engine::GameObject* existing);
};

// The template path rule of a type's full name: last namespace segment + "/" + name.
std::string UIPathOf(const std::string& fullTypeName);

}  // namespace GameFramework
