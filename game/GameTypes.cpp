#include "game/GameTypes.h"

namespace GameFramework {

void RegisterGameTypes() {}

void GameTypes::ResetForTests() {}

}  // namespace GameFramework
