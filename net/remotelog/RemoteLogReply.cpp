#include "net/remotelog/RemoteLogReply.h"

#include <boost/json.hpp>

#include <cmath>
#include <cstdint>

namespace GameFramework {

namespace RemoteLogReplyDetail {

// A text as it stands, a whole number as its decimal digits; anything else empty.
std::string CodeText(const boost::json::value& v) {
    if (v.is_string()) return std::string(v.get_string());
    if (v.is_int64()) return std::to_string(v.get_int64());
    if (v.is_uint64()) return std::to_string(v.get_uint64());
    if (v.is_double()) {
        const double d = v.get_double();
        // 0.0, -0.0 and 1e0 are whole numbers; the range keeps the conversion defined.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return std::to_string(static_cast<int64_t>(d));
    }
    return {};
}

}  // namespace RemoteLogReplyDetail

std::optional<RemoteLogReply> RemoteLogReply::Read(std::string_view body) {
    boost::system::error_code ec;
    const boost::json::value v = boost::json::parse(body, ec);
    if (ec || !v.is_object()) return std::nullopt;
    const boost::json::object& o = v.get_object();
    RemoteLogReply reply;
    if (const auto* code = o.if_contains("code")) reply.code = RemoteLogReplyDetail::CodeText(*code);
    if (const auto* msg = o.if_contains("msg"); msg && msg->is_string()) reply.msg = std::string(msg->get_string());
    return reply;
}

}  // namespace GameFramework
