#include "sdk/PermissionMgr.h"

namespace GameFramework {

void PermissionMgr::ClearRequestPermission() {
    // Permission requests arrive with the SDK layer's prompts; there is nothing to forget yet.
}

}  // namespace GameFramework
