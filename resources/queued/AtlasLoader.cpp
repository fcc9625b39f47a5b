/*
 * Connects the engine's sprite-atlas requests to queued loading. OnEnable installs a handler that
 * passes each request to OnAtlasRequested, which first looks among bundles already in memory with
 * FindLoadedAtlas and otherwise starts a load that ends in OnAtlasLoaded. The handler and the load
 * callback hold only an Engine::Ref to the component and check it before use, since either can run
 * after the component is gone.
 */
#include "resources/queued/AtlasLoader.h"

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/Log.h"
#include "resources/bundles/AssetBundleManager.h"
#include "resources/queued/BundleNames.h"
#include "resources/queued/ResLoadHelper.h"
#include "resources/queued/ResourcesModule.h"

namespace GameFramework {

void AtlasLoader::OnEnable() {
    // A handlerId_ of 0 or more means a handler is installed, so enabling twice does not register
    // a second one and answer requests twice.
    if (AppSetting::UseNewRes() || handlerId_ >= 0) return;
    Engine::Ref<AtlasLoader> self(this);
    handlerId_ = Engine::SpriteAtlasManager::AddAtlasRequested([self](const std::string& tag, AtlasCallback bind) {
        if (auto* loader = self.get()) loader->OnAtlasRequested(tag, bind);
    });
}

void AtlasLoader::OnDisable() {
    if (AppSetting::UseNewRes() || handlerId_ < 0) return;
    Engine::SpriteAtlasManager::RemoveAtlasRequested(handlerId_);
    // Back to -1, so that the next OnEnable registers again.
    handlerId_ = -1;
}

void AtlasLoader::OnAtlasRequested(const std::string& tag, const AtlasCallback& callback) {
    if (IsDisabled) return;
    CLog::AssetBundlesLog("RequestAtlas:" + tag);
    // For the tag "Icons" the bundle looked up is "uiatlas/icons.spriteatlas.vantor3d", while the
    // asset inside it is still asked for as "Icons", case kept.
    auto atlas = FindLoadedAtlas(BundleNames::OfAtlas(tag), tag);
    if (atlas || !isAutoLoaderAtlas) {
        if (callback) callback(atlas);
        return;
    }
    CLog::Log(tag + "图集未找到，重新加载");
    // Each load gets its own Request, so overlapping loads for different tags cannot mix up their
    // tags or callbacks. The shared pointer keeps it alive until the load callback has run.
    auto request = std::make_shared<Request>(Request{tag, nullptr, callback});
    Engine::Ref<AtlasLoader> self(this);
    ResLoadHelper::LoadAsset(BundleNames::AtlasPath(tag),
                             [self, request](const std::shared_ptr<ResourcesInfo>& handle) {
                                 // If the component went away during the load, the engine is still
                                 // answered, with no atlas, rather than left waiting.
                                 if (auto* loader = self.get())
                                     loader->OnAtlasLoaded(*request, handle);
                                 else if (request->callback)
                                     request->callback(nullptr);
                             });
}

std::shared_ptr<Engine::SpriteAtlas> AtlasLoader::FindLoadedAtlas(const std::string& bundleName,
                                                                  const std::string& tag) {
    const auto& packs = ResourcesModule::packBundles();
    // The first pack takes precedence: once it carries the bundle, its answer is final, even a
    // null one, and the bundle core is not asked.
    if (auto pack = packs.find(bundleName); pack != packs.end()) {
        CLog::Log("触发图集firstpackLoad:[" + bundleName + "],bundle[" + pack->second->name() + ",AtlasName[" + tag +
                  "]]");
        return pack->second->LoadAsset<Engine::SpriteAtlas>(tag);
    }
    std::string error;
    auto loaded = AssetBundleManager::GetLoadedAssetBundle(bundleName, error);
    if (!loaded || !loaded->m_AssetBundle) {
        CLog::AssetBundlesLog("图集资源包未加载：" + bundleName);
        return nullptr;
    }
    if (auto atlas = loaded->m_AssetBundle->LoadAsset<Engine::SpriteAtlas>(tag)) return atlas;
    CLog::AssetBundlesLog("图集资源加载失败：" + tag);
    return nullptr;
}

// Ends a queued load. A null handle means the bundle did not load; a handle without the tagged
// atlas also answers with null, but without the success line.
void AtlasLoader::OnAtlasLoaded(Request& request, const std::shared_ptr<ResourcesInfo>& handle) {
    if (!handle) {
        CLog::Warning("图集加载失败");
        if (request.callback) request.callback(nullptr);
        return;
    }
    Engine::Debug::Log("图集名称" + request.tag);
    request.atlas = handle->LoadAsset<Engine::SpriteAtlas>(nullptr, request.tag);
    if (request.atlas) CLog::Log("图集重新加载成功：" + request.atlas->name());
    if (request.callback) request.callback(request.atlas);
}

}  // namespace GameFramework
