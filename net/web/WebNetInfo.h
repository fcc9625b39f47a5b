#pragma once
// The net-info analytics report of a finished, failed or timed-out web request
// (through the report manager when the SDK layer runs; nothing otherwise).
#include <string>

namespace GameFramework::WebNetInfo {

void Report(int netType, const std::string& url, const std::string& result, int errorCode, const std::string& errorMsg,
            int timeMs);

}  // namespace GameFramework::WebNetInfo
