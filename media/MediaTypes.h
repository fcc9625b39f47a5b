#pragma once
// The media folder's registration (audio, effects and time). It installs nothing in
// the folders below it yet.
namespace GameFramework {

// Registering again changes nothing.
void RegisterMediaTypes();

namespace MediaTypes {
// Puts the media folder's global state back to its start values (tests).
void ResetForTests();
}  // namespace MediaTypes

}  // namespace GameFramework
