#pragma once
// The puzzle game's registration: its types in the type registry (by their full
// names, as its scene and templates name them).
namespace GameFramework {

void RegisterGameTypes();
// Registers the game's player data models for its name (also part of
// RegisterGameTypes; tests call it again after the data folder's reset).
void RegisterGameModels();

namespace MineGame {
// The game's name: its scene's AppName and the name its data models belong to.
inline constexpr const char* kGameName = "PuzzleGame";
}  // namespace MineGame

namespace GameTypes {
// Puts the game folder's global state back to its start values (tests).
void ResetForTests();
}  // namespace GameTypes

}  // namespace GameFramework
