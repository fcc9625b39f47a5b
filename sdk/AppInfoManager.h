#pragma once
// The app-information facade: one component on the SDK object. Its operations are
// plain forwards through the routing rule (AppInfoForwards), except the rows that
// log or differ, the online-parameter lookup (each lookup reported), the channel
// parsing, the cached channel record and the two callbacks.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "sdk/SdkFacade.h"
#include "sdk/SdkForwards.h"

namespace GameFramework {

// The platform's channel record; the facade gives its texts no further meaning.
struct ChannelInfo {
    std::string chnlAzb;
    std::string chnlAb;
    std::string chnlFlag;
    std::string chnlCountry;
};

class AppInfoManager : public SdkFacade<AppInfoManager>, public AppInfoForwards {
public:
    // The channel keywords, tested in this order (kinds 1 to 6).
    static constexpr const char* oppo = "oppo";
    static constexpr const char* vivo = "vivo";
    static constexpr const char* xiaomi = "xiaomi";
    static constexpr const char* huawei = "huawei";
    static constexpr const char* google = "google";
    static constexpr const char* toutiao = "toutiao";

    // The callback of the last GetOnlineOsCountryCode_Override; kept after use.
    std::function<void(const std::string&)> OsCountryCodeCallBack;
    // Built on the first GetChannelInfoStatic_Override and never rebuilt.
    std::optional<ChannelInfo> channelInfo;

    // The online parameter through the routing rule; every lookup is reported to
    // analytics ("1" for a non-empty value, else "0"), also with the SDK switched off.
    SdkText GetOnlineConfigParams(const SdkText& key) const;
    SdkText GetOnlineConfigParams_Override(const SdkText& paramKey) const { return GetOnlineConfigParams(paramKey); }
    bool IsOnlineParamReady_Override() const { return IsOnlineParamReady(); }

    // (channel kind, sub-channel number); (0, 0) when nothing matches.
    std::pair<int32_t, int32_t> GetAppChannel_Override() const;
    // The channel text without every occurrence of the keyword, as a signed decimal;
    // 0 when it does not read.
    static int32_t GetAppChannelChild(std::string_view Channel, std::string_view key);
    // Kind and sub-channel of a channel text (the parsing of GetAppChannel_Override).
    static std::pair<int32_t, int32_t> ParseChannel(std::string_view channel);
    const ChannelInfo& GetChannelInfoStatic_Override();
    // Asks for the online country code; it reaches CallBack when it arrives.
    void GetOnlineOsCountryCode_Override(std::function<void(const std::string&)> CallBack);

    // The maker's own device id: the other-platform SDK's, on Android the analytics
    // app key. Logs "获取设备ID：" first; the id is never logged.
    SdkText GetZelId() const;
    // Other-platform SDK only; each logs its answer (the advertising id, a device id,
    // as empty brackets).
    SdkText GetIDFA() const;
    int32_t GetATTrackStateStatic() const;
    void ShowAllowedUserATTrackStatic() const;
    // Device ids: their lines keep the text with empty brackets.
    SdkText GetAndroidId() const;
    SdkText GetIMEI() const;
    SdkText GetIMSI() const;

    // dev_id of the global SDK cache record: the value loaded or created there, no
    // value before that record has one.
    std::optional<std::string> Dev_ID() const;

    // The platform callbacks of this facade, by name on the SDK object.
    void OnlineIsoCountryCodeCallback(const std::string& data);
    void onlineParamLoadStateCallBack(const std::string& data);
    bool OnMessage(const std::string& method, const std::string& data) override;
};

}  // namespace GameFramework
