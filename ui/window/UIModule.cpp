/*
 * Brings up the UI canvas and its root, then keeps the table of windows and places their templates
 * under layer nodes. Init finds the canvas and requests the root; both loading routes end in
 * OnUIRootLoaded, which fits the root and completes initialisation. Windows enter the table
 * through OpenNew before they open and leave it by name, by pointer or all together. The LoadUI
 * forms deliver a window's template through PlaceTemplate and a two-frame wait. Shutdown undoes
 * all of this, so Init can run in full again.
 */
#include "ui/window/UIModule.h"

#include <algorithm>

#include "core/events/UpdateManager.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/registry/GameFrameEntry.h"
#include "resources/package/YOResourcesModule.h"
#include "ui/lang/IUILang.h"
#include "ui/window/UITemplateLoader.h"
#include "ui/window/UIUtils.h"

namespace GameFramework {

namespace UIModuleDetail {
// "Shop/ShopMain" gives "ShopMain"; a path with no slash comes back whole.
std::string LastSegment(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Anchors (0, 0) to (1, 1), both offsets zero.
void Stretch(Engine::RectTransform* rt) {
    // Callers pass the result of a dynamic_cast, which is null for a node without a RectTransform.
    if (!rt) return;
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->setOffsetMin({0, 0});
    rt->setOffsetMax({0, 0});
}

// The parameters are taken by value so that they live in the coroutine frame across both waits;
// references to the caller's arguments could dangle by the time the callback runs.
template <class Handle>
Engine::Routine InvokeAfterTwoFrames(std::function<void(Engine::GameObject*, Handle)> done,
                                     Engine::Ref<Engine::GameObject> instance, Handle handle) {
    co_await Engine::NextFrame{};
    co_await Engine::NextFrame{};
    if (done) done(instance.get(), std::move(handle));
}

// The instance of a package handle's template, or null when the load failed.
Engine::GameObject* InstantiatePackaged(const std::shared_ptr<Engine::AssetHandle>& handle, bool active) {
    if (!handle || handle->Status != Engine::EOperationStatus::Succeed) return nullptr;
    return PackageAssetInfo(handle).Instantiate(active);
}
}  // namespace UIModuleDetail


// The list is a function-local static, so it is created on the first call and shared by every
// caller, independent of any module instance.
std::vector<std::shared_ptr<BaseUI>>& UIModule::OpenUIStack() {
    static std::vector<std::shared_ptr<BaseUI>> stack;
    return stack;
}

void UIModule::Init(const ObjectArray&) {
    if (IsInitialized) {
        if (InitCallback) {
            // A repeated Init only reports back. The callback is copied first, so it may replace
            // InitCallback without destroying the function that is running.
            auto cb = InitCallback;
            cb();
        }
        return;
    }
    CLog::ReleaseLog("开始加载UIModule");
    const auto tagged = Engine::GameObject::FindGameObjectsWithTag(kCanvasTag);
    canvas = tagged.empty() ? nullptr : tagged.front();
    // A missing canvas or camera is logged separately, but only the missing canvas stops
    // initialisation; without a camera, UICamera stays null and loading goes on.
    if (!canvas) Engine::Debug::LogError("UIcanvas未找到");
    Engine::Transform* cameraNode = canvas ? canvas->transform()->Find("UICamera") : nullptr;
    if (!cameraNode) {
        Engine::Debug::LogError("UI相机未找到");
        UICamera = nullptr;
    } else {
        UICamera = cameraNode->GetComponent<Engine::Camera>();
    }
    if (!canvas) return;  // nothing to place the root under: initialisation does not complete
    Engine::Object::DontDestroyOnLoad(canvas.get());
    if (AppSetting::UseNewRes()) {
        rootHandle_ = GameFrameEntry::GetModule<YOResourcesModule>()->LoadPrefab(
            "UI/UIRoot", [this](const PackageAssetHandlePtr& handle) {
                OnUIRootLoaded(UIModuleDetail::InstantiatePackaged(handle, true));
            });
        return;
    }
    UITemplateLoader::Load("UI/UIRoot", "UIRoot", true,
                           [this](Engine::GameObject* root, std::shared_ptr<ResourcesInfo>) { OnUIRootLoaded(root); });
    UITemplateLoader::Tick();
}

void UIModule::OnUIRootLoaded(Engine::GameObject* root) {
    auto* rt = root ? dynamic_cast<Engine::RectTransform*>(root->transform()) : nullptr;
    // On failure CompleteInit is not reached, so the module stays uninitialised. A root that did
    // arrive but can't be used is destroyed rather than left loose in the scene.
    if (!rt || !canvas) {
        CLog::Error("UI/UIRoot 未能加载");
        if (root) Engine::Object::Destroy(root);
        return;
    }
    UIRoot = rt;
    rt->SetParent(canvas->transform(), true);
    rt->setLocalScale(Engine::Vector3::one());
    // Stretching comes after parenting because anchors and offsets are measured against the
    // parent; the portrait margins below then adjust this full-size rectangle.
    UIModuleDetail::Stretch(rt);
    Engine::Canvas* c = Canvas();
    auto* scaler = canvas->GetComponent<Engine::CanvasScaler>();
    auto* canvasRect = dynamic_cast<Engine::RectTransform*>(canvas->transform());
    if (AppSetting::IsPortrait && scaler && scaler->matchWidthOrHeight == 1.0f &&
        AppSetting::isHeightCtrWidthFixedWidth && canvasRect && c) {
        const float w = canvasRect->rect().width;
        // Keeps the root 720 units wide and centred on wider canvases. At a width of 1080, d is
        // (1080 - 720) * 0.5 = 180, so 180 units are cut from each side. At 720 or less the root
        // stays fully stretched.
        if (w > 720) {
            const float d = (w - 720) * 0.5f;
            rt->setOffsetMax({-d, 0});
            rt->setOffsetMin({d, 0});
        }
    }
    CompleteInit();
}

Engine::Canvas* UIModule::Canvas() {
    // Looked up on demand and kept; while no component has been found, each call tries again.
    if (!canvasComponent_ && canvas) canvasComponent_ = canvas->GetComponent<Engine::Canvas>();
    return canvasComponent_.get();
}

Engine::GameObject* UIModule::Loading() {
    if (!loading_ && UIRoot)
        if (Engine::Transform* t = UIRoot->Find("Loading")) loading_ = t->gameObject();
    return loading_.get();
}

Engine::Transform* UIModule::_GetUINode(const std::string& nodeName) {
    // A cached answer is returned without another search, and that includes the canvas fallback
    // stored for a name that was not found. Entries last until Shutdown clears them.
    for (auto& [name, node] : nodeCache_)
        if (name == nodeName) return node.get();
    Engine::Transform* node = UIRoot ? UIRoot->Find(nodeName) : nullptr;
    if (node && node->parent() != UIRoot.get()) node = nullptr;  // direct children only
    if (!node) {
        CLog::Error("未找到UI节点:" + nodeName);
        node = canvas ? canvas->transform() : nullptr;
    }
    nodeCache_.emplace_back(nodeName, node);
    return node;
}

std::shared_ptr<BaseUI> UIModule::Find(const std::string& name) const {
    for (auto& [key, ui] : uiList_)
        if (key == name && ui) return ui;
    return nullptr;
}

std::shared_ptr<BaseUI> UIModule::GetUI(const std::string& name) const { return Find(name); }

// The window is registered before OpenWindow runs, so code called while it opens already finds it
// by name. If OpenWindow throws, the callers' catch blocks remove the entry through OpenFailed. An
// entry whose pointer is null is refilled in place and keeps its position.
void UIModule::OpenNew(const std::string& name, const std::shared_ptr<BaseUI>& ui, const ObjectArray& args) {
    auto it = std::find_if(uiList_.begin(), uiList_.end(), [&](const auto& e) { return e.first == name; });
    if (it != uiList_.end())
        it->second = ui;
    else
        uiList_.emplace_back(name, ui);
    ui->OpenWindow(args);
}

void UIModule::OpenFailed(const std::string& name, const char* what) {
    // The entry leaves the table, so the next open starts afresh.
    std::erase_if(uiList_, [&](const auto& e) { return e.first == name; });
    Engine::Debug::LogError(std::string(what) + " [" + name + "]");
}

std::shared_ptr<BaseUI> UIModule::Open(const std::string& nameSpace, const std::string& className,
                                       const ObjectArray& args) {
    // "Game" and "Shop" are looked up as "Game.Shop"; an empty namespace leaves the bare class
    // name, without a leading dot.
    const std::string fullName = nameSpace.empty() ? className : nameSpace + "." + className;
    const Engine::TypeInfo* info = Engine::TypeRegistry::Find(fullName);
    if (!info || !Engine::TypeRegistry::IsA<BaseUI>(fullName)) {
        Engine::Debug::LogError("未找到窗口类型:" + fullName);
        return nullptr;
    }
    // The table key is the type's registered name, not the full name used for the lookup, so later
    // lookups and closes must use that name too.
    const std::string name = info->name;
    if (auto existing = Find(name)) return existing;
    std::shared_ptr<BaseUI> ui;
    try {
        ui = Engine::TypeRegistry::CreateAs<BaseUI>(fullName);
        if (!ui) throw std::runtime_error("窗口类型不能创建:" + fullName);
        OpenNew(name, ui, args);
    } catch (const std::exception& e) {
        OpenFailed(name, e.what());
    }
    return ui;
}

// Matching by pointer leaves a newer window registered under the same name untouched, and a window
// already taken out of the table is simply not found.
void UIModule::Forget(const BaseUI* ui) {
    std::erase_if(uiList_, [&](const auto& e) { return e.second.get() == ui; });
}

void UIModule::CloseForName(const std::string& name) {
    auto it = std::find_if(uiList_.begin(), uiList_.end(), [&](const auto& e) { return e.first == name; });
    if (it == uiList_.end()) return;
    // The pointer is copied out before the erase, which would otherwise drop the table's
    // reference. With the entry gone before closing starts, the name is free to be opened again at
    // once.
    std::shared_ptr<BaseUI> ui = it->second;
    uiList_.erase(it);
    if (ui) UpdateManager::Instance().StartCoroutine(ui->CloseAsync());
}

void UIModule::CloseAll() {
    // Walks a copy, so a window that takes itself out through Forget while closing can't
    // invalidate the iterators. The reverse order closes the latest registered window first.
    const WindowTable all = uiList_;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->second) UpdateManager::Instance().StartCoroutine(it->second->CloseAsync());
    uiList_.clear();
    OpenUIStack().clear();
}

// Same order and copying as CloseAll, but each window is closed within this call instead of by a
// coroutine.
void UIModule::CloseAllNow() {
    const WindowTable all = uiList_;
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        if (it->second) it->second->CloseNow();
    uiList_.clear();
    OpenUIStack().clear();
}

void UIModule::CloseAllExcept(const std::string& keptName) {
    // Names are collected first because CloseForName erases from the table being walked. With A, B
    // and C registered and B kept, C closes first, then A. A kept name that isn't registered
    // leaves nothing open.
    std::vector<std::string> names;
    for (auto it = uiList_.rbegin(); it != uiList_.rend(); ++it)
        if (it->first != keptName) names.push_back(it->first);
    for (const auto& n : names) CloseForName(n);
}

void UIModule::LoadUI(const std::string& path, const std::string& nodeName,
                      std::function<void(Engine::GameObject*, std::shared_ptr<ResourcesInfo>)> completion) {
    const std::string templatePath = "UI/" + path;
    UITemplateLoader::Load(
        templatePath, UIModuleDetail::LastSegment(path), false,
        [this, path, templatePath, nodeName, completion = std::move(completion)](
            Engine::GameObject* instance, std::shared_ptr<ResourcesInfo> handle) {
            if (!instance) {
                CLog::Error(templatePath + " 窗口模板未送达");
                if (completion) completion(nullptr, std::move(handle));
                return;
            }
            CLog::AssetBundlesLog("LoadPrefab" + path + "完成[" +
                                  (handle && handle->assetBundle ? handle->assetBundle->name() : std::string("null")) +
                                  "]");
            PlaceTemplate(instance, nodeName);
            // The instance is already in its layer when the wait begins, and it travels as a Ref
            // rather than a raw pointer because two frames pass before it is used.
            UpdateManager::Instance().StartCoroutine(UIModuleDetail::InvokeAfterTwoFrames(
                completion, Engine::Ref<Engine::GameObject>(instance), std::move(handle)));
        });
}

std::shared_ptr<Engine::AssetHandle> UIModule::LoadUI(const std::string& path, const std::string& nodeName,
                                                      PackageDelivered completion) {
    const std::string templatePath = "UI/" + path;
    return GameFrameEntry::GetModule<YOResourcesModule>()->LoadPrefab(
        templatePath, [this, templatePath, nodeName, completion = std::move(completion)](const PackageAssetHandlePtr& handle) {
            Engine::GameObject* instance = UIModuleDetail::InstantiatePackaged(handle, false);
            if (!instance) {
                CLog::Error(templatePath + " 窗口模板未送达");
                // The handle is passed on even without an instance, so the receiver can still
                // inspect the load that failed.
                if (completion) completion(nullptr, handle);
                return;
            }
            PlaceTemplate(instance, nodeName);
            UpdateManager::Instance().StartCoroutine(
                UIModuleDetail::InvokeAfterTwoFrames(completion, Engine::Ref<Engine::GameObject>(instance), handle));
        });
}

void UIModule::PlaceTemplate(Engine::GameObject* instance, const std::string& nodeName) {
    if (Engine::Transform* node = _GetUINode(nodeName)) instance->transform()->SetParent(node, true);
    // Runs after SetParent so that the rectangle fills the layer node and not its former parent.
    UIModuleDetail::Stretch(dynamic_cast<Engine::RectTransform*>(instance->transform()));
}

int UIModule::GetWindowNum() const {
    int most = 0;
    // Windows without a gameObject don't count: with 10 and 13 live and a window at 16 that has no
    // object, the result is 13.
    for (auto& [name, ui] : uiList_)
        if (ui && ui->UINode == EUINode::UIWindow && ui->gameObject) most = std::max(most, ui->SortingIndex);
    return most;
}

Engine::Routine UIModule::UIAnim(Engine::Ref<Engine::GameObject> target, EUIAnim kind) {
    const float time = kind == EUIAnim::FadeOut ? 0.35f : kind == EUIAnim::ScaleOut ? 0.2f : 0.5f;
    Engine::Routine anim = UIUtils::ObjectAnim(std::move(target), kind, time);
    co_await std::move(anim);
}

void UIModule::RefreshLang() {
    if (!canvas) return;
    const auto bound = canvas->GetComponentsInChildren<IUILang>(true);
    for (auto it = bound.rbegin(); it != bound.rend(); ++it) (*it)->Refresh();
}

void UIModule::Shutdown() {
    // The copy keeps the windows alive while the table is already empty, so a Dispose that calls
    // Forget changes nothing under this loop.
    const WindowTable all = uiList_;
    uiList_.clear();
    for (auto& [name, ui] : all)
        if (ui) ui->Dispose();
    IsInitialized = false;
    if (canvas) Engine::Object::Destroy(canvas.get());
    canvas = nullptr;
    canvasComponent_ = nullptr;
    loading_ = nullptr;
    UIRoot = nullptr;
    // The cached nodes belong to the canvas being destroyed; a new Init must search its own root
    // again.
    nodeCache_.clear();
    // Released last, after the windows are disposed and the canvas holding the root has been given
    // up for destruction.
    if (rootHandle_) rootHandle_->Release();
    rootHandle_.reset();
}

}  // namespace GameFramework
