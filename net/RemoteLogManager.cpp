#include "net/RemoteLogManager.h"

#include <chrono>
#include <cstdio>
#include <utility>

#include "core/base/PersistentObject.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "data/userdata/GlobalData.h"
#include "net/DomainIsolationMgr.h"
#include "net/DomainTable.h"
#include "net/remotelog/RemoteLogReply.h"
#include "platform/Object.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "platform/WebRequest.h"
#include "sdk/AppInfoManager.h"
#include "sdk/SdkRoute.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {

namespace RemoteLogDetail {

// Milliseconds from 1970-01-01 08:00 on the local wall clock.
constexpr int64_t kReferenceOffsetMillis = int64_t{8} * 3600 * 1000;
// How much of an unreadable reply its error line shows.
constexpr size_t kShownReplyBytes = 256;

// "yyyy-MM-dd HH:mm:ss" of a local time in milliseconds.
void FormatTime(int64_t localMillis, char (&out)[20]) {
    const Engine::LocalDateTime t = Engine::Clock::FromMillis(localMillis);
    auto two = [&](int at, int v) {
        out[at] = static_cast<char>('0' + v / 10 % 10);
        out[at + 1] = static_cast<char>('0' + v % 10);
    };
    const int y = t.year < 0 ? 0 : t.year % 10000;
    two(0, y / 100);
    two(2, y % 100);
    out[4] = '-';
    two(5, t.month);
    out[7] = '-';
    two(8, t.day);
    out[10] = ' ';
    two(11, t.hour);
    out[13] = ':';
    two(14, t.minute);
    out[16] = ':';
    two(17, t.second);
    out[19] = '\0';
}

// The app information of the SDK layer, as the platform gives it (malformed UTF-8 as
// U+FFFD, so that the same bytes go into every batch).
std::string Text(const std::optional<std::string>& value) { return RemoteLogText::ValidUtf8(value.value_or("")); }

}  // namespace RemoteLogDetail

RemoteLogManager* RemoteLogManager::Instance() {
    if (instance_) return instance_;
    instance_ = FindOrCreatePersistent<RemoteLogManager>(kObjectName);
    return instance_;
}

void RemoteLogManager::LogInitInfo() const {
    CLog::ReleaseLog("RemoteLog version[" + SdkRoute::GetVersionName().value_or("") + "] package[" +
                     SdkRoute::GetPackageName().value_or("") + "] uid " + FileErrors::TextSummary(GlobalData::LoginUserID()));
}

void RemoteLogManager::Awake() {
    if (!instance_) instance_ = this;
    Engine::Object::DontDestroyOnLoad(gameObject());
    AppVersion = RemoteLogDetail::Text(SdkRoute::GetVersionName());
    PackageName = RemoteLogDetail::Text(SdkRoute::GetPackageName());
    // The SDK id needs the app-information facade; without the SDK layer it is empty.
    if (const AppInfoManager* info = AppInfoManager::Instance()) SdkId = RemoteLogDetail::Text(info->GetZelId());
    maxMessageBytes_ = FrameworkSettings::GetByteCount(kMaxMessageBytesSetting).value_or(kDefaultMaxMessageBytes);
    PendingLines.reserve(MaxPendingLines + 1);
    random_.seed(std::random_device{}());
    LineBuilder.reserve(512);
    mainThreadId_ = Engine::Thread::CurrentId();
    if (callbackId_ >= 0) Engine::Debug::RemoveLogCallback(callbackId_);
    callbackId_ = Engine::Debug::AddLogCallbackThreaded(
        [this](const std::string& condition, const std::string& stackTrace, Engine::LogType type) {
            OnLogMessage(condition, stackTrace, type);
        });
}

void RemoteLogManager::OnDestroy() {
    if (instance_ != this) return;
    if (callbackId_ >= 0) Engine::Debug::RemoveLogCallback(callbackId_);
    callbackId_ = -1;
    instance_ = nullptr;
}

void RemoteLogManager::ResetForTests() {
    if (callbackId_ >= 0) Engine::Debug::RemoveLogCallback(callbackId_);
    callbackId_ = -1;
    instance_ = nullptr;
}

void RemoteLogManager::OnLogMessage(const std::string& condition, const std::string& stackTrace, Engine::LogType type) {
    if (!CLog::IsShowLog()) return;
    const int64_t now = Engine::Clock::LocalNowMillisCoarse();
    const bool onMain = Engine::Thread::CurrentId() == mainThreadId_;
    const auto asked = onMain ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    std::lock_guard lock(linesMutex_);
    if (onMain) NoteMainWait(asked);
    if (PendingLines.size() > MaxPendingLines) return;
    LineBuilder.clear();
    LineBuilder.append(kLinePrefix).append(Engine::LogTypeName(type)).append(condition);
    LineBuilder.push_back('\n');
    LineBuilder.append(stackTrace);
    LineBuilder.push_back('\n');
    AppendBuiltLocked(now);
}

void RemoteLogManager::AddLog(std::string_view text) {
    const int64_t now = Engine::Clock::LocalNowMillisCoarse();
    std::lock_guard lock(linesMutex_);
    if (PendingLines.size() > MaxPendingLines) return;
    LineBuilder.assign(text);
    AppendBuiltLocked(now);
}

void RemoteLogManager::AppendBuiltLocked(int64_t localMillis) {
    char time[20];
    RemoteLogDetail::FormatTime(localMillis, time);
    ++Seq;
    MsgLogData& line = PendingLines.emplace_back();
    line.time.assign(time, 19);
    line.appver = AppVersion;
    line.pkg = PackageName;
    line.dev_id = DeviceId;
    line.message.assign(LineBuilder, 0, RemoteLogText::CharBoundaryPrefix(LineBuilder, maxMessageBytes_));
    line.zel_id = SdkId;
    line.seq = Seq;
}

size_t RemoteLogManager::PendingCount() const {
    std::lock_guard lock(linesMutex_);
    return PendingLines.size();
}

std::vector<MsgLogData> RemoteLogManager::PendingLinesCopy() const {
    std::lock_guard lock(linesMutex_);
    return PendingLines;
}

int32_t RemoteLogManager::LastSeq() const {
    std::lock_guard lock(linesMutex_);
    return Seq;
}

void RemoteLogManager::NoteMainWait(std::chrono::steady_clock::time_point asked) {
    const int64_t waited =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - asked).count();
    int64_t longest = longestMainWaitNanos_.load(std::memory_order_relaxed);
    while (waited > longest && !longestMainWaitNanos_.compare_exchange_weak(longest, waited, std::memory_order_relaxed)) {
    }
}

std::string RemoteLogManager::NewUuid() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string uuid(32, '0');
    for (int half = 0; half < 2; ++half) {
        uint64_t bits = random_();
        for (int i = 0; i < 16; ++i, bits >>= 4) uuid[static_cast<size_t>(half * 16 + i)] = kHex[bits & 0xF];
    }
    uuid += std::to_string(Engine::Clock::LocalNowMillis() - RemoteLogDetail::kReferenceOffsetMillis);
    return uuid;
}

std::string RemoteLogManager::PackMessage() {
    Message message;
    message.uuid = NewUuid();
    std::vector<MsgLogData> fresh;
    fresh.reserve(MaxPendingLines + 1);
    const auto asked = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(linesMutex_);
        NoteMainWait(asked);
        message.data.swap(PendingLines);
        PendingLines.swap(fresh);
    }
    std::string text = message.ToJson();
    message.Dispose();
    return text;
}

bool RemoteLogManager::TryPackMessage(std::string& batch) {
    Message message;
    std::vector<MsgLogData> fresh;
    fresh.reserve(MaxPendingLines + 1);
    {
        std::unique_lock lock(linesMutex_, std::try_to_lock);
        if (!lock.owns_lock()) return false;
        if (PendingLines.empty()) {
            batch.clear();
            return true;
        }
        message.data.swap(PendingLines);
        PendingLines.swap(fresh);
    }
    message.uuid = NewUuid();
    batch = message.ToJson();
    message.Dispose();
    return true;
}

std::string RemoteLogManager::CollectAddress() {
    std::string base = FrameworkSettings::Has(kAddressSetting) ? FrameworkSettings::Get(kAddressSetting) : "";
    if (base.empty()) return {};
    if (!DomainTable::IsAllowedAddress(base)) {
        CLog::Warning("Remote log address refused: only https, or http to this machine");
        return {};
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + kCollectPath;
}

void RemoteLogManager::Update() {
    CheckActivate();
    if (IsActive && CLog::IsShowLog()) {
        SendNext();
        CheckFailureGrace();
    }
}

void RemoteLogManager::FetchDeviceId() {
    std::string id = RemoteLogDetail::Text(SdkRoute::GetDeviceId());
    std::lock_guard lock(linesMutex_);
    DeviceId = std::move(id);
}

void RemoteLogManager::CheckActivate() {
    if (IsActivated) return;
    std::string id;
    {
        std::lock_guard lock(linesMutex_);
        id = DeviceId;
    }
    if (id.empty()) {
        FetchDeviceId();
        return;
    }
    CLog::ReleaseLog("获取到设备ID，激活远端日志");
    IsActive = true;
    IsActivated = true;
    // The ids identify the device: their lengths only.
    CLog::ReleaseLog("远端日志工具初始化信息appVer=" + AppVersion + " pkg=" + PackageName + " zel_id=" +
                     FileErrors::TextSummary(SdkId) + " 设备ID=" + FileErrors::TextSummary(id));
    if (AppSetting::IsXYXEnvironment()) DomainIsolationMgr::LogDonmainInfo();
    endpoint_ = CollectAddress();
}

void RemoteLogManager::SendNext() {
    if (endpoint_.empty()) return;  // no endpoint: the lines wait (at most 51)
    if (InFlight > MaxInFlight) {
        CLog::Warning("远程日志：发送数据过多");
        return;
    }
    const double now = Engine::Time::time();
    if (now < NextSendTime) return;
    std::string batch;
    if (!RetryBatches.empty()) {
        batch = std::move(RetryBatches.front());
        RetryBatches.pop_front();
    } else if (!TryPackMessage(batch)) {
        return;  // a thread is appending a line: the frame does not wait, the next one packs
    }
    NextSendTime = now + SendInterval;
    if (batch.empty()) return;  // nothing pending
    ++InFlight;
    StartCoroutine(PostLogs(std::move(batch)));
}

Engine::Routine RemoteLogManager::PostLogs(std::string batch) {
    // The transport's connect and total time-outs end a post to a silent endpoint.
    std::shared_ptr<Engine::WebRequest> request = Engine::WebRequest::Post(endpoint_, batch, "application/json");
    co_await request->SendWebRequest();
    --InFlight;
    bool accepted = false;
    if (request->result() != Engine::WebRequestResult::Success) {
        CLog::Error("远程日志：发送失败Error:" + request->error());
    } else {
        const std::string body = request->text();
        const std::optional<RemoteLogReply> reply = RemoteLogReply::Read(body);
        if (!reply) {
            const std::string_view shown(body.data(), RemoteLogText::CharBoundaryPrefix(body, RemoteLogDetail::kShownReplyBytes));
            CLog::Error("远程日志：解析回执错误：" + RemoteLogText::ValidUtf8(shown));
        } else if (reply->Accepted()) {
            InFailureGrace = false;
            accepted = true;
        }
    }
    request.reset();
    if (!accepted) KeepForRetry(std::move(batch));
}

void RemoteLogManager::KeepForRetry(std::string batch) {
    if (RetryBatches.size() < MaxRetryBatches) {
        RetryBatches.push_back(std::move(batch));
        return;
    }
    CLog::Error("远程日志：已经超过最大失败存储容量");
    if (!InFailureGrace) {
        InFailureGrace = true;
        GraceDeadline = Engine::Time::time() + kGraceSeconds;
    }
}

void RemoteLogManager::CheckFailureGrace() {
    if (InFailureGrace && Engine::Time::time() > GraceDeadline) {
        CLog::Warning("远程日志:发送消息失败次数过多，停止远程日志模块");
        IsActive = false;
    }
}

}  // namespace GameFramework
