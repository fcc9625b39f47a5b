#include "debugger/DebuggerTypes.h"

namespace GameFramework {

void RegisterDebuggerTypes() {}

void DebuggerTypes::ResetForTests() {}

}  // namespace GameFramework
