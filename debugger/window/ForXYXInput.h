#pragma once
// A marker component of the debugger's content, with no state and no behaviour.
#include "platform/GameObject.h"

namespace GameFramework {

class ForXYXInput : public Engine::Cloneable<ForXYXInput, Engine::Behaviour> {};

}  // namespace GameFramework
