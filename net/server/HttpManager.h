#pragma once
// The game-server client: one component on the persistent scene object
// "HttpManager" (found or made by Instance), idle until Init gives it the server's
// base address. Init makes the LoginTransmitter, which carries every protocol
// with its default reply handler; the request operations below build each
// request's body and send it through it. The manager's own Send path answers
// through the reply-action table (HttpNetAcion) instead, its messages without a
// serial id. Every frame the manager updates each transmitter it made.
//
// Before Init (and after Dispose) no request is sent: each operation writes
// "请先初始化HttpManager" and, where it returns a serial id, gives -1. Log lines
// carry a reply's code, msg and length, never a token or the player's data.
// Main thread only.
//
//   HttpManager::Instance().Init("https://game.example", nullptr);
//   const int32_t serial = HttpManager::Instance().UpLoadPlayerData({{"LevelModel", json}});
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "net/server/BaseHttpNetTransmitter.h"
#include "net/server/HttpRequestData.h"
#include "net/server/IProtocolVerify.h"
#include "net/server/LoginTransmitter.h"
#include "net/web/WebRequestManager.h"
#include "platform/GameObject.h"

namespace GameFramework {

class HttpManager : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "HttpManager";
    static constexpr const char* kNotInitialised = "请先初始化HttpManager";

    // A stand-in that takes the cloud-save requests while the client is not
    // initialised, in place of a server (tests).
    class ITransmitter {
    public:
        virtual ~ITransmitter() = default;
        // The request's serial id, or -1 when it is not started.
        virtual int UpLoadPlayerData(const std::map<std::string, std::string>& datas) = 0;
        virtual void GetPlayerData(const std::vector<std::string>& keys) = 0;
    };
    // Installs the stand-in (not owned; null removes it) and returns the previous one.
    static ITransmitter* SetTransmitter(ITransmitter* transmitter);

    static HttpManager& Instance();
    static bool HasInstance() { return instance_.alive(); }

    // Takes the base address (a non-empty one becomes HttpUrl's) and the verifier
    // (not owned; may be null), registers the default reply actions and makes the
    // LoginTransmitter. A second call does nothing.
    void Init(const std::string& baseUrl, IProtocolVerify* verifier);
    bool IsInit() const { return initialised_; }
    // Forgets the extra addresses, the reply actions and the transmitters (which
    // are not disposed: replies still on their way reach their handlers) and
    // returns to the state before Init.
    void Dispose();

    // A new transmitter of the class over the base address, kept under its Id.
    template <class T>
        requires std::is_base_of_v<BaseHttpNetTransmitter, T>
    T* CreateTransmotter(const std::string& baseUrl) {
        auto transmitter = std::make_shared<T>();
        transmitter->Id = NextTransmitterId();
        transmitter->m_baseUrl = baseUrl;
        T* made = transmitter.get();
        transmitters_[made->Id] = std::move(transmitter);
        return made;
    }
    // The transmitter of the Id, or null.
    BaseHttpNetTransmitter* GetTransmotter(int32_t id) const;
    // Null before Init and after Dispose.
    LoginTransmitter* GetLoginTransmitter() const { return initialised_ ? loginTransmitter_ : nullptr; }

    // The manager's own path: the address from HttpUrl, the verifier or the
    // built-in rule (protocol 4 needs a RequestSendGameData, 14 a CutoverLoginData,
    // 12 a RequestList), then the request with the record as its body (none: a GET).
    template <class T>
        requires std::is_base_of_v<IRequesData, T>
    void Send(int32_t protocolId, const T* request) {
        const std::optional<std::string> url = SendAddress(protocolId, request);
        if (!url) return;
        WebRequestManager::Instance().AddWebRequest(*url, request, ResponseCallBack(), std::any(protocolId));
    }
    void Send(int32_t protocolId) { Send<IRequesData>(protocolId, nullptr); }
    // True when the verifier accepts the request or the built-in rule does.
    bool VerifyRequestData(int32_t protocolId, const IRequesData* request) const;

    // ---- the request operations (through the LoginTransmitter).
    void RequestServerTime();
    // The request's serial id, or -1 when nothing was sent (the caller keeps its data).
    int32_t UpLoadPlayerData(const std::map<std::string, std::string>& datas);
    // Gathered with the other uploads of the next frames into one request.
    void AddUpLoadPlayerData(const std::string& dataKey, const std::string& json);
    void GetPlayerData(const std::vector<std::string>& keys);
    void RequestGameDataVersion();
    void RequestCutoverLoginData(const std::string& userId, const std::string& guestUserId, int64_t guestUid);
    // An empty text is refused with "字段不能为空".
    void UploadUserExtNet(const std::string& userExt);

    // The shared header "token" of every later web request.
    static void SetLoginToken(const std::string& token);

    void Update() override;

    // The callback of every request of the manager's own path (the web request
    // codes 0 started, 1 success, 2 failure; the protocol id is the user data).
    void OnWebRequestResponse(int32_t code, GameFrameworkEventArgs& args);

private:
    std::optional<std::string> SendAddress(int32_t protocolId, const IRequesData* request);
    TaskResultCallBack ResponseCallBack();
    void OnFailure(const std::string& errorMessage, const std::string& url, int32_t protocolId);
    void OnReply(const std::string& text, size_t byteCount, int32_t protocolId);
    // The LoginTransmitter when initialised, else null after the refusal's line.
    LoginTransmitter* Ready() const;
    static int32_t NextTransmitterId() { return ++transmitterCounter_; }

    static inline Engine::Ref<HttpManager> instance_;
    static inline ITransmitter* standIn_ = nullptr;
    static inline int32_t transmitterCounter_ = 0;
    bool initialised_ = false;
    IProtocolVerify* verifier_ = nullptr;
    LoginTransmitter* loginTransmitter_ = nullptr;
    std::map<int32_t, std::shared_ptr<BaseHttpNetTransmitter>> transmitters_;
    // Transmitters let go by Dispose, kept for the replies still on their way.
    std::vector<std::shared_ptr<BaseHttpNetTransmitter>> released_;
};

}  // namespace GameFramework
