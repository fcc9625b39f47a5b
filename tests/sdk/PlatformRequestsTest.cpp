// The tools facade's platform requests answered by callbacks by name: redeem codes,
// content checks, the kept callbacks (QR code, photo permission, file picker), the
// certification answer, notifications and the launch intent; and that no code or
// id passing through them reaches a log line.
#include <gtest/gtest.h>

#include <boost/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/settings/AppSetting.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "sdk/ISDK.h"
#include "sdk/SDKToolManager.h"
#include "tests/sdk/FacadeFixture.h"

namespace PlatformRequestTests {
namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;
using Engine::AndroidText;
using Engine::AndroidValue;

// Every test calls Start() before it touches Tools(). The helpers are static and keep nothing
// themselves: what a test checks is either the calls recorded by AndroidLibrary or the lists its
// own lambdas fill.
class PlatformRequestTest : public SdkTest::FacadeTest {
protected:
    // The callback by name, as the platform sends it, delivered at the next frame.
    static void Send(const std::string& method, const std::string& payload) {
        // SendCallback alone delivers nothing yet. The Step after it runs the handlers, so a test
        // can check their effects on the line after Send.
        AndroidLibrary::SendCallback(AndroidLibrary::kSdkObject, method, payload);
        Engine::EngineLoop::Step();
    }
    // Gives the arguments of call number i of that platform method. A call that was not made gives
    // an empty list, so the comparison fails with a readable message instead of reading past the
    // end.
    static std::vector<AndroidValue> ArgsOf(const char* method, size_t i = 0) {
        const auto calls = AndroidLibrary::CallsOf(method);
        return i < calls.size() ? calls[i]->args : std::vector<AndroidValue>{};
    }
};

// A JSON text as the value of a payload's "msg".
std::string Quoted(const std::string& text) { return boost::json::serialize(boost::json::value(text)); }

// Both parameters are pasted in as raw JSON, so the caller picks their types. Redeem("1",
// Quoted("[]")) gives {"code":1,"msg":"[]"}, where msg is a text holding JSON, while
// Redeem("\"1\"", "[]") gives a text code and a real array.
std::string Redeem(const std::string& code, const std::string& msgJson) {
    return "{\"code\":" + code + ",\"msg\":" + msgJson + "}";
}

// A comparable copy of one raised event. An absent list and an empty one are different results
// here: code 1 with "[]" must give an empty list, code 2 must give none.
struct Activities {
    // No case expects -99, so a record left at its default cannot pass for a delivered one.
    int32_t code = -99;
    std::optional<std::vector<std::pair<int32_t, std::string>>> list;
    bool operator==(const Activities&) const = default;
};

// Only code 1 has its msg read as a list. Another code raises the event without a list even when
// msg holds a good one, and a code 1 whose list cannot be read raises no event at all.
TEST_F(PlatformRequestTest, RedeemActivityList) {
    Start();
    std::vector<Activities> raised;
    std::vector<int> order;
    Tools()->CDKActivityInfo.Add([&](int32_t code, const std::optional<std::vector<CDKActivity>>& list) {
        Activities a{code, std::nullopt};
        // The emplace comes before the loop so that a delivered list with no elements stays an
        // empty list and does not turn into "no list".
        if (list) {
            a.list.emplace();
            for (const CDKActivity& e : *list) a.list->emplace_back(e.id, e.name);
        }
        raised.push_back(a);
        order.push_back(1);
    });
    // A second listener, to show that the event reaches each one added, in the order of adding:
    // every raised event must leave {1, 2} in order.
    Tools()->CDKActivityInfo.Add([&](int32_t, const std::optional<std::vector<CDKActivity>>&) { order.push_back(2); });
    using List = std::vector<std::pair<int32_t, std::string>>;
    struct Case {
        std::string payload;
        std::optional<Activities> raised;  // none: no event
        // True where the line about an unreadable list must be written; it goes together with an
        // absent event.
        bool releaseLine;
    };
    // Ids may come as numbers or texts ("8" reads as 8) and a missing id reads as 0, as with "C".
    // A payload that is no JSON at all reads as code 0, so it still raises the event, whereas code
    // 1 with a missing msg does not.
    const std::vector<Case> cases = {
        {Redeem("1", Quoted(R"([{"id":7,"name":"A"}])")), Activities{1, List{{7, "A"}}}, false},
        // The list written as JSON in place of its text, the code as a text.
        {Redeem("\"1\"", R"([{"id":"8","name":"B"},{"name":"C"}])"), Activities{1, List{{8, "B"}, {0, "C"}}}, false},
        {Redeem("1", Quoted("[]")), Activities{1, List{}}, false},
        // Elements that are not objects are skipped.
        {Redeem("1", Quoted(R"([3,{"id":9,"name":"D"},"x",null,[]])")), Activities{1, List{{9, "D"}}}, false},
        {Redeem("2", Quoted(R"([{"id":7,"name":"A"}])")), Activities{2, std::nullopt}, false},
        {Redeem("-5", "\"\""), Activities{-5, std::nullopt}, false},
        {Redeem("1", Quoted(R"({"id":7})")), std::nullopt, true},
        {Redeem("1", Quoted("not json")), std::nullopt, true},
        {R"({"code":1})", std::nullopt, true},
        {"not json", Activities{0, std::nullopt}, false},
    };
    for (const Case& c : cases) {
        // The listeners stay registered for the whole test and keep appending to the same vectors,
        // so each case has to start from empty ones.
        raised.clear();
        order.clear();
        // Made anew for each case, so that the counts below refer to one payload.
        Engine::LogCapture log;
        Send("redeemGetAllInfoCallback", c.payload);
        EXPECT_EQ(raised, (c.raised ? std::vector<Activities>{*c.raised} : std::vector<Activities>{})) << c.payload;
        EXPECT_EQ(order, (c.raised ? std::vector<int>{1, 2} : std::vector<int>{})) << c.payload;
        // This line is written for every payload, also one that cannot be parsed; only the line
        // checked next depends on the case.
        EXPECT_EQ(log.Count("CDK活动相关信息回调："), 1u) << c.payload;
        EXPECT_EQ(log.Count("解析CDK活动信息错误====="), c.releaseLine ? 1u : 0u) << c.payload;
    }
}

// The same payload goes to both callbacks, and each must raise its own event only. Here msg is
// handed on as plain text whatever the code is: code 3 still carries "used".
TEST_F(PlatformRequestTest, RedeemCodeAnswers) {
    Start();
    std::vector<std::pair<int32_t, std::string>> generated, writtenOff;
    Tools()->GenerateCdk.Add([&](int32_t code, const std::string& msg) { generated.emplace_back(code, msg); });
    Tools()->OffCodeCdk.Add([&](int32_t code, const std::string& msg) { writtenOff.emplace_back(code, msg); });
    struct Case {
        const char* payload;
        std::pair<int32_t, std::string> raised;
    };
    // Values of the wrong type are converted where possible: the number 5 becomes the text "5",
    // the code "x" becomes 0. A root that is not an object gives code 0 and an empty text.
    const std::vector<Case> cases = {
        {R"({"code":1,"msg":"ABCD-1234"})", {1, "ABCD-1234"}},
        {R"({"code":"3","msg":"used"})", {3, "used"}},
        {R"({"code":1})", {1, ""}},
        {R"({"code":"x","msg":5})", {0, "5"}},
        {"[]", {0, ""}},
    };
    for (const Case& c : cases) {
        generated.clear();
        writtenOff.clear();
        Engine::LogCapture log;
        Send("redeemGetCodeCallback", c.payload);
        Send("redeemOffCodeCallback", c.payload);
        // Comparing with a list of exactly one entry checks the count as well. If one callback
        // also raised the other's event, that list would hold two.
        EXPECT_EQ(generated, (std::vector<std::pair<int32_t, std::string>>{c.raised})) << c.payload;
        EXPECT_EQ(writtenOff, (std::vector<std::pair<int32_t, std::string>>{c.raised})) << c.payload;
        EXPECT_EQ(log.Count("生成CDK回调："), 1u);
        EXPECT_EQ(log.Count("核销CDK回调："), 1u);
    }
}

// Unlike the activity list, a verification raises its event for every payload used here. Whoever
// asked learns of an unreadable record by the missing CDKInfo, not by silence.
TEST_F(PlatformRequestTest, RedeemVerifyAnswer) {
    Start();
    // The record is stored by value, so it can be examined after the callback has returned.
    std::vector<std::pair<int32_t, std::optional<CDKInfo>>> raised;
    Tools()->VerifyCdk.Add([&](int32_t code, const std::optional<CDKInfo>& info) { raised.emplace_back(code, info); });

    // Every key.
    const std::string full =
        R"({"id":12,"rewardType":"3","status":1,"codeType":"t","createTime":"c","dateType":"d","deviceId":"dev",)"
        R"("endDate":"e","extraParam":"x","name":"n","startDate":"s"})";
    // The record travels as a JSON text inside msg, hence Quoted. Its rewardType is the text "3"
    // and must arrive as the number 3.
    Send("redeemVerifyCodeCallback", Redeem("1", Quoted(full)));
    // An ASSERT, because the next lines index raised[0] and would read past the end of an empty
    // vector.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].first, 1);
    ASSERT_TRUE(raised[0].second);
    // This refers into raised, so it must not be used after the clear() below or after another
    // Send.
    const CDKInfo& info = *raised[0].second;
    EXPECT_EQ(std::vector<int32_t>({info.id, info.rewardType, info.status}), (std::vector<int32_t>{12, 3, 1}));
    EXPECT_EQ((std::vector<std::string>{info.codeType, info.createTime, info.dateType, info.deviceId, info.endDate,
                                        info.extraParam, info.name, info.startDate}),
              (std::vector<std::string>{"t", "c", "d", "dev", "e", "x", "n", "s"}));

    // Missing keys read as 0 and empty.
    raised.clear();
    // The status "x" is no number and reads as 0, yet the record as a whole is still delivered.
    Send("redeemVerifyCodeCallback", Redeem("1", Quoted(R"({"id":"4","status":"x"})")));
    ASSERT_EQ(raised.size(), 1u);
    ASSERT_TRUE(raised[0].second);
    EXPECT_EQ(raised[0].second->id, 4);
    EXPECT_EQ(raised[0].second->rewardType, 0);
    EXPECT_EQ(raised[0].second->status, 0);
    EXPECT_EQ(raised[0].second->name, "");
    EXPECT_EQ(raised[0].second->startDate, "");

    // A failure code, and a success without a readable record: no record.
    struct Case {
        std::string payload;
        int32_t code;
        bool errorLine;
    };
    // The error line belongs to code 1 only. Code 2 comes with a perfectly readable record, which
    // is neither delivered nor complained about; "no json" reads as code 0 and so counts as a
    // failure code, without an error line.
    for (const Case& c : {Case{Redeem("2", Quoted(full)), 2, false}, Case{Redeem("1", Quoted("[1]")), 1, true},
                          Case{Redeem("1", "\"bad\""), 1, true}, Case{R"({"code":1})", 1, true},
                          Case{"no json", 0, false}}) {
        raised.clear();
        Engine::LogCapture log;
        Send("redeemVerifyCodeCallback", c.payload);
        ASSERT_EQ(raised.size(), 1u) << c.payload;
        EXPECT_EQ(raised[0].first, c.code) << c.payload;
        EXPECT_FALSE(raised[0].second) << c.payload;
        EXPECT_EQ(log.Count("校验CDK回调："), 1u);
        // Counts all lines of type Error, so together with the next check it shows that the
        // expected line is the only error.
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), c.errorLine ? 1u : 0u) << c.payload;
        EXPECT_EQ(log.Count("解析CDK校验信息错误====="), c.errorLine ? 1u : 0u) << c.payload;
    }
}

// Runs each redeem request and answer with a marker in the place of codes and device ids, along
// the good and the unreadable paths, then searches everything that was logged for it.
TEST_F(PlatformRequestTest, RedeemRequestsAndAnswersLogNoCodeOrId) {
    Start();
    // A text that ordinary log lines do not contain, so a hit in the search at the end means that
    // a value was passed on to the log.
    const std::string marker = "MARK-9c1e";
    // One capture for the whole test: it has to exist before the first request, or lines written
    // earlier would escape the search.
    Engine::LogCapture log;
    Tools()->RedeemGetCodeStatic(std::string("activity-1"));
    Tools()->RedeemVerifyCodeStatic(marker + "code");
    Tools()->RedeemOffCodeStatic(std::string("activity-1"), marker + "code");
    // Shows that the code did reach the platform call. Without this, a facade that dropped the
    // code would pass the log search too.
    EXPECT_EQ(ArgsOf("redeemVerifyCodeStatic"), (std::vector<AndroidValue>{AndroidText(marker + "code")}));
    const std::string record = R"({"id":1,"deviceId":")" + marker + R"(dev","name":"n"})";
    Send("redeemGetAllInfoCallback", Redeem("1", Quoted("[" + record + "]")));
    // The marker is not JSON, so this takes the unreadable path, whose line must not quote the
    // text it failed to parse.
    Send("redeemGetAllInfoCallback", Redeem("1", Quoted(marker)));  // the release line
    Send("redeemGetCodeCallback", Redeem("1", Quoted(marker + "code")));
    Send("redeemVerifyCodeCallback", Redeem("1", Quoted(record)));
    Send("redeemVerifyCodeCallback", Redeem("1", Quoted(marker)));  // the error line
    // The marker sits in msg and in an additional key, so logging either the message or the raw
    // payload would be noticed.
    Send("redeemOffCodeCallback", R"({"code":1,"msg":")" + marker + R"(","CdkCode":")" + marker + "\"}");
    // Checks that each line was written at all; on an empty log the search below would succeed
    // without proving anything.
    for (const char* line : {"CDK活动相关信息回调：", "解析CDK活动信息错误=====", "生成CDK回调：", "校验CDK回调：",
                             "解析CDK校验信息错误=====", "核销CDK回调："})
        EXPECT_TRUE(log.Contains(line)) << line;
    for (const std::string& line : log.Lines()) EXPECT_EQ(line.find(marker), std::string::npos) << line;
}

// A comparable copy of the callback's result. The two texts are optional because an absent text
// and an empty one must be told apart: the Android form leaves them absent.
struct Checked {
    bool IsOk;
    std::optional<std::string> riskDescription;
    std::optional<std::string> riskresult;
    bool operator==(const Checked&) const = default;
};

// A complete answer with code as a text and levelFlag as a JSON boolean. The cases vary just these
// two, since the verdict depends on both.
std::string Sensitive(const char* code, bool levelFlag) {
    return std::string(R"({"code":")") + code + R"(","msg":"m","data":{"riskDescription":"rd","riskresult":"rr",)" +
           R"("requestId":"q","levelFlag":)" + (levelFlag ? "true" : "false") + "}}";
}

// One request registers the callback, and all the answers below go to it. The content passes only
// with code 200 and levelFlag true together: 200 with false fails, and so does 201 with true.
TEST_F(PlatformRequestTest, ContentCheckAnswers) {
    Start();
    std::vector<Checked> got;
    // ArgsOf looks at the first recorded call, so the record is emptied right before the request.
    AndroidLibrary::ClearCalls();
    Tools()->CheckThirdSensitiveInfo_M(std::string("text"), [&](const SDKToolManager::CheckSensitiveReult& r) {
        got.push_back({r.IsOk, r.riskDescription, r.riskresult});
    }, 3, std::string("scene"));
    // The platform takes the number first, then the text and the scene, whereas the facade takes
    // the number after the callback.
    EXPECT_EQ(ArgsOf("checkThirdSensitiveInfoStatic"),
              (std::vector<AndroidValue>{int32_t{3}, AndroidText("text"), AndroidText("scene")}));
    struct Case {
        const char* method;
        std::string payload;
        Checked result;
        bool warning;
    };
    // The Android form wraps the whole answer as a text under "result", so it is parsed twice. The
    // _XYX form gets the answer object directly.
    const auto android = [](const std::string& info) { return "{\"result\":" + Quoted(info) + "}"; };
    const char* kAndroid = "checkThirdSensitiveInfoCallback";
    const char* kXyx = "checkThirdSensitiveInfoCallback_XYX";
    // The code may be a text or a number, but the flag must be a real boolean: "true" in quotes is
    // a bad answer. The risk texts come through in the _XYX form only. Bad answers still call the
    // callback, with IsOk false, so the requester is not left waiting.
    const std::vector<Case> cases = {
        {kAndroid, android(Sensitive("200", false)), {false, {}, {}}, false},
        {kAndroid, android(Sensitive("201", true)), {false, {}, {}}, false},
        {kAndroid, android(Sensitive("200", true)), {true, {}, {}}, false},
        {kXyx, Sensitive("200", true), {true, "rd", "rr"}, false},
        {kXyx, Sensitive("200", false), {false, "rd", "rr"}, false},
        {kXyx, R"({"code":200,"data":{"levelFlag":true},"extra":[1]})", {true, {}, {}}, false},
        // A missing data keeps the empty one (flag false); a data of null cannot be judged.
        {kXyx, R"({"code":"200"})", {false, {}, {}}, false},
        {kXyx, R"({"code":"200","data":null})", {false, {}, {}}, true},
        {kXyx, R"({"code":"200","data":{"levelFlag":"true"}})", {false, {}, {}}, true},
        {kXyx, R"({"code":{"a":1},"data":{"levelFlag":true}})", {false, {}, {}}, true},
        {kXyx, R"({"data":[]})", {false, {}, {}}, true},
        {kXyx, "[]", {false, {}, {}}, true},
        {kXyx, "not json", {false, {}, {}}, true},
        {kAndroid, Sensitive("200", true), {false, {}, {}}, true},  // no "result"
        {kAndroid, R"({"result":5})", {false, {}, {}}, true},
        {kAndroid, R"({"result":null})", {false, {}, {}}, true},
        {kAndroid, android("not json"), {false, {}, {}}, true},
        {kAndroid, "not json", {false, {}, {}}, true},
    };
    for (const Case& c : cases) {
        got.clear();
        Engine::LogCapture log;
        Send(c.method, c.payload);
        EXPECT_EQ(got, std::vector<Checked>{c.result}) << c.method << " " << c.payload;
        // The line names the method that was called, while the warning checked next has one
        // wording for both methods.
        EXPECT_EQ(log.Count(std::string(c.method) + "回调："), 1u) << c.payload;
        EXPECT_EQ(log.Count("解析checkThirdSensitiveInfoCallback回调数据异常："), c.warning ? 1u : 0u) << c.payload;
        // The warning must also be the only one, so a bad answer is reported once and not at
        // several levels of parsing.
        if (c.warning) {
            EXPECT_EQ(log.Lines(Engine::LogType::Warning).size(), 1u) << c.payload;
        }
    }
    // The form a mini-game platform calls directly.
    struct Direct {
        // May be null; a null code never passes and is printed as empty brackets, code[].
        SdkText code;
        bool levelFlag;
        bool ok;
        const char* line;
    };
    // Called straight on the facade, so the result is expected at once, with no frame stepped.
    // There is no parameter for the risk texts, so they stay absent, and the flag is printed as
    // True or False.
    for (const Direct& d : {Direct{std::string("200"), true, true, "checkThirdSensitiveInfoCallback_XYX：code[200] levelFlag[True]"},
                            Direct{std::string("200"), false, false, "code[200] levelFlag[False]"},
                            Direct{std::string("201"), true, false, "code[201] levelFlag[True]"},
                            Direct{std::nullopt, true, false, "code[] levelFlag[True]"}}) {
        got.clear();
        Engine::LogCapture log;
        Tools()->checkThirdSensitiveInfoCallback_XYX(d.code, std::string("msg"), d.levelFlag);
        EXPECT_EQ(got, (std::vector<Checked>{Checked{d.ok, {}, {}}})) << d.line;
        EXPECT_TRUE(log.Contains(d.line)) << d.line;
    }
}

// No request was made and no listener added here, so each handler finds nobody to call. The test
// passes when all of them return quietly; the log check at the end proves that the answers were
// really delivered.
TEST_F(PlatformRequestTest, AnswersWithoutARequestReachNothing) {
    Start();
    Engine::LogCapture log;
    // One payload carries the keys of several handlers, so those that parse it get past the
    // parsing and on to the absent callback.
    for (const char* method : {"checkThirdSensitiveInfoCallback", "checkThirdSensitiveInfoCallback_XYX",
                               "createQRcodeCallback", "showPhotoCameraAuthorizationCallback",
                               "serverFileSelectorCallBack", "redeemGetAllInfoCallback", "redeemVerifyCodeCallback"})
        Send(method, R"({"code":1,"msg":"[]","result":"{}","path":"p"})");
    Tools()->checkThirdSensitiveInfoCallback_XYX(std::string("200"), std::nullopt, true);
    EXPECT_TRUE(log.Contains("serverFileSelectorCallBack："));
}

// Each kept callback: the request calls the platform; every later answer of its
// kind reaches it; the next request's callback replaces it.
TEST_F(PlatformRequestTest, KeptCallbacks) {
    Start();
    std::vector<std::string> got;
    // Makes a callback that marks what it receives with its request's tag, so got shows which
    // request's callback ran. The tag is copied because the callback outlives the call that made
    // it.
    const auto sink = [&](const std::string& tag) { return [&got, tag](const std::string& v) { got.push_back(tag + v); }; };
    struct Case {
        // One row per kind of request: how to ask, the platform call it must cause, and the answer
        // with the text the callback should then record.
        const char* name;
        std::function<void(const std::string& tag)> request;
        const char* platformMethod;
        std::vector<AndroidValue> platformArgs;
        const char* answerMethod;
        std::string answer;
        std::string received;
    };
    // The QR answer is a bare text, not JSON, and must arrive unchanged; the blank and the braces
    // would show it being parsed or used as a format. The other two answers are JSON objects, from
    // which the values are picked.
    const std::vector<Case> cases = {
        {"qr",
         [&](const std::string& tag) { Tools()->createQRcodeAsyncStatic_Override(std::string("c"), 64, 32, 2, sink(tag)); },
         "createQRcodeAsyncStatic",
         {AndroidText("c"), int32_t{64}, int32_t{32}, int32_t{2}},
         "createQRcodeCallback",
         "/data/qr {1}.png",
         "/data/qr {1}.png"},
        {"photo",
         [&](const std::string& tag) {
             // This callback takes two numbers instead of a text, so they are joined for the
             // comparison: type "5" and result -1 become "5,-1".
             Tools()->ShowPhotoCameraAuthorizationStatic_Override(
                 5, [&got, tag](int32_t type, int32_t result) { got.push_back(tag + std::to_string(type) + "," + std::to_string(result)); });
         },
         "showPhotoCameraAuthorizationStatic",
         {int32_t{5}},
         "showPhotoCameraAuthorizationCallback",
         R"({"type":"5","result":-1})",
         "5,-1"},
        {"file",
         [&](const std::string& tag) { Tools()->FileSelector(std::string("*.png"), sink(tag)); },
         "fileSelectorStatic",
         {AndroidText("*.png")},
         "serverFileSelectorCallBack",
         R"({"path":"/sdcard/a.png"})",
         "/sdcard/a.png"},
    };
    // For each kind: ask, answer twice, ask again, answer once. The two "first:" entries show that
    // an answer does not use up the callback. The single "second:" entry shows that a new request
    // replaces the old callback and does not add to it.
    for (const Case& c : cases) {
        got.clear();
        // Without this ArgsOf could find an older call of the same method.
        AndroidLibrary::ClearCalls();
        c.request("first:");
        EXPECT_EQ(ArgsOf(c.platformMethod), c.platformArgs) << c.name;
        Send(c.answerMethod, c.answer);
        Send(c.answerMethod, c.answer);
        c.request("second:");
        Send(c.answerMethod, c.answer);
        EXPECT_EQ(got, (std::vector<std::string>{"first:" + c.received, "first:" + c.received, "second:" + c.received}))
            << c.name;
    }
    // A bad photo answer reads as zeros; a file answer without a path as empty.
    got.clear();
    // No new request is needed: the callbacks tagged "second:" are still kept from the loop above,
    // which is why the expected texts carry that tag.
    Send("showPhotoCameraAuthorizationCallback", "oops");
    Send("serverFileSelectorCallBack", "{}");
    EXPECT_EQ(got, (std::vector<std::string>{"second:0,0", "second:"}));
    // The content check keeps its callback across answers too.
    int checks = 0;
    // The two answers below follow a single request, so a count of 2 means that the callback was
    // kept.
    Tools()->CheckThirdSensitiveInfo_M(std::string("t"), [&](const SDKToolManager::CheckSensitiveReult&) { ++checks; }, 1,
                                       std::nullopt);
    Send("checkThirdSensitiveInfoCallback_XYX", Sensitive("200", true));
    Send("checkThirdSensitiveInfoCallback_XYX", Sensitive("200", true));
    EXPECT_EQ(checks, 2);
}

// A readable number is sent on as an event with a single int32_t argument. Anything else sends no
// event and logs the raw value it could not read.
TEST_F(PlatformRequestTest, CertificationAnswer) {
    Start();
    std::vector<std::any> sent;
    auto listener = MsgDispatcher::AddScopedEventListener(GlobalEventType::GF_CertificationCallback,
                                                          MsgDispatcher::EventHandler([&](ObjectArray* args) {
                                                              // A failed ASSERT inside the lambda leaves only the
                                                              // lambda. The test goes on, but nothing was stored,
                                                              // so the size check in the loop fails too.
                                                              ASSERT_NE(args, nullptr);
                                                              ASSERT_EQ(args->size(), 1u);
                                                              sent.push_back((*args)[0]);
                                                          }));
    struct Case {
        const char* payload;
        std::optional<int32_t> sent;
        const char* error;
    };
    // 99999999999 is a number but exceeds the int32_t maximum of 2147483647, so it must be
    // reported and not cut down to some other value. A payload that is not JSON has no raw value,
    // so the line ends after the colon.
    for (const Case& c : {Case{R"({"result":1})", 1, nullptr}, Case{R"({"result":"-3"})", -3, nullptr},
                          Case{R"({"result":"x"})", std::nullopt, "实名认证结果解析失败，原始值：x"},
                          Case{R"({"result":"99999999999"})", std::nullopt, "实名认证结果解析失败，原始值：99999999999"},
                          Case{"not json", std::nullopt, "实名认证结果解析失败，原始值："}}) {
        sent.clear();
        Engine::LogCapture log;
        Send("certificationCallback", c.payload);
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << c.payload;
        if (c.sent) {
            // The cast throws for any other stored type, so this also fixes the argument's type:
            // listeners must cast to int32_t.
            EXPECT_EQ(std::any_cast<int32_t>(sent[0]), *c.sent);
        }
        EXPECT_EQ(log.Count("certificationCallback："), 1u);
        if (c.error) {
            EXPECT_EQ(log.Count(c.error), 1u) << c.payload;
        }
    }
    // A listener that throws: the error line, nothing escapes.
    auto thrower = MsgDispatcher::AddScopedEventListener(
        GlobalEventType::GF_CertificationCallback,
        MsgDispatcher::EventHandler([](ObjectArray*) { throw std::runtime_error("listener failed"); }));
    Engine::LogCapture log;
    // The value 2 is readable, so the error cannot come from the parsing. The text after the colon
    // in the line checked next is the exception's own message.
    Send("certificationCallback", R"({"result":2})");
    EXPECT_EQ(log.Count("实名认证发生异常:listener failed"), 1u);
}

// Covers both sides of the permission check: on Android it reads as 0 and nothing is called on the
// platform; in the native mode the answer comes from the installed ISDK and decides what is passed
// on.
TEST_F(PlatformRequestTest, NotificationPermissionOnAndroidAndInNativeMode) {
    Start();
    {
        AndroidLibrary::ClearCalls();
        Engine::LogCapture log;
        Tools()->CheckAllowedUserNotification();
        Tools()->CreateUserNotificationInfoStatic_Override(std::string("t"), std::string("c"), std::string("d"), 1);
        Tools()->CreateBadgeNumberNotificationInfoStatic_Override(std::string("d"));
        EXPECT_EQ(log.Count("检查APP是否拥有消息权限结果=0"), 1u);
        EXPECT_EQ(log.Count("请求开启通知权限"), 1u);
        // The two notifications are dropped, and the permission request shows only as a log line,
        // not as a platform call.
        EXPECT_TRUE(AndroidLibrary::Calls().empty());
    }
    // Stands in for a mini-game platform. It answers with the permission set in allowed and writes
    // down each call as a short text, so that the order of calls can be compared as well.
    struct MiniGame : ISDK {
        int32_t allowed = 0;
        std::vector<std::string> calls;
        int32_t IsAllowedUserNotificationStatic() override { return allowed; }
        void ShowAllowedUserNotificationStatic() override { calls.emplace_back("ask"); }
        void CreateUserNotificationInfoStatic(const SdkText& title, const SdkText&, const SdkText&, int32_t type) override {
            // Title and type are enough to recognise the call: title "t" with type 2 gives "note
            // t2".
            calls.push_back("note " + title.value_or("") + std::to_string(type));
        }
        void CreateBadgeNumberNotificationInfoStatic(const SdkText& dateStr) override {
            calls.push_back("badge " + dateStr.value_or(""));
        }
    } sdk;
    AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
    // The manager gets a pointer to a local object, so it has to be taken back before sdk goes out
    // of scope, as done after the loop.
    ZelSDKManager::Instance()->OtherPlatformSdk(&sdk);
    // With 0 the user is asked and both notifications are dropped; with 1 nobody is asked and both
    // go through. The value changes between the rounds on the same object, so a permission
    // remembered from the first round would fail the second.
    for (const int32_t allowed : {0, 1}) {
        sdk.allowed = allowed;
        sdk.calls.clear();
        Engine::LogCapture log;
        Tools()->CheckAllowedUserNotification();
        Tools()->CreateUserNotificationInfoStatic_Override(std::string("t"), std::string("c"), std::string("d"), 2);
        Tools()->CreateBadgeNumberNotificationInfoStatic_Override(std::string("d"));
        EXPECT_EQ(sdk.calls, (allowed ? std::vector<std::string>{"note t2", "badge d"} : std::vector<std::string>{"ask"}));
        EXPECT_EQ(log.Count("请求开启通知权限"), allowed ? 0u : 1u);
    }
    // Both settings outlive this test, so they are put back for the tests that follow. The checks
    // above are EXPECTs, so a failed one does not skip this.
    ZelSDKManager::Instance()->OtherPlatformSdk(nullptr);
    AppSetting::SetEPlatformType(EReleasePlatform::RPAndroid);
}

// The whole text is compared, so the order of the keys matters, and a field that was not set must
// be written as null, neither left out nor written as an empty text.
TEST_F(PlatformRequestTest, CreateNotifyWritesOneJsonObject) {
    Start();
    AndroidLibrary::ClearCalls();
    NotifyData data;
    data.notifyId = "n1";
    // The line break here and the quotes in the title must be escaped; pasted in raw, they would
    // break the JSON.
    data.content = "line\nnext";
    data.repeatType = 2;
    data.title = "say \"hi\"";
    Tools()->CreateNotify(data);
    const std::string expected =
        R"({"notifyId":"n1","content":"line\nnext","startTimeStr":null,"repeatType":2,"endTimeStr":null,)"
        R"("title":"say \"hi\"","imgUrl":null,"mParams":null})";
    EXPECT_EQ(ArgsOf("gameShowDelayNotify"), (std::vector<AndroidValue>{AndroidText(expected)}));
    // Checks the expectation itself: it is valid JSON and gives the title back with its quotes. As
    // the sent text equals it, the same holds for what the platform received.
    EXPECT_EQ(boost::json::parse(expected).at("title").as_string(), "say \"hi\"");
    Tools()->ClearNotify(std::string("n1"));
    // The id goes over as it is, not wrapped in a JSON object.
    EXPECT_EQ(ArgsOf("gameClearLocalNotify"), (std::vector<AndroidValue>{AndroidText("n1")}));
}

// The intent is a JSON text from the platform. Each field becomes a text, and a missing key, a
// null intent or one that is no object gives empty texts instead of an error.
TEST_F(PlatformRequestTest, NotifyParamsFromTheLaunchIntent) {
    Start();
    struct Case {
        AndroidText intent;
        std::vector<std::string> expected;  // CM_TYPE, CM_ACTION, CM_DATAFIELD
    };
    // Values that are not texts are written out: the number 1 becomes "1" and the object {"k":"v"}
    // its JSON text.
    const std::vector<Case> cases = {
        {std::string(R"({"CM_TYPE":"push","CM_DATAFIELD":"d"})"), {"push", "", "d"}},
        {std::string(R"({"CM_TYPE":1,"CM_ACTION":"open","CM_DATAFIELD":{"k":"v"}})"), {"1", "open", R"({"k":"v"})"}},
        {std::nullopt, {"", "", ""}},
        {std::string("not json"), {"", "", ""}},
        {std::string("[1]"), {"", "", ""}},
    };
    for (const Case& c : cases) {
        // Replaces the answer of the previous case; GetNotifyParams has to ask again on every call
        // for the new intent to show.
        AndroidLibrary::Answer("getGlobeIntent", c.intent);
        const NotifyParams p = Tools()->GetNotifyParams();
        EXPECT_EQ((std::vector<std::string>{p.CM_TYPE, p.CM_ACTION, p.CM_DATAFIELD}), c.expected) << c.intent.value_or("<null>");
    }
    // The SDK switched off: no intent.
    AndroidLibrary::Answer("getGlobeIntent", AndroidText(R"({"CM_TYPE":"push"})"));
    // The platform would still answer with "push", so the empty type below can only come from this
    // switch.
    AppSetting::IsIgnoreSDK = true;
    EXPECT_EQ(Tools()->GetNotifyParams().CM_TYPE, "");
    // The flag is static and would otherwise stay on for later tests.
    AppSetting::IsIgnoreSDK = false;
}

}  // namespace
}  // namespace PlatformRequestTests
