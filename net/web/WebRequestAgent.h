#pragma once
// The task pool's agent for web requests: hands its task to its helper and watches
// the task's time-out on the unscaled clock. The helper's reply or failure (or the
// time-out, reported as net info and failed with "Timeout") resets the helper,
// marks the task Done or Error, raises the agent's success or failure event and
// sets the task's Done flag, which the pool collects at its next update.
//
// The helper is not owned; it lives until the agent's Shutdown shuts it down. A
// helper that is a scene component and was destroyed by other means is no longer
// called (its request went with it); a task it is handed then fails at once with
// kNoHelperError.
#include <memory>
#include <string>
#include <vector>

#include "core/events/DelegateList.h"
#include "net/pool/IPoolAgent.h"
#include "net/web/IWebRequestAgentHelper.h"
#include "net/web/WebRequestTask.h"
#include "platform/Object.h"

namespace GameFramework {

class WebRequestAgent : public IPoolAgent<WebRequestTask> {
public:
    static constexpr const char* kTimeoutError = "Timeout";
    static constexpr const char* kNoHelperError = "Web request agent helper is invalid.";

    // A null helper throws "Web request agent helper is invalid.".
    explicit WebRequestAgent(IWebRequestAgentHelper* helper);

    float FreeWaitTimes() const override { return freeWaitTimes_; }
    void SetFreeWaitTimes(float seconds) override { freeWaitTimes_ = seconds; }
    std::shared_ptr<WebRequestTask> Task() const override { return task_; }
    void Initialize() override;
    // A null task throws "Task is invalid."; otherwise the task is Doing, the start
    // event is raised and the helper asked (a POST when the task has a body).
    StartTaskStatus Start(std::shared_ptr<WebRequestTask> task) override;
    void Update(float elapseSeconds, float realElapseSeconds) override;
    void Reset() override;
    void Shutdown() override;

    // Seconds of unscaled time since the current task started.
    float WaitTime() const { return waitTime_; }
    IWebRequestAgentHelper* Helper() const { return helper_; }

    DelegateList<void(WebRequestAgent*)> WebRequestAgentStart;
    DelegateList<void(WebRequestAgent*, const std::vector<uint8_t>&)> WebRequestAgentSuccess;
    DelegateList<void(WebRequestAgent*, const std::string&)> WebRequestAgentFailure;

private:
    void OnWebRequestAgentHelperComplete(Engine::Object* sender, const WebRequestAgentHelperCompleteEventArgs& e);
    void OnWebRequestAgentHelperError(Engine::Object* sender, const WebRequestAgentHelperErrorEventArgs& e);

    // The helper while it can be called: always for a plain helper, while its
    // object lives for a scene component.
    IWebRequestAgentHelper* LiveHelper() const;

    IWebRequestAgentHelper* helper_;
    Engine::Ref<Engine::Object> helperObject_;
    bool helperIsObject_ = false;
    std::shared_ptr<WebRequestTask> task_;
    float waitTime_ = 0;
    float freeWaitTimes_ = 0;
};

}  // namespace GameFramework
