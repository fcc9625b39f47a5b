// The collection endpoint's reply: what reads, and which codes accept the batch.
#include "net/remotelog/RemoteLogReply.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace RemoteLogReplyTests {

using namespace GameFramework;

// Runs each body through RemoteLogReply::Read and compares the result with its row. A JSON object
// reads whatever its code holds, even when it has none; a body that is not one whole object in
// valid UTF-8 gives an empty optional.
TEST(RemoteLogReplyTest, ReadsTheCodeAndMessage) {
    struct Case {
        std::string body;
        bool readable;
        std::string code, msg;
        bool accepted;
    };
    // A numeric code becomes text, so -0.0 and 0e5 both end as "0" and are accepted, while
    // 18446744073709551615 keeps all its digits. A string is taken as it stands, so "00" and " 0"
    // are not accepted. A fraction such as 0.5, a boolean, null or an array leaves the code empty.
    const std::vector<Case> cases = {
        {R"({"code":"0","msg":"ok"})", true, "0", "ok", true},
        {R"({"code":0})", true, "0", "", true},  // a numeric 0 accepts too
        {R"({"code":-0.0})", true, "0", "", true},
        {R"({"code":0e5,"msg":"x"})", true, "0", "x", true},
        {R"({"msg":"no","code":"1"})", true, "1", "no", false},
        {R"({"code":1})", true, "1", "", false},
        {R"({"code":18446744073709551615})", true, "18446744073709551615", "", false},
        {R"({"code":"00"})", true, "00", "", false},
        {R"({"code":" 0"})", true, " 0", "", false},
        {R"({"code":0.5})", true, "", "", false},
        {R"({"code":true})", true, "", "", false},
        {R"({"code":null,"msg":5})", true, "", "", false},
        {R"({"code":["0"]})", true, "", "", false},
        {R"({})", true, "", "", false},
        {R"(  {"code":"0"}  )", true, "0", "", true},
        // Not a JSON object: unreadable.
        {"", false, "", "", false},
        {"not json", false, "", "", false},
        {"<html>500</html>", false, "", "", false},
        {R"(["0"])", false, "", "", false},
        {"0", false, "", "", false},
        {R"({"code":"0")", false, "", "", false},
        {R"({"code":"0"} trailing)", false, "", "", false},
        {"{\"code\":\"0\xff\"}", false, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const std::optional<RemoteLogReply> reply = RemoteLogReply::Read(c.body);
        // Comes before the dereferences below: an unreadable body has no reply, so the code and
        // msg of its row are not compared.
        ASSERT_EQ(reply.has_value(), c.readable);
        if (!reply) continue;
        EXPECT_EQ(reply->code, c.code);
        EXPECT_EQ(reply->msg, c.msg);
        EXPECT_EQ(reply->Accepted(), c.accepted);
    }
}

}  // namespace RemoteLogReplyTests
