#pragma once
// The records of the tools facade's platform requests: redeem activities and codes,
// local notifications and what the launch intent carried.
#include <cstdint>
#include <string>

#include "sdk/android/AndroidCallMacros.h"

namespace GameFramework {

// One redeem activity of the platform's list.
struct CDKActivity {
    int32_t id = 0;
    std::string name;
};

// A verified redeem code: the integers of the answer's "id", "rewardType" and
// "status" (0 when missing or unreadable), the texts of the other keys (empty when
// missing).
struct CDKInfo {
    int32_t id = 0;
    int32_t rewardType = 0;
    int32_t status = 0;
    std::string codeType;
    std::string createTime;
    std::string dateType;
    std::string deviceId;
    std::string endDate;
    std::string extraParam;
    std::string name;
    std::string startDate;
};

// A local notification as the platform takes it (one JSON object, fields in this
// order; an unset text is written as null).
struct NotifyData {
    SdkText notifyId;
    SdkText content;
    SdkText startTimeStr;
    int32_t repeatType = 0;
    SdkText endTimeStr;
    SdkText title;
    SdkText imgUrl;
    SdkText mParams;
};

// What the launch intent carried; each text empty when the intent lacks it.
struct NotifyParams {
    std::string CM_TYPE;
    std::string CM_ACTION;
    std::string CM_DATAFIELD;
};

}  // namespace GameFramework
