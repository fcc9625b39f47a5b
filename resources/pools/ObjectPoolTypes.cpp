/*
 * Registers the pool manager together with its module base and its pool interface, then the
 * interface and the two base types on their own. PooledSceneObject goes to the separate
 * PooledObjectTypes table, under the name the class itself carries.
 */
#include "resources/pools/ObjectPoolTypes.h"

#include "platform/TypeRegistry.h"
#include "resources/pools/NormalPool.h"
#include "resources/pools/ObjectPoolManager.h"

namespace GameFramework {

void RegisterObjectPoolTypes() {
    Engine::TypeRegistry::Register<ObjectPoolManager, GameFrameModule, IObjectPoolManager>(
        "GameFramework.ObjectPool.ObjectPoolManager");
    Engine::TypeRegistry::Register<IObjectPoolManager>("GameFramework.ObjectPool.IObjectPoolManager");
    Engine::TypeRegistry::Register<ObjectPoolBase>("GameFramework.ObjectPool.ObjectPoolBase");
    Engine::TypeRegistry::Register<ObjectBase>("GameFramework.ObjectPool.ObjectBase");
    PooledObjectTypes::Register<PooledSceneObject>(PooledSceneObject::kFullName);
}

}  // namespace GameFramework
