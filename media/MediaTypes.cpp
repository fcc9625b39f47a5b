#include "media/MediaTypes.h"

namespace GameFramework {

void RegisterMediaTypes() {}

void MediaTypes::ResetForTests() {}

}  // namespace GameFramework
