#pragma once
// A worker of the task pool that runs one task of type T at a time.
#include <memory>

#include "net/pool/TaskStatus.h"

namespace GameFramework {

template <class T>
class IPoolAgent {
public:
    virtual ~IPoolAgent() = default;
    // Seconds spent on the pool's free list (kept by the pool).
    virtual float FreeWaitTimes() const = 0;
    virtual void SetFreeWaitTimes(float seconds) = 0;
    // The current task, null while idle.
    virtual std::shared_ptr<T> Task() const = 0;
    // Once, when the agent joins a pool.
    virtual void Initialize() = 0;
    virtual StartTaskStatus Start(std::shared_ptr<T> task) = 0;
    // Every pool update while the agent works.
    virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
    // Drops the current task and what it holds; the agent is idle.
    virtual void Reset() = 0;
    // Releases the agent for good.
    virtual void Shutdown() = 0;
};

}  // namespace GameFramework
