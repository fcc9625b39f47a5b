#pragma once
// What drives one web request at a time for an agent: handlers for the reply and
// for a failure (each takes the sender and the event's arguments, cleared after
// the handlers return), the two requests, and the reset and shutdown.
#include <cstdint>
#include <string>
#include <vector>

#include "core/events/DelegateList.h"
#include "net/web/WebRequestEventArgs.h"
#include "net/web/WebRequestTask.h"
#include "platform/Object.h"

namespace GameFramework {

using WebRequestAgentHelperCompleteHandler =
    Engine::Delegate<void(Engine::Object* sender, const WebRequestAgentHelperCompleteEventArgs& e)>;
using WebRequestAgentHelperErrorHandler =
    Engine::Delegate<void(Engine::Object* sender, const WebRequestAgentHelperErrorEventArgs& e)>;

class IWebRequestAgentHelper {
public:
    virtual ~IWebRequestAgentHelper() = default;
    virtual void AddWebRequestAgentHelperComplete(const WebRequestAgentHelperCompleteHandler& handler) = 0;
    virtual void RemoveWebRequestAgentHelperComplete(const WebRequestAgentHelperCompleteHandler& handler) = 0;
    virtual void AddWebRequestAgentHelperError(const WebRequestAgentHelperErrorHandler& handler) = 0;
    virtual void RemoveWebRequestAgentHelperError(const WebRequestAgentHelperErrorHandler& handler) = 0;
    // A GET.
    virtual void Request(const std::string& webRequestUri, const std::optional<WebRequestHeaders>& headers) = 0;
    // A POST of the bytes (an empty array too).
    virtual void Request(const std::string& webRequestUri, const std::vector<uint8_t>& postData,
                         const std::optional<WebRequestHeaders>& headers) = 0;
    // Drops the request in flight; nothing of it is heard afterwards.
    virtual void Reset() = 0;
    virtual void Shutdown() = 0;
    // The time-out of the task about to be requested (seconds), which the agent
    // watches itself; a helper may bound its transfer just past it. Nothing by default.
    virtual void SetTaskTimeout(float seconds) { (void)seconds; }
};

}  // namespace GameFramework
