#pragma once
// The SDK folder's registration: the hooks it installs in the folders below it,
// and the reset of its facades.
namespace GameFramework {

// Installs the registry's shutdown step that forgets the permission requests, the
// file store's toast (the routed ShowToast), the user store's debug-build,
// first-launch and rewarded-video queries, the login base's current login procedure
// (AppUserManager::LoginProcedure), the bundle layer's asset-pack queries
// (GamePackQueries), the SDK object's facade steps and its function table.
// Before the facades exist the hooks answer their defaults (a debug build, no login
// procedure, no game information). Registering again changes nothing.
void RegisterSdkTypes();

namespace SdkTypes {
// A fresh SDK manager without facades, and the permission requests cleared (tests).
void ResetForTests();
}  // namespace SdkTypes

}  // namespace GameFramework
