#pragma once
// The one place that wires every folder at start-up: each folder's registration
// from the bottom up, and each folder's test reset from the top down.
namespace GameFramework {

// Registers every type the type registry must know and installs every hook the
// upper folders give the lower ones. Idempotent. Called from the engine's
// before-first-scene start-up hook and from the framework tests' environment.
void RegisterAllTypes();

namespace FrameworkTypes {
// Every folder's ResetForTests, from the top folder down (tests).
void ResetForTests();
}  // namespace FrameworkTypes

}  // namespace GameFramework
