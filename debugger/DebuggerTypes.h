#pragma once
// The in-game debugger's registration.
namespace GameFramework {

void RegisterDebuggerTypes();

namespace DebuggerTypes {
// Puts the debugger folder's global state back to its start values (tests).
void ResetForTests();
}  // namespace DebuggerTypes

}  // namespace GameFramework
