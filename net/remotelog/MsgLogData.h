#pragma once
// One line the remote log collected; the JSON keys are the field names, in this order.
#include <boost/describe.hpp>

#include <cstdint>
#include <string>

namespace GameFramework {

struct MsgLogData {
    std::string time;     // local time of collection, "yyyy-MM-dd HH:mm:ss"
    std::string appver;   // app version name
    std::string pkg;      // package name
    std::string dev_id;   // device id; empty before the platform knows it
    std::string message;  // "Vantor:" + the log type's name + the line (cut to the limit)
    std::string zel_id;   // the SDK-side id
    int32_t seq = 0;      // running number, 1 for the first line since start
};
BOOST_DESCRIBE_STRUCT(MsgLogData, (), (time, appver, pkg, dev_id, message, zel_id, seq))

}  // namespace GameFramework
