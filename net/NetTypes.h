#pragma once
// The network folder's registration: the game-server routes it installs in the
// folders below it.
namespace GameFramework {

// Installs HttpManager as the cloud-save sync's upload and data request
// (PlayerDataServer) and DownloadManager as the loading generations' download
// queue (DownloadQueue), and the domain-isolation table as the SDK facades' game
// domain lookup (SdkNetHooks). Registering again changes nothing.
void RegisterNetTypes();

namespace NetTypes {
// Puts the network folder's global state back to its start values (tests).
void ResetForTests();
}  // namespace NetTypes

}  // namespace GameFramework
