#pragma once
// One open request of a chat conversation: its web request, and the asker's
// callback that receives the answer text (or the red error line).
#include <functional>
#include <memory>
#include <string>

#include "platform/WebRequest.h"

namespace GameFramework {

class AIChatRequest {
public:
    using Callback = std::function<void(const std::string&)>;
    static constexpr int kRunning = 0;
    static constexpr int kDone = 1;
    static constexpr int kFailed = 2;

    AIChatRequest(int id, std::shared_ptr<Engine::WebRequest> webRequest, Callback callBack);
    ~AIChatRequest();
    AIChatRequest(const AIChatRequest&) = delete;
    AIChatRequest& operator=(const AIChatRequest&) = delete;

    // 0 while the web request runs, 1 once it succeeded (its body is then
    // ReplyText), 2 when it failed: the first such check hands the callback
    // "<color=#FF0500>[AI:]错误[<error>]</color>", later ones only give 2. A request
    // without its web request (disposed) gives 2.
    int Check();
    // Hands the callback the content of the first choice's message of ReplyText;
    // an unreadable reply or one without a choice is a warning
    // "解析服务器数据错误：<reason>" and no call.
    void CallBack();
    // Drops the callback and aborts and forgets the web request.
    void Dispose();

    int m_id = 0;
    std::shared_ptr<Engine::WebRequest> m_webRequest;
    Callback m_callBack;
    std::string ReplyText;

private:
    bool failed_ = false;
};

}  // namespace GameFramework
