/*
 * Sets the contract between a download agent and its worker, so that the agent does not depend on
 * the transport behind it. The owner adds its handlers to the four events first, then starts a
 * transfer with one of the Download overloads. Download returns nothing, so the outcome arrives
 * through the handlers, and Reset readies the worker for the next transfer.
 */
#pragma once
// What performs one download at a time for a download agent: it streams the body
// to its owner through four events (a piece of bytes, a length increment, the
// completion with the total length, an error), never touching files itself.
#include <any>
#include <cstdint>
#include <string>

#include "core/events/DelegateList.h"
#include "net/download/DownloadEventArgs.h"
#include "platform/Object.h"

namespace GameFramework {

using DownloadAgentHelperUpdateBytesHandler =
    Engine::Delegate<void(Engine::Object* sender, const DownloadAgentHelperUpdateBytesEventArgs& e)>;
using DownloadAgentHelperUpdateLengthHandler =
    Engine::Delegate<void(Engine::Object* sender, const DownloadAgentHelperUpdateLengthEventArgs& e)>;
using DownloadAgentHelperCompleteHandler =
    Engine::Delegate<void(Engine::Object* sender, const DownloadAgentHelperCompleteEventArgs& e)>;
using DownloadAgentHelperErrorHandler =
    Engine::Delegate<void(Engine::Object* sender, const DownloadAgentHelperErrorEventArgs& e)>;

class IDownloadAgentHelper {
public:
    // Virtual, so that deleting a worker through this interface also runs its own destructor.
    virtual ~IDownloadAgentHelper() = default;
    // Each Add has a matching Remove that takes an equal handler.
    virtual void AddDownloadAgentHelperUpdateBytes(const DownloadAgentHelperUpdateBytesHandler& handler) = 0;
    virtual void RemoveDownloadAgentHelperUpdateBytes(const DownloadAgentHelperUpdateBytesHandler& handler) = 0;
    virtual void AddDownloadAgentHelperUpdateLength(const DownloadAgentHelperUpdateLengthHandler& handler) = 0;
    virtual void RemoveDownloadAgentHelperUpdateLength(const DownloadAgentHelperUpdateLengthHandler& handler) = 0;
    virtual void AddDownloadAgentHelperComplete(const DownloadAgentHelperCompleteHandler& handler) = 0;
    virtual void RemoveDownloadAgentHelperComplete(const DownloadAgentHelperCompleteHandler& handler) = 0;
    virtual void AddDownloadAgentHelperError(const DownloadAgentHelperErrorHandler& handler) = 0;
    virtual void RemoveDownloadAgentHelperError(const DownloadAgentHelperErrorHandler& handler) = 0;
    // The three overloads ask for the whole resource, for the rest from a position on, and for a
    // span between two positions, in that order.
    virtual void Download(const std::string& downloadUri, const std::any& userData) = 0;
    virtual void Download(const std::string& downloadUri, int32_t fromPosition, const std::any& userData) = 0;
    virtual void Download(const std::string& downloadUri, int32_t fromPosition, int32_t toPosition,
                          const std::any& userData) = 0;
    // Reset leaves the worker usable for another Download, while Shutdown ends its use.
    virtual void Reset() = 0;
    virtual void Shutdown() = 0;
};

}  // namespace GameFramework
