#pragma once
// The UI folder's registration: the hooks it installs in the folders below it.
namespace GameFramework {

// Installs the click test's UI question (Utils::PointerOverUIQuery, answered by
// ClickIsOverUI) and the registry's shutdown step that clears the input listeners.
// Registering again changes nothing.
void RegisterUiTypes();

namespace UiTypes {
// Puts the UI folder's global state back to its start values (tests).
void ResetForTests();
}  // namespace UiTypes

}  // namespace GameFramework
