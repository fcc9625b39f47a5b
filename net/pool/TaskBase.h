#pragma once
// The base of every pooled task: its serial id (unique per task type, given by the
// task type's own factory), its priority (larger runs earlier), the flag an agent
// sets when the task has ended (the pool then collects it) and the callback that
// hears the task's outcome (a code and the event's arguments; may be empty).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/registry/GameFrameworkEventArgs.h"

namespace GameFramework {

using TaskResultCallBack = std::function<void(int32_t code, GameFrameworkEventArgs& args)>;

class TaskBase {
public:
    TaskBase() = default;
    virtual ~TaskBase() = default;
    TaskBase(const TaskBase&) = delete;
    TaskBase& operator=(const TaskBase&) = delete;

    int32_t SerialId() const { return serialId_; }
    int32_t Priority() const { return priority_; }
    void SetPriority(int32_t priority) { priority_ = priority; }
    bool Done() const { return done_; }
    void SetDone(bool done) { done_ = done; }
    const TaskResultCallBack& ResultCallBack() const { return resultCallBack_; }

    // Sets the serial id, the priority and the callback; the task is not done.
    void InitTask(int32_t serialId, int32_t priority, TaskResultCallBack callBack) {
        serialId_ = serialId;
        priority_ = priority;
        resultCallBack_ = std::move(callBack);
        done_ = false;
    }

    // The task's main key (none in the base).
    virtual std::optional<std::string> Description() const { return std::nullopt; }
    // Drops the callback, zeroes the id and priority, clears the done flag; a
    // subclass clears its own fields after calling this.
    virtual void Clear() {
        resultCallBack_ = nullptr;
        serialId_ = 0;
        priority_ = 0;
        done_ = false;
    }

private:
    int32_t serialId_ = 0;
    int32_t priority_ = 0;
    bool done_ = false;
    TaskResultCallBack resultCallBack_;
};

}  // namespace GameFramework
