/*
 * Fills a new task from the values of one request and empties it again after use. Clear leaves the
 * serial counter alone, so ids keep counting across cleared tasks.
 */
#include "net/download/DownloadTask.h"

namespace GameFramework {

std::shared_ptr<DownloadTask> DownloadTask::Create(std::string downloadPath, std::string downloadUri, int32_t priority,
                                                   int32_t flushSize, float timeout, std::any userData,
                                                   TaskResultCallBack callBack) {
    auto task = std::make_shared<DownloadTask>();
    // The counter wraps before the largest id so that a serial id is never negative.
    serial_ = serial_ == 2147483647 ? 1 : serial_ + 1;
    // Id 2147483647 is still handed out; the call after it gives 1, so the wrap skips 0.
    task->InitTask(serial_, priority, std::move(callBack));
    task->downloadPath_ = std::move(downloadPath);
    task->downloadUri_ = std::move(downloadUri);
    task->flushSize_ = flushSize;
    task->timeout_ = timeout;
    task->userData_ = std::move(userData);
    return task;
}

void DownloadTask::Clear() {
    // The base clears its own part; the lines below cover just the fields added here.
    TaskBase::Clear();
    status_ = DownloadTaskStatus::Todo;
    downloadPath_.clear();
    downloadUri_.clear();
    flushSize_ = 0;
    timeout_ = 0;
    userData_.reset();
}

}  // namespace GameFramework
