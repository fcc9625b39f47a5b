// The SDK tools facade shows toasts through its sink, unless the SDK layer is off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/AppSetting.h"
#include "platform/AndroidLibrary.h"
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
    SDKToolManager::ResetForTests();
    EXPECT_TRUE(SDKToolManager::Instance().IsDebugVer);
    SDKToolManager::Instance().ShowToast("kept");
    EXPECT_EQ(toasts.shown, (std::vector<std::string>{"kept"}));
}

TEST_F(SDKToolManagerTest, RoutedCallsReachTheStandInLibrary) {
    Engine::AndroidLibrary::Answer("getDaysByFirstLaunch", int32_t{7});
    EXPECT_EQ(SDKToolManager::Instance().GetDaysByFirstLaunch(), 7);
    SDKToolManager::Instance().ShowToast("hello");
    SDKToolManager::Instance().ShowExitDialog();
    SDKToolManager::Instance().ReportException(1, "E", "m", std::nullopt, false);
    std::vector<std::string> methods;
    for (const auto& call : Engine::AndroidLibrary::Calls()) methods.emplace_back(call.methodName());
    EXPECT_EQ(methods, (std::vector<std::string>{"getDaysByFirstLaunch", "showToast", "showExitDialog", "reportException"}));
    Engine::AndroidLibrary::ClearCalls();
    AppSetting::IsIgnoreSDK = true;
    EXPECT_EQ(SDKToolManager::Instance().GetDaysByFirstLaunch(), 0);
    SDKToolManager::Instance().ShowExitDialog();
    AppSetting::IsIgnoreSDK = false;
    EXPECT_TRUE(Engine::AndroidLibrary::Calls().empty());
}

}  // namespace
