#include "ui/window/UITemplateLoader.h"

#include "core/events/UpdateManager.h"
#include "platform/Resources.h"

namespace GameFramework {

namespace {
Engine::Routine DeliverNextFrame(std::string path, std::string asset, bool active, UITemplateLoader::Delivered done) {
    co_await Engine::NextFrame{};
    Engine::GameObject* original = Engine::Resources::LoadTemplate(path);
    Engine::GameObject* instance = nullptr;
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
    LoadPlaced(templatePath, assetName, active, std::move(done));
}

void UITemplateLoader::LoadPlaced(const std::string& templatePath, const std::string& assetName, bool active,
                                  Delivered done) {
    UpdateManager::Instance().StartCoroutine(DeliverNextFrame(templatePath, assetName, active, std::move(done)));
}

void UITemplateLoader::Release(const std::string& templatePathWithExtension) {
    if (releaseFn) releaseFn(templatePathWithExtension);
}

void UITemplateLoader::ResetForTests() {
    loadFn = nullptr;
    releaseFn = nullptr;
}

}  // namespace GameFramework
