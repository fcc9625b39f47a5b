#pragma once
// The object pools' registration with the type registry.
namespace GameFramework {

// Registers the pool module ("GameFramework.ObjectPool.ObjectPoolManager", a
// GameFrameModule) and the pools' base types. Registering again changes nothing.
void RegisterObjectPoolTypes();

}  // namespace GameFramework
