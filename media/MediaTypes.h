#pragma once
// The media folder's registration (audio, effects and time): the effect and time
// modules and the engine's audio components.
namespace GameFramework {

// Registering again changes nothing.
void RegisterMediaTypes();

namespace MediaTypes {
// Puts the media folder's global state back to its start values (tests).
void ResetForTests();
}  // namespace MediaTypes

}  // namespace GameFramework
