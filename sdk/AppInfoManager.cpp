/*
 * Answers questions about the installed app and its device, largely by forwarding to the SDK route
 * and logging the call. A channel text becomes a (kind, sub-channel) pair through keyword search
 * and number parsing, while the channel record is parsed once and then kept. The country code
 * takes a round trip: the request stores a callback, the platform's answer comes back by method
 * name through OnMessage, and the stored callback then gets the code.
 */
#include "sdk/AppInfoManager.h"

#include <array>
#include <exception>

#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "sdk/SdkReports.h"
#include "sdk/Util.h"
#include "sdk/cache/CacheData.h"
#include "sdk/ZelSDKManager.h"

namespace GameFramework {

SdkText AppInfoManager::GetOnlineConfigParams(const SdkText& key) const {
    SdkText value = SdkRoute::GetOnlineConfigParams(key);
    // The report hook is optional, and the value is already fetched here: a std::exception from
    // the report costs an error line, not the caller's result.
    if (SdkReports::ReportOnlineConfigParams) {
        try {
            // A missing key is reported as empty text; a missing value and an empty one both count
            // as "0".
            SdkReports::ReportOnlineConfigParams(key.value_or(std::string()), value && !value->empty() ? "1" : "0", "");
        } catch (const std::exception&) {
            CLog::Error("上报在线参数异常[" + key.value_or(std::string()) + "]");
        }
    }
    return value;
}

// One pass from left to right, so text joined by a removal is not searched again: "oppo12" without
// "oppo" reads as 12, but "opoppopo" leaves "oppo".
int32_t AppInfoManager::GetAppChannelChild(std::string_view Channel, std::string_view key) {
    std::string rest;
    rest.reserve(Channel.size());
    // An empty key would match at every position and advance by 0, so the loop would not end; the
    // text is taken whole instead.
    if (key.empty()) {
        rest.assign(Channel);
    } else {
        for (size_t i = 0; i < Channel.size();) {
            if (Channel.substr(i, key.size()) == key) {
                i += key.size();
            } else {
                rest.push_back(Channel[i++]);
            }
        }
    }
    return CallbackData::ParseInt(rest);
}

// The array position sets the kind, so a keyword inserted before the end would renumber those
// after it. Array order also decides between several matches, not the position in the text.
// "huawei3" matches index 3 and gives (4, 3).
std::pair<int32_t, int32_t> AppInfoManager::ParseChannel(std::string_view channel) {
    static constexpr std::array<const char*, 6> keywords = {oppo, vivo, xiaomi, huawei, google, toutiao};
    for (size_t i = 0; i < keywords.size(); ++i)
        if (channel.find(keywords[i]) != std::string_view::npos)
            return {static_cast<int32_t>(i + 1), GetAppChannelChild(channel, keywords[i])};
    return {0, 0};
}

std::pair<int32_t, int32_t> AppInfoManager::GetAppChannel_Override() const {
    const SdkText channel = GetAppChannel();
    if (!channel || channel->empty()) {
        CLog::SDKLog("AppInfo:APPChannel为空");
        return {0, 0};
    }
    return ParseChannel(*channel);
}

// The first call fixes the record, even when the platform gave no text and it was built from an
// empty one. The reference points into this component and must not outlive it.
const ChannelInfo& AppInfoManager::GetChannelInfoStatic_Override() {
    if (channelInfo) return *channelInfo;
    const CallbackData data(GetChannelInfoStatic().value_or(std::string()));
    channelInfo = ChannelInfo{data.Text("chnlAzb"), data.Text("chnlAb"), data.Text("chnlFlag"), data.Text("chnlCountry")};
    return *channelInfo;
}

// The callback is stored before the request, so an answer arriving inside the call finds it. There
// is one slot: a second request replaces a callback still waiting.
void AppInfoManager::GetOnlineOsCountryCode_Override(std::function<void(const std::string&)> CallBack) {
    OsCountryCodeCallBack = std::move(CallBack);
    GetOnlineOsCountryCode();
}

SdkText AppInfoManager::GetZelId() const {
    CLog::SDKLog("获取设备ID：");
    if (ZelSDKManager::CurrentOtherPlatformSdk()) return SdkRoute::GetZelId();
    return SdkRoute::GetUmengAppKey();
}

SdkText AppInfoManager::GetIDFA() const {
    // The advertising id is a device id: its line keeps the text with empty brackets.
    SdkText result = SdkRoute::GetIDFA();
    CLog::SDKLog("调用代理层getIDFA: 结果为:[]");
    return result;
}

int32_t AppInfoManager::GetATTrackStateStatic() const {
    const int32_t result = SdkRoute::GetATTrackStateStatic();
    CLog::SDKLog("调用代理层getATTrackStateStatic: 结果为:[" + std::to_string(result) + "]");
    return result;
}

void AppInfoManager::ShowAllowedUserATTrackStatic() const {
    SdkRoute::ShowAllowedUserATTrackStatic();
    CLog::SDKLog("调用代理层showAllowedUserATTrackStatic:");
}

// A device id never reaches a log line: the line keeps its text with empty brackets.
SdkText AppInfoManager::GetAndroidId() const {
    SdkText result = SdkRoute::GetAndroidId();
    CLog::SDKLog("调用代理层getAndroidId: 结果为:[]");
    return result;
}

SdkText AppInfoManager::GetIMEI() const {
    SdkText result = SdkRoute::GetIMEI();
    CLog::SDKLog("调用代理层getIMEI: 结果为:[]");
    return result;
}

SdkText AppInfoManager::GetIMSI() const {
    SdkText result = SdkRoute::GetIMSI();
    CLog::SDKLog("调用代理层getIMSI: 结果为:[]");
    return result;
}

std::optional<std::string> AppInfoManager::Dev_ID() const { return CacheDataUtility::SDKGlobalCacheData().dev_id; }

void AppInfoManager::OnlineIsoCountryCodeCallback(const std::string& data) {
    // The level is tested first so that the redacted text is not built for a line that would be
    // dropped.
    if (CLog::Passes(LogTAG::SDK)) CLog::SDKLog("AppInfo:收到设备地区回调：" + Util::RedactedPayload(data));
    std::string code = CallbackData(data).Text("result");
    // An empty online result falls back to the local country code. If that is missing too, the
    // callback still runs, with empty text.
    if (code.empty()) {
        CLog::SDKLog("AppInfo:通过在线参数获取的设备地区为null，调用本地的：");
        code = GetOsCountryCode().value_or(std::string());
    }
    if (OsCountryCodeCallBack) OsCountryCodeCallBack(code);
}

void AppInfoManager::onlineParamLoadStateCallBack(const std::string& data) {
    if (CLog::Passes(LogTAG::SDK)) CLog::SDKLog("onlineParamLoadStateCallBack：" + Util::RedactedPayload(data));
    // Any code text other than "1" ends here without a message. The message carries no parameters,
    // so listeners have to look them up themselves.
    if (CallbackData(data).Text("code") != "1") return;
    CLog::SDKLog("获取在线参数成功，发送消息给业务层");
    MsgDispatcher::SendMessage("OnOnlineParamBack");
}

// The names must match exactly, including their differing first letters; false tells the caller
// that the method is not handled here.
bool AppInfoManager::OnMessage(const std::string& method, const std::string& data) {
    if (method == "OnlineIsoCountryCodeCallback") {
        OnlineIsoCountryCodeCallback(data);
    } else if (method == "onlineParamLoadStateCallBack") {
        onlineParamLoadStateCallBack(data);
    } else {
        return false;
    }
    return true;
}

}  // namespace GameFramework
