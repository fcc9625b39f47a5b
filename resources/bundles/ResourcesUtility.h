#pragma once
// Helpers of the bundle layer: the platform folder of the bundle layout.
#include "platform/Application.h"

namespace GameFramework::Utility {

// Seconds a bundle stays loaded after its last reference is dropped.
inline int AssetUnloadinterval = 60;

// The platform folder name of a platform: "Android", "iOS", "WebGL" (also the
// mini-game player), "OSX", "Windows"; null for any other platform (the editors too).
const char* GetPlatformFolderName(Engine::RuntimePlatform platform);
// The platform folder name of the running platform.
const char* GetPlatformName();

}  // namespace GameFramework::Utility
