#pragma once
// The download manager as queued loading sees it. The manager lives in the network
// folder above this one, which installs these calls when it registers; until then
// a download request is refused with a warning.
#include <functional>
#include <optional>
#include <string>

namespace GameFramework {

struct DownloadQueue {
    // The serial id of the working or waiting task for a remote address, if any.
    std::function<std::optional<int>(const std::string& url)> HaveDownTask;
    // Queues a download (priority 0) and gives its serial id.
    std::function<int(const std::string& localPath, const std::string& url)> AddDownload;
    // Changes the priority of a working or waiting task; nothing for another id.
    std::function<void(int serialId, int priority)> ChangeDownTaskPriority;

    bool installed() const { return HaveDownTask && AddDownload && ChangeDownTaskPriority; }

    static DownloadQueue& Hook() {
        static DownloadQueue hook;
        return hook;
    }
    static void ResetForTests() { Hook() = DownloadQueue{}; }
};

}  // namespace GameFramework
