#pragma once
// The data folder's registration: its module type, the hooks it installs in the
// folders below it, and the reset of its global state.
namespace GameFramework {

// Registers the game-logic module, and installs the login id query of the data
// paths, the registry's shutdown step of the config reader's JSON switch and the
// data-model pool's save switch that clearing the local data turns off.
// Registering again changes nothing.
void RegisterDataTypes();

namespace DataTypes {
// Puts the data folder's global state back to its start values: the user store,
// the game-wide state, the data-model pool and its model classes, the version
// bookkeeping, the config reader and the login state (tests).
void ResetForTests();
}  // namespace DataTypes

}  // namespace GameFramework
