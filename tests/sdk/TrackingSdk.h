#pragma once
// An other-platform SDK (native mode) that answers tracking states, online
// parameters and the review switch, and records the tracking request, the settings
// page, the age alert and once-only events; and the fixture that starts the SDK
// layer with it (game "Puzzle", a fresh user store).
#include <map>
#include <string>
#include <vector>

#include "data/userdata/UserDataPrefs.h"
#include "platform/AndroidLibrary.h"
#include "sdk/ISDK.h"
#include "tests/sdk/FacadeFixture.h"

namespace SdkTest {

struct TrackingSdk : GameFramework::ISDK {
    int32_t tracking = 0;
    bool review = false;
    std::map<std::string, std::string> params;
    std::vector<std::string> calls;

    int32_t GetATTrackStateStatic() override { return tracking; }
    void ShowAllowedUserATTrackStatic() override { calls.push_back("request"); }
    void ShowPreferences() override { calls.push_back("settings"); }
    int32_t GetDesignModeStatic() override { return review ? 1 : 0; }
    GameFramework::SdkText GetOnlineConfigParams(const GameFramework::SdkText& key) override {
        const auto it = params.find(key.value_or(""));
        return it == params.end() ? GameFramework::SdkText() : GameFramework::SdkText(it->second);
    }
    void OnEventOnlyOnce(const GameFramework::SdkText& id, const GameFramework::SdkText& label) override {
        calls.push_back("once:" + id.value_or("") + " " + label.value_or(""));
    }
};

class TrackingTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        StartNative(false);
    }
    void TearDown() override {
        if (GameFramework::ZelSDKManager::Instance()) GameFramework::ZelSDKManager::Instance()->OtherPlatformSdk(nullptr);
        GameFramework::AppSetting::SetEPlatformType(GameFramework::EReleasePlatform::RPAndroid);
        FacadeTest::TearDown();
    }
    // A fresh SDK layer in native mode with the SDK above, under review or not.
    void StartNative(bool underReview) {
        if (GameFramework::ZelSDKManager::Instance()) GameFramework::ZelSDKManager::Instance()->OtherPlatformSdk(nullptr);
        Reset();
        sdk = TrackingSdk{};
        sdk.review = underReview;
        GameFramework::AppSetting::SetMineGameName("Puzzle");
        GameFramework::UserDataPrefs::ResetForTests(true);
        Engine::AndroidLibrary::Answer("getDesignModeStatic", int32_t{underReview ? 1 : 0});
        Start();
        GameFramework::AppSetting::SetEPlatformType(GameFramework::EReleasePlatform::RPWebGL_DY);
        GameFramework::ZelSDKManager::Instance()->OtherPlatformSdk(&sdk);
    }
    TrackingSdk sdk;
};

}  // namespace SdkTest
