#pragma once
// The SDK bridge's part of the SDK folder's registration and reset: the stand-in
// Android library's class in the engine's bridge, and the bridge's own state.
namespace GameFramework::SdkBridge {

// Makes the Android library's class loadable (again after a reset). Idempotent.
void Register();
// A fresh manager, no class handles, the crash-report hook off, the game
// information file not read, and the stand-in library with an empty record,
// profile and overrides (tests).
void ResetForTests();

}  // namespace GameFramework::SdkBridge
