// The system profile: defaults, the device profile's "system" section read by
// member name, and the switches of the sensors and the location service.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "platform/AndroidLibrary.h"
#include "platform/SystemProfile.h"
#include "tests/platform/PlatformTestUtil.h"

namespace SystemProfileTests {
namespace {

using namespace Engine;

// Checks that a JSON device profile overrides the built-in system values member by member, and
// that the location and sensor switches change the reported state. The tests load a profile or
// call a switch, then read the result back through SystemInfo. They work on one shared profile,
// which a new load or a reset returns to its defaults.
class SystemProfileTest : public PlatformTest::PlatformFixture {};

TEST_F(SystemProfileTest, TheDeviceProfileSectionReplacesOnlyTheMembersItNames) {
    const std::string profile = R"({"system":{
        "device":{"deviceModel":"Pixel Test","processorCount":"eight","batteryLevel":-1},
        "screen":{"cutouts":[{"x":440,"y":2255,"width":200,"height":85}],"sleepTimeout":-1},
        "quality":{"names":["Fast","Good"]}}})";
    std::string error;
    ASSERT_TRUE(AndroidLibrary::LoadProfile(profile, &error)) << error;
    const SystemProfile& p = SystemInfo::Profile();
    EXPECT_EQ(p.device.deviceModel, "Pixel Test");
    EXPECT_EQ(p.device.processorCount, 8) << "a member of another kind keeps the default";
    EXPECT_FLOAT_EQ(p.device.batteryLevel, -1);
    EXPECT_EQ(p.device.deviceName, "stand-in phone");
    ASSERT_EQ(p.screen.cutouts.size(), 1u);
    EXPECT_FLOAT_EQ(p.screen.cutouts[0].height, 85);
    EXPECT_EQ(p.screen.sleepTimeout, -1);
    // The list of names is replaced as a whole, not merged: with two names given, index 2 is
    // already past the end and yields an empty string, as a negative index does.
    EXPECT_EQ(SystemInfo::QualityLevelName(1), "Good");
    EXPECT_EQ(SystemInfo::QualityLevelName(2), "");
    EXPECT_EQ(SystemInfo::QualityLevelName(-1), "");

    // A profile without the section brings the defaults back.
    ASSERT_TRUE(AndroidLibrary::LoadProfile(R"({"gameName":"x"})", &error)) << error;
    EXPECT_EQ(SystemInfo::Profile().device.deviceModel, "Vantor StandIn");
    EXPECT_EQ(SystemInfo::QualityLevelName(5), "Ultra");
}

TEST_F(SystemProfileTest, SensorsAndTheLocationServiceSwitch) {
    // Taken by reference, so the changes made by the calls below show up in p without fetching it
    // again.
    SystemProfile& p = SystemInfo::Profile();
    EXPECT_EQ(p.location.status, "Stopped");
    SystemInfo::StartLocation(10, 10);
    EXPECT_EQ(p.location.status, "Running");
    EXPECT_FLOAT_EQ(p.location.desiredAccuracy, 10);
    EXPECT_FLOAT_EQ(p.location.updateDistance, 10);
    SystemInfo::StopLocation();
    EXPECT_EQ(p.location.status, "Stopped");
    // With the user's permission off, a start ends in Failed instead of Running.
    p.location.isEnabledByUser = false;
    SystemInfo::StartLocation(5, 1);
    EXPECT_EQ(p.location.status, "Failed");

    EXPECT_FALSE(p.gyroscope.enabled);
    SystemInfo::SetGyroscopeEnabled(true);
    SystemInfo::SetCompassEnabled(true);
    EXPECT_TRUE(p.gyroscope.enabled);
    EXPECT_TRUE(p.compass.enabled);
    SystemInfo::ResetForTests();
    // Fetched anew after the reset, which must switch the gyroscope off again.
    EXPECT_FALSE(SystemInfo::Profile().gyroscope.enabled);
}

}  // namespace
}  // namespace SystemProfileTests
