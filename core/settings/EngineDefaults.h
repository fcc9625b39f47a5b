#pragma once
// The engine's physics and quality defaults of a game scene.

namespace GameFramework {

// Gravity 9.81 downwards, sleep threshold 0.005, fixed step 0.02 s, quality level
// 0 without the expensive changes, no pixel lights, plain shadow mask, shadows off
// at low resolution, shadow distance 50, near-plane offset 3, no vertical sync.
void ApplyPhysicsQualityDefaults();

}  // namespace GameFramework
