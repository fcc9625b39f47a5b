#pragma once
// One queued download: the target path, the address, the flush size and time-out
// copied from the manager when it was queued, and the caller's object. Serial ids
// come from one counter of the process, counted up before use (the first task gets
// 1), never reset by a manager.
#include <any>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "net/pool/TaskBase.h"

namespace GameFramework {

enum class DownloadTaskStatus : uint8_t { Todo = 0, Doing = 1, Done = 2, Error = 3 };

class DownloadTask : public TaskBase {
public:
    static std::shared_ptr<DownloadTask> Create(std::string downloadPath, std::string downloadUri, int32_t priority,
                                                int32_t flushSize, float timeout, std::any userData,
                                                TaskResultCallBack callBack);

    DownloadTaskStatus Status() const { return status_; }
    void SetStatus(DownloadTaskStatus status) { status_ = status; }
    const std::string& DownloadPath() const { return downloadPath_; }
    const std::string& DownloadUri() const { return downloadUri_; }
    int32_t FlushSize() const { return flushSize_; }
    float Timeout() const { return timeout_; }
    const std::any& UserData() const { return userData_; }

    std::optional<std::string> Description() const override { return downloadPath_; }
    void Clear() override;

    static void ResetSerialIdForTests() { serial_ = 0; }

private:
    static inline int32_t serial_ = 0;
    DownloadTaskStatus status_ = DownloadTaskStatus::Todo;
    std::string downloadPath_;
    std::string downloadUri_;
    int32_t flushSize_ = 0;
    float timeout_ = 0;
    std::any userData_;
};

}  // namespace GameFramework
