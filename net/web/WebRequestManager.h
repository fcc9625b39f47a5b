#pragma once
// The queue of web requests: one component on the persistent scene object
// "WebRequestManager" (found or made by Instance, which sets it up). Requests run
// on the manager's task pool; an agent (with its helper object
// "VantorWebRequestAgentHelper") is added whenever a request is queued while no
// agent is free and the pool holds fewer than its capacity (20). Each request's
// callback hears 0 with a WebRequestStartEventArgs when it starts, then either 1
// with a WebRequestSuccessEventArgs (the reply) or 2 with a
// WebRequestFailureEventArgs (a network or HTTP error, or "Timeout"); the arguments
// are cleared when the callback returns. A request gets the manager's time-out and
// a copy of its shared headers as they stand when it is queued. Every frame the
// manager ticks the pool with the scaled and the unscaled frame time.
//
// Log lines never carry a header value or a body: "设置Header[<name>]：len=<bytes>",
// "AddWebRequest:len=<bytes>" and, past 10240 bytes of JSON, the error line
// "<address>传输的数据大于10KB，请优化数据存储:len=<bytes>" (the address without its
// query values). Main thread only.
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "net/pool/TaskPool.h"
#include "net/web/WebRequestAgent.h"
#include "net/web/WebRequestTask.h"
#include "platform/GameObject.h"
#include "serialization/json/Json.h"

namespace GameFramework {

class WebRequestManager : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "WebRequestManager";
    static constexpr float kDefaultTimeout = 30.0f;
    // A JSON body longer than this is logged as an error (it is sent all the same).
    static constexpr size_t kBodyWarnBytes = 10240;

    static WebRequestManager& Instance();
    // True while an instance is held.
    static bool HasInstance() { return instance_.alive(); }

    // Makes the pool (empty) and sets the time-out to 30 s.
    void Initialize();

    int32_t TotalAgentCount() const { return pool_.TotalAgentCount(); }
    int32_t FreeAgentCount() const { return pool_.FreeAgentCount(); }
    int32_t WorkingAgentCount() const { return pool_.WorkingAgentCount(); }
    int32_t WaitingTaskCount() const { return pool_.WaitingTaskCount(); }
    int32_t WorkingTaskCapacity() const { return pool_.Capacity(); }
    void SetWorkingTaskCapacity(int32_t capacity) { pool_.SetCapacity(capacity); }
    float Timeout() const { return timeout_; }
    // Seconds for the requests queued from now on; a value that is not positive and
    // finite is refused with an error line, the time-out staying as it was.
    void SetTimeout(float seconds);

    // ---- queuing; each returns the new request's serial id. An empty address
    // throws "无效的web地址" and queues nothing.
    int32_t AddWebRequest(const std::string& webRequestUri, TaskResultCallBack callBack);
    int32_t AddWebRequest(const std::string& webRequestUri, const std::vector<uint8_t>& postData,
                          TaskResultCallBack callBack);
    int32_t AddWebRequest(const std::string& webRequestUri, int32_t priority, TaskResultCallBack callBack);
    int32_t AddWebRequest(const std::string& webRequestUri, const std::vector<uint8_t>& postData, int32_t priority,
                          TaskResultCallBack callBack);
    int32_t AddWebRequest(const std::string& webRequestUri, std::any userData, TaskResultCallBack callBack);
    // The object's JSON as the body (a GET when it is null).
    template <class T>
        requires(!std::is_same_v<std::remove_cv_t<T>, char>)
    int32_t AddWebRequest(const std::string& webRequestUri, const T* body, int32_t priority, TaskResultCallBack callBack) {
        return AddJsonWebRequest(webRequestUri, body, priority, std::any(), std::move(callBack), false);
    }
    // The object's JSON as the body (a GET when it is null), with its length logged
    // and the size check.
    template <class T>
        requires(!std::is_same_v<std::remove_cv_t<T>, char>)
    int32_t AddWebRequest(const std::string& webRequestUri, const T* body, TaskResultCallBack callBack,
                          std::any userData) {
        return AddJsonWebRequest(webRequestUri, body, 0, std::move(userData), std::move(callBack), true);
    }
    // The text's UTF-8 bytes as the body; an empty text makes a GET.
    int32_t AddWebRequest(const std::string& webRequestUri, const std::string& body, TaskResultCallBack callBack,
                          std::any userData);
    // The full form: no post data makes a GET.
    int32_t AddWebRequest(const std::string& webRequestUri, std::optional<std::vector<uint8_t>> postData,
                          int32_t priority, std::any userData, TaskResultCallBack callBack);

    bool RemoveWebRequest(int32_t serialId) { return pool_.RemoveTask(serialId); }
    void RemoveAllWebRequests() { pool_.RemoveAllTasks(); }
    std::vector<TaskInfo> GetAllWebRequestInfos() const { return pool_.GetAllTaskInfos(); }

    void SetRequestHeader(const std::string& name, const std::string& value);
    void ClearRequestHeader();
    // The shared headers, none before the first SetRequestHeader.
    const std::optional<WebRequestHeaders>& RequestHeaders() const { return headers_; }

    // A new agent over the helper (not owned; the agent's shutdown shuts it down),
    // its events bound to the manager, added to the pool.
    void AddWebRequestAgentHelper(IWebRequestAgentHelper* helper);

    // Shuts the pool down, drops the instance and destroys the manager's object.
    void Shutdown();

    void Update() override;
    // A manager destroyed without Shutdown shuts its agents down all the same, so no
    // helper is left calling into them.
    void OnDestroy() override;

    TaskPool<WebRequestTask>& Pool() { return pool_; }

private:
    template <class T>
    int32_t AddJsonWebRequest(const std::string& webRequestUri, const T* body, int32_t priority, std::any userData,
                              TaskResultCallBack callBack, bool checked) {
        std::optional<std::string> json;
        if (body) {
            try {
                json = Json::ToJson(*body);
            } catch (const std::exception& e) {
                return RefuseBody(webRequestUri, e.what());
            }
        }
        return AddJsonText(webRequestUri, json, priority, std::move(userData), std::move(callBack), checked);
    }
    int32_t AddJsonText(const std::string& webRequestUri, const std::optional<std::string>& json, int32_t priority,
                        std::any userData, TaskResultCallBack callBack, bool checked);
    // A body that could not be written: an error line, nothing queued, -1.
    static int32_t RefuseBody(const std::string& webRequestUri, const std::string& why);

    void OnWebRequestAgentStart(WebRequestAgent* agent);
    void OnWebRequestAgentSuccess(WebRequestAgent* agent, const std::vector<uint8_t>& webResponseBytes);
    void OnWebRequestAgentFailure(WebRequestAgent* agent, const std::string& errorMessage);

    static inline Engine::Ref<WebRequestManager> instance_;
    TaskPool<WebRequestTask> pool_;
    float timeout_ = kDefaultTimeout;
    std::optional<WebRequestHeaders> headers_;
};

}  // namespace GameFramework
