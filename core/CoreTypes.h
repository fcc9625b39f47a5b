#pragma once
// The core folder's registration: every core type the type registry must know,
// and the reset of the core's global state.
namespace GameFramework {

// Registers the core's module types (the FSM and procedure modules) with their
// full names. Registering again changes nothing.
void RegisterCoreTypes();

namespace CoreTypes {
// Puts the core's global state back to its start values: the module registry,
// the event bus, the settings, the data paths and the keyword map (tests).
void ResetForTests();
}  // namespace CoreTypes

}  // namespace GameFramework
