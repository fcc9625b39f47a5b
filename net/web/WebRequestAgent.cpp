/*
 * Runs one task at a time through the helper and guarantees it a single outcome. Start marks the
 * task Doing and sends it; the helper's events, or Update when time runs out, then end it. Both
 * outcome handlers act only on a task that is still Doing, so whichever comes first wins and later
 * ones are ignored. Initialize must come before Start, because it adds the handlers through which
 * the helper answers.
 */
#include "net/web/WebRequestAgent.h"

#include <cmath>

#include "core/base/GameFrameworkException.h"
#include "net/web/WebNetInfo.h"

namespace GameFramework {

WebRequestAgent::WebRequestAgent(IWebRequestAgentHelper* helper) : helper_(helper) {
    if (!helper_) throw GameFrameworkException("Web request agent helper is invalid.");
    // A helper that is also an engine object is tracked by a Ref, since the raw pointer alone
    // cannot tell that the object was destroyed.
    if (auto* object = dynamic_cast<Engine::Object*>(helper_)) {
        helperIsObject_ = true;
        helperObject_ = Engine::Ref<Engine::Object>(object);
    }
}

IWebRequestAgentHelper* WebRequestAgent::LiveHelper() const {
    return !helperIsObject_ || helperObject_.alive() ? helper_ : nullptr;
}

void WebRequestAgent::Initialize() {
    freeWaitTimes_ = 0;
    IWebRequestAgentHelper* helper = LiveHelper();
    if (!helper) return;
    helper->AddWebRequestAgentHelperComplete(
        WebRequestAgentHelperCompleteHandler(this, &WebRequestAgent::OnWebRequestAgentHelperComplete));
    helper->AddWebRequestAgentHelperError(
        WebRequestAgentHelperErrorHandler(this, &WebRequestAgent::OnWebRequestAgentHelperError));
}

StartTaskStatus WebRequestAgent::Start(std::shared_ptr<WebRequestTask> task) {
    if (!task) throw GameFrameworkException("Task is invalid.");
    task_ = task;
    task->SetStatus(WebRequestTaskStatus::Doing);
    // The task is already Doing here, but the request has not been sent yet.
    WebRequestAgentStart.Invoke(this);
    waitTime_ = 0;
    IWebRequestAgentHelper* helper = LiveHelper();
    if (!helper) {
        // Its helper's object is gone: the task fails at once rather than wait.
        auto e = WebRequestAgentHelperErrorEventArgs::Create(kNoHelperError);
        // Goes through the normal failure path, which accepts the task because it is already
        // Doing.
        OnWebRequestAgentHelperError(nullptr, *e);
        e->Clear();
        return StartTaskStatus::CanResume;
    }
    helper->SetTaskTimeout(task->Timeout());
    if (task->GetPostData())
        helper->Request(task->WebRequestUri(), *task->GetPostData(), task->HttpHead());
    else
        helper->Request(task->WebRequestUri(), task->HttpHead());
    return StartTaskStatus::CanResume;
}

void WebRequestAgent::Update(float, float realElapseSeconds) {
    if (!task_ || task_->Status() != WebRequestTaskStatus::Doing) return;
    // With a time-out of 3 seconds and frames of 1 second, the third update reaches 3 and fails
    // the task.
    waitTime_ += realElapseSeconds;
    if (waitTime_ < task_->Timeout()) return;
    const double ms = static_cast<double>(task_->Timeout()) * 1000.0;
    // 30 seconds becomes 30000. Values that do not fit an int are reported as 0, as the cast would
    // be undefined.
    const int timeMs = std::isfinite(ms) && std::fabs(ms) < 2.0e9 ? static_cast<int>(ms) : 0;
    WebNetInfo::Report(0, task_->WebRequestUri(), "0", 0, kTimeoutError, timeMs);
    auto e = WebRequestAgentHelperErrorEventArgs::Create(kTimeoutError);
    OnWebRequestAgentHelperError(nullptr, *e);
    e->Clear();
}

void WebRequestAgent::OnWebRequestAgentHelperComplete(Engine::Object*, const WebRequestAgentHelperCompleteEventArgs& e) {
    if (!task_ || task_->Status() != WebRequestTaskStatus::Doing) return;
    // Held locally because a handler may reset the agent and so clear task_ before SetDone runs.
    std::shared_ptr<WebRequestTask> task = task_;
    if (IWebRequestAgentHelper* helper = LiveHelper()) helper->Reset();
    task->SetStatus(WebRequestTaskStatus::Done);
    WebRequestAgentSuccess.Invoke(this, e.GetWebResponseBytes());
    // Set last, so the handlers have finished before the pool can collect the task.
    task->SetDone(true);
}

void WebRequestAgent::OnWebRequestAgentHelperError(Engine::Object*, const WebRequestAgentHelperErrorEventArgs& e) {
    if (!task_ || task_->Status() != WebRequestTaskStatus::Doing) return;
    std::shared_ptr<WebRequestTask> task = task_;
    // After a time-out this is what stops the transfer still running in the helper.
    if (IWebRequestAgentHelper* helper = LiveHelper()) helper->Reset();
    task->SetStatus(WebRequestTaskStatus::Error);
    WebRequestAgentFailure.Invoke(this, e.ErrorMessage());
    task->SetDone(true);
}

void WebRequestAgent::Reset() {
    if (IWebRequestAgentHelper* helper = LiveHelper()) helper->Reset();
    task_.reset();
    waitTime_ = 0;
}

void WebRequestAgent::Shutdown() {
    Reset();
    IWebRequestAgentHelper* helper = LiveHelper();
    if (!helper) return;
    // Removal works by building a delegate equal to the one Initialize added, with the same object
    // and method.
    helper->RemoveWebRequestAgentHelperComplete(
        WebRequestAgentHelperCompleteHandler(this, &WebRequestAgent::OnWebRequestAgentHelperComplete));
    helper->RemoveWebRequestAgentHelperError(
        WebRequestAgentHelperErrorHandler(this, &WebRequestAgent::OnWebRequestAgentHelperError));
    helper->Shutdown();
}

}  // namespace GameFramework
