// The tools facade's network answers and the debugger gate: game and business
// domains, the platform's CDN domain and a team's CDN path, the server times, and
// the gate that decides whether the in-game debugger may open (debug build, an
// intranet check, the online parameter "gm_tool_param").
#include <string_view>

#include "core/base/ObjectText.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameHooks.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "data/userdata/GlobalData.h"
#include "platform/Time.h"
#include "platform/WebRequest.h"
#include "sdk/AppInfoManager.h"
#include "sdk/SDKToolManager.h"
#include "sdk/SdkNetHooks.h"
#include "sdk/SdkRoute.h"

namespace GameFramework {
namespace {

// 8 hours * 3,600 seconds * 1,000 = 28,800,000 milliseconds.
constexpr int64_t kEightHoursMillis = 28'800'000;
constexpr const char* kOnIntranet = "{\"code\":1}";
constexpr const char* kOffIntranet = "{\"code\":0}";

// Letters, digits and '-' in dot-separated labels: no scheme, port, path, user or
// query can ride along.
bool IsPlainHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    // Counts the characters of the current label. "a.b" runs 1, 0, 1 and passes; ".a" and "a..b"
    // meet a dot at 0 and fail, and "a." fails at the last return because its final label is
    // empty.
    size_t label = 0;
    for (char c : host) {
        if (c == '.') {
            if (label == 0) return false;
            label = 0;
            continue;
        }
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        // The count goes up only for an allowed character, and the 64th one in a label is refused.
        if (!ok || ++label > 63) return false;
    }
    return label != 0;
}

// The result is a view into the caller's text, so it must not outlive that text.
std::string_view TrimWhite(std::string_view s) {
    const auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && white(s.front())) s.remove_prefix(1);
    while (!s.empty() && white(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

// ---- domains and CDN paths

SdkText SDKToolManager::GetGameBizDomainStatic_Override(const std::string& gamename, DType dType,
                                                        const std::string& businessName) const {
    // RD domains come from the framework hook or the platform. Every other type needs IsActiveD
    // and gives an empty text without it.
    if (dType == DType::RD) {
        if (AppSetting::IsXYXNativeMode()) {
            CLog::GFDefaultLog("使用框架接口获取域名");
            // A hook that is not installed gives an empty text here, not an absent one.
            return SdkNetHooks::GetGameDonmain ? SdkNetHooks::GetGameDonmain(gamename, businessName) : std::string();
        }
        CLog::GFDefaultLog("使用平台接口获取域名");
        return GetGameBizDomainStatic(gamename, businessName);
    }
    if (IsActiveD) return GameFrameWorkQorv::GetDomainValue(gamename, dType, businessName);
    CLog::SDKLog("要获取测试域名，请打开[NetDType]在线参数");
    return std::string();
}

SdkText SDKToolManager::GetGameCDNDomainStatic_Override(CdnType cdnType) const {
    // Outside country code 100 the requested type is ignored and "cdn-xjp" is used.
    if (SdkRoute::GetLocaleCountryCode() != 100) return GetGameCDNDomainStatic(std::string("cdn-xjp"));
    switch (cdnType) {
        case CdnType::Old: return GetGameCDNDomainStatic(std::string("ostrelapposs"));
        case CdnType::New: return GetGameCDNDomainStatic(std::string("cdn-hz"));
    }
    return std::nullopt;
}

std::string SDKToolManager::GetGameNewCDNDomainByTeam(TeamType teamType) const {
    const SdkText domain = GetGameCDNDomainStatic_Override(CdnType::New);
    const auto [group, sub] = Util::GetCDNGroupURLByTeam(teamType, GlobalData::IsReleaseVersion());
    // The path is domain/group/sub/game/platform. A missing domain counts as empty, so the path
    // then starts with "/".
    const std::string path = domain.value_or(std::string()) + "/" + group + "/" + sub + "/" + AppSetting::MineGameName() +
                             "/" + AppSetting::PlatformName();
    CLog::SDKLog("获取的CDN地址：" + path);
    return path;
}

// ---- server time

int64_t SDKToolManager::GetServerTimeByServerTimeZone() const {
    if (AppSetting::UNT()) return Engine::Clock::LocalNowMillis();
    const int64_t raw = GetServerTimeByServerTimeZoneStatic();
    // 0 is passed through as it is; subtracting would turn it into a negative time. A raw value of
    // 100,000,000 gives 71,200,000.
    return raw == 0 ? 0 : raw - kEightHoursMillis;
}

int64_t SDKToolManager::GetServerTimeStaticZeroZone() const {
    if (AppSetting::UNT()) return Engine::Clock::LocalNowMillis();
    return GetServerTimeStatic();
}

// ---- the debugger gate

Engine::Task<bool> SDKToolManager::IsCanShowGM() {
    // A debug build skips the check, the online parameter and OpenGMModules.
    if (IsDebugVer) co_return true;
    if (AppSetting::IsXYXNativeMode())
        StartCoroutine(WebGLIsIntranet());
    else
        IsIntranet();
    // IsIntranet finishes its check before it returns, so after that branch Await finds the flag
    // set and yields no frame.
    co_await Await();
    // The facade went away while the check ran: the gate stays shut.
    if (Instance() != this) co_return false;
    const bool onIntranet = IntranetResult;
    const AppInfoManager* info = AppInfoManager::Instance();
    const SdkText p = info ? info->GetOnlineConfigParams_Override(std::string("gm_tool_param")) : SdkText();
    // The intranet result counts only when the parameter is missing or empty. Otherwise the
    // parameter decides alone: 1 opens the gate off the intranet too, and 0 keeps it shut even on
    // it.
    if (!p || p->empty()) {
        if (!onIntranet) co_return false;
        OpenGMModules();
        co_return true;
    }
    const int32_t n = CallbackData::ParseInt(*p);
    CLog::ReleaseLog("GM在线参数值为" + ToText(n));
    if (n != 1) co_return false;
    ShowToast(std::string("警告！，GM在线参数为1"));
    OpenGMModules();
    co_return true;
}

void SDKToolManager::IsIntranet() {
    IntranetResult = false;
    IsIntranetCheckOver = false;
    // Each start of a check is paired with one EndIntranetCheck. While the count is above 0,
    // checkTestModeCallback accepts an answer from the platform.
    ++m_intranetChecksRunning;
    EndIntranetCheck(kOnIntranet);
}

Engine::Routine SDKToolManager::WebGLIsIntranet() {
    ++m_intranetChecksRunning;
    const std::string host = FrameworkSettings::Get(kProbeHostSetting);
    if (host.empty()) {
        // No probe host in this build: nothing is sent.
        EndIntranetCheck(kOffIntranet);
        co_return;
    }
    if (!IsPlainHostName(host)) {
        CLog::Error(std::string("内网检测地址设置不是主机名，未发送请求：") + kProbeHostSetting);
        EndIntranetCheck(kOffIntranet);
        co_return;
    }
    bool on = false;
    {
        // The request lives in this scope only: it is released on every way out,
        // also when the routine is stopped while it waits.
        const auto request = Engine::WebRequest::Get("https://" + host + ":" + ToText(ProbePort) + "/devTest.txt");
        CLog::GFDefaultLog("发送网络请求");
        co_await request->SendWebRequest();
        // A failed request leaves the result at off; it does not skip the end of the check below.
        if (request->result() == Engine::WebRequestResult::Success) {
            const std::string body = request->text();
            CLog::GFDefaultLog("connet:" + Util::RedactedPayload(body));
            // The whole trimmed body must be "1": "1\n" counts as on the intranet, "10" does not.
            on = TrimWhite(body) == "1";
        }
    }
    // Reached after success and failure alike. Without it the check would stay counted as running,
    // and a caller in Await could wait on a flag that is never set.
    EndIntranetCheck(on ? kOnIntranet : kOffIntranet);
}

void SDKToolManager::checkTestModeCallback(const std::string& data) {
    if (m_intranetChecksRunning <= 0) {
        CLog::Warning("checkTestModeCallback：没有进行中的内网检测，已忽略");
        return;
    }
    // The running count is left as it is, because the check that raised it lowers it in its own
    // EndIntranetCheck.
    ApplyIntranetAnswer(data);
}

void SDKToolManager::EndIntranetCheck(const std::string& data) {
    ApplyIntranetAnswer(data);
    if (m_intranetChecksRunning > 0) --m_intranetChecksRunning;
}

void SDKToolManager::ApplyIntranetAnswer(const std::string& data) {
    // Only in this environment is the answer text read. Elsewhere IsSupportLogStatic decides,
    // whatever code the text carries. Neither branch sets the result back to false.
    if (AppSetting::IsXYXEnvironment()) {
        if (CLog::Passes(LogTAG::GameTAG1)) CLog::Log("获取内网情况：" + Util::RedactedPayload(data));
        if (CallbackData(data).Int("code") == 1) IntranetResult = true;
    } else if (IsSupportLogStatic()) {
        IntranetResult = true;
    }
    // Set last and for a negative answer too, so that a waiting gate goes on and finds the result
    // already stored.
    IsIntranetCheckOver = true;
}

// Instance() is compared before the flag is read, so once the facade is gone the loop ends without
// touching its members.
Engine::Routine SDKToolManager::Await() {
    while (Instance() == this && !IsIntranetCheckOver) co_await Engine::NextFrame{};
}

void SDKToolManager::OpenGMModules() {
    CLog::SetIsShowLog(true);
    // Outside a release version the work ends with logging switched on: no warning toast and no
    // report.
    if (!GlobalData::IsReleaseVersion()) return;
    ShowToast(std::string("警告：正式包开启GM模块"));
    if (GameFrameHooks::ReportGMLogOpen) GameFrameHooks::ReportGMLogOpen();
}

}  // namespace GameFramework
