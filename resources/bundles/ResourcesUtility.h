#pragma once
// Settings of the bundle layer.
namespace GameFramework::Utility {

// Seconds a bundle stays loaded after its last reference is dropped.
inline int AssetUnloadinterval = 60;

}  // namespace GameFramework::Utility
