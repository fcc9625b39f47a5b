#include "debugger/feishu/FeiShuTools.h"

#include "core/log/CLog.h"
#include "core/settings/FrameworkSettings.h"
#include "debugger/Encryption.h"
#include "debugger/feishu/FeiShuApi.h"
#include "debugger/feishu/FeiShuOrders.h"

namespace GameFramework {

namespace FeiShuToolsDetail {

std::string Setting(const char* key) { return FrameworkSettings::Has(key) ? FrameworkSettings::Get(key) : ""; }

// The deciphered text, or empty on any failure.
std::string Deciphered(const std::string& text) {
    try {
        return Encryption::Decrypt(text);
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace FeiShuToolsDetail

void FeiShuTools::Init(const std::string& chatGroupId) {
    CLog::Log(std::string("初始化飞书群ID: isNullOrEmpty=") + (chatGroupId.empty() ? "True" : "False"));
    encipheredChatId_ = chatGroupId;
}

bool FeiShuTools::CanSend() {
    if (encipheredChatId_.empty()) {
        CLog::Log(kNoChatId);
        return false;
    }
    for (const char* key : {FeiShuApi::kBaseAddressSetting, kAppIdSetting, kAppSecretSetting}) {
        if (FeiShuToolsDetail::Setting(key).empty()) {
            CLog::Log(std::string(kNotConfigured) + key);
            return false;
        }
    }
    return true;
}

std::string FeiShuTools::GetAppId() { return FeiShuToolsDetail::Setting(kAppIdSetting); }

std::string FeiShuTools::GetAppSecret() {
    return FeiShuToolsDetail::Deciphered(FeiShuToolsDetail::Setting(kAppSecretSetting));
}

std::string FeiShuTools::GetChatId() {
    if (encipheredChatId_.empty()) return {};
    return FeiShuToolsDetail::Deciphered(encipheredChatId_);
}

void FeiShuTools::SendLogsFileToFeishu(const std::string& path, const std::string& text) {
    (void)path;  // the text is what is sent; the file is not read again
    if (!CanSend()) return;
    FeiShuOrder::Run<FeiShuOrderSendLogTextFileToChat>(GetAppId(), GetAppSecret(), GetChatId(), text);
}

void FeiShuTools::SendLogsTextToFeishu(const std::string& text) {
    if (!CanSend()) return;
    FeiShuOrder::Run<FeiShuOrderSendLogMsgToChat>(GetAppId(), GetAppSecret(), GetChatId(), text);
}

void FeiShuTools::GetChatGroupId(const std::string& groupName,
                                 std::function<void(const std::optional<std::string>&)> callback) {
    FeiShuOrder::Run<FeiShuOrderGetChatID>(GetAppId(), GetAppSecret(), groupName, std::move(callback));
}

}  // namespace GameFramework
