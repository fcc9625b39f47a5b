#pragma once
// The ads facade's tests: the SDK facades' fixture with the ads facade's four
// messages recorded as "name" or "name(argument)", the Android library's callbacks
// sent by name to "ZelSDKManager", and play time run in frames.
#include <any>
#include <string>
#include <utility>
#include <vector>

#include "ads_analytics/AdsManager.h"
#include "core/events/MsgDispatcher.h"
#include "data/userdata/GlobalData.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "tests/sdk/FacadeFixture.h"

namespace AdsTest {

class AdsFixture : public SdkTest::FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        Fresh();
    }
    void TearDown() override {
        listeners_.clear();
        GameFramework::AppSetting::IsVersionPackage = false;
        FacadeTest::TearDown();
    }
    // A fresh SDK layer, not started, the messages listened to afresh.
    void Fresh() {
        listeners_.clear();
        Reset();
        GameFramework::AppSetting::IsVersionPackage = false;
        GameFramework::GlobalData::SetIsLookVideo(false);
        GameFramework::GlobalData::SetJumpVideo(false);
        Engine::Time::setTimeScale(1);
        messages.clear();
        for (const char* name : {"GF_ShowInterst", "GF_ShowAdsVideo", "GF_AdsPlayCallBack", "VideoButtonStatus"}) {
            const std::string label = name;
            listeners_.push_back(GameFramework::MsgDispatcher::AddScopedEventListener(
                name, GameFramework::MsgDispatcher::EventHandler([this, label](GameFramework::ObjectArray* args) {
                    messages.push_back(label + Arguments(args));
                })));
        }
    }
    static GameFramework::AdsManager& Ads() { return *GameFramework::AdsManager::Instance(); }
    // The callback by name on the SDK object, delivered in the next frame.
    static void Callback(const std::string& method, const std::string& payload) {
        Engine::AndroidLibrary::SendCallback(Engine::AndroidLibrary::kSdkObject, method, payload);
        Engine::EngineLoop::Step();
    }
    // Frames of 1/60 s (unscaled and real) until the seconds have passed.
    static void Play(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        Engine::EngineLoop::RunFrames(frames);
    }
    std::vector<std::string> TakeMessages() { return std::exchange(messages, {}); }
    // The arguments of every call of the method, in order.
    static std::vector<std::vector<Engine::AndroidValue>> ArgsOf(std::string_view method) {
        std::vector<std::vector<Engine::AndroidValue>> out;
        for (const Engine::AndroidCallRecord* r : Engine::AndroidLibrary::CallsOf(method)) out.push_back(r->args);
        return out;
    }

    std::vector<std::string> messages;

private:
    static std::string Arguments(const GameFramework::ObjectArray* args) {
        if (!args || args->empty()) return "";
        std::string out = "(";
        for (size_t i = 0; i < args->size(); ++i) {
            const std::any& a = (*args)[i];
            if (i) out += ",";
            if (const bool* b = std::any_cast<bool>(&a)) out += *b ? "True" : "False";
            else if (const std::string* s = std::any_cast<std::string>(&a)) out += *s;
            else out += "?";
        }
        return out + ")";
    }
    std::vector<GameFramework::MsgDispatcher::ScopedListener> listeners_;
};

}  // namespace AdsTest
