#include "sdk/PermissionMgr.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

#include "core/log/CLog.h"
#include "core/util/Encoding.h"
#include "data/userdata/GlobalData.h"
#include "sdk/AppInfoManager.h"
#include "sdk/SDKExtension.h"
#include "sdk/SDKToolManager.h"

namespace GameFramework {
namespace {

struct Registry {
    bool defined = false;
    std::vector<std::pair<PermissionType, std::unique_ptr<PermissionRequestBase>>> requests;
};

Registry& R() {
    static auto& r = *new Registry();
    return r;
}

// A whole number or a decimal number, surrounding white space and a sign allowed;
// none when the text is not one (or not a finite number).
template <class T>
std::optional<T> ReadNumber(std::string_view text) {
    text = Encoding::TrimWhiteSpace(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    T out{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(out)) return std::nullopt;
    return out;
}

std::string FloatText(float v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

std::string BoolText(bool v) { return v ? "True" : "False"; }

// Closed DesignMode: the app is under store review.
bool UnderReview() { return !SDKExtension::IsOpen(SDKOpenFunction::DesignMode, false); }

SdkText OnlineParam(const char* key) {
    const AppInfoManager* info = AppInfoManager::Instance();
    return info ? info->GetOnlineConfigParams(std::string(key)) : SdkText();
}

int32_t NotificationState() {
    const SDKToolManager* tools = SDKToolManager::Instance();
    return tools ? tools->IsAllowedUserNotificationStatic() : 0;
}

int32_t TrackingState() {
    const AppInfoManager* info = AppInfoManager::Instance();
    return info ? info->GetATTrackStateStatic() : 0;
}

}  // namespace

std::string ToString(PermissionType type) {
    switch (type) {
        case PermissionType::Push: return "Push";
        case PermissionType::IDFA: return "IDFA";
    }
    return std::to_string(static_cast<int>(type));
}

bool PermissionRequestBase::ParsingParams(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t at = text.find('_', start);
        pieces.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    if (pieces.size() != 2) {
        CLog::SDKLog("解析[" + std::string(text) + "]参数失败，参数格式错误=");
        return false;
    }
    const auto fail = [&](std::string_view piece) {
        CLog::SDKLog("解析参数失败，解析[" + std::string(text) + "]时发生了异常" + "FormatException: [" +
                     std::string(piece) + "]不是数字");
        return false;
    };
    const auto count = ReadNumber<int>(pieces[0]);
    if (!count) return fail(pieces[0]);
    needOpenUICount = *count;
    const auto seconds = ReadNumber<float>(pieces[1]);
    if (!seconds) return fail(pieces[1]);
    needGameTimes = *seconds;
    return true;
}

std::string PermissionRequestBase::ThresholdsText() const {
    return std::to_string(needOpenUICount) + "_" + FloatText(needGameTimes);
}

IDFAPermissionRequest::IDFAPermissionRequest() {
    if (UnderReview()) {
        isNeedRequestPermission = true;
        needOpenUICount = 2;
        needGameTimes = 60;
        return;
    }
    const SdkText param = OnlineParam("IDFA_touchtime");
    if (!param || param->empty()) return;
    if (ParsingParams(*param)) {
        isNeedRequestPermission = true;
        GlobalData::SetIDFATouchtime(ThresholdsText());
    }
}

bool IDFAPermissionRequest::IsCanRequestPermission(int openHomeUITimes, float gameTimes) {
    CLog::SDKLog(fmt::format("IDFA:触发检查权限OpenHomeUITimes=[{}] GameTimes=[{}] isNeedRequestPermission=[{}]",
                             openHomeUITimes, FloatText(gameTimes), BoolText(isNeedRequestPermission)));
    if (!isNeedRequestPermission) return false;
    const int32_t state = UnderReview() ? -1 : TrackingState();
    CLog::SDKLog(fmt::format("IDFA:当前IDFA的状态{}", state));
    CLog::SDKLog(fmt::format("IDFA:needOpenUICount={} OpenUICount={} needGameTimes={} GameTimes={} ", needOpenUICount,
                             openHomeUITimes, FloatText(needGameTimes), FloatText(gameTimes)));
    return state == -1 && needOpenUICount <= openHomeUITimes && needGameTimes <= gameTimes;
}

void IDFAPermissionRequest::RequestPermission() {
    CLog::SDKLog("IDFA:申请IDFA权限");
    if (const AppInfoManager* info = AppInfoManager::Instance()) info->ShowAllowedUserATTrackStatic();
}

PushPermissionRequest::PushPermissionRequest() {
    if (UnderReview() || NotificationState() != 0 || GlobalData::NoticeCount() != 0) return;
    isNeedRequestPermission = true;
    const SdkText param = OnlineParam("Notice_touchtime");
    if (!param || param->empty()) {
        needOpenUICount = 1;
        needGameTimes = 0;
        return;
    }
    if (ParsingParams(*param)) {
        GlobalData::SetNoticeTouchtime(ThresholdsText());
        return;
    }
    const std::string stored = GlobalData::NoticeTouchtime();
    if (!stored.empty() && ParsingParams(stored)) return;
    if (!stored.empty()) GlobalData::SetNoticeTouchtime("");
    needOpenUICount = 1;
    needGameTimes = 0;
}

bool PushPermissionRequest::IsCanRequestPermission(int openHomeUITimes, float gameTimes) {
    return isNeedRequestPermission && needOpenUICount <= openHomeUITimes && needGameTimes <= gameTimes;
}

void PushPermissionRequest::RequestPermission() {
    GlobalData::SetNoticeCount(1);
    if (const SDKToolManager* tools = SDKToolManager::Instance()) tools->ShowAllowedUserNotificationStatic();
}

void PushPermissionRequest::ActivelyRequestPermission() {
    if (UnderReview()) {
        CLog::SDKLog("审核开，不进行推送权限申请！！！！");
        return;
    }
    if (GlobalData::NoticeCount() != 0) {
        if (const AppInfoManager* info = AppInfoManager::Instance()) info->JumpToAppSetting();
        return;
    }
    CLog::SDKLog("系统申请还没有弹出，调用系统申请");
    RequestPermission();
}

void PermissionMgr::DefineRequestPermission(PermissionType type) {
    auto& r = R();
    for (const auto& [defined, request] : r.requests)
        if (defined == type) {
            CLog::SDKLog("权限申请错误---重复的权限申请=[" + ToString(type) + "]");
            return;
        }
    std::unique_ptr<PermissionRequestBase> request;
    if (type == PermissionType::IDFA) request = std::make_unique<IDFAPermissionRequest>();
    else if (type == PermissionType::Push) request = std::make_unique<PushPermissionRequest>();
    if (!request) return;
    r.defined = true;
    r.requests.emplace_back(type, std::move(request));
}

void PermissionMgr::TriggerRequestPermission(int openHomeUITimes, float gameTimes) {
    CLog::SDKLog(fmt::format("IDFA:触发申请权限OpenHomeUITimes=[{}] GameTimes=[{}]", openHomeUITimes, FloatText(gameTimes)));
    auto& r = R();
    if (!r.defined) return;
    CLog::SDKLog("IDFA:寻找定义的权限");
    PermissionRequestBase* taken = nullptr;
    for (const auto& [type, request] : r.requests)
        if (request->IsCanRequestPermission(openHomeUITimes, gameTimes))
            if (!taken || request->GetPriority() > taken->GetPriority()) taken = request.get();
    if (taken) taken->RequestPermission();
}

void PermissionMgr::ActivelyRequestPermission(PermissionType type) {
    for (const auto& [defined, request] : R().requests)
        if (defined == type) {
            request->ActivelyRequestPermission();
            return;
        }
    CLog::SDKLog("没有定义[" + ToString(type) + "]权限");
}

void PermissionMgr::ClearRequestPermission() {
    R().requests.clear();
    R().defined = false;
}

bool PermissionMgr::UserNotificationPermission() { return NotificationState() == 1; }

bool PermissionMgr::IDFAPermission() { return TrackingState() == 1; }

bool PermissionMgr::isDefinedPermission() { return R().defined; }

const std::vector<std::pair<PermissionType, std::unique_ptr<PermissionRequestBase>>>& PermissionMgr::dicRequestPermission() {
    return R().requests;
}

}  // namespace GameFramework
