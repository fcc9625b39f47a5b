#pragma once
// The scheduler of one task type: free agents (taken from the front, returned at
// the back), working agents (in the order they started) and waiting tasks (larger
// priority first, first in first out within a priority). A manager hands it agents
// and tasks and ticks it once a frame; the pool never makes agents itself and never
// compares against its capacity, which the manager reads.
//
// Each update collects the tasks whose `Done` is set (their agents go back to the
// free list, the tasks are cleared), starts waiting tasks on free agents, then ages
// the free agents: one that stays free 300 s (scaled time) is shut down. A paused
// pool leaves everything as it is. The pool does not catch an agent's exceptions.
//
// The waiting list keeps, for each priority, its last task, so queuing a task finds
// its place at once: after the last task whose priority is at least its own. The
// place is worked out from the priority a task had when it was queued; a task
// whose priority is set directly while it waits keeps its place (ChangeTaskPriority
// moves it). An agent's callbacks may add or remove tasks while the pool walks its
// lists; a walk then stops at the first node that changed list, and the next
// update carries on. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "net/pool/GameFrameworkLinkedList.h"
#include "net/pool/IPoolAgent.h"
#include "net/pool/TaskBase.h"
#include "net/pool/TaskInfo.h"

namespace GameFramework {

template <class T>
class TaskPool {
public:
    using Agent = std::shared_ptr<IPoolAgent<T>>;
    using TaskPtr = std::shared_ptr<T>;
    static constexpr float kAgentIdleSeconds = 300.0f;

    // A waiting task and the priority it was queued with.
    struct WaitingTask {
        TaskPtr task;
        int32_t priority = 0;
        bool operator==(const WaitingTask& o) const { return task == o.task && priority == o.priority; }
    };

    TaskPool() = default;
    TaskPool(const TaskPool&) = delete;
    TaskPool& operator=(const TaskPool&) = delete;

    int32_t Capacity() const { return capacity_; }
    void SetCapacity(int32_t capacity) { capacity_ = capacity; }
    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }
    int32_t FreeAgentCount() const { return freeAgents_.Count(); }
    int32_t WorkingAgentCount() const { return workingAgents_.Count(); }
    int32_t WaitingTaskCount() const { return waitingTasks_.Count(); }
    int32_t TotalAgentCount() const { return FreeAgentCount() + WorkingAgentCount(); }

    // The three lists, for looking at (tests, reports).
    const GameFrameworkLinkedList<Agent>& FreeAgents() const { return freeAgents_; }
    const GameFrameworkLinkedList<Agent>& WorkingAgents() const { return workingAgents_; }
    const GameFrameworkLinkedList<WaitingTask>& WaitingTasks() const { return waitingTasks_; }

    void AddAgent(Agent agent) {
        if (!agent) throw GameFrameworkException("Task agent is invalid.");
        agent->Initialize();
        freeAgents_.AddLast(std::move(agent));
    }

    // Queues the task behind every waiting task of the same or a larger priority.
    void AddTask(TaskPtr task) {
        const int32_t priority = task->Priority();
        auto place = lastOfPriority_.lower_bound(priority);
        WaitingNode* node = place == lastOfPriority_.end()
                                ? waitingTasks_.AddFirst(WaitingTask{std::move(task), priority})
                                : waitingTasks_.AddAfter(place->second, WaitingTask{std::move(task), priority});
        lastOfPriority_[priority] = node;
    }

    // The first waiting task with the id, else the first working one (its agent is
    // reset without any outcome); true when one was removed and cleared.
    bool RemoveTask(int32_t serialId) {
        for (WaitingNode* n = waitingTasks_.First(); n; n = n->Next()) {
            if (n->Value().task->SerialId() != serialId) continue;
            TaskPtr task = n->Value().task;
            RemoveWaiting(n);
            task->Clear();
            return true;
        }
        for (AgentNode* n = workingAgents_.First(); n; n = n->Next()) {
            Agent agent = n->Value();
            TaskPtr task = agent->Task();
            if (!task || task->SerialId() != serialId) continue;
            agent->Reset();
            ReturnFree(agent);
            if (n->List() == &workingAgents_) workingAgents_.Remove(n);
            task->Clear();
            return true;
        }
        return false;
    }

    void RemoveAllTasks() {
        for (WaitingNode* n = waitingTasks_.First(); n; n = n->Next()) n->Value().task->Clear();
        waitingTasks_.Clear();
        lastOfPriority_.clear();
        for (AgentNode* n = workingAgents_.First(); n; n = n->Next()) {
            Agent agent = n->Value();
            TaskPtr task = agent->Task();
            agent->Reset();
            ReturnFree(agent);
            if (task) task->Clear();
        }
        workingAgents_.Clear();
    }

    // A working or waiting task has the id (working agents are searched first).
    bool HaveDownTask(int32_t serialId) const {
        for (AgentNode* n = workingAgents_.First(); n; n = n->Next()) {
            TaskPtr task = n->Value()->Task();
            if (task && task->SerialId() == serialId) return true;
        }
        for (WaitingNode* n = waitingTasks_.First(); n; n = n->Next())
            if (n->Value().task->SerialId() == serialId) return true;
        return false;
    }

    // The last waiting task with the id takes the priority and goes behind every
    // waiting task of that priority or more; the same priority moves nothing.
    // Working tasks are never changed.
    void ChangeTaskPriority(int32_t serialId, int32_t priority) {
        WaitingNode* match = nullptr;
        for (WaitingNode* n = waitingTasks_.First(); n; n = n->Next())
            if (n->Value().task->SerialId() == serialId) match = n;
        if (!match || match->Value().task->Priority() == priority) return;
        TaskPtr task = match->Value().task;
        RemoveWaiting(match);
        task->SetPriority(priority);
        AddTask(std::move(task));
    }

    // One record per working agent (Done when its task's flag is set, else Doing),
    // then one per waiting task (Todo), in list order.
    std::vector<TaskInfo> GetAllTaskInfos() const {
        std::vector<TaskInfo> infos;
        infos.reserve(static_cast<size_t>(WorkingAgentCount() + WaitingTaskCount()));
        for (AgentNode* n = workingAgents_.First(); n; n = n->Next()) {
            TaskPtr task = n->Value()->Task();
            if (!task) continue;
            infos.emplace_back(task->SerialId(), task->Priority(), task->Done() ? TaskStatus::Done : TaskStatus::Doing,
                               task->Description());
        }
        for (WaitingNode* n = waitingTasks_.First(); n; n = n->Next()) {
            const TaskPtr& task = n->Value().task;
            infos.emplace_back(task->SerialId(), task->Priority(), TaskStatus::Todo, task->Description());
        }
        return infos;
    }

    void Update(float elapseSeconds, float realElapseSeconds) {
        if (paused_) return;
        UpdateWorkingAgents(elapseSeconds, realElapseSeconds);
        StartWaitingTasks();
        DropIdleFreeAgents(elapseSeconds);
    }

    // Every task removed, then every agent shut down.
    void Shutdown() {
        RemoveAllTasks();
        while (freeAgents_.First()) {
            Agent agent = freeAgents_.First()->Value();
            agent->Shutdown();
            if (freeAgents_.First() && freeAgents_.First()->Value() == agent) freeAgents_.RemoveFirst();
        }
        freeAgents_.Clear();
    }

private:
    using AgentNode = typename GameFrameworkLinkedList<Agent>::Node;
    using WaitingNode = typename GameFrameworkLinkedList<WaitingTask>::Node;

    void ReturnFree(const Agent& agent) {
        agent->SetFreeWaitTimes(0);
        freeAgents_.AddLast(agent);
    }

    void RemoveWaiting(WaitingNode* node) {
        const int32_t priority = node->Value().priority;
        auto it = lastOfPriority_.find(priority);
        if (it != lastOfPriority_.end() && it->second == node) {
            WaitingNode* previous = node->Previous();
            if (previous && previous->Value().priority == priority)
                it->second = previous;
            else
                lastOfPriority_.erase(it);
        }
        waitingTasks_.Remove(node);
    }

    void UpdateWorkingAgents(float elapseSeconds, float realElapseSeconds) {
        AgentNode* node = workingAgents_.First();
        while (node) {
            AgentNode* next = node->Next();
            Agent agent = node->Value();
            TaskPtr task = agent->Task();
            if (!task || task->Done()) {
                agent->Reset();
                ReturnFree(agent);
                if (node->List() == &workingAgents_) workingAgents_.Remove(node);
                if (task) task->Clear();
            } else {
                agent->Update(elapseSeconds, realElapseSeconds);
            }
            if (next && next->List() != &workingAgents_) break;
            node = next;
        }
    }

    void StartWaitingTasks() {
        WaitingNode* node = waitingTasks_.First();
        while (node && freeAgents_.Count() > 0) {
            Agent agent = freeAgents_.First()->Value();
            freeAgents_.RemoveFirst();
            AgentNode* working = workingAgents_.AddLast(agent);
            WaitingNode* next = node->Next();
            TaskPtr task = node->Value().task;
            const StartTaskStatus status = agent->Start(task);
            if (status != StartTaskStatus::CanResume) {
                agent->Reset();
                ReturnFree(agent);
                if (working->List() == &workingAgents_ && working->Value() == agent) workingAgents_.Remove(working);
            }
            if (status != StartTaskStatus::HasToWait && node->List() == &waitingTasks_ && node->Value().task == task)
                RemoveWaiting(node);
            if (status == StartTaskStatus::Done || status == StartTaskStatus::UnknownError) task->Clear();
            if (next && next->List() != &waitingTasks_) break;
            node = next;
        }
    }

    void DropIdleFreeAgents(float elapseSeconds) {
        AgentNode* node = freeAgents_.First();
        while (node) {
            AgentNode* next = node->Next();
            Agent agent = node->Value();
            agent->SetFreeWaitTimes(agent->FreeWaitTimes() + elapseSeconds);
            if (agent->FreeWaitTimes() >= kAgentIdleSeconds) {
                agent->Shutdown();
                if (node->List() == &freeAgents_) freeAgents_.Remove(node);
            }
            if (next && next->List() != &freeAgents_) break;
            node = next;
        }
    }

    GameFrameworkLinkedList<Agent> freeAgents_;
    GameFrameworkLinkedList<Agent> workingAgents_;
    GameFrameworkLinkedList<WaitingTask> waitingTasks_;
    int32_t capacity_ = 20;
    bool paused_ = false;
    // Per queued priority, the last waiting node with it.
    std::map<int32_t, WaitingNode*> lastOfPriority_;
};

}  // namespace GameFramework
