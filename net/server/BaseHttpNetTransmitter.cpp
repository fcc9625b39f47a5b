/*
 * Looks up where a protocol's request goes and turns the web request's outcome into event-bus
 * messages, analytics records and handler calls. SendAddress vets a send, and ResponseCallBack
 * supplies the callback that leads back into OnWebRequestResponse, which splits outcomes between
 * OnFailure and OnReply. The protocol id travels with the request as its user data and picks the
 * handler when the reply arrives. Two separate guards apply: disposed_ covers a transmitter that
 * was emptied but still exists, alive_ one that has been destroyed.
 */
#include "net/server/BaseHttpNetTransmitter.h"

#include <utility>

#include "ads_analytics/ReportManager.h"
#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/util/Utility.h"
#include "core/util/UtilityText.h"
#include "net/server/HttpProtocolType.h"
#include "net/server/HttpResponseData.h"
#include "net/web/WebRequestEventArgs.h"

namespace GameFramework {

namespace HttpTransmitterReport {

// The text goes into login_uid: the error text for a failed request, the protocol's name for an
// error reply.
void NetHttpError(int32_t code, const std::string& text) {
    ReportManager* report = ReportManager::Instance();
    if (!report) return;
    auto record = report->GetNewReportJsonData<JsonProperties::login_nethttperror>(true, false);
    record->login_errorcode = code;
    record->login_uid = text;
    report->NewReport_login_nethttperror(record.get());
}

// The pointer form of any_cast gives null on another type instead of throwing. The match is exact,
// so the id must be stored as int32_t, as Send does.
int32_t ProtocolIdOf(const std::any& userData) {
    const int32_t* id = std::any_cast<int32_t>(&userData);
    return id ? *id : 0;
}

}  // namespace HttpTransmitterReport

// alive_ is left as it is, so late callbacks still arrive and are turned away by the disposed_
// check.
void BaseHttpNetTransmitter::Dispose() {
    urls_.clear();
    handlers_.clear();
    disposed_ = true;
}

void BaseHttpNetTransmitter::AddHttpProtocol(int32_t protocolId, const std::string& url, ResponseHandler handler) {
    // Both tables are filled together, so an id is in both or in neither. An empty handler is
    // entered as well, which is why OnReply tests it before the call.
    if (urls_.contains(protocolId) || handlers_.contains(protocolId)) {
        CLog::NetLog(Utility::Text::Format("[{0}]添加协议失败，重复的协议ID[{1}]", Id, protocolId));
        return;
    }
    urls_.emplace(protocolId, url);
    handlers_.emplace(protocolId, std::move(handler));
}

// The pointer refers to the entry in urls_ and holds only until Dispose empties the table; Send
// uses it at once.
const std::string* BaseHttpNetTransmitter::SendAddress(int32_t protocolId) {
    // Tested before the lookup, because Dispose empties the table and the log would otherwise
    // blame an unknown protocol id.
    if (disposed_) {
        CLog::NetLog(Utility::Text::Format("http发射器[{0}]已经摧毁", Id));
        return nullptr;
    }
    const auto it = urls_.find(protocolId);
    if (it == urls_.end()) {
        CLog::NetLog(Utility::Text::Format("[{0}]未找到协议号[{1}] 的地址URL", Id, protocolId));
        return nullptr;
    }
    if (it->second.empty()) {
        CLog::NetLog(Utility::Text::Format("[{0}]协议号[{1}]的地址为空", Id, protocolId));
        return nullptr;
    }
    CLog::NetLog(Utility::Text::Format("[{0}]Send:[{1}] URL[{2}]", Id, protocolId, it->second));
    return &it->second;
}

TaskResultCallBack BaseHttpNetTransmitter::ResponseCallBack() {
    std::weak_ptr<int> alive = alive_;
    // The raw this is used only after the weak pointer shows that the transmitter still exists. A
    // strong copy of alive_ would never expire and so defeat the test.
    return [this, alive](int32_t code, GameFrameworkEventArgs& args) {
        if (!alive.expired()) OnWebRequestResponse(code, args);
    };
}

// Code 0 matches neither branch and does nothing, and arguments of an unexpected type are ignored
// because the cast gives null.
void BaseHttpNetTransmitter::OnWebRequestResponse(int32_t code, GameFrameworkEventArgs& args) {
    if (disposed_) {
        CLog::NetLog(Utility::Text::Format("http发射器[{0}]已经摧毁", Id));
        return;
    }
    if (code == 2) {
        if (const auto* failure = dynamic_cast<WebRequestFailureEventArgs*>(&args))
            OnFailure(failure->ErrorMessage(), failure->WebRequestUri(),
                      HttpTransmitterReport::ProtocolIdOf(failure->UserData()), failure->SerialId());
    } else if (code == 1) {
        if (const auto* success = dynamic_cast<WebRequestSuccessEventArgs*>(&args)) {
            const std::vector<uint8_t>& bytes = success->GetWebResponseBytes();
            const int32_t protocolId = HttpTransmitterReport::ProtocolIdOf(success->UserData());
            const std::string text = Utility::Converter::GetStringFromBytes(bytes);
            if (!HttpResponse::ReadEnvelope(text)) {
                CLog::NetLog(Utility::Text::Format("[{0}]：[{1}]收到服务器响应:[{2}]", Id, HttpProtocol::Name(protocolId),
                                                   "len=" + std::to_string(bytes.size())));
                // An unreadable reply takes the same path as a failed request, so listeners need
                // to handle just one error message for both.
                OnFailure(kInvalidResponse, success->WebRequestUri(), protocolId, success->SerialId());
                return;
            }
            OnReply(text, bytes.size(), protocolId, success->SerialId());
        }
    }
}

void BaseHttpNetTransmitter::OnFailure(const std::string& errorMessage, const std::string& url, int32_t protocolId,
                                       int32_t serialId) {
    ObjectArray message{errorMessage, url, protocolId, serialId};
    MsgDispatcher::SendMessage(GlobalEventType::HttpWebRequestError, &message);
    // There is no envelope code to report on this path, so the record carries InvalidValue and the
    // error text tells the cases apart.
    HttpTransmitterReport::NetHttpError(ReportManager::InvalidValue, errorMessage);
    CLog::Warning(Utility::Text::Format("NetHtpp:[{0}]协议号{1} 请求错误:{2} Url={3}", Id, HttpProtocol::Name(protocolId),
                                        errorMessage, url));
}

void BaseHttpNetTransmitter::OnReply(const std::string& text, size_t byteCount, int32_t protocolId, int32_t serialId) {
    // Dereferenced without a test: the caller must already have read this same text as an
    // envelope.
    const IResponseData envelope = *HttpResponse::ReadEnvelope(text);
    const std::string name = HttpProtocol::Name(protocolId);
    CLog::NetLog(Utility::Text::Format("[{0}]：[{1}]收到服务器响应:[{2}]", Id, name,
                                       "code=" + std::to_string(envelope.code) + " msg=" + envelope.msg +
                                           " len=" + std::to_string(byteCount)));
    // A listener may dispose of the transmitter or end it.
    std::weak_ptr<int> alive = alive_;
    if (envelope.code != 0) {
        ObjectArray message{envelope.code, envelope.msg, protocolId, serialId};
        MsgDispatcher::SendMessage(GlobalEventType::HttpServerErrorCode, &message);
        // Id is a member, so the check has to come before the warning is formatted; envelope and
        // name are local copies and outlive the transmitter.
        if (alive.expired()) return;
        CLog::Warning(Utility::Text::Format("NetHtpp:[{0}]错误的响应：协议ID[{1}]Code:{2} Msg:{3}", Id, name,
                                            envelope.code, envelope.msg));
        HttpTransmitterReport::NetHttpError(envelope.code, name);
    } else {
        ObjectArray message{serialId};
        MsgDispatcher::SendMessage(GlobalEventType::HttpServerSuccess, &message);
    }
    // Covers the success message too, before handlers_ is touched. If a listener only disposed of
    // the transmitter, the table is empty and the lookup ends the method.
    if (alive.expired()) return;
    const auto it = handlers_.find(protocolId);
    if (it == handlers_.end() || !it->second) return;
    const ResponseHandler handler = it->second;  // the handler may change the table
    // Runs for error codes as well: a reply with code 5 first sends HttpServerErrorCode, then logs
    // and reports, and then comes here. No member is used afterwards, so the handler may destroy
    // the transmitter.
    handler(text);
}

}  // namespace GameFramework
