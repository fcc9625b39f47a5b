#pragma once
// The log upload's commands: each is made for one send, asks the chat service for a
// fresh app token and then chains the client's calls. Success ends in a log line
// (mostly with a toast); any failing step ends in OnFail, which warns and shows the
// error text as a toast. A command stays alive while one of its calls is on its way
// and is dropped after the last callback (or when its chain ends without one).
//
// Run a command with FeiShuOrder::Run<T>(constructor arguments...).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace GameFramework {

class FeiShuOrderBase : public std::enable_shared_from_this<FeiShuOrderBase> {
public:
    virtual ~FeiShuOrderBase() = default;
    virtual void Execute() = 0;
    virtual void OnFail(const std::string& message);

protected:
    // The error callback every step hands to the client.
    std::function<void(const std::string&)> FailCallback();
    template <class T>
    std::shared_ptr<T> Self() {
        return std::static_pointer_cast<T>(shared_from_this());
    }
};

class FeiShuOrderTokenBase : public FeiShuOrderBase {
public:
    FeiShuOrderTokenBase(std::string appId, std::string appSecret)
        : appId(std::move(appId)), appSecret(std::move(appSecret)) {}
    void Execute() override;
    virtual void OnToken(const std::string& token) = 0;

    std::string appId;
    std::string appSecret;
    std::string token;
};

class FeiShuOrderGetChatID : public FeiShuOrderTokenBase {
public:
    using Callback = std::function<void(const std::optional<std::string>&)>;
    FeiShuOrderGetChatID(std::string appId, std::string appSecret, std::string groupName, Callback callback)
        : FeiShuOrderTokenBase(std::move(appId), std::move(appSecret)),
          groupName(std::move(groupName)),
          callback(std::move(callback)) {}
    void OnToken(const std::string& token) override;
    void OnFail(const std::string& message) override;

    std::string groupName;
    Callback callback;
};

class FeiShuOrderSendLogMsgToChat : public FeiShuOrderTokenBase {
public:
    // The text goes as it is: the client escapes it for the message body.
    FeiShuOrderSendLogMsgToChat(std::string appId, std::string appSecret, std::string chatId, std::string text)
        : FeiShuOrderTokenBase(std::move(appId), std::move(appSecret)),
          chatId(std::move(chatId)),
          logText(std::move(text)) {}
    void OnToken(const std::string& token) override;
    // The message: the header line (game, version, "推送单条信息"), a line break, the text.
    static std::string Message(const std::string& logText);

    std::string chatId;
    std::string logText;
};

class FeiShuOrderSendLogTextFileToChat : public FeiShuOrderTokenBase {
public:
    FeiShuOrderSendLogTextFileToChat(std::string appId, std::string appSecret, std::string chatId, std::string text)
        : FeiShuOrderTokenBase(std::move(appId), std::move(appSecret)),
          chatId(std::move(chatId)),
          logText(std::move(text)) {}
    void OnToken(const std::string& token) override;

    std::string chatId;
    std::string logText;
};

class FeiShuOrderUploadLogFile : public FeiShuOrderTokenBase {
public:
    FeiShuOrderUploadLogFile(std::string appId, std::string appSecret, std::string logFilePath)
        : FeiShuOrderTokenBase(std::move(appId), std::move(appSecret)), logFilePath(std::move(logFilePath)) {}
    void OnToken(const std::string& token) override;
    virtual void OnUploaded(const std::string& fileKey);

    std::string logFilePath;
};

class FeiShuOrderSendLogFileToChat : public FeiShuOrderUploadLogFile {
public:
    FeiShuOrderSendLogFileToChat(std::string appId, std::string appSecret, std::string chatId, std::string logFilePath)
        : FeiShuOrderUploadLogFile(std::move(appId), std::move(appSecret), std::move(logFilePath)),
          chatId(std::move(chatId)) {}
    void OnUploaded(const std::string& fileKey) override;

    std::string chatId;
};

class FeiShuOrderSendLogFileToRobot : public FeiShuOrderUploadLogFile {
public:
    FeiShuOrderSendLogFileToRobot(std::string appId, std::string appSecret, std::string logFilePath,
                                  std::string robotUrl)
        : FeiShuOrderUploadLogFile(std::move(appId), std::move(appSecret), std::move(logFilePath)),
          robotUrl(std::move(robotUrl)) {}
    void OnUploaded(const std::string& fileKey) override;

    std::string robotUrl;
};

namespace FeiShuOrder {

// Makes a command and executes it.
template <class T, class... Args>
void Run(Args&&... args) {
    std::make_shared<T>(std::forward<Args>(args)...)->Execute();
}

// The uploads' name: "<game>_<version>_Logs_MM-dd-HH:mm:ss" at the local time now.
std::string UploadName();

}  // namespace FeiShuOrder

}  // namespace GameFramework
