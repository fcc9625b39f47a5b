#pragma once
// A sender of game-server requests: per protocol id the full address and the reply
// handler. Requests go out through the web request queue (WebRequestManager), the
// record as the JSON body (none: a GET), and each request ends in exactly one of
// three event-bus messages:
//   "GF_HttpWebRequestError" (error text, address, protocol id, serial id): the
//       request failed or timed out, or its reply is not the server's envelope
//       (the error text is then "Invalid response"); the handler is not called;
//   "GF_HttpServerErrorCode" (code, msg, protocol id, serial id): a reply with a
//       code other than 0;
//   "GF_HttpServerSuccess" (serial id): a reply with code 0.
// After either reply message the protocol's handler gets the whole reply text.
// Failures and error replies are also reported as the analytics record
// login_nethttperror. Log lines carry a reply's code, msg and length, never its
// data. After Dispose nothing is sent and late replies are dropped. Main thread
// only.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "net/server/HttpRequestData.h"
#include "net/web/WebRequestManager.h"

namespace GameFramework {

namespace HttpTransmitterReport {
// The login_nethttperror record with the code and the text, when the analytics
// facade runs.
void NetHttpError(int32_t code, const std::string& text);
// The protocol id a request carries as its user data; 0 when it carries none.
int32_t ProtocolIdOf(const std::any& userData);
}  // namespace HttpTransmitterReport

class BaseHttpNetTransmitter {
public:
    using ResponseHandler = std::function<void(const std::string& responseText)>;

    // The error text of a reply that is not the envelope.
    static constexpr const char* kInvalidResponse = "Invalid response";

    BaseHttpNetTransmitter() = default;
    virtual ~BaseHttpNetTransmitter() = default;
    BaseHttpNetTransmitter(const BaseHttpNetTransmitter&) = delete;
    BaseHttpNetTransmitter& operator=(const BaseHttpNetTransmitter&) = delete;

    // Empties both tables; later sends and late replies are refused.
    virtual void Dispose();
    // Fills the tables (nothing in the base).
    virtual void InitProtocol() {}
    // Called every frame by the client (nothing in the base).
    virtual void Update() {}

    // Enters the address and the handler (may be empty) of a new id; an id already
    // entered keeps its first entry (with a log line).
    void AddHttpProtocol(int32_t protocolId, const std::string& url, ResponseHandler handler);

    // Queues the request of the id with the record as its body (none: a GET) and
    // returns its serial id, or -1 when nothing was sent.
    template <class T>
        requires std::is_base_of_v<IRequesData, T>
    int32_t Send(int32_t protocolId, const T* request) {
        const std::string* url = SendAddress(protocolId);
        if (!url) return -1;
        return WebRequestManager::Instance().AddWebRequest(*url, request, ResponseCallBack(), std::any(protocolId));
    }
    int32_t Send(int32_t protocolId) { return Send<IRequesData>(protocolId, nullptr); }

    // The callback of every request sent (the web request codes 0 started,
    // 1 reply, 2 failure).
    void OnWebRequestResponse(int32_t code, GameFrameworkEventArgs& args);

    bool IsDisposed() const { return disposed_; }
    const std::map<int32_t, std::string>& Urls() const { return urls_; }
    bool HasHandler(int32_t protocolId) const { return handlers_.contains(protocolId); }

    // The transmitter's id, given by the client that makes it.
    int32_t Id = 0;
    // The base address the client made it with.
    std::string m_baseUrl;

private:
    // The address to send the id to, or null after the refusal's log line.
    const std::string* SendAddress(int32_t protocolId);
    TaskResultCallBack ResponseCallBack();
    void OnFailure(const std::string& errorMessage, const std::string& url, int32_t protocolId, int32_t serialId);
    // A reply that is the envelope (its text, as many bytes as arrived).
    void OnReply(const std::string& text, size_t byteCount, int32_t protocolId, int32_t serialId);

    std::map<int32_t, std::string> urls_;
    std::map<int32_t, ResponseHandler> handlers_;
    bool disposed_ = false;
    // Callbacks of requests still out hold this weakly: a transmitter gone before
    // its reply hears nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace GameFramework
