// The user facade's rating gate (its refusals in order, the day rule, the rewarded
// variants), its three ways of opening the rating prompt, and the rewarded-review
// procedure (one choice, the store rating and the reward five real seconds later).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/UpdateManager.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "sdk/EvaluateHooks.h"
#include "sdk/SDKExtension.h"
#include "tests/sdk/FacadeFixture.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;
using Engine::AndroidText;
using Engine::LogCapture;

constexpr int32_t kToday = 7;

// What reached the prompt window.
struct Opened {
    std::string variant;
    Engine::GameObject* view = nullptr;
    bool hasClose = false;
};

class AppUserEvaluateTest : public SdkTest::FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        UserDataPrefs::ResetForTests(true);
        AndroidLibrary::Answer("getDaysByFirstLaunch", kToday);
        Start();
        EvaluateHooks::Show = [this](const std::string& variant, Engine::GameObject* view, std::function<void()> close) {
            opened.push_back({variant, view, static_cast<bool>(close)});
        };
    }
    // Every check of the gate passes with this variant.
    void OpenGate(const std::string& variant = "2.5") {
        AndroidLibrary::Answer("getOnlineConfigParams", AndroidText(variant));
        AndroidLibrary::Answer("getNetworkingStateStatic", int32_t{1});
        AndroidLibrary::Answer("getDurationTimeStatic", int32_t{60});
        GlobalData::SetIsShowEvaluate(0);
        GlobalData::SetLastShowEvaluateUIDay(kToday - 1);
        ZelSDKManager::Instance()->SetSDKFunctionState(SDKOpenFunction::ShowEvaluate, true);
        ZelSDKManager::Instance()->SetSDKFunctionState(SDKOpenFunction::DesignMode, true);
        User()->FirstEvaluateTimes = 1;
    }
    // The template "Evaluate<suffix>" among the built-in resources, as a copy of
    // the shipped group A view.
    void ShipView(const std::string& name) {
        TestSupport::WriteFile(dataDir() + "/Resources/" + name + ".prefab",
                               TestSupport::ReadFile(TestSupport::SourceDir() + "/content/Resources/EvaluateA.prefab"));
    }
    TestSupport::WithoutHook<EvaluateHooks::ShowFn> savedHook{EvaluateHooks::Show};
    std::vector<Opened> opened;
};

// Each check refuses with its line while the ones before it pass; mending one
// moves the refusal to the next. The last row passes.
TEST_F(AppUserEvaluateTest, TheGateRefusesOneCheckAtATimeInOrder) {
    AndroidLibrary::Answer("getOnlineConfigParams", AndroidText("0"));
    ZelSDKManager::Instance()->SetSDKFunctionState(SDKOpenFunction::ShowEvaluate, false);
    ZelSDKManager::Instance()->SetSDKFunctionState(SDKOpenFunction::DesignMode, false);
    GlobalData::SetIsShowEvaluate(1);
    GlobalData::SetLastShowEvaluateUIDay(kToday);
    User()->FirstEvaluateTimes = 1;
    struct Step {
        const char* refusal;  // nullptr: the gate passes
        std::function<void()> mend;
    };
    const Step steps[] = {
        {"显示评价失败----网络未打开", [] { AndroidLibrary::Answer("getNetworkingStateStatic", int32_t{1}); }},
        {"显示评价失败----已经弹出了评价", [] { GlobalData::SetIsShowEvaluate(0); }},
        {"显示评价失败----今天已经弹出了评价了", [] { GlobalData::SetLastShowEvaluateUIDay(kToday - 1); }},
        {"显示评价失败----评价开关被关闭",
         [] { ZelSDKManager::Instance()->SetSDKFunctionState(SDKOpenFunction::ShowEvaluate, true); }},
        {"显示评价失败----pingjia2020在线参数为0", [] { AndroidLibrary::Answer("getOnlineConfigParams", AndroidText("3.4")); }},
        {"显示评价失败----开了审核", [] { ZelSDKManager::Instance()->SetSDKFunctionState(SDKOpenFunction::DesignMode, true); }},
        {"显示评价失败----时长还未达到", [] { AndroidLibrary::Answer("getDurationTimeStatic", int32_t{1}); }},
        {"显示激励评价失败----该用户是自然量用户", [] { AndroidLibrary::Answer("getOnlineConfigParams", AndroidText("2.4")); }},
        {nullptr, {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.refusal ? step.refusal : "passes");
        LogCapture log;
        const size_t lookups = AndroidLibrary::CallsOf("getOnlineConfigParams").size();
        const bool shown = User()->ShowEvaluate_M(nullptr, {});
        EXPECT_EQ(shown, step.refusal == nullptr);
        EXPECT_EQ(opened.size(), step.refusal ? 0u : 1u);
        // the parameter is read (and reported) whatever refuses
        EXPECT_GE(AndroidLibrary::CallsOf("getOnlineConfigParams").size(), lookups + 1);
        for (const Step& other : steps)
            if (other.refusal) {
                EXPECT_EQ(log.Contains(other.refusal), &other == &step) << other.refusal;
            }
        if (step.mend) step.mend();
    }
    EXPECT_EQ(opened[0].variant, "2.4");
}

TEST_F(AppUserEvaluateTest, TheRunningTimeLineAndTheRewardedVariants) {
    struct Case {
        std::string variant;
        int32_t running;
        bool shows;
        const char* line;
    };
    const Case cases[] = {
        {"2.5", 0, false, "App运行时长为[0],设置的评价第一次显示时间为[1] 是否显示评价[False]"},
        {"2.5", 1, true, "App运行时长为[1],设置的评价第一次显示时间为[1] 是否显示评价[True]"},
        {"3.4", 60, false, "使用激励评价"},
        {"3.5", 60, false, "使用激励评价"},
        {"", 60, true, "App运行时长为[60]"},
        {"2.51", 60, true, "App运行时长为[60]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant + " after " + std::to_string(c.running) + " s");
        OpenGate(c.variant);
        AndroidLibrary::Answer("getDurationTimeStatic", c.running);
        opened.clear();
        LogCapture log;
        EXPECT_EQ(User()->ShowEvaluate_M(nullptr, {}), c.shows);
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_EQ(opened.size(), c.shows ? 1u : 0u);
        if (c.shows) {
            EXPECT_EQ(opened[0].variant, c.variant);
        }
    }
}

// The prompt stores the day it showed; the gate compares it with the day after
// the new-day check, so the next day passes and the same day refuses.
TEST_F(AppUserEvaluateTest, TheDayRule) {
    struct Case {
        int32_t lastShown;
        int32_t installDay;  // the platform's day now
        bool shows;
    };
    const Case cases[] = {
        {kToday - 1, kToday, true},
        {kToday, kToday, false},
        {kToday, kToday + 1, true},  // the new day moves the stored day on
        {kToday + 3, kToday + 1, false},
        {-1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastShown) + " / " + std::to_string(c.installDay));
        OpenGate();
        GlobalData::SetLastShowEvaluateUIDay(c.lastShown);
        AndroidLibrary::Answer("getDaysByFirstLaunch", c.installDay);
        LogCapture log;
        EXPECT_EQ(User()->ShowEvaluate_M(nullptr, {}), c.shows);
        EXPECT_EQ(GlobalData::Day(), c.installDay);
        EXPECT_EQ(log.Contains("显示评价失败----今天已经弹出了评价了"), !c.shows);
    }
}

// The three openers: the view each makes (an instance, never the template), the
// variant each hands on (read again after the gate, but by the template form),
// and their lines.
TEST_F(AppUserEvaluateTest, TheThreeOpeners) {
    ShipView("EvaluateA");
    Engine::GameObject* given = Engine::GameObject::Create("GivenView");
    Engine::Resources::PlaceTemplate("UI/GivenView", given);
    const std::string collection = dataDir() + "/Resources/ResourceCollection.json";
    struct Case {
        const char* what;
        std::function<bool()> open;
        const char* asset;         // the ResourceCollection text; nullptr: none
        bool shows;
        const char* viewName;      // nullptr: no view
        std::string variant;       // handed on: the first lookup "2.4", the gate's "2.5"
        const char* line;          // a line written, nullptr: none to check
    };
    AppUserManager* user = User();
    const Case cases[] = {
        {"group A", [user] { return user->ShowEvaluate_M(DomainGroup::A, [] {}); }, nullptr, true, "EvaluateA", "2.5",
         nullptr},
        {"group B without its view", [user] { return user->ShowEvaluate_M(DomainGroup::B, [] {}); }, nullptr, false,
         nullptr, "", "显示评价失败：请导入对应域名[B]的相应评价资源"},
        {"the asset's view", [user] { return user->ShowEvaluate_M([] {}); }, R"({"domainGroup":1,"Evaluate":"EvaluateA"})",
         true, "EvaluateA", "2.5", "评价采取域名[A]的资源[EvaluateA]"},
        {"the asset's group None", [user] { return user->ShowEvaluate_M([] {}); },
         R"({"domainGroup":0,"Evaluate":"EvaluateA"})", true, nullptr, "2.5", "评价采取域名[None]的资源[]"},
        {"the asset without a view", [user] { return user->ShowEvaluate_M([] {}); }, R"({"domainGroup":2})", true, nullptr,
         "2.5", "评价采取域名[B]的资源[]"},
        {"the asset naming no template", [user] { return user->ShowEvaluate_M([] {}); },
         R"({"domainGroup":1,"Evaluate":"EvaluateQ"})", true, nullptr, "2.5", "线上评价异常：未找到评价资源[EvaluateQ]"},
        {"no asset", [user] { return user->ShowEvaluate_M([] {}); }, nullptr, true, nullptr, "2.5", nullptr},
        {"the given template", [user, given] { return user->ShowEvaluate_M(given, [] {}); }, nullptr, true, "GivenView",
         "2.4", nullptr},
        {"no template", [user] { return user->ShowEvaluate_M(nullptr, [] {}); }, nullptr, true, nullptr, "2.4", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenGate();
        std::filesystem::remove(collection);
        if (c.asset) TestSupport::WriteFile(collection, c.asset);
        // the first lookup answers "2.4", the later ones "2.5"
        AndroidLibrary::AnswerSequence("getOnlineConfigParams",
                                       {AndroidText("2.4"), AndroidText("2.5"), AndroidText("2.5"), AndroidText("2.5")});
        opened.clear();
        LogCapture log;
        EXPECT_EQ(c.open(), c.shows);
        if (c.line) {
            EXPECT_TRUE(log.Contains(c.line)) << c.line;
        }
        ASSERT_EQ(opened.size(), c.shows ? 1u : 0u);
        if (!c.shows) continue;
        EXPECT_EQ(opened[0].variant, c.variant);
        EXPECT_TRUE(opened[0].hasClose);
        if (!c.viewName) {
            EXPECT_EQ(opened[0].view, nullptr);
            continue;
        }
        ASSERT_NE(opened[0].view, nullptr);
        EXPECT_NE(opened[0].view, Engine::Resources::LoadTemplate(std::string(c.viewName) == "GivenView" ? "UI/GivenView"
                                                                                                        : c.viewName));
        EXPECT_NE(opened[0].view->name().find(c.viewName), std::string::npos) << opened[0].view->name();
        Engine::Object::DestroyImmediate(opened[0].view);
    }
}

// A refused gate makes no view: the template form instantiates nothing.
TEST_F(AppUserEvaluateTest, ARefusalOpensNothing) {
    ShipView("EvaluateA");
    Engine::GameObject* given = Engine::GameObject::Create("GivenView");
    Engine::Resources::PlaceTemplate("UI/GivenView", given);
    OpenGate();
    GlobalData::SetIsShowEvaluate(1);
    const size_t objects = Engine::GameObject::FindObjectsOfType<Engine::Transform>(true).size();
    EXPECT_FALSE(User()->ShowEvaluate_M(DomainGroup::A, [] {}));
    EXPECT_FALSE(User()->ShowEvaluate_M([] {}));
    EXPECT_FALSE(User()->ShowEvaluate_M(given, [] {}));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<Engine::Transform>(true).size(), objects);
}

// Without the UI folder's prompt window nothing opens and the instance made for it goes.
TEST_F(AppUserEvaluateTest, WithoutThePromptWindowNothingOpens) {
    Engine::GameObject* given = Engine::GameObject::Create("GivenView");
    Engine::Resources::PlaceTemplate("UI/GivenView", given);
    OpenGate();
    EvaluateHooks::Show = nullptr;
    const size_t objects = Engine::GameObject::FindObjectsOfType<Engine::Transform>(true).size();
    LogCapture log;
    EXPECT_FALSE(User()->ShowEvaluate_M(given, [] {}));
    EXPECT_TRUE(log.Contains("显示评价失败：评价界面未注册"));
    Engine::EngineLoop::Step();
    EXPECT_EQ(Engine::GameObject::FindObjectsOfType<Engine::Transform>(true).size(), objects);
}

// A game's rewarded review: it records what the procedure asks of it.
struct Review : IDriveEvaluateProcedure {
    std::vector<std::string>* calls;
    explicit Review(std::vector<std::string>* record) : calls(record) {}
    void OpenDirveEvaluateUI() override { calls->push_back("open"); }
    void SendReward() override { calls->push_back("reward"); }
    void CloseDirveEvaluateUI() override { calls->push_back("close"); }
};

TEST_F(AppUserEvaluateTest, TheRewardedReviewsVariant) {
    struct Case {
        std::string variant;
        EvaluateStyle style;
        int32_t threshold;
    };
    const Case cases[] = {
        {"3.4", EvaluateStyle::new3Point4, 4},
        {"3.5", EvaluateStyle::new3Point5, 5},
        {"2.5", EvaluateStyle::new3Point4, 4},
        {"", EvaluateStyle::new3Point4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        std::vector<std::string> calls;
        Review review(&calls);
        review.OpenWithVariant(c.variant);
        EXPECT_EQ(review.evaluateStyle, c.style);
        EXPECT_EQ(review.starThreshold, c.threshold);
        EXPECT_EQ(calls, std::vector<std::string>{"open"});
    }
}

// One choice per procedure: a good one opens the store rating and the reward
// follows five seconds of real time later, also with the game's clock stopped.
TEST_F(AppUserEvaluateTest, TheRewardedReviewsChoice) {
    struct Case {
        std::string variant;
        int32_t stars;
        bool good;
    };
    const Case cases[] = {{"3.4", 4, true}, {"3.4", 3, false}, {"3.5", 4, false}, {"3.5", 5, true}, {"3.4", 0, false}};
    Engine::Time::setTimeScale(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant + " " + std::to_string(c.stars));
        UserDataPrefs::ResetForTests(true);
        AndroidLibrary::ClearCalls();
        std::vector<std::string> calls;
        Review review(&calls);
        review.OpenWithVariant(c.variant);
        review.OnUserChoice(c.stars);
        review.OnUserChoice(5);  // ignored
        EXPECT_TRUE(review.hasChosen);
        EXPECT_EQ(calls, (std::vector<std::string>{"open", "close"}));
        EXPECT_EQ(GlobalData::IsShowEvaluate(), 1);
        EXPECT_EQ(AndroidLibrary::CallsOf("showEvaluate").size(), c.good ? 1u : 0u);
        const auto events = AndroidLibrary::CallsOf("onEvent");
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(std::get<AndroidText>(events[0]->args[0]), "jilihaoping");
        EXPECT_EQ(std::get<AndroidText>(events[0]->args[1]), std::to_string(c.stars) + "X");
        Engine::EngineLoop::RunFrames(290);  // 4.83 s
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "reward"), 0);
        Engine::EngineLoop::RunFrames(20);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "reward"), c.good ? 1 : 0);
        Engine::EngineLoop::RunFrames(400);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "reward"), c.good ? 1 : 0);
    }
    // a procedure gone before its reward is due gets none
    std::vector<std::string> calls;
    {
        Review review(&calls);
        review.OnUserChoice(5);
    }
    Engine::EngineLoop::RunFrames(400);
    EXPECT_EQ(calls, std::vector<std::string>{"close"});
    Engine::Time::setTimeScale(1);
}

}  // namespace
