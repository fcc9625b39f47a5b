#pragma once
// The bundle folder's registration: the types the type registry must know and the
// hooks it installs in the folders below it.
namespace GameFramework {

// Registers the bundle folder's modules and components and installs the config
// reader's text-asset load from a bundle handle (ResourcesInfo::LoadAsset).
// Registering again changes nothing.
void RegisterResourcesTypes();

namespace ResourcesTypes {
// Puts the bundle folder's global state back to its start values (tests).
void ResetForTests();
}  // namespace ResourcesTypes

}  // namespace GameFramework
