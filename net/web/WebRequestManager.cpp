/*
 * Queues web requests and brings their outcomes back to the caller's callback. The public
 * overloads all end in the last AddWebRequest, which makes a task and gives it to the pool, adding
 * an agent when none is free. Update drives the pool, whose agents raise start, success and
 * failure events; the three handlers at the end turn these into callback codes 0, 1 and 2. The
 * time-out and headers are shared settings, handed to each task when it is created, so they should
 * be set before the request is added.
 */
#include "net/web/WebRequestManager.h"

#include <cmath>

#include "core/base/GameFrameworkException.h"
#include "core/base/ObjectText.h"
#include "core/log/CLog.h"
#include "core/util/Utils.h"
#include "net/web/VantorWebRequestAgentHelper.h"
#include "platform/Time.h"
#include "sdk/Util.h"

namespace GameFramework {

namespace WebRequestManagerText {
// Lets the logs show how large a body or header value is without showing its content.
std::string Len(size_t bytes) { return "len=" + std::to_string(bytes); }
}  // namespace WebRequestManagerText

WebRequestManager& WebRequestManager::Instance() {
    // A manager that was destroyed counts as absent, so the next call finds or builds another one.
    if (!instance_.alive()) {
        Engine::GameObject* go = Engine::GameObject::Find(kObjectName);
        if (!go) go = Engine::GameObject::Create(kObjectName);
        WebRequestManager* manager = go->GetComponent<WebRequestManager>();
        if (!manager) {
            manager = go->AddComponent<WebRequestManager>();
            // Runs only for a component added here; one already on the object keeps its time-out.
            manager->Initialize();
        }
        Engine::Object::DontDestroyOnLoad(go);
        instance_ = Engine::Ref<WebRequestManager>(manager);
    }
    return *instance_.get();
}

void WebRequestManager::Initialize() {
    timeout_ = kDefaultTimeout;
}

void WebRequestManager::SetTimeout(float seconds) {
    // NaN, infinity, zero and negative values are refused, and the previous time-out stays in
    // force.
    if (!std::isfinite(seconds) || seconds <= 0) {
        CLog::Error("WebRequestManager超时时间无效：" + ToText(seconds) + "，仍为" + ToText(timeout_));
        return;
    }
    timeout_ = seconds;
}

int32_t WebRequestManager::AddWebRequest(const std::string& webRequestUri, TaskResultCallBack callBack) {
    return AddWebRequest(webRequestUri, std::nullopt, 0, std::any(), std::move(callBack));
}

int32_t WebRequestManager::AddWebRequest(const std::string& webRequestUri, const std::vector<uint8_t>& postData,
                                         TaskResultCallBack callBack) {
    // The body is passed even when the array is empty, so this remains a POST.
    return AddWebRequest(webRequestUri, postData, 0, std::any(), std::move(callBack));
}

int32_t WebRequestManager::AddWebRequest(const std::string& webRequestUri, int32_t priority, TaskResultCallBack callBack) {
    return AddWebRequest(webRequestUri, std::nullopt, priority, std::any(), std::move(callBack));
}

int32_t WebRequestManager::AddWebRequest(const std::string& webRequestUri, const std::vector<uint8_t>& postData,
                                         int32_t priority, TaskResultCallBack callBack) {
    return AddWebRequest(webRequestUri, postData, priority, std::any(), std::move(callBack));
}

int32_t WebRequestManager::AddWebRequest(const std::string& webRequestUri, std::any userData, TaskResultCallBack callBack) {
    return AddWebRequest(webRequestUri, std::nullopt, 0, std::move(userData), std::move(callBack));
}

int32_t WebRequestManager::AddWebRequest(const std::string& webRequestUri, const std::string& body,
                                         TaskResultCallBack callBack, std::any userData) {
    std::optional<std::vector<uint8_t>> postData;
    // An empty string leaves postData unset, which makes the request a GET, unlike the overload
    // taking a byte array.
    if (!body.empty()) postData.emplace(body.begin(), body.end());
    return AddWebRequest(webRequestUri, std::move(postData), 0, std::move(userData), std::move(callBack));
}

int32_t WebRequestManager::AddJsonText(const std::string& webRequestUri, const std::optional<std::string>& json,
                                       int32_t priority, std::any userData, TaskResultCallBack callBack, bool checked) {
    // The flag governs only the logging; the body is sent either way, even when it is over the
    // size limit.
    if (json && checked) {
        CLog::Log("AddWebRequest:" + WebRequestManagerText::Len(json->size()));
        if (CLog::IsShowLog() && json->size() > kBodyWarnBytes)
            CLog::Error(Util::RedactedUrl(webRequestUri) + "传输的数据大于10KB，请优化数据存储:" +
                        WebRequestManagerText::Len(json->size()));
    }
    std::optional<std::vector<uint8_t>> postData;
    // Tests for presence, not length: an empty JSON text still gives a POST, and only an absent
    // one gives a GET.
    if (json) postData.emplace(json->begin(), json->end());
    return AddWebRequest(webRequestUri, std::move(postData), priority, std::move(userData), std::move(callBack));
}

int32_t WebRequestManager::RefuseBody(const std::string& webRequestUri, const std::string& why) {
    CLog::Error("AddWebRequest:" + Util::RedactedUrl(webRequestUri) + "的数据无法写成JSON：" + why);
    // Takes the place of a serial id; no task has been queued.
    return -1;
}

int32_t WebRequestManager::AddWebRequest(const std::string& webRequestUri, std::optional<std::vector<uint8_t>> postData,
                                         int32_t priority, std::any userData, TaskResultCallBack callBack) {
    // Checked first, so a bad address creates neither an agent nor a task.
    if (webRequestUri.empty()) throw GameFrameworkException("无效的web地址");
    // Agents are made on demand. With a capacity of 3 and two busy agents a third is created; with
    // three busy, the task is added without a new one.
    if (pool_.FreeAgentCount() == 0 && pool_.TotalAgentCount() < pool_.Capacity())
        AddWebRequestAgentHelper(Helper::CreateHelper<VantorWebRequestAgentHelper>());
    auto task = WebRequestTask::Create(webRequestUri, std::move(postData), priority, timeout_, std::move(userData),
                                       headers_, std::move(callBack));
    // Read before the move, which leaves task null.
    const int32_t serialId = task->SerialId();
    pool_.AddTask(std::move(task));
    return serialId;
}

void WebRequestManager::SetRequestHeader(const std::string& name, const std::string& value) {
    CLog::NetLog("设置Header[" + name + "]：" + WebRequestManagerText::Len(value.size()));
    if (!headers_) headers_.emplace();
    // Names are compared exactly, so "Token" and "token" are two entries. A match is overwritten
    // in place and keeps its position in the sending order.
    for (auto& [n, v] : *headers_)
        if (n == name) {
            v = value;
            return;
        }
    headers_->emplace_back(name, value);
}

void WebRequestManager::ClearRequestHeader() {
    // The list stays present but empty, so later tasks add nothing to the helper's default
    // Content-Type.
    if (headers_) headers_->clear();
}

void WebRequestManager::AddWebRequestAgentHelper(IWebRequestAgentHelper* helper) {
    auto agent = std::make_shared<WebRequestAgent>(helper);
    // The handlers are attached before the agent is moved into the pool, after which this pointer
    // is null.
    agent->WebRequestAgentStart.Add(Engine::Delegate<void(WebRequestAgent*)>(this, &WebRequestManager::OnWebRequestAgentStart));
    agent->WebRequestAgentSuccess.Add(Engine::Delegate<void(WebRequestAgent*, const std::vector<uint8_t>&)>(
        this, &WebRequestManager::OnWebRequestAgentSuccess));
    agent->WebRequestAgentFailure.Add(Engine::Delegate<void(WebRequestAgent*, const std::string&)>(
        this, &WebRequestManager::OnWebRequestAgentFailure));
    pool_.AddAgent(std::move(agent));
}

void WebRequestManager::Shutdown() {
    pool_.Shutdown();
    // Forgotten before the object is destroyed, so Instance() does not return a manager on its way
    // out. The comparison keeps another manager's registration intact.
    if (instance_.get() == this) instance_ = nullptr;
    Engine::Object::Destroy(gameObject());
}

void WebRequestManager::OnDestroy() {
    // Covers an object destroyed without Shutdown; after a Shutdown the pool is simply asked
    // again.
    pool_.Shutdown();
    if (instance_.get() == this) instance_ = nullptr;
}

// Agents count their time-outs with the second, unscaled value, so these run on while game time is
// paused.
void WebRequestManager::Update() { pool_.Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime()); }

void WebRequestManager::OnWebRequestAgentStart(WebRequestAgent* agent) {
    const std::shared_ptr<WebRequestTask> task = agent->Task();
    if (!task || !task->ResultCallBack()) return;
    // Copied, so the function stays valid while it runs, whatever the callback does to the task.
    const TaskResultCallBack callBack = task->ResultCallBack();
    auto e = WebRequestStartEventArgs::Create(task->SerialId(), task->WebRequestUri(), task->UserData());
    callBack(0, *e);
    e->Clear();
}

void WebRequestManager::OnWebRequestAgentSuccess(WebRequestAgent* agent, const std::vector<uint8_t>& webResponseBytes) {
    const std::shared_ptr<WebRequestTask> task = agent->Task();
    if (!task || !task->ResultCallBack()) return;
    const TaskResultCallBack callBack = task->ResultCallBack();
    // The bytes are copied into the record here, as the agent only lends them by reference.
    auto e = WebRequestSuccessEventArgs::Create(task->SerialId(), task->WebRequestUri(), webResponseBytes, task->UserData());
    callBack(1, *e);
    e->Clear();
}

// Serves engine errors, time-outs and a lost helper alike; the callback can tell them apart only
// by the message.
void WebRequestManager::OnWebRequestAgentFailure(WebRequestAgent* agent, const std::string& errorMessage) {
    const std::shared_ptr<WebRequestTask> task = agent->Task();
    if (!task || !task->ResultCallBack()) return;
    const TaskResultCallBack callBack = task->ResultCallBack();
    auto e = WebRequestFailureEventArgs::Create(task->SerialId(), task->WebRequestUri(), errorMessage, task->UserData());
    callBack(2, *e);
    e->Clear();
}

}  // namespace GameFramework
