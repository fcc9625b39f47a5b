/*
 * Routes template loading and releasing either to installed functions or to the queued loading
 * module. The static loadFn and releaseFn are shared by all callers and looked at on each call, so
 * a change affects the next request. LoadPlaced bypasses both and delivers through a coroutine.
 */
#include "ui/window/UITemplateLoader.h"

#include "core/events/UpdateManager.h"
#include "core/registry/GameFrameEntry.h"
#include "resources/queued/ResLoader.h"
#include "resources/queued/ResourcesModule.h"
#include "platform/Resources.h"

namespace GameFramework {

namespace {
// The parameters are taken by value because the coroutine goes on after LoadPlaced has returned,
// when references to the caller's strings could dangle.
Engine::Routine DeliverNextFrame(std::string path, std::string asset, bool active, UITemplateLoader::Delivered done) {
    co_await Engine::NextFrame{};
    Engine::GameObject* original = Engine::Resources::LoadTemplate(path);
    Engine::GameObject* instance = nullptr;
    // For path "UI/Main/MainUI" and asset "MainUI", the root must be named "MainUI"; otherwise
    // nothing is instantiated and the callback still runs, with null.
    if (Engine::IsAlive(original) && original->name() == asset) {
        instance = Engine::GameObject::Instantiate(original);
        instance->setName(asset);
        instance->SetActive(active);
    }
    if (done) done(instance, nullptr);
}
}  // namespace

void UITemplateLoader::Load(const std::string& templatePath, const std::string& assetName, bool active,
                            Delivered done) {
    if (loadFn) {
        loadFn(templatePath, assetName, active, std::move(done));
        return;
    }
    // Queued loading: the bundle of the template path + ".prefab"; the instance is
    // the handle's asset of that name.
    auto module = GameFrameEntry::GetModule<ResourcesModule>();
    // The lambda owns its name, flag and callback, so it does not depend on the caller's arguments
    // still existing at completion. A null handle is passed on as a null instance.
    module->LoadPrefab(templatePath, LoadAssetCompleteHandler([assetName, active, done = std::move(done)](
                                                             const std::shared_ptr<ResourcesInfo>& info) {
        Engine::GameObject* instance = info ? info->Instantiate(assetName, active) : nullptr;
        if (done) done(instance, info);
    }));
}

void UITemplateLoader::Tick() {
    // An installed loadFn means the module has no request from here to start.
    if (!loadFn)
        if (auto module = GameFrameEntry::HaveModule<ResourcesModule>()) module->Update(0, 0);
}

void UITemplateLoader::LoadPlaced(const std::string& templatePath, const std::string& assetName, bool active,
                                  Delivered done) {
    UpdateManager::Instance().StartCoroutine(DeliverNextFrame(templatePath, assetName, active, std::move(done)));
}

void UITemplateLoader::Release(const std::string& templatePathWithExtension) {
    // releaseFn is tested first, so it also serves when loadFn is installed; with loadFn alone, a
    // release does nothing.
    if (releaseFn) {
        releaseFn(templatePathWithExtension);
        return;
    }
    if (loadFn) return;  // templates from elsewhere: nothing of the loading module's to release
    GameFrameEntry::GetModule<ResourcesModule>()->UnloadUnusedBundle(templatePathWithExtension);
}

void UITemplateLoader::ResetForTests() {
    loadFn = nullptr;
    releaseFn = nullptr;
}

}  // namespace GameFramework
