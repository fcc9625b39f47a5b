#pragma once
// The media folder's registration (audio, effects and time): the effect and time
// modules and the engine's audio components.
namespace GameFramework {

// Also runs the time-scale manager's start-up resets (ResetTimeScaleStatics).
// Registering again registers nothing new.
void RegisterMediaTypes();

namespace MediaTypes {
// Puts the media folder's global state back to its start values (tests).
void ResetForTests();
}  // namespace MediaTypes

}  // namespace GameFramework
