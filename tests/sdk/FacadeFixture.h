#pragma once
// The SDK facades' tests: the framework fixture with the stand-in Android library
// (empty profile and record), logging on with every channel, and the SDK layer
// started on demand.
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "sdk/AppInfoManager.h"
#include "sdk/AppUserManager.h"
#include "sdk/SDKToolManager.h"
#include "sdk/SdkBridge.h"
#include "sdk/ZelSDKManager.h"
#include "tests/support/FrameworkTest.h"

namespace SdkTest {

class FacadeTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Reset();
    }
    // A fresh SDK manager and stand-in library (the report reader starts afresh with
    // it), logging on with every channel.
    void Reset() {
        GameFramework::SdkBridge::ResetForTests();
        GameFramework::SdkBridge::Register();
        GameFramework::AppSetting::IsIgnoreSDK = false;
        GameFramework::AppSetting::SetEPlatformType(GameFramework::EReleasePlatform::RPAndroid);
        if (!GameFramework::CLog::IsShowLog()) GameFramework::CLog::SetIsShowLog(true);
        GameFramework::CLog::ActiveLogTag(static_cast<GameFramework::LogTAG>(-1));
        reports = TestSupport::RecordingReports();
    }
    // Starts the SDK layer and runs its first frame.
    static void Start() {
        GameFramework::ZelSDKManager::InitSDK();
        Engine::EngineLoop::Step();
    }
    static GameFramework::SDKToolManager* Tools() { return GameFramework::SDKToolManager::Instance(); }
    static GameFramework::AppInfoManager* Info() { return GameFramework::AppInfoManager::Instance(); }
    static GameFramework::AppUserManager* User() { return GameFramework::AppUserManager::Instance(); }
};

}  // namespace SdkTest
