#pragma once
// The SDK tests' fixture: a fresh engine, the stand-in Android library with an empty
// profile and record, a fresh SDK manager, logging on with every channel.
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "sdk/SdkBridge.h"
#include "sdk/ZelSDKManager.h"
#include "tests/support/TestSupport.h"

namespace SdkTest {

class SdkFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Reset();
        if (!GameFramework::CLog::IsShowLog()) GameFramework::CLog::SetIsShowLog(true);
        GameFramework::CLog::ActiveLogTag(static_cast<GameFramework::LogTAG>(-1));
    }
    void TearDown() override {
        Reset();
        EngineTest::TearDown();
    }
    static void Reset() {
        GameFramework::SdkBridge::ResetForTests();
        Engine::AndroidLibrary::ResetForTests();
        GameFramework::SdkBridge::Register();
        GameFramework::AppSetting::IsIgnoreSDK = false;
        GameFramework::AppSetting::SetEPlatformType(GameFramework::EReleasePlatform::RPAndroid);
    }
};

}  // namespace SdkTest
