// The user facade's health-advisory banner: made once when the facade is created,
// placed and shown or closed on the game's request.
#include "core/log/CLog.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "sdk/AppUserManager.h"
#include "sdk/BannerHooks.h"
#include "sdk/SDKToolManager.h"

namespace GameFramework {
namespace {

// The platform's public information page replaces the banner (version 2).
bool InfoPageReplacesBanner() {
    // Without the tools component the page counts as not replacing the banner.
    const SDKToolManager* tools = SDKToolManager::Instance();
    return tools && tools->GetAppInfoPageVersion() == 2;
}

}  // namespace

// Each step depends on the one before, and a failure at any of them leaves antiAddiction unset,
// which HasAntiAddiction tests later.
void AppUserManager::CreateAntiAddiction() {
    const Engine::GameObject* original = Engine::Resources::LoadTemplate("AntiAddiction");
    Engine::GameObject* banner = original ? Engine::GameObject::Instantiate(original, transform()) : nullptr;
    IAntiAddiction* component = banner ? banner->GetComponent<IAntiAddiction>() : nullptr;
    // A cross-cast from the interface to the engine object behind it; a null component gives null,
    // so the one test below covers every failed step.
    auto* object = dynamic_cast<Engine::Object*>(component);
    if (!object) {
        // An instance without a usable component would otherwise stay under this transform.
        if (banner) Engine::Object::Destroy(banner);
        return;
    }
    AntiAddictionPrefab = Engine::Ref<Engine::GameObject>(banner);
    antiAddiction = component;
    antiAddictionKeep_ = object->shared_from_this();
}

// The missing banner is warned about once; later calls just return false.
bool AppUserManager::HasAntiAddiction() {
    if (antiAddiction) return true;
    if (!antiAddictionMissingTold_) {
        antiAddictionMissingTold_ = true;
        Engine::Debug::LogWarning("SDK:防沉迷提示资源AntiAddiction不存在或没有防沉迷组件，防沉迷提示不显示");
    }
    return false;
}

void AppUserManager::ShowAntiAddiction(bool IsTop, float OffsetY, const std::string& ContentCorlor,
                                       const std::string& txtContent) {
    if (InfoPageReplacesBanner()) {
        CLog::SDKLog("显示防沉迷失败----启用公共信息页");
        return;
    }
    if (!HasAntiAddiction()) return;
    // Both hooks are optional: without them the banner gets a null parent and a default rect.
    Engine::Transform* parent = BannerHooks::MessageNode ? BannerHooks::MessageNode() : nullptr;
    const Engine::Rect rect = BannerHooks::UIRootRect ? BannerHooks::UIRootRect() : Engine::Rect{};
    // Placement is repeated before each show, so a changed parent, rect, side or offset takes
    // effect.
    antiAddiction->InitAntiAddiction(parent, rect, IsTop, OffsetY);
    antiAddiction->ShowAntiAddiction(ContentCorlor, txtContent);
}

void AppUserManager::CloseAntiAddiction() {
    if (InfoPageReplacesBanner() || !HasAntiAddiction()) return;
    antiAddiction->CloseAntiAddiction();
}

}  // namespace GameFramework
