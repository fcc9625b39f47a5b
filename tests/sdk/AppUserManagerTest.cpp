// The user facade's own logic: sharing and links, the rows that log, the rewarded
// review hand-over, the four login callbacks, the account-ended subscribers, the
// wiping callbacks in and out of login-server mode and the login-invalid codes.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <string>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/settings/GamePath.h"
#include "data/models/DataManagerPool.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "tests/sdk/FacadeFixture.h"

namespace AppUserTests {
namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;
using Engine::AndroidText;
using Engine::LogCapture;
namespace fs = std::filesystem;

// A login flow that records what it is told.
struct RecordingLogin : ILoginProcedure {
    // One text per call, in order and with its arguments, so a test that compares the whole list
    // also fails on an extra, missing or reordered call.
    std::vector<std::string> calls;
    // Stays empty until loginCallback3p0 is given a user. It is a copy, so it can be read after
    // the callback has returned.
    std::optional<LoginUserData> user;
    void LoginInvalid() override { calls.push_back("LoginInvalid"); }
    void LoginInvalid(int32_t code) override { calls.push_back("LoginInvalid(" + std::to_string(code) + ")"); }
    void SdkLinginOutCallBack() override { calls.push_back("SdkLinginOutCallBack"); }
    void Init(const std::string&, const std::string&) override {}
    void loginCallback(int32_t code, const std::string& info) override {
        calls.push_back("loginCallback(" + std::to_string(code) + "," + info + ")");
    }
    void loginCallback3p0(int32_t result, const LoginUserData* u) override {
        // Shows just whether a user came along, as in "loginCallback3p0(1,user)" or
        // "loginCallback3p0(0,none)"; the user's own fields are checked through the copy below.
        calls.push_back("loginCallback3p0(" + std::to_string(result) + (u ? ",user)" : ",none)"));
        if (u) user = *u;
    }
};

// Fixture for the user facade. It puts the static login state back to local mode, with no invalid
// login, around each test, and offers one helper to read what reached the Android side and one to
// play a callback from it.
class AppUserManagerTest : public SdkTest::FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        Start();
        // Both values are static and outlive a test. They are set after Start(), so anything
        // start-up did to them is overwritten before the test body runs.
        ILoginProcedure::accountType = AccountType::None;
        ILoginProcedure::IsLoginInvalid = false;
    }
    void TearDown() override {
        ILoginProcedure::accountType = AccountType::None;
        ILoginProcedure::IsLoginInvalid = false;
        FacadeTest::TearDown();
    }
    // The arguments of the last call of an Android method, as texts.
    static std::vector<std::string> LastArgs(const char* method) {
        const auto calls = AndroidLibrary::CallsOf(method);
        std::vector<std::string> out;
        // A method that was not called gives an empty list, so a test expecting arguments fails on
        // the comparison instead of reading back() of an empty vector.
        if (calls.empty()) return out;
        for (const auto& v : calls.back()->args) {
            // A null text becomes "<null>" and so differs from an empty one. A list is reduced to
            // its size, so {"a", "b"} reads "[2]", and a value of another kind reads "?".
            if (const auto* t = std::get_if<AndroidText>(&v)) out.push_back(t->value_or("<null>"));
            else if (const auto* i = std::get_if<int32_t>(&v)) out.push_back(std::to_string(*i));
            else if (const auto* list = std::get_if<std::vector<std::string>>(&v)) out.push_back("[" + std::to_string(list->size()) + "]");
            else out.push_back("?");
        }
        return out;
    }
    // Sends to the facade's callback object by name, then runs one frame, so the handler's effects
    // are in place when the caller checks them.
    static void Callback(const char* method, const std::string& payload) {
        AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, method, payload);
        Engine::EngineLoop::Step();
    }
};

TEST_F(AppUserManagerTest, ShareTextTakesTheOnlineTitleOrTheDefault) {
    struct Case {
        const char* what;
        const char* profile;
        std::string defaultTitle;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"online title", R"({"onlineParameters":{"EnShare":"来玩"},"answers":{"getShareUrl":"https://s.example/x"}})", "默认",
         {"来玩https://s.example/x", "来玩https://s.example/x", "https://s.example/x"}},
        {"no online title", R"({"answers":{"getShareUrl":"https://s.example/x"}})", "默认",
         {"默认https://s.example/x", "默认https://s.example/x", "https://s.example/x"}},
        {"neither: the bare link", R"({"answers":{"getShareUrl":"https://s.example/x"}})", "",
         {"https://s.example/x", "https://s.example/x", "https://s.example/x"}},
    };
    for (const Case& c : cases) {
        // Each profile has to replace the one before it: the second case expects the default
        // title, which would fail if the first case's EnShare were still there.
        ASSERT_TRUE(AndroidLibrary::LoadProfile(c.profile)) << c.what;
        // The link passed here must not show up in the result; the one that counts is the
        // platform's getShareUrl answer.
        User()->ShowShare(c.defaultTitle, "https://ignored.example");
        EXPECT_EQ(LastArgs("shareText"), c.expected) << c.what;
    }
}

TEST_F(AppUserManagerTest, ShareAppFormsAndDynamicLinks) {
    struct Case {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> expected;
    };
    // Each form ends in the same six-argument shareApp call. Parts the caller leaves out are
    // filled in: no image is an empty text, no arguments an empty list, and the mini-game message
    // goes out as kind 0 with empty content.
    const Case cases[] = {
        {"three arguments", [] { User()->ShowShareApp(2, "标题", "内容"); }, {"2", "标题", "内容", "", "[0]", "0"}},
        {"with arguments", [] { User()->ShowShareApp(3, "t", "c", {"a", "b"}); }, {"3", "t", "c", "", "[2]", "0"}},
        {"with an image", [] { User()->ShowShareApp(4, "t", "c", "img.png", {"a"}); }, {"4", "t", "c", "img.png", "[1]", "0"}},
        {"the mini-game message", [] { User()->WXShareAppMessage("t", "https://i.example/p.png"); },
         {"0", "t", "", "https://i.example/p.png", "[0]", "0"}},
    };
    for (const Case& c : cases) {
        c.call();
        EXPECT_EQ(LastArgs("shareApp"), c.expected) << c.what;
    }
    LogCapture log;
    User()->FirebaseDynamicLinks("标题", "内容", "a=1&b=\"2\"");
    // Compared as exact text, so the key order matters, and so does the escaping: quotes inside
    // the parameter get a backslash, while "&" and the Chinese characters stay as they are.
    const std::string json = R"({"title":"标题","content":"内容","urlparam":"a=1&b=\"2\""})";
    EXPECT_EQ(LastArgs("gameShareDynamicLinks"), std::vector<std::string>{json});
    EXPECT_TRUE(log.Contains("调用代理层gameShareDynamicLinks:aJson[" + json + "]"));
    AndroidLibrary::Answer("gameGetCurDynamicLinks", AndroidText("link-7"));
    EXPECT_EQ(User()->FirebaseGetDynamicLinks(), "link-7");
    EXPECT_TRUE(log.Contains("调用代理层gameGetCurDynamicLinks: 结果为:[link-7]"));
}

TEST_F(AppUserManagerTest, AchievementRowsLogAfterTheForward) {
    LogCapture log;
    User()->GameServiceUnlockAchievements(1, std::string("ach_9"), 3);
    // The achievement id must arrive as a text and the two numbers as integers, in the order they
    // were passed. LastArgs would show another kind of value as "?".
    EXPECT_EQ(LastArgs("gameServiceUnlockAchievements"), (std::vector<std::string>{"1", "ach_9", "3"}));
    EXPECT_TRUE(log.Contains("调用代理层gameServiceUnlockAchievements:atype[1]achievementId[ach_9]increment[3]"));
    User()->GameServiceShowAchievements();
    EXPECT_EQ(AndroidLibrary::CallsOf("gameServiceShowAchievements").size(), 1u);
    EXPECT_TRUE(log.Contains("调用代理层gameServiceShowAchievements:"));
    // The answer is set before the call, because the facade returns it and also logs it, with the
    // boolean spelled "True".
    AndroidLibrary::Answer("gameServiceIsShowAchievements", true);
    EXPECT_TRUE(User()->GameServiceIsShowAchievements());
    EXPECT_TRUE(log.Contains("调用代理层gameServiceIsShowAchievements: 结果为:[True]"));
}

TEST_F(AppUserManagerTest, TheRewardedReviewChoiceReachesTheFlow) {
    struct Review : IDriveEvaluateProcedure {
        std::vector<int32_t> stars;
        void OpenDirveEvaluateUI() override {}
        void SendReward() override {}
        void CloseDirveEvaluateUI() override {}
        void OnUserChoice(int32_t n) override { stars.push_back(n); }
    } review;
    LogCapture log;
    // With no flow set, the choice ends in a log line. It is not kept for later either: the list
    // checked below holds 5 and not 4.
    User()->DriveEvaluateUserChoise(4);
    EXPECT_TRUE(log.Contains("激励评价流程未赋值，请调用:SetDriveEvaluateProcedure"));
    User()->SetDriveEvaluateProcedure(&review);
    User()->DriveEvaluateUserChoise(5);
    EXPECT_EQ(review.stars, std::vector<int32_t>{5});
    // The facade was given the address of a local object, so it has to let go of it before the
    // test returns.
    User()->SetDriveEvaluateProcedure(nullptr);
}

TEST_F(AppUserManagerTest, LoginResults) {
    struct Case {
        const char* what;
        std::string payload;
        bool withFlow, withCallback;
        std::vector<std::string> flow;
        std::vector<std::string> oneShot;
        bool warnsNoFlow, warnsUnreadable;
    };
    // Missing fields fall back to defaults: no code is 0 and no userInfo is an empty text. A
    // payload that is not JSON is still delivered, as code 0 with empty info, so that whoever
    // waits for the login gets an answer, and a warning is logged as well.
    const Case cases[] = {
        {"code and info", R"({"code":"1","userInfo":"u-1"})", true, true, {"loginCallback(1,u-1)"}, {"1|u-1"}, false, false},
        {"no code", R"({"userInfo":"u-2"})", true, true, {"loginCallback(0,u-2)"}, {"0|u-2"}, false, false},
        {"no flow", R"({"code":"2"})", false, true, {}, {"2|"}, true, false},
        {"not JSON", "code=3", true, true, {"loginCallback(0,)"}, {"0|"}, false, true},
        {"no one-shot callback", R"({"code":"1"})", true, false, {"loginCallback(1,)"}, {}, false, false},
    };
    for (const Case& c : cases) {
        RecordingLogin flow;
        // The flow lives for one pass of the loop, so the pointer is set again in each pass, to
        // the new flow or to null.
        User()->LoginProcedure = c.withFlow ? &flow : nullptr;
        std::vector<std::string> oneShot;
        // The one-shot callback is independent of the flow: the "no flow" case expects it to be
        // called although LoginProcedure is null.
        if (c.withCallback)
            User()->LoginComStatic_Override(1, [&](int32_t code, const std::string& info) {
                oneShot.push_back(std::to_string(code) + "|" + info);
            });
        LogCapture log;
        Callback("loginCallback", c.payload);
        // Checked before the second result is sent, because the flow is still set at that point
        // and is not limited to one result.
        EXPECT_EQ(flow.calls, c.flow) << c.what;
        EXPECT_EQ(oneShot, c.oneShot) << c.what;
        EXPECT_EQ(log.Contains("登录流程为null"), c.warnsNoFlow) << c.what;
        EXPECT_EQ(log.Contains("登录回调数据解析异常"), c.warnsUnreadable) << c.what;
        EXPECT_FALSE(log.Contains("u-1")) << c.what << ": the user info is not logged";
        // One shot: a second result finds no callback.
        Callback("loginCallback", R"({"code":"9"})");
        EXPECT_EQ(oneShot, c.oneShot) << c.what;
    }
    // The last case ran with a flow that has since gone out of scope, so its address must not stay
    // in the facade.
    User()->LoginProcedure = nullptr;
    // One platform login for each case that registered a callback, which is four of the five; the
    // results themselves start no login.
    EXPECT_EQ(AndroidLibrary::CallsOf("loginComStatic").size(), 4u);
}

TEST_F(AppUserManagerTest, LoginServerResults) {
    // A template for the platform's user info. %S and %T each occur once and stand where the two
    // account numbers go.
    const std::string record = R"({"accountInfo":[{"name":"n","openId":"o-1","subType":%S,"type":%T,"unionId":"u"}],)"
                               R"("status":"ok","token":"tok-secret","userId":"id-777","userInfo":{"deviceId":"dev-555"}})";
    // The kind is written as the type digit followed by the subType digit, so withKind(2, 4) gives
    // "type":2 and "subType":4, which the cases call kind 24.
    auto withKind = [&](int type, int sub) {
        std::string r = record;
        r.replace(r.find("%S"), 2, std::to_string(sub));
        r.replace(r.find("%T"), 2, std::to_string(type));
        return r;
    };
    struct Case {
        const char* what;
        std::string payload;
        AndroidText userInfo;
        std::string flowCall;
        SdkText type, userId;
        const char* line;
    };
    // A result of 1 makes the facade fetch the user info. If that is null or not a JSON object, as
    // with "[1,2]", the flow hears 0 and no user. A missing account list is milder: the user is
    // still delivered, without a type. Results other than 1 pass through without a user.
    const Case cases[] = {
        {"an account of kind 22", R"({"type":"1"})", withKind(2, 2), "loginCallback3p0(1,user)", std::string("1"),
         std::string("id-777"), "Login:登录用户信息 type[1]  userId[]  deviceId[]"},
        {"a guest: the device id", R"({"type":"1"})", withKind(5, 0), "loginCallback3p0(1,user)", std::string("0"),
         std::string("dev-555"), "Login:当前账号是游客，设备ID作为userid"},
        {"kind 24 has no type", R"({"type":"1"})", withKind(2, 4), "loginCallback3p0(1,user)", std::nullopt,
         std::string("id-777"), "Login:登录用户信息 type[]  userId[]  deviceId[]"},
        {"no accounts", R"({"type":"1"})", std::string(R"({"userId":"id-777"})"), "loginCallback3p0(1,user)",
         std::nullopt, std::string("id-777"), "Login:登录异常，SDK返回的accountInfo账号信息为空"},
        {"no user info", R"({"type":"1"})", std::nullopt, "loginCallback3p0(0,none)", std::nullopt, std::nullopt,
         "Login:登录异常，SDK返回的用户信息无法解析"},
        {"user info no record", R"({"type":"1"})", std::string("[1,2]"), "loginCallback3p0(0,none)", std::nullopt,
         std::nullopt, "Login:登录异常，SDK返回的用户信息无法解析"},
        {"another result", R"({"type":"3"})", std::nullopt, "loginCallback3p0(3,none)", std::nullopt, std::nullopt,
         "Login:收到3.0登陆回调"},
        {"not JSON: type 0", "nope", std::nullopt, "loginCallback3p0(0,none)", std::nullopt, std::nullopt,
         "Login:收到3.0登陆回调len=4"},
    };
    for (const Case& c : cases) {
        RecordingLogin flow;
        User()->LoginProcedure = &flow;
        // Set again in each pass, null included, so that no case is answered with the user info of
        // the one before it.
        AndroidLibrary::Answer("serverLoginGetUserInfoStatic", c.userInfo);
        LogCapture log;
        Callback("serverLoginResultCallBack", c.payload);
        EXPECT_EQ(flow.calls, std::vector<std::string>{c.flowCall}) << c.what;
        // The failing cases have no user to look at; their "none" in the recorded call already
        // covers that.
        if (flow.user) {
            EXPECT_EQ(flow.user->type, c.type) << c.what;
            EXPECT_EQ(flow.user->userId, c.userId) << c.what;
        }
        // The expected lines keep the userId[] and deviceId[] labels with nothing inside, and an
        // unreadable payload is logged by length alone: "nope" gives len=4.
        EXPECT_TRUE(log.Contains(c.line)) << c.what;
        for (const char* secret : {"tok-secret", "id-777", "dev-555"}) EXPECT_FALSE(log.Contains(secret)) << c.what;
    }
    User()->LoginProcedure = nullptr;
    // Checks the mapping directly for kinds the table above leaves out. A kind without a mapping,
    // such as 0, gives no value rather than an empty text.
    EXPECT_EQ(AppUserManager::AccountKindType(21), "2");
    EXPECT_EQ(AppUserManager::AccountKindType(28), "11");
    EXPECT_EQ(AppUserManager::AccountKindType(0), std::nullopt);
}

TEST_F(AppUserManagerTest, WipingCallbacksOnlyInLoginServerMode) {
    GamePath::Instance().FindMineGamePath();
    // The file lies in the game's own data folder, so its disappearance shows that the local data
    // was wiped.
    const fs::path gameFile = fs::path(GamePath::Instance().RootPath()) / AppSetting::MineGameName() / "kept.txt";
    struct Case {
        const char* what;
        const char* callback;
        bool serverMode;
        bool cleared, quits;
        std::vector<std::string> flow;
        const char* line;
    };
    const Case cases[] = {
        {"logout, local mode", "serverLoginStateExitCallBack", false, false, false, {},
         "收到登出回调：serverLoginStateExitCallBack"},
        {"account ended, server mode", "serverLoginUserOverCallBack", true, true, false, {"SdkLinginOutCallBack"},
         "收到注销回调：serverLoginUserOverCallBack"},
        {"account ended, local mode", "serverLoginUserOverCallBack", false, false, false, {"SdkLinginOutCallBack"},
         "收到注销回调：serverLoginUserOverCallBack"},
        // Last: the quit it asks for stays asked.
        {"logout, server mode", "serverLoginStateExitCallBack", true, true, true, {},
         "收到登出回调：serverLoginStateExitCallBack"},
    };
    for (const Case& c : cases) {
        // A wipe leaves a static "cleared" mark behind. Without this reset, the local-mode case
        // after a server-mode wipe would still find it set and fail.
        DataManagerPool::ResetForTests();
        // Written anew in each pass, since a wiping case deletes it and the next case needs a file
        // that could be lost.
        TestSupport::WriteFile(gameFile, "data");
        ILoginProcedure::accountType = c.serverMode ? AccountType::Account : AccountType::None;
        RecordingLogin flow;
        User()->LoginProcedure = &flow;
        int notices = 0;
        // The subscriber refers to this pass's counter, so it has to be removed by its id before
        // the pass ends.
        const int id = User()->AddSDKLoginOutUserOver([&] { ++notices; });
        LogCapture log;
        Callback(c.callback, "");
        EXPECT_TRUE(log.Contains(c.line)) << c.what;
        EXPECT_EQ(!fs::exists(gameFile), c.cleared) << c.what;
        EXPECT_EQ(DataManagerPool::IsLocalDataCleared(), c.cleared) << c.what << ": saves refused";
        // Of the two callbacks, logout alone asks the application to quit, and then just in
        // login-server mode; an ended account wipes the data and lets the game run on.
        EXPECT_EQ(Engine::Application::quitRequested(), c.quits) << c.what;
        EXPECT_EQ(log.Contains("非登录服务器模式，不清除本地数据"), !c.serverMode) << c.what;
        EXPECT_EQ(flow.calls, c.flow) << c.what;
        // Subscribers are told of an ended account in both modes, even when nothing is wiped, and
        // are not told of a logout.
        EXPECT_EQ(notices, std::string(c.callback) == "serverLoginUserOverCallBack" ? 1 : 0) << c.what;
        User()->RemoveSDKLoginOutUserOver(id);
        // Sends the ended-account callback once more after the removal. A subscriber still on the
        // list would take the count from 1 to 2 in the account-ended cases.
        Callback("serverLoginUserOverCallBack", "");
        EXPECT_LE(notices, 1) << c.what << ": a removed subscriber hears nothing";
    }
    User()->LoginProcedure = nullptr;
}

TEST_F(AppUserManagerTest, LoginInvalidCodes) {
    struct Case {
        const char* what;
        ObjectArray args;
        bool withFlow, invalid;
        std::vector<std::string> flow;
    };
    // The codes 1004, 1006 and 1019 end the login; 1005 does not. The message needs at least two
    // arguments, so a lone 1019 is ignored, while extra ones do no harm. A flow hears both
    // overloads, first the plain one and then the one with the code.
    const Case cases[] = {
        {"1004", {int32_t{1004}, std::string("m")}, true, true, {"LoginInvalid", "LoginInvalid(1004)"}},
        {"1006", {int32_t{1006}, std::string("m"), 3, 4}, true, true, {"LoginInvalid", "LoginInvalid(1006)"}},
        {"1019 without a flow", {int32_t{1019}, std::string("m")}, false, true, {}},
        {"1005 is no login code", {int32_t{1005}, std::string("m")}, true, false, {}},
        {"one argument", {int32_t{1019}}, true, false, {}},
    };
    for (const Case& c : cases) {
        // The flag stays set once a code has raised it, so it is cleared here; otherwise the cases
        // expecting false would see the value of an earlier one.
        ILoginProcedure::IsLoginInvalid = false;
        // IsUseServer needs an account type and a login that is still valid. With Account set
        // here, it turns false just when the code marks the login invalid.
        ILoginProcedure::accountType = AccountType::Account;
        RecordingLogin flow;
        User()->LoginProcedure = c.withFlow ? &flow : nullptr;
        // The case is const and the message takes a pointer to a changeable array, so a copy is
        // sent.
        ObjectArray args = c.args;
        // Handled within the call: the checks follow directly, with no frame in between.
        MsgDispatcher::SendMessage(GlobalEventType::HttpServerErrorCode, &args);
        EXPECT_EQ(ILoginProcedure::IsLoginInvalid, c.invalid) << c.what;
        EXPECT_EQ(User()->IsUseServer(), !c.invalid) << c.what;
        EXPECT_EQ(flow.calls, c.flow) << c.what;
    }
    User()->LoginProcedure = nullptr;
}

}  // namespace
}  // namespace AppUserTests
