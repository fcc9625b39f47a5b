#pragma once
// The download queue as the loading generations see it. The queue lives in the
// network folder above this one, which installs the three calls when it
// registers; until then no address has a task, nothing is queued (serial -1) and
// a priority change does nothing.
#include <functional>
#include <string>

namespace GameFramework {

struct DownloadHook {
    // The serial id of the task queued for a remote address, or -1 when there is none.
    std::function<int(const std::string& url)> haveDownTask = [](const std::string&) { return -1; };
    // Queues a download of the address to the local path (priority 0, no user
    // data) and gives its serial id.
    std::function<int(const std::string& localPath, const std::string& url)> addDownload =
        [](const std::string&, const std::string&) { return -1; };
    // Changes the priority of a waiting task; nothing for another id.
    std::function<void(int serial, int priority)> changeDownTaskPriority = [](int, int) {};

    // The one hook of the process.
    static DownloadHook& Installed() {
        static DownloadHook hook;
        return hook;
    }
};

}  // namespace GameFramework
