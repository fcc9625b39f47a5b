// The SDK tools facade shows toasts through its sink, unless the SDK layer is off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/AppSetting.h"
#include "sdk/SDKToolManager.h"
#include "serialization/files/FileErrors.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

class SDKToolManagerTest : public TestSupport::FrameworkTest {};

TEST_F(SDKToolManagerTest, ToastsGoToTheSinkWhileTheSdkLayerIsOn) {
    SDKToolManager::Instance().ShowToast("a");
    // The file store's toast arrives through the installed route.
    FileErrors::ShowToast("GF.SaveDataError");
    AppSetting::IsIgnoreSDK = true;
    SDKToolManager::Instance().ShowToast("ignored");
    AppSetting::IsIgnoreSDK = false;
    EXPECT_EQ(toasts.shown, (std::vector<std::string>{"a", "GF.SaveDataError"}));
}

TEST_F(SDKToolManagerTest, ResetGivesFreshFieldsAndKeepsTheSink) {
    SDKToolManager::Instance().IsDebugVer = false;
    SDKToolManager::Instance().DaysByFirstLaunch = 7;
    SDKToolManager::ResetForTests();
    EXPECT_TRUE(SDKToolManager::Instance().IsDebugVer);
    EXPECT_EQ(SDKToolManager::Instance().GetDaysByFirstLaunch(), 0);
    SDKToolManager::Instance().ShowToast("kept");
    EXPECT_EQ(toasts.shown, (std::vector<std::string>{"kept"}));
}

}  // namespace
