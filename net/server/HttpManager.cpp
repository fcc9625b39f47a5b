/*
 * Carries game requests out to the server and brings the replies back to the code that handles
 * them. Init has to come first: it fills the URL and reply-action tables and then makes the login
 * transmitter, which the request methods reach through Ready. On the manager's own path
 * SendAddress vets a request, and the callback from ResponseCallBack later enters
 * OnWebRequestResponse, which ends in OnFailure or OnReply. OnReply hands the raw text to the
 * actions registered for that protocol. Dispose empties both tables, so a later Init can start
 * over on the same component.
 */
#include "net/server/HttpManager.h"

#include <boost/core/demangle.hpp>
#include <typeinfo>
#include <utility>

#include "ads_analytics/ReportManager.h"
#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/util/Utility.h"
#include "core/util/UtilityText.h"
#include "net/server/BaseHttpNetTransmitter.h"
#include "net/server/HttpNetAcion.h"
#include "net/server/HttpProtocolType.h"
#include "net/server/HttpResponseData.h"
#include "net/server/HttpUrl.h"
#include "net/web/WebRequestEventArgs.h"

namespace GameFramework {

namespace HttpManagerReport {

// How a request object is named in a log line: its class, or "null".
std::string RequestName(const IRequesData* request) {
    // typeid on the dereferenced pointer gives the run-time class; on a null pointer it would
    // throw std::bad_typeid, so null is tested first.
    return request ? boost::core::demangle(typeid(*request).name()) : std::string("null");
}

}  // namespace HttpManagerReport

HttpManager::ITransmitter* HttpManager::SetTransmitter(ITransmitter* transmitter) {
    // The old pointer comes back so that a caller can put it in place again when done. The slot is
    // static and belongs to no single manager.
    return std::exchange(standIn_, transmitter);
}

HttpManager& HttpManager::Instance() {
    // Runs on the first call and again once the referenced component is gone. Object and component
    // are each looked for before being made, so one already in the scene is reused rather than
    // doubled.
    if (!instance_.alive()) {
        Engine::GameObject* go = Engine::GameObject::Find(kObjectName);
        if (!go) go = Engine::GameObject::Create(kObjectName);
        HttpManager* manager = go->GetComponent<HttpManager>();
        if (!manager) manager = go->AddComponent<HttpManager>();
        Engine::Object::DontDestroyOnLoad(go);
        instance_ = Engine::Ref<HttpManager>(manager);
    }
    return *instance_.get();
}

void HttpManager::Init(const std::string& baseUrl, IProtocolVerify* verifier) {
    // A different address or verifier therefore takes effect only after Dispose. The guard also
    // keeps RegisterDefaultActions from appending a second set of handlers, which would run each
    // of them twice per reply.
    if (initialised_) return;
    if (!baseUrl.empty()) HttpUrl::SetBaseUrl(baseUrl);
    HttpUrl::InitUrls();
    verifier_ = verifier;
    HttpNetAcion::RegisterDefaultActions();
    // Between this line and the next the flag is up but the transmitter is still null, which is
    // why Ready tests both.
    initialised_ = true;
    loginTransmitter_ = CreateTransmotter<LoginTransmitter>(baseUrl);
    loginTransmitter_->InitProtocol();
}

void HttpManager::Dispose() {
    HttpUrl::ClearUrls();
    HttpNetAcion::ClearResponseActions();
    // Moving the shared pointers keeps the transmitter objects alive for as long as the manager,
    // though GetTransmotter no longer finds them and Update no longer reaches them.
    for (auto& [id, transmitter] : transmitters_) released_.push_back(std::move(transmitter));
    transmitters_.clear();
    loginTransmitter_ = nullptr;
    initialised_ = false;
}

BaseHttpNetTransmitter* HttpManager::GetTransmotter(int32_t id) const {
    const auto it = transmitters_.find(id);
    return it == transmitters_.end() ? nullptr : it->second.get();
}

void HttpManager::Update() {
    // Works on a snapshot, because a transmitter's Update may lead to CreateTransmotter or
    // Dispose, and clearing the map in mid-loop would invalidate its iterators. The copied shared
    // pointers also keep each object alive. A transmitter made during the loop gets its first
    // update on the next frame.
    std::vector<std::shared_ptr<BaseHttpNetTransmitter>> transmitters;
    transmitters.reserve(transmitters_.size());
    for (const auto& [id, transmitter] : transmitters_) transmitters.push_back(transmitter);
    for (const auto& transmitter : transmitters) transmitter->Update();
}

void HttpManager::SetLoginToken(const std::string& token) {
    // Needs no instance and no Init, so the reply handlers for login and cutover can call it
    // directly.
    WebRequestManager::Instance().SetRequestHeader("token", token);
}

// Common gate of the request operations. It writes the refusal line itself, so callers only test
// for null.
LoginTransmitter* HttpManager::Ready() const {
    if (initialised_ && loginTransmitter_) return loginTransmitter_;
    CLog::NetLog(kNotInitialised);
    return nullptr;
}

void HttpManager::RequestServerTime() {
    if (LoginTransmitter* t = Ready()) t->RequestServerTime();
}

int32_t HttpManager::UpLoadPlayerData(const std::map<std::string, std::string>& datas) {
    if (!initialised_ && standIn_) return standIn_->UpLoadPlayerData(datas);
    LoginTransmitter* t = Ready();
    return t ? t->UpLoadPlayerData(datas) : -1;
}

void HttpManager::AddUpLoadPlayerData(const std::string& dataKey, const std::string& json) {
    if (LoginTransmitter* t = Ready()) t->AddUpLoadPlayerData(dataKey, json);
}

void HttpManager::GetPlayerData(const std::vector<std::string>& keys) {
    if (!initialised_ && standIn_) {
        standIn_->GetPlayerData(keys);
        return;
    }
    if (LoginTransmitter* t = Ready()) t->GetPlayerData(keys);
}

void HttpManager::RequestGameDataVersion() {
    if (LoginTransmitter* t = Ready()) t->RequestGameDataVersion();
}

void HttpManager::RequestCutoverLoginData(const std::string& userId, const std::string& guestUserId,
                                          int64_t guestUid) {
    if (LoginTransmitter* t = Ready()) t->RequestCutoverLoginData(userId, guestUserId, guestUid);
}

void HttpManager::UploadUserExtNet(const std::string& userExt) {
    // Readiness is checked before the text, so an empty text before Init logs the missing Init and
    // not the empty field.
    LoginTransmitter* t = Ready();
    if (!t) return;
    if (userExt.empty()) {
        CLog::NetLog("字段不能为空");
        return;
    }
    t->UploadUserExtNet(userExt);
}

bool HttpManager::VerifyRequestData(int32_t protocolId, const IRequesData* request) const {
    // A yes from the verifier settles it, but a no only falls through to the built-in rule.
    // Protocol 4 with a null request then fails, since dynamic_cast of null gives null, while a
    // protocol without a case passes whatever the verifier said.
    if (verifier_ && verifier_->VerifyProtocolByRequestData(protocolId, request)) return true;
    switch (static_cast<HttpProtocolType>(protocolId)) {
        case HttpProtocolType::UpLoadPlayerData: return dynamic_cast<const RequestSendGameData*>(request) != nullptr;
        case HttpProtocolType::CutoverLogin: return dynamic_cast<const CutoverLoginData*>(request) != nullptr;
        case HttpProtocolType::Version: return dynamic_cast<const RequestList*>(request) != nullptr;
        default: return true;
    }
}

std::optional<std::string> HttpManager::SendAddress(int32_t protocolId, const IRequesData* request) {
    if (!initialised_) {
        CLog::NetLog(kNotInitialised);
        return std::nullopt;
    }
    // A protocol without an address and one with an empty address are refused alike. Each refusal
    // in this method logs its reason and returns nullopt, on which Send drops the request.
    const std::optional<std::string> url = HttpUrl::GetUrl(protocolId);
    if (!url || url->empty()) {
        CLog::Warning(Utility::Text::Format("NetHtpp:协议号[{0}]对应的URL为空", protocolId));
        return std::nullopt;
    }
    if (!VerifyRequestData(protocolId, request)) {
        CLog::Warning(Utility::Text::Format("NetHtpp:[{0}]请求数据不合法协议号[{1}]的规则",
                                            HttpManagerReport::RequestName(request), protocolId));
        return std::nullopt;
    }
    // Written after the last check, so this line means that the request passed them all. It names
    // the protocol and address but not the body.
    CLog::NetLog(Utility::Text::Format("Send:[{0}] URL[{1}]", protocolId, *url));
    return url;
}

TaskResultCallBack HttpManager::ResponseCallBack() {
    // The reply may arrive after the component is destroyed. The callback holds a Ref and asks it
    // again at call time, so a late reply is dropped; a captured this would dangle.
    Engine::Ref<HttpManager> self(this);
    return [self](int32_t code, GameFrameworkEventArgs& args) {
        if (HttpManager* manager = self.get()) manager->OnWebRequestResponse(code, args);
    };
}

void HttpManager::OnWebRequestResponse(int32_t code, GameFrameworkEventArgs& args) {
    // Code 0 matches neither branch and is ignored, and so is an event object whose class does not
    // fit its code.
    if (code == 2) {
        if (const auto* failure = dynamic_cast<WebRequestFailureEventArgs*>(&args))
            OnFailure(failure->ErrorMessage(), failure->WebRequestUri(),
                      HttpTransmitterReport::ProtocolIdOf(failure->UserData()));
    } else if (code == 1) {
        if (const auto* success = dynamic_cast<WebRequestSuccessEventArgs*>(&args)) {
            const std::vector<uint8_t>& bytes = success->GetWebResponseBytes();
            const int32_t protocolId = HttpTransmitterReport::ProtocolIdOf(success->UserData());
            const std::string text = Utility::Converter::GetStringFromBytes(bytes);
            // A web request can succeed and still bring a body that is no reply envelope. Such a
            // body is logged by length only and takes the failure route, so no reply action sees
            // it. OnReply relies on this check.
            if (!HttpResponse::ReadEnvelope(text)) {
                CLog::NetLog(Utility::Text::Format("[{0}]收到服务器响应:[{1}]", HttpProtocol::Name(protocolId),
                                                   "len=" + std::to_string(bytes.size())));
                OnFailure(BaseHttpNetTransmitter::kInvalidResponse, success->WebRequestUri(), protocolId);
                return;
            }
            OnReply(text, bytes.size(), protocolId);
        }
    }
}

void HttpManager::OnFailure(const std::string& errorMessage, const std::string& url, int32_t protocolId) {
    // Listeners read these by position: error text, address, protocol id. The array is a local
    // passed by address and ends with this call.
    ObjectArray message{errorMessage, url, protocolId};
    MsgDispatcher::SendMessage(GlobalEventType::HttpWebRequestError, &message);
    // There is no server code for a failed request, so InvalidValue stands in its place beside the
    // error text. OnReply reports the server's code with the protocol name instead.
    HttpTransmitterReport::NetHttpError(ReportManager::InvalidValue, errorMessage);
    CLog::Warning(Utility::Text::Format("NetHtpp:协议号{0} 请求错误:{1} Url={2}", HttpProtocol::Name(protocolId),
                                        errorMessage, url));
}

void HttpManager::OnReply(const std::string& text, size_t byteCount, int32_t protocolId) {
    // Dereferenced without a test: the caller must already have seen ReadEnvelope succeed on this
    // same text.
    const IResponseData envelope = *HttpResponse::ReadEnvelope(text);
    const std::string name = HttpProtocol::Name(protocolId);
    CLog::NetLog(Utility::Text::Format("[{0}]收到服务器响应:[{1}]", name,
                                       "code=" + std::to_string(envelope.code) + " msg=" + envelope.msg +
                                           " len=" + std::to_string(byteCount)));
    // There is no return in this branch. With code 5, listeners get {5, msg, protocolId} and the
    // actions below still run, which LoginOutNetAction needs in order to send its -1.
    if (envelope.code != 0) {
        ObjectArray message{envelope.code, envelope.msg, protocolId};
        MsgDispatcher::SendMessage(GlobalEventType::HttpServerErrorCode, &message);
        CLog::Warning(Utility::Text::Format("NetHtpp:错误的响应：协议ID[{0}]Code:{1} Msg:{2}", name, envelope.code,
                                            envelope.msg));
        HttpTransmitterReport::NetHttpError(envelope.code, name);
    }
    const HttpNetAcion::ActionList* actions = HttpNetAcion::GetResponseActions(protocolId);
    // Null means that the protocol has no entry, and the lookup has already warned. A list emptied
    // by removals is not null and simply runs nothing.
    if (!actions) return;
    const HttpNetAcion::ActionList copy = *actions;  // an action may change the table
    // An action added while this loop runs is first called for the next reply, and one removed
    // meanwhile still runs for this reply. Empty delegates, which DefaultAction can return, are
    // skipped.
    for (const HttpNetAcion::ResponseAction& action : copy)
        if (action) action(text);
}

}  // namespace GameFramework
