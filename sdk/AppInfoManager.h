#pragma once
// The app-information facade: one component on the SDK object. Its operations come
// through the routing rule.
#include "sdk/SdkFacade.h"

namespace GameFramework {

class AppInfoManager : public SdkFacade<AppInfoManager> {};

}  // namespace GameFramework
