#pragma once
// The login user record (24 texts) that the SDK layer fills from a login result and
// hands to the game's login procedure; its file is kept by net/LoginUserData.h.
#include <boost/describe.hpp>

#include "sdk/android/AndroidCallMacros.h"

namespace GameFramework {

struct LoginUserData {
    SdkText userId, userName, password, nickName, icon, phone, age, gender, email, type, openId, unionId, qq_vipLevel,
        qq_yellowVipLevel, city, province, country, lon, lat, app_version, app_name, plat, ext, deviceId;

    bool operator==(const LoginUserData&) const = default;
};
BOOST_DESCRIBE_STRUCT(LoginUserData, (),
                      (userId, userName, password, nickName, icon, phone, age, gender, email, type, openId, unionId,
                       qq_vipLevel, qq_yellowVipLevel, city, province, country, lon, lat, app_version, app_name, plat,
                       ext, deviceId))

}  // namespace GameFramework
