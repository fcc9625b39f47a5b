#pragma once
// The bundle folder's registration: the types the type registry must know.
namespace GameFramework {

// Registers the bundle folder's modules and components. Registering again changes
// nothing.
void RegisterResourcesTypes();

namespace ResourcesTypes {
// Puts the bundle folder's global state back to its start values (tests).
void ResetForTests();
}  // namespace ResourcesTypes

}  // namespace GameFramework
