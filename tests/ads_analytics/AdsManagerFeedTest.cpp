// The native feed ad: both forms of the show with the platform's states, the frame's
// rectangles on a 1080 x 1920 screen through a UI camera, the removal, the
// platform's big-ad callback, the re-placing after a screen-size change and a show
// over a shown ad.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "tests/ads_analytics/AdsFixture.h"
#include "ui/window/UIModule.h"
#include "ui/window/UIOutlet.h"

namespace AdsFeedTests {
namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;
using Engine::AndroidValue;
using Engine::GameObject;
using Values = std::vector<AndroidValue>;
using Ints = std::vector<int32_t>;

// A feed-ad frame on the default 1080 x 1920 screen: the root's top-left corner at
// (100, 300) from the screen's top-left, 800 x 400; the picture 20 px right and
// 40 px down from it, 200 x 100; the footer along the root's bottom, 800 x 100.
struct Frame {
    GameObject* root = nullptr;
    GameObject* picture = nullptr;
    GameObject* footer = nullptr;
    GameObject* mask = nullptr;
    GameObject* snowflake = nullptr;
    GameObject* afterAd = nullptr;
    Engine::Text* text = nullptr;

    Engine::RectTransform* Root() const { return static_cast<Engine::RectTransform*>(root->transform()); }
    Engine::Image* PictureImage() const { return picture->GetComponent<Engine::Image>(); }
    Engine::Image* FooterImage() const { return footer->GetComponent<Engine::Image>(); }
};

GameObject* Node(const std::string& name, GameObject* parent, Engine::Vector2 centre, Engine::Vector2 size) {
    GameObject* go = GameObject::CreateWith<Engine::RectTransform>(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    auto* rt = static_cast<Engine::RectTransform*>(go->transform());
    rt->sizeDelta = size;
    rt->anchoredPosition = centre;  // the root: world; a child: from the parent's centre
    return go;
}

Frame MakeFrame(bool withMask, bool withOutlets) {
    Frame f;
    f.root = Node("feed", nullptr, {500, 1420}, {800, 400});
    f.picture = Node("PictureRect", f.root, {-280, 110}, {200, 100});
    f.picture->AddComponent<Engine::Image>();
    GameObject* title = Node("title", f.picture, {0, 0}, {200, 30});
    f.text = title->AddComponent<Engine::Text>();
    if (withMask) {
        f.mask = Node("PictureMask", f.picture, {0, 0}, {200, 100});
        f.mask->AddComponent<Engine::Image>();
    }
    f.footer = Node("FooterRect", f.root, {0, -150}, {800, 100});
    f.footer->AddComponent<Engine::Image>();
    f.snowflake = Node("SnowflakeImg", f.root, {0, 0}, {50, 50});
    f.snowflake->AddComponent<Engine::Image>();
    f.afterAd = Node("afterAd", f.root, {0, 0}, {800, 400});
    if (withOutlets) {
        auto* outlet = f.root->AddComponent<UIOutlet>();
        for (GameObject* go : {f.afterAd, f.picture, f.footer, f.mask, f.snowflake})
            outlet->OutletInfos.push_back(OutletInfo{go->name(), "GameObject", go});
    }
    return f;
}

class AdsManagerFeedTest : public AdsTest::AdsFixture {
protected:
    // The SDK started, a UI camera that sees world points as screen pixels.
    void StartWithCamera() {
        Start();
        GameObject* cam = GameObject::Create("UICamera");
        cam->transform()->setLocalPosition({540, 960, -10});
        auto* camera = cam->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 960;
        UIModule::Get()->UICamera = camera;
    }
    // Everything switched the other way from what a show leaves.
    static void Scramble(const Frame& f) {
        f.PictureImage()->setEnabled(true);
        f.FooterImage()->setEnabled(true);
        f.picture->SetActive(true);
        f.footer->SetActive(true);
        if (f.mask) f.mask->SetActive(true);
        f.snowflake->SetActive(true);
        f.afterAd->SetActive(true);
        f.text->color.a = 1;
    }
    static std::vector<std::string> Methods() {
        std::vector<std::string> out;
        for (const auto& r : AndroidLibrary::Calls()) out.emplace_back(r.methodName());
        return out;
    }
};

// What each state leaves on the frame: the picture, the cover, the footer (their
// images in the first form, their objects in the second) and "afterAd".
TEST_F(AdsManagerFeedTest, BothFormsInEachState) {
    struct Case {
        int32_t state;
        bool removeAds;
        bool picture, mask, footer, afterAd;
        bool shown;
    };
    const std::vector<Case> cases = {
        {0, false, true, false, false, false, false},
        {1, false, false, true, false, false, true},
        {2, false, false, true, true, false, true},
        {3, false, true, false, true, true, true},
        {3, true, true, false, false, false, false},  // ads removed: as state 0
    };
    for (const bool second : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(second ? "second form, state " : "first form, state ") +
                         std::to_string(c.state) + (c.removeAds ? ", ads removed" : ""));
            Fresh();
            AndroidLibrary::Answer("getAdsStatusStatic", c.state);
            AndroidLibrary::Answer("getRemoveAdsState", int32_t{c.removeAds ? 1 : 0});
            AndroidLibrary::Answer("showAdsStatic", int32_t{7});
            StartWithCamera();
            const Frame f = MakeFrame(true, second);
            Scramble(f);
            Engine::LogCapture log;
            const int32_t id = second ? Ads().ShowInformationFlowNew(f.Root(), 5) : Ads().ShowInformationFlow(f.Root());
            EXPECT_EQ(id, c.shown ? 7 : -1);
            EXPECT_EQ(Ads().currInformationFlowId, c.shown ? 7 : -1);
            EXPECT_EQ(Ads().isUseNewInfoFlow, second);
            EXPECT_EQ(Ads().LstInformationFlowRoot.get(), f.Root());
            EXPECT_EQ(ArgsOf("getAdsStatusStatic"), (std::vector<Values>{{int32_t{second ? 5 : 2}, int32_t{99}}}));
            EXPECT_EQ(AndroidLibrary::CallsOf("showAdsStatic").size(), c.shown ? 1u : 0u);
            EXPECT_TRUE(log.Contains("Ads:信息流状态=====" + std::to_string(c.removeAds ? 0 : c.state)));
            EXPECT_EQ(log.Contains("Ads:去除广告，信息流状态设置成0"), second && c.removeAds);
            EXPECT_FALSE(f.snowflake->activeSelf());
            EXPECT_EQ(f.mask->activeSelf(), c.mask);
            if (second) {
                EXPECT_EQ(f.picture->activeSelf(), c.picture);
                EXPECT_EQ(f.footer->activeSelf(), c.footer);
                EXPECT_EQ(f.afterAd->activeSelf(), c.afterAd);
                EXPECT_TRUE(f.PictureImage()->enabled());
                EXPECT_FLOAT_EQ(f.text->color.a, 1);
            } else {
                EXPECT_EQ(f.PictureImage()->enabled(), c.picture);
                EXPECT_EQ(f.FooterImage()->enabled(), c.footer);
                EXPECT_TRUE(f.picture->activeSelf());
                EXPECT_TRUE(f.afterAd->activeSelf());  // not part of the first form
                EXPECT_FLOAT_EQ(f.text->color.a, c.state == 3 && !c.removeAds ? 1.0f : 0.0f);
            }
        }
    }
}

// The frame on a 1080 x 1920 screen: the root at (100, 300), the picture 20 px right
// and 40 px down of it, both forms, with the colours handed over.
TEST_F(AdsManagerFeedTest, RectanglesThroughTheUICamera) {
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second form" : "first form");
        Fresh();
        AndroidLibrary::Answer("getAdsStatusStatic", int32_t{2});
        AndroidLibrary::Answer("showAdsStatic", int32_t{3});
        StartWithCamera();
        Ads().SetInformationFlowUIColor(1, 2, 3, 4, 5, 6, 7, 8, 9);
        const Frame f = MakeFrame(true, second);
        EXPECT_EQ(AdsManager::CalculationPlatformRect(f.Root()), (Ints{100, 300, 800, 400}));
        if (second)
            Ads().ShowInformationFlowNew(f.Root(), 5);
        else
            Ads().ShowInformationFlow(f.Root());
        const Values expected = {int32_t{second ? 5 : 2}, int32_t{99}, Ints{100, 300, 800, 400}, Ints{20, 40, 200, 100},
                                 Ints{0, 300, 800, 100}, Ints{1, 2, 3}, Ints{4, 5, 6}, Ints{7, 8, 9}};
        EXPECT_EQ(ArgsOf("showAdsStatic"), std::vector<Values>{expected});
    }
}

TEST_F(AdsManagerFeedTest, AMissingCoverIsMadeToFillThePicture) {
    AndroidLibrary::Answer("getAdsStatusStatic", int32_t{1});
    StartWithCamera();
    const Frame f = MakeFrame(false, false);
    ASSERT_EQ(f.picture->transform()->Find("PictureMask"), nullptr);
    Ads().ShowInformationFlow(f.Root());
    Engine::Transform* made = f.picture->transform()->Find("PictureMask");
    ASSERT_NE(made, nullptr);
    auto* rt = dynamic_cast<Engine::RectTransform*>(made);
    ASSERT_NE(rt, nullptr);
    EXPECT_NE(made->GetComponent<Engine::Image>(), nullptr);
    EXPECT_TRUE(made->gameObject()->activeSelf());  // state 1 shows the cover
    EXPECT_EQ(rt->localScale(), Engine::Vector3::one());
    EXPECT_EQ(rt->anchorMin, Engine::Vector2(0, 0));
    EXPECT_EQ(rt->anchorMax, Engine::Vector2(1, 1));
    EXPECT_EQ(rt->offsetMin(), Engine::Vector2(0, 0));
    EXPECT_EQ(rt->offsetMax(), Engine::Vector2(0, 0));
    const Engine::Rect cover = rt->worldRect();
    const Engine::Rect picture = static_cast<Engine::RectTransform*>(f.picture->transform())->worldRect();
    EXPECT_EQ(cover.x, picture.x);
    EXPECT_EQ(cover.y, picture.y);
    EXPECT_EQ(cover.width, picture.width);
    EXPECT_EQ(cover.height, picture.height);
}

// A frame without its picture or footer (or none at all) is not asked for.
TEST_F(AdsManagerFeedTest, AFrameWithoutItsPartsIsNotShown) {
    AndroidLibrary::Answer("getAdsStatusStatic", int32_t{2});
    Start();
    GameObject* bare = Node("bare", nullptr, {500, 500}, {100, 100});
    auto* root = static_cast<Engine::RectTransform*>(bare->transform());
    Engine::LogCapture log;
    EXPECT_EQ(Ads().ShowInformationFlow(root), -1);
    EXPECT_EQ(Ads().ShowInformationFlowNew(root, 5), -1);
    EXPECT_EQ(Ads().ShowInformationFlow(nullptr), -1);
    EXPECT_EQ(log.Count("Ads:信息流缺少PictureRect或FooterRect"), 3u);
    EXPECT_TRUE(AndroidLibrary::CallsOf("getAdsStatusStatic").empty());
    EXPECT_EQ(Ads().currInformationFlowId, -1);
}

TEST_F(AdsManagerFeedTest, RemovalTakesTheAdOnScreen) {
    Start();
    Ads().currInformationFlowId = 7;
    Engine::LogCapture log;
    Ads().RemoveInformationFlow(-1);
    EXPECT_TRUE(AndroidLibrary::CallsOf("removeAdsWidgetStatic").empty());
    EXPECT_EQ(Ads().currInformationFlowId, 7);
    Ads().RemoveInformationFlow(5);
    EXPECT_EQ(ArgsOf("removeAdsWidgetStatic"), std::vector<Values>{{int32_t{7}}});
    EXPECT_TRUE(log.Contains("Ads:InformationFlow====移除信息流[7]"));
    EXPECT_EQ(Ads().currInformationFlowId, -1);
}

// The platform's big-ad result on a shown ad in either form, then a screen-size
// change: result 2 only hides the placeholder, and the ad comes back in its own form
// and scene; result 3 takes the ad away for good.
TEST_F(AdsManagerFeedTest, BigAdResultsThenAScreenSizeChange) {
    struct Case {
        bool second;
        const char* payload;
        bool removed;
    };
    const std::vector<Case> cases = {
        {false, R"({"result":"2"})", false},
        {false, R"({"result":"3"})", true},
        {true, R"({"result":2})", false},
        {true, R"({"result":3})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.second ? "second form " : "first form ") + c.payload);
        Fresh();
        AndroidLibrary::Answer("getAdsStatusStatic", int32_t{2});
        AndroidLibrary::AnswerSequence("showAdsStatic", {int32_t{7}, int32_t{8}});
        StartWithCamera();
        const Frame f = MakeFrame(true, c.second);
        if (c.second)
            Ads().ShowInformationFlowNew(f.Root(), 5);
        else
            Ads().ShowInformationFlow(f.Root());
        f.snowflake->SetActive(true);
        AndroidLibrary::ClearCalls();
        Engine::LogCapture log;
        Callback("requestGameOverBigAdsCallback", c.payload);
        EXPECT_TRUE(log.Contains(std::string("Ads:requestGameOverBigAdsCallback") + c.payload));
        EXPECT_EQ(ArgsOf("removeAdsWidgetStatic"), c.removed ? std::vector<Values>{{int32_t{7}}} : std::vector<Values>{});
        EXPECT_EQ(Ads().currInformationFlowId, c.removed ? -1 : 7);
        if (!c.removed) {
            EXPECT_FALSE(f.snowflake->activeSelf());
            EXPECT_TRUE(f.mask->activeSelf());  // the ad's frame stays as it was
        } else {
            EXPECT_TRUE(f.snowflake->activeSelf());
            EXPECT_FALSE(f.mask->activeSelf());
            if (c.second) {
                EXPECT_TRUE(f.picture->activeSelf());
                EXPECT_FALSE(f.footer->activeSelf());
                EXPECT_FALSE(f.afterAd->activeSelf());
            } else {
                EXPECT_TRUE(f.PictureImage()->enabled());
                EXPECT_FALSE(f.FooterImage()->enabled());
                EXPECT_FLOAT_EQ(f.text->color.a, 0);
            }
        }
        AndroidLibrary::ClearCalls();
        Callback("notifyScreenSizeChanged", "");
        EXPECT_TRUE(log.Contains("notifyScreenSizeChanged:"));
        Play(0.15f);
        EXPECT_TRUE(AndroidLibrary::Calls().empty());
        Play(0.1f);
        if (c.removed) {
            EXPECT_TRUE(log.Contains("Ads:InformationFlow====信息流还没有显示，不用处理分辨率变化导致信息流错位问题"));
            EXPECT_TRUE(AndroidLibrary::Calls().empty());
            continue;
        }
        EXPECT_TRUE(log.Contains(
            "Ads:InformationFlow====屏幕分辨率发生变化,关闭信息流。重新打开一次 Screen.height[1920] Screen.width[1080]"));
        EXPECT_EQ(Methods(), (std::vector<std::string>{"removeAdsWidgetStatic", "getAdsStatusStatic", "getRemoveAdsState",
                                                       "showAdsStatic"}));
        EXPECT_EQ(ArgsOf("removeAdsWidgetStatic"), std::vector<Values>{{int32_t{7}}});
        EXPECT_EQ(ArgsOf("getAdsStatusStatic"), (std::vector<Values>{{int32_t{c.second ? 5 : 2}, int32_t{99}}}));
        EXPECT_EQ(std::get<int32_t>(ArgsOf("showAdsStatic").at(0).at(0)), c.second ? 5 : 2);
        EXPECT_EQ(Ads().isUseNewInfoFlow, c.second);
        EXPECT_EQ(Ads().currInformationFlowId, 8);
    }
}

TEST_F(AdsManagerFeedTest, BigAdCallbackAndScreenSizeChangeWithoutAnAd) {
    Start();
    const Frame f = MakeFrame(true, false);
    Engine::LogCapture log;
    Callback("requestGameOverBigAdsCallback", R"({"result":"3"})");
    EXPECT_TRUE(log.Contains("Ads:请求移除信息流失败，信息流ID为小于0"));
    EXPECT_TRUE(f.snowflake->activeSelf());
    Callback("notifyScreenSizeChanged", "");
    Play(0.3f);
    EXPECT_EQ(log.Count("Ads:InformationFlow====信息流还没有显示，不用处理分辨率变化导致信息流错位问题"), 1u);
    EXPECT_FALSE(log.Contains("屏幕分辨率发生变化"));
    EXPECT_TRUE(AndroidLibrary::CallsOf("removeAdsWidgetStatic").empty());
    EXPECT_TRUE(AndroidLibrary::CallsOf("showAdsStatic").empty());
    // A text that is not JSON reads as result 0: the placeholder goes, the ad stays.
    Ads().currInformationFlowId = 4;
    Ads().LstInformationFlowRoot = f.Root();
    Callback("requestGameOverBigAdsCallback", "oops");
    EXPECT_FALSE(f.snowflake->activeSelf());
    EXPECT_EQ(Ads().currInformationFlowId, 4);
    EXPECT_TRUE(AndroidLibrary::CallsOf("removeAdsWidgetStatic").empty());
}

// A show while an ad is on screen takes the old widget away first, in either form.
TEST_F(AdsManagerFeedTest, AShowOverAShownAd) {
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second form over the first" : "first form over the first");
        Fresh();
        AndroidLibrary::Answer("getAdsStatusStatic", int32_t{2});
        AndroidLibrary::AnswerSequence("showAdsStatic", {int32_t{7}, int32_t{8}});
        StartWithCamera();
        const Frame a = MakeFrame(true, false);
        const Frame b = MakeFrame(true, true);
        EXPECT_EQ(Ads().ShowInformationFlow(a.Root()), 7);
        AndroidLibrary::ClearCalls();
        EXPECT_EQ(second ? Ads().ShowInformationFlowNew(b.Root(), 5) : Ads().ShowInformationFlow(b.Root()), 8);
        EXPECT_EQ(Methods(), (std::vector<std::string>{"removeAdsWidgetStatic", "getAdsStatusStatic", "getRemoveAdsState",
                                                       "showAdsStatic"}));
        EXPECT_EQ(ArgsOf("removeAdsWidgetStatic"), std::vector<Values>{{int32_t{7}}});
        EXPECT_EQ(Ads().currInformationFlowId, 8);
        EXPECT_EQ(Ads().LstInformationFlowRoot.get(), b.Root());
    }
}

// The routed feed-ad and draw-video calls: the platform's answers, or the defaults
// with the SDK switched off.
TEST_F(AdsManagerFeedTest, RoutedCalls) {
    AndroidLibrary::Answer("getAdsStatusStatic", int32_t{3});
    AndroidLibrary::Answer("showAdsStatic", int32_t{9});
    AndroidLibrary::Answer("delayShowBigAdsStatic", true);
    Start();
    EXPECT_EQ(AdsManager::GetAdsStatusStatic(1, 2), 3);
    EXPECT_EQ(AdsManager::ShowAdsStatic(1, 2, {}, {}, {}, {}, {}, {}), 9);
    AdsManager::SetAdsVisibleStatic(4, false);
    AdsManager::RequestGameOverBigAdsStatic();
    EXPECT_TRUE(AdsManager::DelayShowBigAdsStatic());
    EXPECT_EQ(ArgsOf("setAdsVisibleStatic"), (std::vector<Values>{{int32_t{4}, false}}));
    EXPECT_EQ(AndroidLibrary::CallsOf("requestGameOverBigAdsStatic").size(), 1u);
    AppSetting::IsIgnoreSDK = true;
    AndroidLibrary::ClearCalls();
    EXPECT_EQ(AdsManager::GetAdsStatusStatic(1, 2), 0);
    EXPECT_EQ(AdsManager::ShowAdsStatic(1, 2, {}, {}, {}, {}, {}, {}), 0);
    EXPECT_FALSE(AdsManager::DelayShowBigAdsStatic());
    AdsManager::RemoveAdsWidgetStatic(1);
    EXPECT_TRUE(AndroidLibrary::Calls().empty());
}

}  // namespace
}  // namespace AdsFeedTests
