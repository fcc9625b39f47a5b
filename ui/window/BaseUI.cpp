/*
 * Takes windows and list items from template to bound object to teardown. OpenWindow asks the
 * module for the template, OnUILoaded binds the instance through initGameObject, and OpenRoutine
 * plays the animation and announces the window. CloseAsync and CloseNow set m_isDispose, the flag
 * OnUILoaded reads to discard an instance that lands after the close. Load callbacks and
 * coroutines hold the window through shared_from_this, so a window must already be owned by a
 * shared_ptr when it is opened, awaited or closed with animation.
 */
#include "ui/window/BaseUI.h"

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/events/UpdateManager.h"
#include "core/settings/AppSetting.h"
#include "core/registry/GameFrameEntry.h"
#include "core/util/Utils.h"
#include "platform/AssetPackage.h"
#include "platform/SpriteRenderer.h"
#include "resources/package/YOResourcesModule.h"
#include "ui/widgets/UIExtension.h"
#include "ui/window/UITemplateLoader.h"
#include "ui/window/UIModule.h"

namespace GameFramework {

const char* ToString(EUINode node) {
    switch (node) {
        case EUINode::UIMain: return "UIMain";
        case EUINode::UIWindow: return "UIWindow";
        case EUINode::UIPopup: return "UIPopup";
        case EUINode::UITip: return "UITip";
        case EUINode::UIAlert: return "UIAlert";
        case EUINode::UIStory: return "UIStory";
        case EUINode::UIMessage: return "UIMessage";
    }
    // A value outside the enumerators falls back to the ordinary window layer.
    return "UIWindow";
}

// Keeps only the last namespace segment: a type "Game.UI.Login.LoginWindow" gives
// "Login/LoginWindow". A namespace without a dot is used whole.
std::string UIPathOf(const std::string& fullTypeName) {
    const std::string ns = Engine::TypeRegistry::Namespace(fullTypeName);
    const size_t dot = ns.rfind('.');
    const std::string folder = dot == std::string::npos ? ns : ns.substr(dot + 1);
    return folder + "/" + Engine::TypeRegistry::ShortName(fullTypeName);
}

// ----- UIObject -----

void UIObject::Dispose() {
    // Only drops the references and marks the object disposed. Whoever wants the engine object
    // destroyed must do it before this call, while gameObject is still set.
    gameObject = nullptr;
    transform = nullptr;
    objectList.clear();
    m_isDispose = true;
}

void UIObject::VisibleImp(bool flag) {
    if (gameObject) ExtensionMethods::SetVisible(gameObject.get(), flag);
}

// The flag is stored even when nothing is bound yet, so a call made during loading is remembered
// and applied by initGameObject.
void UIObject::SetVisible(bool flag) {
    VisibleBefore(flag);
    VisibleImp(flag);
    m_isVisible = flag;
}

void UIObject::Normalize() {
    if (transform) transform->setLocalScale(Engine::Vector3::one());
}

// The outlet map is filled before the hooks so that they can use Get. Normalize sets the scale to
// one and SetVisible comes after it; since visibility works through the scale, an object hidden
// before its load therefore ends up hidden again. With a null object the hooks still run, without
// transforms or new outlets.
void UIObject::initGameObject(Engine::GameObject* go) {
    gameObject = go;
    transform = go ? go->transform() : nullptr;
    Normalize();
    rectTransform = go ? dynamic_cast<Engine::RectTransform*>(go->transform()) : nullptr;
    if (go) {
        FillOutletMap(go, objectList);
        go->SetActive(true);
    }
    isInstance = true;
    InitializeComponent();
    Initialize();
    SetVisible(m_isVisible);
    InitializeSkin();
    Awake();
}

Engine::GameObject* UIObject::Get(const std::string& name) const {
    auto it = objectList.find(name);
    if (it == objectList.end()) {
        CLog::Error("未找到GameObject对象,请在UIOutlet中设置:" + name);
        return nullptr;
    }
    return it->second.get();
}

void UIObject::ReportMissingPath(const Engine::Transform* parent, const std::string& path, const std::string& type) {
    CLog::Error("父对象[" + (parent ? parent->name() : std::string()) + "],子路径[" + path + "]下未找到[" + type +
                "]类型的对象");
}

void UIObject::HideAllObject() {
    for (auto& [name, go] : objectList)
        if (go) ExtensionMethods::SetVisible(go.get(), false);
}

void UIObject::ShowObject(const std::vector<Engine::GameObject*>& objects) {
    for (Engine::GameObject* go : objects)
        if (Engine::IsAlive(go)) ExtensionMethods::SetVisible(go, true);
}

void UIObject::SetSprite(Engine::Image* target, const std::string& spriteName, const std::string& atlasName,
                         bool autoSize) {
    if (!AppSetting::UseNewRes()) {
        CLog::Error("仅支持新资源加载");
        return;
    }
    // The last argument turns auto-release off, because the handle map owns the handle from here
    // on.
    KeepSpriteHandle(target, UIExtension::SetSpriteForNewRes(target, spriteName, atlasName, autoSize, false));
}

void UIObject::SetSprite(Engine::SpriteRenderer* target, const std::string& spriteName, const std::string& atlasName,
                         bool autoSize) {
    if (!AppSetting::UseNewRes()) {
        CLog::Error("仅支持新资源加载");
        return;
    }
    KeepSpriteHandle(target, UIExtension::SetSpriteImageForNewRes(target, spriteName, atlasName, autoSize, false));
}

// The target's address serves only as a key and is never dereferenced. By the time the old handle
// is released, the caller has already requested the new one. A null handle may be stored, which is
// why the release loops test for it.
void UIObject::KeepSpriteHandle(const void* target, std::shared_ptr<Engine::AssetHandle> handle) {
    if (!DynamicSpriteHandles) DynamicSpriteHandles = std::make_unique<SpriteHandles>();
    if (auto it = DynamicSpriteHandles->find(target); it != DynamicSpriteHandles->end()) {
        if (it->second) it->second->Release();
        DynamicSpriteHandles->erase(it);
    }
    (*DynamicSpriteHandles)[target] = std::move(handle);
}

void UIObject::ReleaseDynamicResLoad() {
    if (!DynamicSpriteHandles) return;
    for (auto& [target, handle] : *DynamicSpriteHandles)
        if (handle) handle->Release();
    // Unloading follows the releases, since an asset still held by a handle does not count as
    // unused.
    GameFrameEntry::GetModule<YOResourcesModule>()->UnloadUnusedAssets();
    DynamicSpriteHandles.reset();
}

// ----- BaseUI -----

void BaseUI::Dispose() {
    UIObject::Dispose();
    _args.clear();
}

// Repeats the base steps, then sends the message after m_isVisible has changed, so listeners
// asking IsVisible get the new value. It is sent even when the flag stays the same or no object is
// bound. The argument array lives on this stack frame, so a listener must not keep the pointer.
void BaseUI::SetVisible(bool flag) {
    VisibleBefore(flag);
    VisibleImp(flag);
    m_isVisible = flag;
    ObjectArray args{static_cast<BaseUI*>(this), flag};
    MsgDispatcher::SendMessage(GlobalEventType::GF_VisibleUI, &args);
}

std::string BaseUI::ClassName() const {
    // typeid on the dereferenced this yields the most derived class, so a window gets its own name
    // without overriding anything.
    return Engine::TypeRegistry::ShortName(Engine::TypeRegistry::FullName(std::type_index(typeid(*this))));
}

std::string BaseUI::UIPath() const { return UIPathOf(Engine::TypeRegistry::FullName(std::type_index(typeid(*this)))); }

Engine::Routine BaseUI::AwaitIEnumerator() {
    auto self = shared_from_this();  // kept alive by the frame; the wait holds a plain pointer
    BaseUI* ui = this;
    co_await Engine::WaitUntil{[ui] { return ui->IsLoadedOrDisposed(); }};
}

Engine::Task<void> BaseUI::Await() {
    auto self = shared_from_this();  // kept alive by the frame; the wait holds a plain pointer
    BaseUI* ui = this;
    co_await Engine::WaitUntil{[ui] { return ui->IsLoadedOrDisposed(); }};
}

// This wait condition has a side effect: every waiter that finds the object sends its own message,
// so two pending waits send two. A window disposed before it was bound ends the wait silently.
bool BaseUI::IsLoadedOrDisposed() {
    if (gameObject) {
        ObjectArray args{static_cast<BaseUI*>(this)};
        MsgDispatcher::SendMessage(GlobalEventType::GF_LoadUIOver, &args);
        return true;
    }
    return m_isDispose;
}

void BaseUI::CloseSelf() {
    // CloseAction runs before the module starts closing, so it still sees the window open. The
    // module then finds the window by class name, not by this pointer.
    if (CloseAction) CloseAction();
    UIModule::Get()->CloseForName(ClassName());
}

void BaseUI::showLoading() {
    if (!EnableLoading) return;
    if (Engine::GameObject* mark = UIModule::Get()->Loading()) ExtensionMethods::SetVisible(mark, true);
}

void BaseUI::closeLoading() { HideLoadingMark(); }

void BaseUI::HideLoadingMark() {
    if (!EnableLoading) return;
    if (Engine::GameObject* mark = UIModule::Get()->Loading()) ExtensionMethods::SetVisible(mark, false);
}

Engine::Routine BaseUI::CloseAnimCustomize() { co_return; }
Engine::Routine BaseUI::OpenAnimCustomize() { co_return; }

// any_cast matches exact types only, so each supported type is tried in turn. An int 3 read with
// GetArg<float>(0) becomes 3.0, and a double 2.7 read with GetArg<int>(0) becomes 2. Other types,
// such as unsigned or short, give nullopt and so T{}. Passing through double makes integers beyond
// 2^53 lose precision.
std::optional<double> BaseUI::AsNumber(const std::any& a) {
    if (const auto* v = std::any_cast<int>(&a)) return *v;
    if (const auto* v = std::any_cast<long>(&a)) return static_cast<double>(*v);
    if (const auto* v = std::any_cast<long long>(&a)) return static_cast<double>(*v);
    if (const auto* v = std::any_cast<float>(&a)) return *v;
    if (const auto* v = std::any_cast<double>(&a)) return *v;
    if (const auto* v = std::any_cast<bool>(&a)) return *v ? 1.0 : 0.0;
    return std::nullopt;
}

void BaseUI::OpenWindow(const ObjectArray& args) {
    // The arguments are stored before the load starts, so the binding hooks and Refresh can read
    // them with GetArg.
    _args = args;
    showLoading();
    // The captured pointer keeps the window alive until the load lands, even if it is closed and
    // dropped from the table meanwhile.
    auto self = shared_from_this();
    if (AppSetting::UseNewRes()) {
        TemplateHandle = UIModule::Get()->LoadUI(
            UIPath(), ToString(UINode),
            UIModule::PackageDelivered([self](Engine::GameObject* instance, std::shared_ptr<Engine::AssetHandle>) {
                self->OnUILoaded(instance, nullptr);
            }));
        return;
    }
    UIModule::Get()->LoadUI(UIPath(), ToString(UINode),
                            [self](Engine::GameObject* instance, std::shared_ptr<ResourcesInfo> handle) {
                                self->OnUILoaded(instance, std::move(handle));
                            });
}

// The switch is read again here, so it must still have the value it had in OpenWindow: package
// loading releases the kept handle, queued loading releases by path.
void BaseUI::ReleaseTemplate() {
    if (AppSetting::UseNewRes()) {
        // A handle released before its load lands takes no bundle (the package's rule).
        if (TemplateHandle) TemplateHandle->Release();
        TemplateHandle.reset();
        GameFrameEntry::GetModule<YOResourcesModule>()->UnloadUnusedAssets();
        return;
    }
    UITemplateLoader::Release("UI/" + UIPath() + ".prefab");
}

void BaseUI::OnUILoaded(Engine::GameObject* instance, std::shared_ptr<ResourcesInfo> handle) {
    (void)handle;
    if (m_isDispose) {
        // Closed or disposed while loading: the late instance goes at once, and the
        // bundle that landed after the close asked for its release is released now.
        if (instance) Engine::Object::DestroyImmediate(instance);
        HideLoadingMark();
        ReleaseTemplate();
        return;
    }
    if (!instance) {
        // Not delivered: the window leaves the table and is disposed.
        closeLoading();
        // The load callback still holds a shared pointer, so the window survives leaving the table
        // and can be disposed afterwards.
        UIModule::Get()->Forget(this);
        Dispose();
        ReleaseTemplate();
        return;
    }
    // Binding comes first because sorting needs gameObject. Refresh runs before the opening
    // animation starts, so the animation shows filled content.
    initGameObject(instance);
    SetWindowSorting();
    closeLoading();
    Refresh();
    UpdateManager::Instance().StartCoroutine(OpenRoutine(Engine::Ref<Engine::GameObject>(instance)));
}

void BaseUI::SetWindowSorting() {
    if (UINode != EUINode::UIWindow || !gameObject) return;
    auto module = UIModule::Get();
    Engine::Canvas* c = gameObject->GetComponent<Engine::Canvas>();
    if (!c) c = gameObject->AddComponent<Engine::Canvas>();
    c->overrideSorting = true;
    // The index starts at 1. With GetWindowNum() at 2 it becomes 3, giving order 100 + 200 * 2 =
    // 500 with the wide spacing or 10 + 3 * 2 = 16 with the narrow one.
    SortingIndex = module->GetWindowNum() + 1;
    c->sortingOrder = module->UIWindowCanvasSortingOrderBy300 ? 100 + 200 * (SortingIndex - 1)
                                                              : 10 + 3 * (SortingIndex - 1);
    c->sortingLayerName = "UIWindow";
    if (!gameObject->GetComponent<Engine::GraphicRaycaster>()) gameObject->AddComponent<Engine::GraphicRaycaster>();
}

Engine::Routine BaseUI::OpenRoutine(Engine::Ref<Engine::GameObject> instance) {
    auto self = shared_from_this();
    auto module = UIModule::Get();
    Engine::Routine anim = OpenAnim == EUIAnim::Customize ? OpenAnimCustomize() : module->UIAnim(instance, OpenAnim);
    co_await std::move(anim);
    OpenLater();
    ObjectArray args{static_cast<BaseUI*>(this)};
    MsgDispatcher::SendMessage(GlobalEventType::OpenUI, &args);
}

// The window counts as disposed only once its animation is over. A window still loading has no
// gameObject, so nothing is destroyed here and OnUILoaded discards the instance when it comes.
Engine::Routine BaseUI::CloseAsync() {
    auto self = shared_from_this();
    CloseBefore();
    auto module = UIModule::Get();
    Engine::Routine anim =
        CloseAnim == EUIAnim::Customize ? CloseAnimCustomize() : module->UIAnim(gameObject, CloseAnim);
    co_await std::move(anim);
    // Set before the wait, so an instance landing during that frame is discarded instead of bound.
    m_isDispose = true;
    co_await Engine::EndOfFrame{};
    SetVisible(false);
    // Must precede Dispose, which clears gameObject.
    if (gameObject) Engine::Object::Destroy(gameObject.get());
    Dispose();
    // Destroy is deferred, so the instance gets this frame to go away before its template is
    // released.
    co_await Engine::EndOfFrame{};
    ReleaseTemplate();
    // Listeners receive a window whose object, outlets and arguments are already gone; its class
    // name still works.
    ObjectArray args{static_cast<BaseUI*>(this)};
    MsgDispatcher::SendMessage(GlobalEventType::CloseUI, &args);
}

// Closes within the call: no animation, and neither the visibility nor the close message is sent.
void BaseUI::CloseNow() {
    CloseBefore();
    m_isDispose = true;
    if (gameObject) Engine::Object::Destroy(gameObject.get());
    Dispose();
}

// ----- BaseItem -----

void BaseItem::Dispose() {
    // Unlike a plain UIObject, an item destroys its engine object, and does so before the base
    // call clears the reference.
    if (gameObject) Engine::Object::Destroy(gameObject.get());
    UIObject::Dispose();
}

std::string BaseItem::UIPath() const {
    return UIPathOf(Engine::TypeRegistry::FullName(std::type_index(typeid(*this))));
}

void BaseItem::Instantiate(const Engine::GameObject* templ, Engine::Transform* parent) {
    Engine::GameObject* copy = Engine::GameObject::Instantiate(templ);
    // Without a copy the item stays unbound and none of its hooks run.
    if (!copy) return;
    if (parent) copy->transform()->SetParent(parent, false);
    initGameObject(copy);
}

void BaseItem::Instantiate(const IUIoutlet* outlet, Engine::Transform* parent) {
    Instantiate(outlet ? outlet->MgameObject() : nullptr, parent);
}

// The item takes over the object: a later Dispose destroys it just like a clone.
void BaseItem::InstantiateNoNewItem(Engine::GameObject* existing) { initGameObject(existing); }

}  // namespace GameFramework
