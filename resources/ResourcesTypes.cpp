/*
 * Fills the type registry with this folder's modules and components, each under its full string
 * name and with its base type, and hands the config reader a function for loading text assets. The
 * reset half calls each stateful class's own reset in turn, so a class that gains global state
 * needs a line there as well.
 */
#include "resources/ResourcesTypes.h"

#include "data/config/ConfigRead.h"
#include "platform/TypeRegistry.h"
#include "resources/bundles/AssetBundleManager.h"
#include "resources/bundles/VersionMondule.h"
#include "resources/package/StreamingAssetsHelper2.h"
#include "resources/package/YOResourcesModule.h"
#include "resources/pools/GameObjectPool.h"
#include "resources/pools/ObjectPoolTypes.h"
#include "resources/queued/AtlasLoader.h"
#include "resources/queued/ResourcesInfo.h"
#include "resources/queued/ResourcesModule.h"
#include "resources/task/AssetbundleModule.h"
#include "resources/task/LoadHelper.h"

namespace GameFramework {

void RegisterResourcesTypes() {
    Engine::TypeRegistry::Register<ResourcesModule, GameFrameModule>("GameFramework.ResourcesModule");
    Engine::TypeRegistry::Register<VersionMondule, GameFrameModule>("GameFramework.VersionMondule");
    Engine::TypeRegistry::Register<AssetbundleModule, GameFrameModule>("GameFramework.AssetbundleModule");
    Engine::TypeRegistry::Register<YOResourcesModule, GameFrameModule>("GameFramework.YOResourcesModule");
    Engine::TypeRegistry::Register<AssetBundleManager, Engine::Component>("GameFramework.AssetBundleManager");
    Engine::TypeRegistry::Register<ResourcesQorv, Engine::Component>("GameFramework.ResourcesQorv");
    Engine::TypeRegistry::Register<AtlasLoader, Engine::Component>("GameFramework.AtlasLoader");
    RegisterObjectPoolTypes();
    // Plain assignment, so a second registration just replaces the hook with an equal one. The
    // lambda captures nothing and works only on the handle it is given, so it can outlive this
    // call.
    ConfigRead::HandleTextLoader = [](const ResourcesInfo& handle, const std::string& name) {
        return handle.LoadAsset<Engine::TextAsset>({}, name);
    };
}

// Unlike the resets above it, the last call is a real teardown: it destroys the engine's package
// manager.
void ResourcesTypes::ResetForTests() {
    AssetBundleManager::ResetForTests();
    ResourcesModule::ResetForTests();
    AtlasLoader::ResetForTests();
    VersionMondule::ResetForTests();
    GameObjectPool::ResetForTests();
    LoadHelper::ResetForTests();
    StreamingAssetsHelper2::ResetForTests();
    Engine::AssetPackageManager::Destroy();
}

}  // namespace GameFramework
