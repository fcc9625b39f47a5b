#include "net/ai/AIChatRequest.h"

#include <boost/json.hpp>
#include <utility>

#include "core/log/CLog.h"
#include "net/ai/AIRecords.h"
#include "platform/JsonUtility.h"

namespace GameFramework {

AIChatRequest::AIChatRequest(int id, std::shared_ptr<Engine::WebRequest> webRequest, Callback callBack)
    : m_id(id), m_webRequest(std::move(webRequest)), m_callBack(std::move(callBack)) {}

AIChatRequest::~AIChatRequest() { Dispose(); }

int AIChatRequest::Check() {
    if (failed_ || !m_webRequest) return kFailed;
    const Engine::WebRequestResult result = m_webRequest->result();
    if (result == Engine::WebRequestResult::InProgress) return kRunning;
    if (result != Engine::WebRequestResult::Success) {
        failed_ = true;
        // The callback may dispose of this request; it runs on its own copy.
        if (Callback callBack = m_callBack) callBack("<color=#FF0500>[AI:]错误[" + m_webRequest->error() + "]</color>");
        return kFailed;
    }
    ReplyText = m_webRequest->text();
    return kDone;
}

void AIChatRequest::CallBack() {
    boost::system::error_code ec;
    const boost::json::value doc = boost::json::parse(ReplyText, ec);
    std::string failure;
    AIRespondData reply;
    if (ec)
        failure = ec.message();
    else if (!doc.is_object())
        failure = "the reply is not a JSON object";
    else
        Engine::JsonUtility::FillFromObject(doc.get_object(), reply);
    if (failure.empty() && reply.choices.empty()) failure = "the reply has no choice";
    if (!failure.empty()) {
        CLog::Warning("解析服务器数据错误：" + failure);
        return;
    }
    if (Callback callBack = m_callBack) callBack(reply.choices.front().message.content);
}

void AIChatRequest::Dispose() {
    m_callBack = nullptr;
    if (m_webRequest && !m_webRequest->isDone()) m_webRequest->Abort();
    m_webRequest.reset();
}

}  // namespace GameFramework
