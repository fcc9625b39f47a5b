#pragma once
// The bundle folder's registration: the hooks it installs in the folders below it.
namespace GameFramework {

// Installs the config reader's text-asset load from a bundle handle
// (ResourcesInfo::LoadAsset). Registering again changes nothing.
void RegisterResourcesTypes();

namespace ResourcesTypes {
// Puts the bundle folder's global state back to its start values (tests).
void ResetForTests();
}  // namespace ResourcesTypes

}  // namespace GameFramework
