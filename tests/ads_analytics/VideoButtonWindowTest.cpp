// A rewarded-video button as a game ships it: a UI button in a window template of a
// packed game, opened through the UI module, tapped through the event system while
// the platform has a video ready; the device profile's scenario answers the video
// three frames after it was asked for.
#include <boost/json.hpp>

#include <string>
#include <vector>

#include "ads_analytics/UIVideoBtn.h"
#include "ads_analytics/VideoBtnManager.h"
#include "core/log/CLog.h"
#include "data/userdata/GlobalData.h"
#include "platform/AndroidLibrary.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "sdk/SdkBridge.h"
#include "sdk/ZelSDKManager.h"
#include "tests/resources/queued/QueuedFixture.h"
#include "ui/window/BaseUI.h"
#include "ui/window/UIModule.h"
#include "ui/window/UITemplateLoader.h"

namespace VideoButtonWindowTests {
namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;
using Engine::GameObject;

class VideoOfferUI : public BaseUI {};

class VideoButtonWindowTest : public QueuedFixture {
protected:
    void TearDown() override {
        GlobalData::SetIsLookVideo(false);
        SdkBridge::ResetForTests();
        AndroidLibrary::ResetForTests();
        QueuedFixture::TearDown();
    }
};

// The funnel as the platform saw it: video tracks, the JSON video events by id, the
// label events with their texts, and the video request with its flag.
std::vector<std::string> Funnel() {
    std::vector<std::string> out;
    for (const Engine::AndroidCallRecord& call : AndroidLibrary::Calls()) {
        const std::string m(call.methodName());
        const auto text = [&call](size_t i) -> std::string {
            if (i >= call.args.size()) return "?";
            if (const auto* t = std::get_if<Engine::AndroidText>(&call.args[i])) return *t ? **t : "null";
            if (const auto* n = std::get_if<int32_t>(&call.args[i])) return std::to_string(*n);
            return "?";
        };
        if (m == "trackVideoStatic") out.push_back("track " + text(0));
        else if (m == "showVideoStatic") out.push_back("showVideoStatic(" + text(0) + ")");
        else if (m == "onEvent") out.push_back("onEvent(" + text(0) + "," + text(1) + "," + text(2) + ")");
        else if (m == "onNewEvent" && text(0).starts_with("video_")) out.push_back(text(0));
    }
    return out;
}

TEST_F(VideoButtonWindowTest, AButtonInAPackedWindowPlaysItsVideoAndHandsOverTheResult) {
    Engine::LogCapture log;
    Engine::TypeRegistry::Register<VideoOfferUI, BaseUI>("AdsTests.VideoOffer.VideoOfferUI");
    auto files = QueuedFiles();
    files["UI/UIRoot.prefab"] = TestSupport::ReadFile(TestSupport::SourceDir() + "/content/puzzle/assets/UI/UIRoot.prefab");
    files["UI/VideoOffer/VideoOfferUI.prefab"] = R"({"name":"VideoOfferUI",
        "transform":{"kind":"rect","anchorMin":[0,0],"anchorMax":[1,1],"sizeDelta":[0,0]},
        "children":[{"name":"watch","transform":{"kind":"rect","sizeDelta":[300,120]},
          "components":[{"type":"Engine.Image"},{"type":"GameFramework.UIVideoBtn","fields":{"videoID":7}}]}]})";
    auto description = QueuedDescription();
    description["bundles"].as_array().push_back(boost::json::object{{"path", "UI/VideoOffer/VideoOfferUI.prefab"}});
    PackAndStart(description, files);
    Init();
    UITemplateLoader::ResetForTests();

    // The SDK layer over a device whose rewarded video is open and ready; the
    // platform ends a video three frames after it is asked for.
    SdkBridge::ResetForTests();
    AndroidLibrary::ResetForTests();
    SdkBridge::Register();
    AppSetting::IsIgnoreSDK = false;
    AppSetting::SetEPlatformType(EReleasePlatform::RPAndroid);
    std::string error;
    ASSERT_TRUE(AndroidLibrary::LoadProfile(R"({"switches":{"isShowVideoStatic":true,"isVideoReadyStatic":true},
        "answers":{"getDesignModeStatic":0},
        "scenario":[{"after":"showVideoStatic","frames":3,"method":"afterVideo",
                     "payload":{"videoFlag":"1","result":"0"}}]})",
                                            &error))
        << error;
    ZelSDKManager::InitSDK();
    Engine::EngineLoop::Step();
    GlobalData::SetJumpVideo(false);
    auto table = std::make_shared<VideoBtnManager::VideoBtnTable>();
    auto row = std::make_shared<VideoBtnData>();
    row->id = 7;
    row->VideFlag = VideFlag::Flag2;
    row->showType = BtnShowType::SingleShow;
    row->AudioId = -1;
    row->ReportLable = "revive";
    table->TryAdd(7, row);
    VideoBtnManager::SetVideoBtnData(table);

    // The UI module over a canvas of screen pixels with an event system.
    GameObject* canvas = GameObject::CreateWith<Engine::RectTransform>("UICanvas");
    canvas->setTag(UIModule::kCanvasTag);
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::GraphicRaycaster>();
    GameObject* camera = GameObject::Create("UICamera");
    camera->transform()->SetParent(canvas->transform(), false);
    camera->AddComponent<Engine::Camera>();
    GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    auto ui = UIModule::Get();
    ui->Init({});
    ASSERT_TRUE(RunUntil([&] { return ui->IsInitialized; }));
    auto window = ui->Show<VideoOfferUI>();
    ASSERT_TRUE(RunUntil([&] { return window->isInstance; })) << [&] {
        std::string all;
        for (const std::string& line : log.Lines()) all += line + "\n";
        return all;
    }();
    Engine::EngineLoop::RunFrames(70);  // the delayed reports of its first second

    Engine::Transform* watch = window->transform->Find("watch");
    ASSERT_NE(watch, nullptr);
    auto* button = watch->gameObject()->GetComponent<UIVideoBtn>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->btnstate, BtnState::Active);
    std::vector<bool> results;
    button->AddVideoPlayCallBack([&](bool success) { results.push_back(success); });
    AndroidLibrary::ClearCalls();

    // A tap on the button's centre.
    const Engine::Rect r = static_cast<Engine::RectTransform*>(watch)->worldRect();
    const Engine::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    Engine::Input::InjectTouch(Engine::Touch{0, at, {}, Engine::TouchPhase::Began});
    Engine::EngineLoop::Step();
    Engine::Input::InjectTouch(Engine::Touch{0, at, {}, Engine::TouchPhase::Ended});
    Engine::EngineLoop::Step();

    // The request reaches the platform after the facade's 0.2 s real-time wait.
    ASSERT_TRUE(RunUntil([] { return !AndroidLibrary::CallsOf("showVideoStatic").empty(); }, 60));
    const int64_t asked = AndroidLibrary::CallsOf("showVideoStatic").front()->frame;
    EXPECT_TRUE(GlobalData::IsLookVideo());
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }, 10));
    EXPECT_EQ(Engine::Time::frameCount() - asked, 3);
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_FALSE(GlobalData::IsLookVideo());

    const std::vector<std::string> expected = {"track 3",
                                               "video_click",
                                               "video_play",
                                               "showVideoStatic(1)",
                                               "video_success",
                                               "onEvent(videoalive,puzzle,1)",
                                               "onEvent(videoalive_puzzle,revive,1)"};
    EXPECT_EQ(Funnel(), expected);
    ui->Shutdown();
}

}  // namespace
}  // namespace VideoButtonWindowTests
