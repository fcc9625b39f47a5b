#pragma once
// The remote log collector: the persistent scene object "RemoteLogManager". It takes
// every engine log line from any thread (while the log switch is on), keeps at most
// 51 of them, and once the platform knows the device id posts them as JSON batches
// to the collection endpoint, one post a second of scaled time at most, at most 21
// at once. A failed batch waits in the retry queue (up to 20); when that overflows,
// sending stops 30 s of scaled time later unless a batch is accepted first.
//
// The endpoint is the framework setting "RemoteLog.Address" (https, or http to this
// machine) joined with "/api/logs/collect"; while it is empty (the default) or
// refused, nothing is posted and lines are still collected. "RemoteLog.MaxMessageBytes"
// (4096 by default) bounds a line's message; it is cut on a character boundary.
//
// Threads: the log hook builds and appends a line under one lock; packing takes the
// same lock only to swap the list, and the frame step only when it is free (it never
// waits: a busy lock leaves the batch to the next frame). Nothing logs while the
// lock is held (a line written then would come back to the hook). Everything else
// runs on the main thread.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "net/remotelog/Message.h"
#include "net/remotelog/MsgLogData.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"

namespace GameFramework {

class RemoteLogManager : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "RemoteLogManager";
    static constexpr size_t MaxPendingLines = 50;
    static constexpr int MaxInFlight = 20;
    static constexpr size_t MaxRetryBatches = 20;
    static constexpr const char* kLinePrefix = "Vantor:";
    static constexpr const char* kCollectPath = "/api/logs/collect";
    static constexpr const char* kAddressSetting = "RemoteLog.Address";
    static constexpr const char* kMaxMessageBytesSetting = "RemoteLog.MaxMessageBytes";
    static constexpr size_t kDefaultMaxMessageBytes = 4096;
    static constexpr float kGraceSeconds = 30.0f;

    // Finds or creates the object with its component.
    static RemoteLogManager* Instance();
    static bool HasInstance() { return instance_ != nullptr; }
    // One release-log line with the app version, the package name and the length of
    // the platform user id (never the id, nor a digest of it).
    void LogInitInfo() const;

    // The engine's threaded log callback (any thread).
    void OnLogMessage(const std::string& condition, const std::string& stackTrace, Engine::LogType type);
    // Appends one line (any thread); dropped while more than 50 are pending.
    void AddLog(std::string_view text);
    // A new batch of every pending line; the list starts anew. Main thread.
    std::string PackMessage();
    // The same without waiting: false, and nothing taken, while a thread holds the
    // lock; an empty batch when no line is pending. The frame step packs this way.
    bool TryPackMessage(std::string& batch);

    // The collection address of the setting joined with the path; empty when the
    // setting is empty, or refused (then one warning line, never the address).
    static std::string CollectAddress();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // What the collector holds (tests, benchmarks).
    size_t PendingCount() const;
    std::vector<MsgLogData> PendingLinesCopy() const;
    size_t RetryCount() const { return RetryBatches.size(); }
    const std::deque<std::string>& RetryQueue() const { return RetryBatches; }
    int InFlightCount() const { return InFlight; }
    bool Active() const { return IsActive; }
    bool Activated() const { return IsActivated; }
    bool FailureGrace() const { return InFailureGrace; }
    double GraceEnd() const { return GraceDeadline; }
    int32_t LastSeq() const;
    const std::string& Endpoint() const { return endpoint_; }
    // The longest time the main thread waited for the lines' lock (its own lines and
    // PackMessage; the frame step never waits), in nanoseconds.
    int64_t LongestMainThreadWaitNanos() const { return longestMainWaitNanos_.load(std::memory_order_relaxed); }

    static void ResetForTests();

private:
    void CheckActivate();
    void FetchDeviceId();
    void SendNext();
    void CheckFailureGrace();
    Engine::Routine PostLogs(std::string batch);
    void KeepForRetry(std::string batch);
    // Appends the line in LineBuilder; the lock is held.
    void AppendBuiltLocked(int64_t localMillis);
    std::string NewUuid();
    void NoteMainWait(std::chrono::steady_clock::time_point asked);

    std::string AppVersion, PackageName;
    std::string DeviceId;  // written under the lock: the hook reads it
    std::string SdkId;
    std::vector<MsgLogData> PendingLines;
    std::deque<std::string> RetryBatches;
    bool IsActive = false;
    std::string LineBuilder;
    int32_t Seq = 0;
    double NextSendTime = 0;
    float SendInterval = 1.0f;
    int InFlight = 0;
    bool InFailureGrace = false;
    double GraceDeadline = 0;
    bool IsActivated = false;

    mutable std::mutex linesMutex_;
    size_t maxMessageBytes_ = kDefaultMaxMessageBytes;
    std::string endpoint_;
    std::mt19937_64 random_;
    int mainThreadId_ = 0;
    std::atomic<int64_t> longestMainWaitNanos_{0};

    static inline RemoteLogManager* instance_ = nullptr;
    static inline int callbackId_ = -1;
};

}  // namespace GameFramework
