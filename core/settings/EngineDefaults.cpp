#include "core/settings/EngineDefaults.h"

#include "platform/Application.h"
#include "platform/Time.h"

namespace GameFramework {

void ApplyPhysicsQualityDefaults() {
    using namespace Engine;
    PhysicsSettings::setGravity(Vector3(0, -9.81f, 0));
    PhysicsSettings::setSleepThreshold(0.005f);
    Time::setFixedDeltaTime(0.02f);
    QualitySettings::SetQualityLevel(0, false);
    QualitySettings::setPixelLightCount(0);
    QualitySettings::setShadowmaskMode(ShadowmaskMode::Shadowmask);
    QualitySettings::setShadows(ShadowQuality::Disable);
    QualitySettings::setShadowResolution(ShadowResolution::Low);
    QualitySettings::setShadowDistance(50);
    QualitySettings::setShadowNearPlaneOffset(3);
    QualitySettings::setVSyncCount(0);
}

}  // namespace GameFramework
