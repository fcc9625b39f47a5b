/*
 * Carries one engine web request at a time from sending to outcome. Either Request overload builds
 * the engine request and hands it to Send, which sets its headers and transfer limit and starts
 * it; Update polls it and turns its end into one report and one event. The methods share request_,
 * which is set while a request is in flight and empty otherwise. Handlers for both outcomes must
 * be added beforehand, or nothing is sent.
 */
#include "net/web/VantorWebRequestAgentHelper.h"

#include <cmath>
#include <limits>

#include "core/log/CLog.h"
#include "net/web/WebNetInfo.h"
#include "platform/Time.h"

namespace GameFramework {

VantorWebRequestAgentHelper::~VantorWebRequestAgentHelper() { Dispose(); }

void VantorWebRequestAgentHelper::Request(const std::string& webRequestUri,
                                          const std::optional<WebRequestHeaders>& headers) {
    if (complete_.Empty() || error_.Empty()) {
        CLog::Error("Web request agent helper handler is invalid.");
        return;
    }
    Send(Engine::WebRequest::Get(webRequestUri), headers);
}

void VantorWebRequestAgentHelper::Request(const std::string& webRequestUri, const std::vector<uint8_t>& postData,
                                          const std::optional<WebRequestHeaders>& headers) {
    if (complete_.Empty() || error_.Empty()) return;
    Send(Engine::WebRequest::Post(webRequestUri, std::string(postData.begin(), postData.end()), kContentType), headers);
}

void VantorWebRequestAgentHelper::Send(std::shared_ptr<Engine::WebRequest> request,
                                       const std::optional<WebRequestHeaders>& headers) {
    // A request still in flight is dropped first: one request at a time.
    Reset();
    request->SetRequestHeader("Content-Type", kContentType);
    if (headers)
        for (const auto& [name, value] : *headers) request->SetRequestHeader(name, value);
    // A time-out of 30 seconds gives 30000 + 500 = 30500 ms. Zero, negative or non-finite values
    // leave the request's own limit untouched. Huge values are capped, since casting a double
    // beyond the int64 range is undefined.
    if (std::isfinite(taskTimeout_) && taskTimeout_ > 0) {
        const double ms = std::ceil(static_cast<double>(taskTimeout_) * 1000.0) + static_cast<double>(kTransferMarginMs);
        request->timeoutMilliseconds = ms >= 9.0e15 ? std::numeric_limits<int64_t>::max() / 2 : static_cast<int64_t>(ms);
    }
    startTime_ = Engine::Time::unscaledTime();
    request_ = std::move(request);
    request_->SendWebRequest();
}

void VantorWebRequestAgentHelper::Update() {
    if (!request_ || !request_->isDone()) return;
    // Measured on the unscaled clock, so a paused game still counts: 0.25 seconds gives 250.
    const auto elapsed = static_cast<int>((Engine::Time::unscaledTime() - startTime_) * 1000.0);
    // Forgotten before the handlers hear of it: one outcome per request.
    std::shared_ptr<Engine::WebRequest> request = std::move(request_);
    if (request->result() != Engine::WebRequestResult::Success) {
        // An HTTP status is an HTTP error; everything else (no connection, the byte
        // limit, a file that could not be written) a network error.
        const int code = request->result() == Engine::WebRequestResult::ProtocolError ? 2 : 1;
        WebNetInfo::Report(0, request->url(), "0", code, request->error(), elapsed);
        auto e = WebRequestAgentHelperErrorEventArgs::Create(request->error());
        error_.Invoke(this, *e);
        e->Clear();
        return;
    }
    WebNetInfo::Report(0, request->url(), "1", 0, "", elapsed);
    auto e = WebRequestAgentHelperCompleteEventArgs::Create(request->data());
    complete_.Invoke(this, *e);
    e->Clear();
}

void VantorWebRequestAgentHelper::Reset() {
    // Empty when a handler calls this from within Update, because the ended request has already
    // been moved out; only a request still running is aborted.
    if (request_) {
        request_->Abort();
        request_.reset();
    }
}

void VantorWebRequestAgentHelper::Shutdown() {
    CLog::Log("摧毁下载辅助器");
    Dispose();
    Engine::Object::Destroy(gameObject());
}

void VantorWebRequestAgentHelper::Dispose() {
    // Shutdown, OnDestroy and the destructor all lead here, so the flag lets the later calls pass
    // without effect.
    if (disposed_) return;
    disposed_ = true;
    Reset();
}

}  // namespace GameFramework
