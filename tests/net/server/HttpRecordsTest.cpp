// The game-server protocol's records: the request bodies as the framework's JSON
// writer sends them, the reply envelope's rule (what is a reply at all), the reply
// records read from server texts, and the address table.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "net/server/HttpProtocolType.h"
#include "net/server/HttpRequestData.h"
#include "net/server/HttpResponseData.h"
#include "net/server/HttpUrl.h"
#include "platform/Log.h"
#include "serialization/json/Json.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

// The expected texts are compared character by character, so they fix the member names, their
// order and the absence of spaces. Reordering the fields of a record, or renaming one, changes the
// body and breaks a row here. A text member that was never set goes out as null, not as an empty
// string.
TEST(HttpRequestBodyTest, EachRecordIsCompactJsonInFieldOrder) {
    RequestLogin login;
    login.userId = "u1";
    login.userCategory = "guest";
    login.phone = "138\"00\\1\n";  // escaped
    login.os = "android";
    RequestForcedBind forced;
    forced.guestUserId = "g1";
    RequestList list;
    list.keys = {"LevelModel", "ShopModel"};
    RequestOtherList other;
    // A double would round this to 9007199254740992, so the expected digits also prove that the
    // writer never passes a 64-bit id through floating point.
    other.uid = 9007199254740993;  // beyond 2^53: written exactly
    other.keys = {"LevelModel"};
    RequestSendGameData send;
    // ShopModel is listed first here but LevelModel comes first in the expected body, so the order
    // of insertion does not reach the wire. The values are JSON texts carried as plain strings:
    // their quotes are escaped once more and they are not embedded as objects.
    send.Datas = {{"ShopModel", R"({"coins":5})"}, {"LevelModel", "{\"lv\":[1,2]}"}};
    CutoverLoginData bind;
    bind.userId = "acc";
    bind.guestUserId = "g1";
    bind.guestUid = 10001;
    // Copied after the three ids are set, so both bodies share them. The first one then shows what
    // the two untouched members look like: keepGuestUserId is written as false and attachment as
    // null, neither is left out.
    CutoverLoginData forcedBind = bind;
    forcedBind.keepGuestUserId = true;
    forcedBind.attachment = "日记";
    LoginOutData out;
    out.mode = 2;
    out.userId = "acc";
    UploadUserExtData ext;

    // The bodies are produced while the table is being built; the loop at the end only compares
    // finished strings.
    struct Case {
        const char* name;
        std::string json;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"RequestLogin", Json::ToJson(login),
         R"({"userId":"u1","userCategory":"guest","userExt":null,"phone":"138\"00\\1\n","channel":null,)"
         R"("env":null,"packVersion":null,"deviceID":null,"packId":null,"os":"android"})"},
        {"RequestForcedBind", Json::ToJson(forced), R"({"userId":null,"guestUserId":"g1"})"},
        {"RequestList", Json::ToJson(list), R"({"keys":["LevelModel","ShopModel"]})"},
        {"RequestList empty", Json::ToJson(RequestList{}), R"({"keys":[]})"},
        {"RequestOtherList", Json::ToJson(other), R"({"uid":9007199254740993,"keys":["LevelModel"]})"},
        {"RequestSendGameData", Json::ToJson(send),
         R"({"Datas":{"LevelModel":"{\"lv\":[1,2]}","ShopModel":"{\"coins\":5}"}})"},
        {"RequestSendGameData empty", Json::ToJson(RequestSendGameData{}), R"({"Datas":{}})"},
        {"CutoverLoginData three fields", Json::ToJson(bind),
         R"({"userId":"acc","guestUserId":"g1","guestUid":10001,"keepGuestUserId":false,"attachment":null})"},
        {"CutoverLoginData five fields", Json::ToJson(forcedBind),
         R"({"userId":"acc","guestUserId":"g1","guestUid":10001,"keepGuestUserId":true,"attachment":"日记"})"},
        {"LoginOutData", Json::ToJson(out), R"({"mode":2,"userId":"acc"})"},
        {"UploadUserExtData null", Json::ToJson(ext), R"({"userExt":null})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.json, c.expected);
    }
}

// What counts as a reply: one whole JSON object whose "code", when present, is an
// integer of the int range.
TEST(HttpEnvelopeTest, OnlyTheEnvelopeIsAReply) {
    // For a text that is no envelope, code is empty and msg is not looked at.
    struct Case {
        std::string text;
        std::optional<int32_t> code;  // none: not the envelope
        std::string msg;
    };
    // The rows come in pairs around each limit. 2147483647 is accepted and 2147483648 refused,
    // with the same at the negative end. A missing code reads as 0, but a null one is refused. 1e3
    // is refused although its value is whole, because the number is not written as an integer. msg
    // is treated more loosely: null or absent gives an empty text and the number 7 gives "7". When
    // code stands twice only the later one is judged, so "x" then 1005 passes while 0 then "x"
    // fails.
    const std::vector<Case> cases = {
        {R"({"code":0,"msg":"ok","data":{"nowTime":5}})", 0, "ok"},
        {R"({"msg":"no code","data":{}})", 0, "no code"},
        {R"({"code":1006,"msg":"token invalid","data":null})", 1006, "token invalid"},
        {R"({"code":-2147483648})", -2147483648, ""},
        {R"({"code":2147483647,"msg":null})", 2147483647, ""},
        {"{\r\n  \"code\" : 1019,\n  \"msg\" : \"换了\"\n}", 1019, "换了"},
        {R"({"code":0,"msg":7})", 0, "7"},
        {R"({})", 0, ""},
        {R"({"code":"x","code":1005})", 1005, ""},  // a member twice: the later one
        // not JSON
        {"", std::nullopt, ""},
        {"<html><body>busy</body></html>", std::nullopt, ""},
        {"Internal Server Error", std::nullopt, ""},
        {"\xff\xfe{", std::nullopt, ""},
        // cut short
        {R"({"code":0,"msg":"o)", std::nullopt, ""},
        {R"({"code":0)", std::nullopt, ""},
        // not an object
        {R"([{"code":0}])", std::nullopt, ""},
        {R"("code")", std::nullopt, ""},
        {"0", std::nullopt, ""},
        // "code" not an integer
        {R"({"code":"0","msg":"ok"})", std::nullopt, ""},
        {R"({"code":1.5})", std::nullopt, ""},
        {R"({"code":1e3})", std::nullopt, ""},
        {R"({"code":true})", std::nullopt, ""},
        {R"({"code":null})", std::nullopt, ""},
        {R"({"code":0,"code":"x"})", std::nullopt, ""},
        {R"({"code":{}})", std::nullopt, ""},
        {R"({"code":[0]})", std::nullopt, ""},
        {R"({"code":2147483648})", std::nullopt, ""},
        {R"({"code":-2147483649})", std::nullopt, ""},
        {R"({"code":99999999999999999999})", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<IResponseData> envelope = HttpResponse::ReadEnvelope(c.text);
        // A mismatch has to stop the test here, because the lines below dereference both optionals
        // on the strength of this equality.
        ASSERT_EQ(envelope.has_value(), c.code.has_value());
        if (!envelope) {
            // A typed read must refuse whatever the envelope check refuses. ResponseServerTime is
            // tried as well, so the rule is shown for a record with a data part and not just for
            // the bare base.
            EXPECT_FALSE(HttpResponse::Read<IResponseData>(c.text).has_value());
            EXPECT_FALSE(HttpResponse::Read<ResponseServerTime>(c.text).has_value());
            // Leaves before the dereferences below, which would be undefined on an empty optional.
            continue;
        }
        EXPECT_EQ(envelope->code, *c.code);
        EXPECT_EQ(envelope->msg, c.msg);
        // Reading the base record through the general template must agree with ReadEnvelope, so
        // that a caller may use either to get at the code.
        const std::optional<IResponseData> record = HttpResponse::Read<IResponseData>(c.text);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->code, *c.code);
    }
}

// Each reply record read from a text as the server writes it.
TEST(HttpReplyRecordTest, EachRecordReadsTheServersMembers) {
    // Each row reads a different record type, so the row holds a function in place of a text and
    // an expected value.
    struct Case {
        const char* name;
        // The result is void because the ASSERT macros inside return without a value. Such a
        // return leaves only the lambda, so one failing record does not keep the later rows from
        // running.
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"ResponseServerTime",
         [] {
             auto r = HttpResponse::Read<ResponseServerTime>(R"({"code":0,"msg":"ok","data":{"nowTime":1767225600123}})");
             ASSERT_TRUE(r);
             // 1767225600123 milliseconds is far beyond the 32-bit range, so the member has to
             // stay 64 bits wide.
             EXPECT_EQ(r->data.nowTime, 1767225600123);
         }},
        {"ResponseLoginInfo",
         [] {
             auto r = HttpResponse::Read<ResponseLoginInfo>(
                 R"({"code":0,"msg":"ok","data":{"uid":9007199254740993,"shortId":"S1","isNewPlayer":true,)"
                 R"("isDataUploaded":false,"isNewDevice":true,"userId":"u1","attachment":"a","token":"tk1",)"
                 R"("userExt":"e","openId":"o","lobby":3,"haroute":[1,2],"lobbyHost":"h","param":"p"}})");
             ASSERT_TRUE(r);
             // 2^53 + 1 again, this time on the way in: a reader that went through a double would
             // give ...992 and fail.
             EXPECT_EQ(r->data.uid, 9007199254740993);
             EXPECT_EQ(r->data.shortId, "S1");
             EXPECT_TRUE(r->data.isNewPlayer);
             EXPECT_FALSE(r->data.isDataUploaded);
             EXPECT_TRUE(r->data.isNewDevice);
             EXPECT_EQ(r->data.userId, "u1");
             EXPECT_EQ(r->data.attachment, "a");
             EXPECT_EQ(r->data.token, "tk1");
             EXPECT_EQ(r->data.userExt, "e");
             EXPECT_EQ(r->data.openId, "o");
             EXPECT_EQ(r->data.lobby, 3);
             // The extra parentheses keep the preprocessor from splitting the macro argument at
             // the comma inside the braces.
             EXPECT_EQ(r->data.haroute, (std::vector<int32_t>{1, 2}));
             EXPECT_EQ(r->data.lobbyHost, "h");
             EXPECT_EQ(r->data.param, "p");
         }},
        {"ResponseBindInfo",
         [] {
             auto r = HttpResponse::Read<ResponseBindInfo>(
                 R"({"code":0,"msg":"ok","data":{"uid":10002,"userId":"acc","token":"tk2"}})");
             ASSERT_TRUE(r);
             EXPECT_EQ(r->data.uid, 10002);
             EXPECT_EQ(r->data.userId, "acc");
             EXPECT_EQ(r->data.token, "tk2");
         }},
        {"ResponseDataVersion",
         [] {
             auto r = HttpResponse::Read<ResponseDataVersion>(
                 R"({"code":0,"msg":"ok","data":{"version":{"LevelModel":3,"ShopModel":1}}})");
             ASSERT_TRUE(r);
             EXPECT_EQ(r->data.version, (std::map<std::string, int32_t>{{"LevelModel", 3}, {"ShopModel", 1}}));
             // A key twice: the later version.
             r = HttpResponse::Read<ResponseDataVersion>(R"({"code":0,"data":{"version":{"a":1,"a":2}}})");
             // r was assigned a new reply, so the earlier check no longer covers it.
             ASSERT_TRUE(r);
             EXPECT_EQ(r->data.version, (std::map<std::string, int32_t>{{"a", 2}}));
         }},
        {"ResponsePlayerData",
         [] {
             // The inner data is a member of the outer one, hence data.data below. Each value in
             // it is a string holding JSON: one level of escaping is removed and the text {"lv":2}
             // is handed on unparsed.
             auto r = HttpResponse::Read<ResponsePlayerData>(
                 R"({"code":0,"msg":"ok","data":{"data":{"LevelModel":"{\"lv\":2}"},"version":{"LevelModel":4}}})");
             ASSERT_TRUE(r);
             EXPECT_EQ(r->data.data, (std::map<std::string, std::string>{{"LevelModel", R"({"lv":2})"}}));
             EXPECT_EQ(r->data.version, (std::map<std::string, int32_t>{{"LevelModel", 4}}));
         }},
        {"ResponseOtherPlayerData",
         [] {
             auto r = HttpResponse::Read<ResponseOtherPlayerData>(
                 R"({"code":0,"msg":"ok","data":{"uid":10003,"data":{"LevelModel":"{}"}}})");
             ASSERT_TRUE(r);
             EXPECT_EQ(r->data.uid, 10003);
             EXPECT_EQ(r->data.data, (std::map<std::string, std::string>{{"LevelModel", "{}"}}));
         }},
        {"ResponseLoginOut",
         [] {
             auto r = HttpResponse::Read<ResponseLoginOut>(
                 R"({"code":0,"msg":"ok","data":{"timeUnReg":1767225600000,"uid":10001,"state":1,"userId":"acc"}})");
             ASSERT_TRUE(r);
             EXPECT_EQ(r->data.timeUnReg, 1767225600000);
             EXPECT_EQ(r->data.uid, 10001);
             EXPECT_EQ(r->data.state, 1);
             EXPECT_EQ(r->data.userId, "acc");
         }},
        {"ResponseGetAttachement",
         [] {
             auto r = HttpResponse::Read<ResponseGetAttachement>(
                 R"({"code":0,"msg":"ok","data":{"list":[{"attachment":"a1","userId":"u1"},{"attachment":"a2","userId":"u2"}]}})");
             ASSERT_TRUE(r);
             // Stops before list[1] is indexed, which would run past the end of a shorter list.
             ASSERT_EQ(r->data.list.size(), 2u);
             EXPECT_EQ(r->data.list[1].attachment, "a2");
             EXPECT_EQ(r->data.list[1].userId, "u2");
         }},
        {"ResponseUserExists, ResponseKeyList, ResponseDeviceInfo",
         [] {
             // These three texts have no msg, which does not prevent a record from being read.
             auto e = HttpResponse::Read<ResponseUserExists>(R"({"code":0,"data":{"uid":7,"exists":true}})");
             ASSERT_TRUE(e);
             EXPECT_EQ(e->data.uid, 7);
             EXPECT_TRUE(e->data.exists);
             auto k = HttpResponse::Read<ResponseKeyList>(R"({"code":0,"data":{"Keys":["a","b"]}})");
             ASSERT_TRUE(k);
             EXPECT_EQ(k->data.Keys, (std::vector<std::string>{"a", "b"}));
             auto d = HttpResponse::Read<ResponseDeviceInfo>(R"({"code":0,"data":{"deviceId":"dev"}})");
             ASSERT_TRUE(d);
             EXPECT_EQ(d->data.deviceId, "dev");
         }},
        {"an error reply keeps its code and msg, its data empty",
         [] {
             // A null data still gives a record, with its members at their empty values. Having a
             // record therefore does not mean the request succeeded; only the code tells that, and
             // a caller that skipped it would take uid 0 and an empty token for real ones.
             auto r = HttpResponse::Read<ResponseLoginInfo>(R"({"code":1004,"msg":"token missing","data":null})");
             ASSERT_TRUE(r);
             EXPECT_EQ(r->code, 1004);
             EXPECT_EQ(r->msg, "token missing");
             EXPECT_EQ(r->data.token, "");
             EXPECT_EQ(r->data.uid, 0);
         }},
        {"missing members keep their empty values",
         [] {
             // Here data is absent altogether, which is treated like the null above: both maps
             // exist and are empty.
             auto r = HttpResponse::Read<ResponsePlayerData>(R"({"code":0})");
             ASSERT_TRUE(r);
             EXPECT_TRUE(r->data.data.empty());
             EXPECT_TRUE(r->data.version.empty());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.check();
    }
}

// An envelope whose data does not map onto the record reads as none, never as a
// half-filled record.
TEST(HttpReplyRecordTest, DataThatDoesNotMapReadsAsNone) {
    // The function hides the record type and leaves only whether the read gave a record, so that
    // rows for different records fit in one table.
    struct Case {
        const char* text;
        std::function<bool(std::string_view)> reads;
    };
    auto time = [](std::string_view t) { return HttpResponse::Read<ResponseServerTime>(t).has_value(); };
    auto version = [](std::string_view t) { return HttpResponse::Read<ResponseDataVersion>(t).has_value(); };
    auto player = [](std::string_view t) { return HttpResponse::Read<ResponsePlayerData>(t).has_value(); };
    auto login = [](std::string_view t) { return HttpResponse::Read<ResponseLoginInfo>(t).has_value(); };
    // The numbers show that nothing is cut to fit: 1.5 does not become 1, and 4294967296, which is
    // 2^32 and would wrap to 0 in 32 bits, is refused. A single bad element in a map or list is
    // enough to lose the whole record. A null map value is refused too, unlike a null msg in the
    // envelope.
    const std::vector<Case> cases = {
        {R"({"code":0,"data":{"nowTime":"soon"}})", time},
        {R"({"code":0,"data":{"nowTime":1.5}})", time},
        {R"({"code":0,"data":{"nowTime":99999999999999999999}})", time},
        {R"({"code":0,"data":{"version":{"LevelModel":"x"}}})", version},
        {R"({"code":0,"data":{"version":{"LevelModel":4294967296}}})", version},
        {R"({"code":0,"data":{"data":{"LevelModel":null}}})", player},
        {R"({"code":0,"data":{"lobby":2.5}})", login},
        {R"({"code":0,"data":{"haroute":["a"]}})", login},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Shows that the text is a valid envelope, so the refusal on the next line can only come
        // from its data.
        EXPECT_TRUE(HttpResponse::ReadEnvelope(c.text).has_value());
        EXPECT_FALSE(c.reads(c.text));
    }
}

// The version pairs of a reply in its order, a key given twice standing twice;
// none where the strict reading fails or a version is no integer.
TEST(HttpReplyRecordTest, VersionPairsInTheReplysOrder) {
    using Pairs = std::vector<std::pair<std::string, int32_t>>;
    // An empty list and no list are different answers: the first is a readable reply without
    // versions, the second a reply that could not be read.
    struct Case {
        const char* text;
        std::optional<Pairs> pairs;
    };
    // In the first row ResponseDataVersion would keep just a = 1 and b = 3, since its map sorts
    // the keys and holds each once; the pairs keep b, a, b as sent. Rows without a version member
    // give an empty list. One unusable version, such as 2147483648, discards the valid pairs along
    // with it.
    const std::vector<Case> cases = {
        {R"({"code":0,"data":{"version":{"b":2,"a":1,"b":3}}})", Pairs{{"b", 2}, {"a", 1}, {"b", 3}}},
        {R"({"code":0,"data":{"version":{}}})", Pairs{}},
        {R"({"code":0,"data":{}})", Pairs{}},
        {R"({"version":{"a":1},"data":{"x":{"version":{"b":1}}}})", Pairs{}},  // only data.version counts
        {R"({"data":{"version":{"a":1}},"data":{"version":{"b":2}}})", Pairs{{"b", 2}}},  // the later data
        {R"({"data":{"version":{"a":1.5}}})", std::nullopt},
        {R"({"data":{"version":{"a":"1"}}})", std::nullopt},
        {R"({"data":{"version":{"a":2147483648}}})", std::nullopt},
        {R"({"data":{"version":{"a":{"n":1}}}})", std::nullopt},
        {R"({"data":{"version":{"a":1})", std::nullopt},  // cut short
        {"not json", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HttpResponse::VersionPairs(c.text), c.pairs);
    }
}

// The table is dense: the entry at index i has id i + 1, so ids run from 1 to 19 without gaps. A
// new protocol has to go at the end with the next id, and the size here must follow.
TEST(HttpProtocolTest, NamesAndPaths) {
    ASSERT_EQ(HttpProtocol::Table().size(), 19u);
    for (size_t i = 0; i < HttpProtocol::Table().size(); ++i)
        EXPECT_EQ(HttpProtocol::Table()[i].id, static_cast<int32_t>(i + 1));
    EXPECT_EQ(HttpProtocol::Name(HttpProtocol::Id(HttpProtocolType::LoginForcedBind)), "LoginForcedBind");
    // An id outside the table is named by its decimal digits, negative ones included, so a name is
    // available for any of these without a check beforehand.
    EXPECT_EQ(HttpProtocol::Name(0), "0");
    EXPECT_EQ(HttpProtocol::Name(20), "20");
    EXPECT_EQ(HttpProtocol::Name(-3), "-3");
    // Id 1 is in the table but has no path, so being a known id is not enough: the result must be
    // tested for null before a string is built from it.
    EXPECT_EQ(HttpProtocol::Path(1), nullptr);
    EXPECT_EQ(HttpProtocol::Path(20), nullptr);
    // Compares the characters; EXPECT_EQ on C strings would compare the pointers.
    EXPECT_STREQ(HttpProtocol::Path(19), "/data/attachment/get");
}

// The base and the addresses are reached through static calls and are shared by the whole process.
// The tests below need them fresh at the start, the first one even counting on an empty base.
class HttpUrlTest : public TestSupport::FrameworkTest {};

TEST_F(HttpUrlTest, FixedAddressesFollowTheBaseOfTheLastBuild) {
    EXPECT_EQ(HttpUrl::GetUrl(2), "/sys/nowTime");  // built over the empty base
    HttpUrl::SetBaseUrl("http://a.example");
    // Setting the base alone changes no address. The full texts are put together by InitUrls, so
    // it has to be called after each SetBaseUrl.
    EXPECT_EQ(HttpUrl::GetUrl(2), "/sys/nowTime");
    HttpUrl::InitUrls();
    // Every id in this range must have a path, because building a std::string from a null pointer
    // is undefined.
    for (int32_t id = 2; id <= 17; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(HttpUrl::GetUrl(id), "http://a.example" + std::string(HttpProtocol::Path(id)));
    }
    // Ids 1, 18 and 19 get no fixed address. For 19 this holds although it has a path, so Path and
    // GetUrl do not cover the same ids.
    EXPECT_EQ(HttpUrl::GetUrl(1), std::nullopt);
    EXPECT_EQ(HttpUrl::GetUrl(18), std::nullopt);
    EXPECT_EQ(HttpUrl::GetUrl(19), std::nullopt);
    HttpUrl::SetBaseUrl("http://b.example");
    HttpUrl::InitUrls();
    // A second build replaces the addresses of the first, so nothing of the old base remains in
    // this one.
    EXPECT_EQ(HttpUrl::GetUrl(14), "http://b.example/data/bind");
}

TEST_F(HttpUrlTest, ExtraAddresses) {
    // The duplicate messages are counted below, which needs logging to be switched on.
    if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
    HttpUrl::SetBaseUrl("http://a.example");
    HttpUrl::InitUrls();
    Engine::LogCapture log;
    // The last argument decides how the text is used: true puts the base in front of it, false
    // takes it as a complete address.
    HttpUrl::AddUrl(18, "/data/user/uploaded", true);
    HttpUrl::AddUrl(30, "http://other.example/rank", false);
    HttpUrl::AddUrl(5, "http://never.example", false);  // kept, never returned
    HttpUrl::AddUrl(30, "http://second.example", false);
    EXPECT_EQ(HttpUrl::GetUrl(18), "http://a.example/data/user/uploaded");
    // The first address added for an id wins; the second add of 30 changed nothing but the log.
    EXPECT_EQ(HttpUrl::GetUrl(30), "http://other.example/rank");
    // For an id with a fixed address the fixed one is returned, so AddUrl cannot redirect a
    // built-in request.
    EXPECT_EQ(HttpUrl::GetUrl(5), "http://a.example/data/private/getall");
    EXPECT_EQ(log.Count("重复定义的协议Url30"), 1u);
    HttpUrl::AddUrl(5, "http://never.example", false);
    // Two adds of id 5 make one line in total, just as for id 30. Clashing with a fixed id
    // therefore writes no line of its own; only a repeated add does.
    EXPECT_EQ(log.Count("重复定义的协议Url5"), 1u);
    HttpUrl::ClearUrls();
    EXPECT_EQ(HttpUrl::GetUrl(30), std::nullopt);
    EXPECT_EQ(HttpUrl::GetUrl(2), "http://a.example/sys/nowTime");  // the fixed ones stay
    // After the clearing, id 30 is free again and takes a new address, where before a further add
    // was turned down as a duplicate.
    HttpUrl::AddUrl(30, "http://third.example", false);
    EXPECT_EQ(HttpUrl::GetUrl(30), "http://third.example");
}

}  // namespace
