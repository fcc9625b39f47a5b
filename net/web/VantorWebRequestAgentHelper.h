#pragma once
// The request helper over the engine's web request: one request at a time, sent
// with "Content-Type: application/json;charset=UTF-8" and then the task's headers
// in their order (a name already set takes the later value), polled every frame.
// An ended request is reported as net info (network error 1, HTTP error 2, or the
// reply) and raises the error or the complete event. Its transfer is bounded just
// past the task's time-out (kTransferMarginMs), so the agent's time-out governs;
// Reset aborts the request in flight, so nothing of it arrives later.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/events/DelegateList.h"
#include "net/web/WebRequestAgentHelperBase.h"
#include "platform/WebRequest.h"

namespace GameFramework {

class VantorWebRequestAgentHelper : public WebRequestAgentHelperBase {
public:
    static constexpr const char* kContentType = "application/json;charset=UTF-8";
    static constexpr int64_t kTransferMarginMs = 500;

    ~VantorWebRequestAgentHelper() override;

    void AddWebRequestAgentHelperComplete(const WebRequestAgentHelperCompleteHandler& handler) override {
        complete_.Add(handler);
    }
    void RemoveWebRequestAgentHelperComplete(const WebRequestAgentHelperCompleteHandler& handler) override {
        complete_.Remove(handler);
    }
    void AddWebRequestAgentHelperError(const WebRequestAgentHelperErrorHandler& handler) override { error_.Add(handler); }
    void RemoveWebRequestAgentHelperError(const WebRequestAgentHelperErrorHandler& handler) override {
        error_.Remove(handler);
    }
    void Request(const std::string& webRequestUri, const std::optional<WebRequestHeaders>& headers) override;
    void Request(const std::string& webRequestUri, const std::vector<uint8_t>& postData,
                 const std::optional<WebRequestHeaders>& headers) override;
    void Reset() override;
    // Writes "摧毁下载辅助器", disposes the helper and destroys its object.
    void Shutdown() override;
    void SetTaskTimeout(float seconds) override { taskTimeout_ = seconds; }
    // Aborts the request in flight, once.
    void Dispose();

    void Update() override;
    // A destroyed helper aborts its request.
    void OnDestroy() override { Dispose(); }

    // The engine request in flight (tests).
    const std::shared_ptr<Engine::WebRequest>& CurrentRequest() const { return request_; }

private:
    void Send(std::shared_ptr<Engine::WebRequest> request, const std::optional<WebRequestHeaders>& headers);

    std::shared_ptr<Engine::WebRequest> request_;
    bool disposed_ = false;
    DelegateList<void(Engine::Object*, const WebRequestAgentHelperCompleteEventArgs&)> complete_;
    DelegateList<void(Engine::Object*, const WebRequestAgentHelperErrorEventArgs&)> error_;
    double startTime_ = 0;
    float taskTimeout_ = 0;
};

}  // namespace GameFramework
