#pragma once
// What the pool tells of one task: its serial id, priority, status and description.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "net/pool/TaskStatus.h"

namespace GameFramework {

class TaskInfo {
public:
    TaskInfo(int32_t serialId, int32_t priority, TaskStatus status, std::optional<std::string> description)
        : serialId_(serialId), priority_(priority), status_(status), description_(std::move(description)) {}

    int32_t SerialId() const { return serialId_; }
    int32_t Priority() const { return priority_; }
    TaskStatus Status() const { return status_; }
    const std::optional<std::string>& Description() const { return description_; }

private:
    int32_t serialId_;
    int32_t priority_;
    TaskStatus status_;
    std::optional<std::string> description_;
};

}  // namespace GameFramework
