#pragma once
// The collection endpoint's reply: {"code": ..., "msg": ...}; code "0" accepts the
// batch. A numeric code is read as its decimal text (0 as "0"), any other kind of
// value as an empty text.
#include <boost/describe.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace GameFramework {

struct RemoteLogReply {
    std::string code;
    std::string msg;

    bool Accepted() const { return code == "0"; }
    // The reply of a body; none when the body is not a JSON object.
    static std::optional<RemoteLogReply> Read(std::string_view body);
};
BOOST_DESCRIBE_STRUCT(RemoteLogReply, (), (code, msg))

}  // namespace GameFramework
