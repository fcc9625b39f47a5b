/*
 * Turns engine focus and pause callbacks, and pause requests from the game, into one pause state
 * and sends its changes on the message bus. That state lives on a single component reached through
 * Instance(), while the thread id, report flag and request counter are static. Init has to run
 * first, because SetPause and both engine callbacks return at once until it sets IsInit. The same
 * component runs the domain table download as a coroutine, and its lookups read whatever table was
 * last stored.
 */
#include "core/lifecycle/GameFrameWorkQorv.h"

#include <charconv>
#include <exception>
#include <memory>

#include "core/base/PersistentObject.h"
#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/util/RandomHelper.h"
#include "platform/Log.h"
#include "platform/Thread.h"
#include "platform/WebRequest.h"

namespace GameFramework {

namespace {

template <class F, class... A>
auto Ask(const F& hook, auto fallback, const A&... args) {
    return hook ? hook(args...) : fallback;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A whole number in the text, or none: blanks around it and one leading sign are
// allowed, nothing else (no rest, no fraction, nothing beyond the int range).
std::optional<int> ParseWhole(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && IsBlank(*begin)) ++begin;
    while (end != begin && IsBlank(end[-1])) --end;
    // from_chars takes a minus but no plus, so the plus is skipped by hand; "+-5" must be refused
    // here or it would read as -5.
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') return std::nullopt;
    }
    int value = 0;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    // "12a" stops before the end and "99999999999" reports out of range, so both give none.
    if (begin == end || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

const char* PauseSourceName(PauseSource source) {
    switch (source) {
        case PauseSource::AppFocus: return "AppFocus";
        case PauseSource::AppPause: return "AppPause";
        case PauseSource::ActiveTriggerPause: return "ActiveTriggerPause";
    }
    return "?";
}

GameFrameWorkQorv* GameFrameWorkQorv::Instance() {
    if (instance_) return instance_;
    instance_ = FindOrCreatePersistent<GameFrameWorkQorv>(kObjectName);
    return instance_;
}

void GameFrameWorkQorv::Init() {
    CLog::ReleaseLog("初始化GameFrameWorkQorv");
    Instance()->IsInit = true;
    // Records the calling thread as the main one, so Init must be called from the main thread; the
    // log's frame field compares against this id.
    MainThreadId.store(Engine::Thread::CurrentId());
    if (AppSetting::IsXYXNativeMode() &&
        (!Ask(LifecycleHooks::IsReleaseVersion, false) || Ask(LifecycleHooks::IsSupportLog, false))) {
        if (LifecycleHooks::LogRemoteInitInfo) LifecycleHooks::LogRemoteInitInfo();
    }
}

void GameFrameWorkQorv::OnApplicationFocus(bool focus) {
    if (!IsInit) return;
    SetFocus(focus);
    SetPause(!focus, PauseSource::AppFocus);
}

void GameFrameWorkQorv::OnApplicationPause(bool paused) {
    if (!IsInit) return;
    SetPause(paused, PauseSource::AppPause);
}

void GameFrameWorkQorv::SetFocus(bool focus) {
    if (focus == IsFocus) return;
    IsFocus = focus;
    ObjectArray args{focus};
    MsgDispatcher::SendMessage(GlobalEventType::GameFocus, &args);
}

void GameFrameWorkQorv::SetPause(bool pause, PauseSource source) {
    if (!IsInit) return;
    if (pause) {
        if (CurPauseState == PauseState::Normal) {
            CurPauseState = PauseState::Pause;
            CurPauseSource = source;
            SendPauseMessage();
        } else if (source > CurPauseSource) {
            // The game is already paused, so only the priority rises and no second message goes
            // out.
            CurPauseSource = source;
        }
        return;
    }
    // Pauses are not counted: one resume of equal or higher priority ends them all. After AppFocus
    // (0) then AppPause (1), regained focus is ignored since 0 < 1, and the AppPause resume ends
    // the pause.
    if (CurPauseState == PauseState::Normal || source < CurPauseSource) return;
    CurPauseState = PauseState::Normal;
    if (source == CurPauseSource)
        CLog::GFDefaultLog(std::string("GamePause：游戏继续  来源[") + PauseSourceName(source) + "]");
    else
        CLog::GFDefaultLog(std::string("GamePause：被更高优先级来源解除暂停  来源[") + PauseSourceName(source) +
                           "]  当前状态来源[" + PauseSourceName(CurPauseSource) + "]");
    // CurPauseSource is left unchanged, so the resume message names the source that held the
    // pause, not the one that lifted it.
    SendPauseMessage();
}

void GameFrameWorkQorv::SendPauseMessage() const {
    ObjectArray args{CurPauseState == PauseState::Pause, CurPauseSource};
    MsgDispatcher::SendMessage(GlobalEventType::NewGamePause, &args);
}

void GameFrameWorkQorv::InitNetReportSampling() {
    int bucket = Ask(LifecycleHooks::NetReportBucket, -1);
    if (bucket == -1) {
        bucket = RandomHelper::Random(1, 100);
        if (LifecycleHooks::StoreNetReportBucket) LifecycleHooks::StoreNetReportBucket(bucket);
    }
    CLog::GFDefaultLog("网络随机上报1:" + std::to_string(bucket));
    const std::string param = Ask(LifecycleHooks::OnlineParam, std::string(), std::string("net_status_game_statistic_filter"));
    // With the default 20, bucket 19 stays silent and 20 reports; unparseable text gives 0, which
    // every drawn bucket reaches.
    const int threshold = param.empty() ? 20 : ParseWhole(param).value_or(0);
    CLog::GFDefaultLog("网络随机上报2:" + std::to_string(threshold));
    if (bucket >= threshold) IsSkipNetReport = false;
}

void GameFrameWorkQorv::LoadDomainTable() {
    ++DomainTableRequests;
    GameFrameWorkQorv* self = Instance();
    self->StartCoroutine(self->ReadDomainConfig(Ask(LifecycleHooks::DomainTableAddress, std::string())));
}

// The address is taken by value so that the coroutine keeps its own copy across the suspension.
Engine::Routine GameFrameWorkQorv::ReadDomainConfig(std::string address) {
    CLog::GFDefaultLog("加载域名表：ReadDomainConfig");
    // A refused or missing address ends like a failed download.
    if (address.empty()) co_return;
    auto request = Engine::WebRequest::Get(address);
    request->timeout = kDefaultDomainTimeoutSeconds;
    // A setting that is present but unreadable keeps the default; the cap of 3600 also keeps the
    // cast within int.
    if (FrameworkSettings::Has(kDomainTimeoutSetting)) {
        if (auto seconds = FrameworkSettings::GetByteCount(kDomainTimeoutSetting))
            request->timeout = static_cast<int>(std::min<uint64_t>(*seconds, 3600));
    }
    uint64_t maxBytes = kDefaultDomainMaxBytes;
    if (FrameworkSettings::Has(kDomainMaxBytesSetting))
        maxBytes = FrameworkSettings::GetByteCount(kDomainMaxBytesSetting).value_or(kDefaultDomainMaxBytes);
    co_await request->SendWebRequest();
    if (request->result() != Engine::WebRequestResult::Success || request->data().size() > maxBytes) co_return;
    try {
        if (!LifecycleHooks::DecipherDomainTable || !LifecycleHooks::ParseDomainTable)
            throw std::runtime_error("no domain table reader");
        const std::string text = LifecycleHooks::DecipherDomainTable(request->data());
        CLog::GFDefaultLog("加载域名表成功");
        // Assigned only after parsing returns, so a throw leaves the earlier table in place.
        domainData = LifecycleHooks::ParseDomainTable(text);
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("加载域名错误:") + e.what());
    }
}

std::string GameFrameWorkQorv::GetDomainValue(const std::string& gameName, DType kind, const std::string& businessName) {
    return Instance()->domainData.GetValue(gameName, kind, businessName);
}

// 2 reads the TD column and 3 the RD column; any other number gives empty text.
std::string GameFrameWorkQorv::GetDomainValue(const std::string& gameName, int dType, const std::string& businessName) {
    return GetDomainValue(gameName, static_cast<DType>(dType), businessName);
}

// Resets the statics only; an existing component keeps its pause state and table.
void GameFrameWorkQorv::ResetForTests() {
    instance_ = nullptr;
    MainThreadId.store(0);
    IsSkipNetReport = true;
    DomainTableRequests = 0;
}

}  // namespace GameFramework
