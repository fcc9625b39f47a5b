// The engine's quality and physics settings sinks: level switches and the reset.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace {

class ApplicationTest : public TestSupport::EngineTest {};

TEST_F(ApplicationTest, QualityLevelSwitchStaysInTheLevelRangeAndKeepsItsExpensiveFlag) {
    struct Case {
        int asked;
        bool expensive;
        int level;
    };
    const Case cases[] = {{3, false, 3}, {5, true, 5}, {-1, true, 0}, {9, false, QualitySettings::levelCount() - 1}};
    int switches = QualitySettings::levelSwitches();
    for (const Case& c : cases) {
        QualitySettings::SetQualityLevel(c.asked, c.expensive);
        EXPECT_EQ(QualitySettings::qualityLevel(), c.level) << c.asked;
        EXPECT_EQ(QualitySettings::lastSwitchAppliedExpensiveChanges(), c.expensive) << c.asked;
        EXPECT_EQ(QualitySettings::levelSwitches(), ++switches) << c.asked;
    }
    // Without the flag the switch applies the expensive changes.
    QualitySettings::SetQualityLevel(2);
    EXPECT_TRUE(QualitySettings::lastSwitchAppliedExpensiveChanges());
}

TEST_F(ApplicationTest, ResetRestoresTheQualityAndPhysicsSettings) {
    QualitySettings::SetQualityLevel(4, false);
    QualitySettings::setPixelLightCount(0);
    QualitySettings::setShadows(ShadowQuality::Disable);
    QualitySettings::setShadowResolution(ShadowResolution::VeryHigh);
    QualitySettings::setShadowNearPlaneOffset(7);
    PhysicsSettings::setGravity({1, 2, 3});
    PhysicsSettings::setSleepThreshold(0.5f);
    Application::ResetForTests();
    EXPECT_EQ(QualitySettings::qualityLevel(), 0);
    EXPECT_EQ(QualitySettings::levelSwitches(), 0);
    EXPECT_EQ(QualitySettings::pixelLightCount(), 4);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
    EXPECT_EQ(QualitySettings::shadowResolution(), ShadowResolution::Medium);
    EXPECT_FLOAT_EQ(QualitySettings::shadowNearPlaneOffset(), 2);
    EXPECT_EQ(PhysicsSettings::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_FLOAT_EQ(PhysicsSettings::sleepThreshold(), 0.005f);
}

}  // namespace
