#pragma once
// The SDK folder's registration: the hooks it installs in the folders below it,
// and the reset of its facades.
namespace GameFramework {

// Installs the registry's shutdown step that forgets the permission requests, the
// file store's toast (SDKToolManager::ShowToast), the user store's debug-build and
// first-launch queries, the login base's current login procedure
// (AppUserManager::LoginProcedure) and the bundle layer's asset-pack queries
// (GamePackQueries). Registering again changes nothing.
void RegisterSdkTypes();

namespace SdkTypes {
// Fresh SDK facades with their fields at their start values (tests).
void ResetForTests();
}  // namespace SdkTypes

}  // namespace GameFramework
