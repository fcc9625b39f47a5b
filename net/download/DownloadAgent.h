#pragma once
// The task pool's agent for downloads: writes what its worker streams into the
// temporary file "<path>.download" (opened without following a link; what arrives is
// held in memory and written to the file every FlushSize bytes) and, once the
// download is complete and its length matches, writes the rest, forces the file
// to the disk and moves it onto the path (the folder flushed after), so the path holds
// either what it had or the whole new file. Every start begins at byte 0 of a fresh
// temporary file (one left by an earlier attempt is deleted). The task's time-out
// bounds the whole download on the unscaled clock; bytes do not extend it.
//
// Failures: a worker error (the temporary file kept unless the worker marks it for
// deletion), a write error (kept), the time-out ("Timeout", kept), a length that
// does not match at completion ("Internal download error.", both the temporary
// file and the path deleted). Each ends the task as Error with the failure event.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/events/DelegateList.h"
#include "net/download/DownloadTask.h"
#include "net/download/IDownloadAgentHelper.h"
#include "net/pool/IPoolAgent.h"
#include "platform/FileIO.h"

namespace GameFramework {

class DownloadAgent : public IPoolAgent<DownloadTask> {
public:
    static constexpr const char* kTimeoutError = "Timeout";
    static constexpr const char* kLengthError = "Internal download error.";
    static constexpr const char* kTempSuffix = ".download";
    // Memory set aside up front for the bytes between flushes.
    static constexpr int32_t kMaxReserve = 4 << 20;

    // A null worker throws "Download agent helper is invalid.". Not owned: the
    // agent's Shutdown shuts it down.
    explicit DownloadAgent(IDownloadAgentHelper* helper);
    ~DownloadAgent() override;

    float FreeWaitTimes() const override { return freeWaitTimes_; }
    void SetFreeWaitTimes(float seconds) override { freeWaitTimes_ = seconds; }
    std::shared_ptr<DownloadTask> Task() const override { return task_; }
    void Initialize() override;
    StartTaskStatus Start(std::shared_ptr<DownloadTask> task) override;
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Reset() override;
    void Shutdown() override;
    void Dispose();

    float WaitTime() const { return waitTime_; }
    float StartLength() const { return static_cast<float>(startLength_); }
    float DownloadedLength() const { return static_cast<float>(downloadedLength_); }
    float SavedLength() const { return static_cast<float>(savedLength_); }
    int32_t CurrentLength() const { return startLength_ + downloadedLength_; }

    DelegateList<void(DownloadAgent*)> DownloadAgentStart;
    DelegateList<void(DownloadAgent*, int32_t)> DownloadAgentUpdate;
    DelegateList<void(DownloadAgent*, int32_t)> DownloadAgentSuccess;
    DelegateList<void(DownloadAgent*, const std::string&)> DownloadAgentFailure;

private:
    void OnDownloadAgentHelperUpdateBytes(Engine::Object* sender, const DownloadAgentHelperUpdateBytesEventArgs& e);
    void OnDownloadAgentHelperUpdateLength(Engine::Object* sender, const DownloadAgentHelperUpdateLengthEventArgs& e);
    void OnDownloadAgentHelperComplete(Engine::Object* sender, const DownloadAgentHelperCompleteEventArgs& e);
    void OnDownloadAgentHelperError(Engine::Object* sender, const DownloadAgentHelperErrorEventArgs& e);
    void Fail(bool deleteDownloading, const std::string& message);
    IDownloadAgentHelper* LiveHelper() const;
    void CloseFile();
    // Writes the held bytes to the temporary file.
    void FlushToFile();
    std::string TempPath() const;

    IDownloadAgentHelper* helper_;
    Engine::Ref<Engine::Object> helperObject_;
    bool helperIsObject_ = false;
    std::shared_ptr<DownloadTask> task_;
    Engine::FileIO::Fd file_;
    std::string filePath_;
    int32_t waitFlushSize_ = 0;
    // The bytes received since the last flush (at most about FlushSize).
    std::vector<uint8_t> unflushed_;
    float waitTime_ = 0;
    int32_t startLength_ = 0;
    int32_t downloadedLength_ = 0;
    int32_t savedLength_ = 0;
    bool disposed_ = false;
    float freeWaitTimes_ = 0;
};

}  // namespace GameFramework
