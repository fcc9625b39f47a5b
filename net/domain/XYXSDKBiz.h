#pragma once
// The public SDK business keys; their names are the keys of the table's "sdk" map.
#include <string>

namespace GameFramework {

enum class XYXSDKBiz {
    adscfg = 0,
    Event = 1,
    remotecfg = 2,
    pay = 3,
    rn = 4,
    feedback = 5,
    codeman = 6,
    bestword = 7,
    bvcfg = 8,
    datatrack = 9,
    announcement = 10,
    utils = 11,
    utils4 = 12,
    adsreport = 13,
};

// The member's name; a value outside the enumeration gives its number.
std::string XYXSDKBizName(XYXSDKBiz biz);

}  // namespace GameFramework
