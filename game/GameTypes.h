#pragma once
// The puzzle game's registration: its types in the type registry (by their full
// names, as its scene and templates name them).
namespace GameFramework {

void RegisterGameTypes();

namespace GameTypes {
// Puts the game folder's global state back to its start values (tests).
void ResetForTests();
}  // namespace GameTypes

}  // namespace GameFramework
