// The engine's quality and physics settings sinks: level switches, the layer
// collision matrix and the reset.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Log.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace {

// Changes the engine-wide quality and physics settings through their static setters and reads them
// back. The fixture adds nothing to EngineTest. Because the settings belong to no object, a
// changed value stays until something resets it, which is why the reset has its own test.
class ApplicationTest : public TestSupport::EngineTest {};

TEST_F(ApplicationTest, QualityLevelSwitchStaysInTheLevelRangeAndKeepsItsExpensiveFlag) {
    struct Case {
        int asked;
        bool expensive;
        int level;
    };
    // A request outside the range goes to the nearest level: -1 gives 0 and 9 gives the last
    // level.
    const Case cases[] = {{3, false, 3}, {5, true, 5}, {-1, true, 0}, {9, false, QualitySettings::levelCount() - 1}};
    // The count is compared with its value at the start, so the test doesn't depend on earlier
    // switches. Requests that had to be clamped count as switches too.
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
    // Each value set here differs from the default expected below; otherwise a reset that skipped
    // a setting would still pass.
    QualitySettings::SetQualityLevel(4, false);
    QualitySettings::setPixelLightCount(0);
    QualitySettings::setShadows(ShadowQuality::Disable);
    QualitySettings::setShadowResolution(ShadowResolution::VeryHigh);
    QualitySettings::setShadowNearPlaneOffset(7);
    PhysicsSettings::setGravity({1, 2, 3});
    PhysicsSettings::setSleepThreshold(0.5f);
    PhysicsSettings::IgnoreLayerCollision(3, 4);
    Application::ResetForTests();
    EXPECT_FALSE(PhysicsSettings::GetIgnoreLayerCollision(3, 4));
    EXPECT_EQ(QualitySettings::qualityLevel(), 0);
    // The switch to level 4 had raised this count, so the reset must clear the count as well as
    // the level.
    EXPECT_EQ(QualitySettings::levelSwitches(), 0);
    EXPECT_EQ(QualitySettings::pixelLightCount(), 4);
    EXPECT_EQ(QualitySettings::shadows(), ShadowQuality::All);
    EXPECT_EQ(QualitySettings::shadowResolution(), ShadowResolution::Medium);
    EXPECT_FLOAT_EQ(QualitySettings::shadowNearPlaneOffset(), 2);
    EXPECT_EQ(PhysicsSettings::gravity(), Vector3(0, -9.81f, 0));
    EXPECT_FLOAT_EQ(PhysicsSettings::sleepThreshold(), 0.005f);
}

TEST_F(ApplicationTest, LayerCollisionMatrixIsSymmetricAndKeepsToTheThirtyTwoLayers) {
    for (int a = 0; a < PhysicsSettings::kLayerCount; ++a)
        for (int b = 0; b < PhysicsSettings::kLayerCount; ++b) ASSERT_FALSE(PhysicsSettings::GetIgnoreLayerCollision(a, b));
    // The pairs cover an ordinary one, the two outermost layers, given higher number first, and a
    // layer paired with itself.
    PhysicsSettings::IgnoreLayerCollision(8, 9);
    PhysicsSettings::IgnoreLayerCollision(31, 0);
    PhysicsSettings::IgnoreLayerCollision(5, 5);
    struct Case {
        int a, b;
        bool ignored;
    };
    const Case cases[] = {{8, 9, true}, {9, 8, true}, {0, 31, true}, {31, 0, true}, {5, 5, true},
                          {8, 10, false}, {0, 0, false}, {30, 31, false}};
    for (const Case& c : cases) EXPECT_EQ(PhysicsSettings::GetIgnoreLayerCollision(c.a, c.b), c.ignored) << c.a << "," << c.b;
    // Cleared with the layers swapped, since both orders name the same entry.
    PhysicsSettings::IgnoreLayerCollision(9, 8, false);
    EXPECT_FALSE(PhysicsSettings::GetIgnoreLayerCollision(8, 9));
    // Outside the layers: an error line each, nothing changed, nothing ignored.
    LogCapture log;
    for (const auto& [a, b] : {std::pair{32, 1}, std::pair{1, -1}, std::pair{40, 1}}) {
        PhysicsSettings::IgnoreLayerCollision(a, b);
        EXPECT_FALSE(PhysicsSettings::GetIgnoreLayerCollision(a, b));
    }
    // Each bad pair goes through both the setter and the query, yet only one line per pair is
    // expected.
    EXPECT_EQ(log.Lines(LogType::Error).size(), 3u);
    EXPECT_TRUE(log.Contains("layer numbers must be between 0 and 31"));
    // 40 is 8 modulo 32, so a layer number that wrapped round instead of being refused would have
    // marked the pair 8 and 1.
    EXPECT_FALSE(PhysicsSettings::GetIgnoreLayerCollision(1, 8));
}

}  // namespace
