#pragma once
// The download queue: one component on the persistent scene object
// "DownloadManager" (found or created on first use). A task is a remote address
// to fetch into a local path, with a serial id and a priority; tasks wait in the
// queue until the transfer layer takes them (the transfer itself is not part of
// this component yet, so every queued task stays waiting). Main thread only.
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace GameFramework {

class DownloadManager : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "DownloadManager";

    struct DownTask {
        int serialId = 0;
        std::string localPath;
        std::string url;
        int priority = 0;
    };

    static DownloadManager& Instance();

    // The serial id of the task queued for that address, or -1 when there is none.
    int HaveDownTask(const std::string& url) const;
    // Queues a download of the address to the path with priority 0 and no user
    // data; returns its serial id (1 for the first task of the run, then rising).
    int AddDownload(const std::string& localPath, const std::string& url);
    // Changes the priority of a waiting task; an id with no waiting task changes nothing.
    void ChangeDownTaskPriority(int serialId, int priority);

    // The waiting tasks in the order they were queued.
    const std::vector<DownTask>& WaitingTasks() const { return waiting_; }

private:
    std::vector<DownTask> waiting_;
    int lastSerialId_ = 0;
};

}  // namespace GameFramework
