#include "net/domain/XYXSDKBiz.h"

#include <array>
#include <string_view>

namespace GameFramework {

std::string XYXSDKBizName(XYXSDKBiz biz) {
    static constexpr std::array<std::string_view, 14> kNames = {
        "adscfg", "Event", "remotecfg", "pay", "rn", "feedback", "codeman",
        "bestword", "bvcfg", "datatrack", "announcement", "utils", "utils4", "adsreport"};
    const auto i = static_cast<int>(biz);
    return i >= 0 && i < static_cast<int>(kNames.size()) ? std::string(kNames[static_cast<size_t>(i)])
                                                 : std::to_string(i);
}

}  // namespace GameFramework
