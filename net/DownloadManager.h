#pragma once
// The download queue: one component on the persistent scene object
// "DownloadManager" (found or made by Instance, which sets it up). Downloads run on
// the manager's task pool (capacity 20); an agent with its worker object
// "VantorWebRequestDownloadAgentHelper" is added when a download is queued while
// the waiting tasks are at least the free agents and the pool is below capacity.
// Each task gets the manager's flush size (1 MiB) and time-out (300 s) as they
// stand when it is queued. Progress goes out through four events with the manager
// as sender; their arguments are cleared when the handlers return. Every frame the
// pool and then the speed counter (1 s, 10 s) tick with the scaled and the unscaled
// frame time.
//
// A path is taken only when it is absolute, has no "." or ".." segment and no NUL,
// lies inside the persistent-data or temporary-cache folder, and neither its
// folder (below that folder) nor its temporary file is a link; otherwise
// "Download path is invalid." is thrown and nothing is queued. One task per path:
// a path with a waiting or working task gives that task's serial id. A uri names
// the first task queued for it until a task of that uri ends or is removed.
// Main thread only.
#include <any>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/events/DelegateList.h"
#include "net/download/DownloadAgent.h"
#include "net/download/DownloadCounter.h"
#include "net/download/DownloadEventArgs.h"
#include "net/download/DownloadTask.h"
#include "net/pool/TaskPool.h"
#include "platform/GameObject.h"

namespace GameFramework {

class DownloadManager : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "DownloadManager";
    static constexpr int32_t kOneMegaBytes = 1048576;
    static constexpr float kDefaultTimeout = 300.0f;
    static constexpr int32_t kCapacity = 20;

    static DownloadManager& Instance();
    static bool HasInstance() { return instance_.alive(); }

    // Empty uri map and pool, a fresh counter, 1 MiB, 300 s, no subscribers.
    void Setup();

    int32_t AddDownload(const std::string& downloadPath, const std::string& downloadUri) {
        return AddDownload(downloadPath, downloadUri, 0, std::any());
    }
    int32_t AddDownload(const std::string& downloadPath, const std::string& downloadUri, int32_t priority) {
        return AddDownload(downloadPath, downloadUri, priority, std::any());
    }
    int32_t AddDownload(const std::string& downloadPath, const std::string& downloadUri, std::any userData) {
        return AddDownload(downloadPath, downloadUri, 0, std::move(userData));
    }
    int32_t AddDownload(const std::string& downloadPath, const std::string& downloadUri, int32_t priority,
                        std::any userData);

    // The serial id of the task the uri names, or -1.
    int32_t HaveDownTask(const std::string& downloadUri) const;
    bool HaveDownTask(int32_t serialId) const { return pool_.HaveDownTask(serialId); }
    void ChangeDownTaskPriority(int32_t serialId, int32_t priority) { pool_.ChangeTaskPriority(serialId, priority); }
    bool RemoveDownload(int32_t serialId);
    void RemoveAllDownloads();
    std::vector<TaskInfo> GetAllDownloadInfos() const { return pool_.GetAllTaskInfos(); }

    int32_t TotalAgentCount() const { return pool_.TotalAgentCount(); }
    int32_t FreeAgentCount() const { return pool_.FreeAgentCount(); }
    int32_t WorkingAgentCount() const { return pool_.WorkingAgentCount(); }
    int32_t WaitingTaskCount() const { return pool_.WaitingTaskCount(); }
    bool Paused() const { return pool_.Paused(); }
    void SetPaused(bool paused) { pool_.SetPaused(paused); }
    int32_t FlushSize() const { return flushSize_; }
    void SetFlushSize(int32_t bytes) { flushSize_ = bytes; }
    float Timeout() const { return timeout_; }
    void SetTimeout(float seconds) { timeout_ = seconds; }
    float CurrentSpeed() const { return counter_.CurrentSpeed(); }

    // A new agent over the worker (not owned; the agent's shutdown shuts it down).
    void AddDownloadAgentHelper(IDownloadAgentHelper* helper);

    using Sender = DownloadManager*;
    DelegateList<void(Sender, const DownloadStartEventArgs&)> DownloadStart;
    DelegateList<void(Sender, const DownloadUpdateEventArgs&)> DownloadUpdate;
    DelegateList<void(Sender, const DownloadSuccessEventArgs&)> DownloadSuccess;
    DelegateList<void(Sender, const DownloadFailureEventArgs&)> DownloadFailure;

    void Shutdown();
    void Update() override;
    void OnDestroy() override;

    TaskPool<DownloadTask>& Pool() { return pool_; }

private:
    void OnDownloadAgentStart(DownloadAgent* agent);
    void OnDownloadAgentUpdate(DownloadAgent* agent, int32_t deltaLength);
    void OnDownloadAgentSuccess(DownloadAgent* agent, int32_t length);
    void OnDownloadAgentFailure(DownloadAgent* agent, const std::string& errorMessage);
    // The task working or waiting for the path, or null.
    std::shared_ptr<DownloadTask> TaskForPath(const std::string& path) const;
    void DropUriEntries();

    static inline Engine::Ref<DownloadManager> instance_;
    TaskPool<DownloadTask> pool_;
    DownloadCounter counter_{1.0f, 10.0f};
    int32_t flushSize_ = kOneMegaBytes;
    float timeout_ = kDefaultTimeout;
    std::map<std::string, std::shared_ptr<DownloadTask>> uriMap_;
};

}  // namespace GameFramework
