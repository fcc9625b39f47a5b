#include "debugger/feishu/FeiShuOrders.h"

#include <cstdio>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "debugger/feishu/FeiShuApi.h"
#include "platform/Time.h"
#include "sdk/SDKToolManager.h"
#include "sdk/SdkRoute.h"

namespace GameFramework {

namespace FeiShuOrdersDetail {

// The version name, empty while the SDK gives none.
std::string VersionName() { return SdkRoute::GetVersionName().value_or(""); }

void Toast(const std::string& text) {
    if (SDKToolManager* tools = SDKToolManager::Instance()) tools->ShowToast(text);
}

void LogAndToast(const std::string& text) {
    CLog::Log(text);
    Toast(text);
}

}  // namespace FeiShuOrdersDetail

std::string FeiShuOrder::UploadName() {
    const Engine::LocalDateTime now = Engine::Clock::LocalNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d-%02d-%02d:%02d:%02d", now.month, now.day, now.hour, now.minute,
                  now.second);
    return AppSetting::MineGameName() + "_" + FeiShuOrdersDetail::VersionName() + "_Logs_" + stamp;
}

void FeiShuOrderBase::OnFail(const std::string& message) {
    CLog::Warning("飞书：请求失败: " + message);
    FeiShuOrdersDetail::Toast(message);
}

std::function<void(const std::string&)> FeiShuOrderBase::FailCallback() {
    return [self = shared_from_this()](const std::string& message) { self->OnFail(message); };
}

void FeiShuOrderTokenBase::Execute() {
    auto self = Self<FeiShuOrderTokenBase>();
    FeiShuApi::RequestToken(
        appId, appSecret,
        [self](const std::string& received) {
            self->token = received;
            self->OnToken(received);
        },
        FailCallback());
}

void FeiShuOrderGetChatID::OnToken(const std::string& received) {
    auto self = Self<FeiShuOrderGetChatID>();
    FeiShuApi::RequestChatID(
        received, groupName,
        [self](const std::string& chatId) {
            if (self->callback) self->callback(chatId);
        },
        FailCallback());
}

void FeiShuOrderGetChatID::OnFail(const std::string& message) {
    FeiShuOrderTokenBase::OnFail(message);
    if (callback) callback(std::nullopt);
}

std::string FeiShuOrderSendLogMsgToChat::Message(const std::string& text) {
    return "【" + AppSetting::MineGameName() + "】" + FeiShuOrdersDetail::VersionName() + " 推送单条信息\n" + text;
}

void FeiShuOrderSendLogMsgToChat::OnToken(const std::string& received) {
    FeiShuApi::RequestSendChat_Text(
        received, chatId, Message(logText), [] { CLog::Log("发送消息成功"); }, FailCallback());
}

void FeiShuOrderSendLogTextFileToChat::OnToken(const std::string& received) {
    auto self = Self<FeiShuOrderSendLogTextFileToChat>();
    FeiShuApi::RequestUploadTextFile(
        received, logText, FeiShuOrder::UploadName(),
        [self](const std::string& fileKey) {
            FeiShuApi::RequestSendChat_File(
                self->token, self->chatId, fileKey,
                [] { FeiShuOrdersDetail::LogAndToast("日志文本文件发送到飞书群发送成功"); }, self->FailCallback());
        },
        FailCallback());
}

void FeiShuOrderUploadLogFile::OnToken(const std::string& received) {
    auto self = Self<FeiShuOrderUploadLogFile>();
    FeiShuApi::RequestUploadFile(
        received, logFilePath, FeiShuOrder::UploadName(),
        [self](const std::string& fileKey) { self->OnUploaded(fileKey); }, FailCallback());
}

void FeiShuOrderUploadLogFile::OnUploaded(const std::string&) { FeiShuOrdersDetail::LogAndToast("日志上传成功"); }

void FeiShuOrderSendLogFileToChat::OnUploaded(const std::string& fileKey) {
    FeiShuApi::RequestSendChat_File(
        token, chatId, fileKey,
        [chat = chatId] { FeiShuOrdersDetail::LogAndToast("日志发送到飞书群 " + chat + " 发送成功"); },
        FailCallback());
}

void FeiShuOrderSendLogFileToRobot::OnUploaded(const std::string& fileKey) {
    FeiShuApi::RequestFeishuRobot(
        robotUrl, fileKey, [] { FeiShuOrdersDetail::LogAndToast("日志上传得 file_key 发送到飞书机器人成功"); },
        FailCallback());
}

}  // namespace GameFramework
