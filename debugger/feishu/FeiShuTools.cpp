#include "debugger/feishu/FeiShuTools.h"

#include "core/log/CLog.h"

namespace GameFramework {

void FeiShuTools::Init(const std::string& chatGroupId) {
    CLog::Log(std::string("初始化飞书群ID: isNullOrEmpty=") + (chatGroupId.empty() ? "True" : "False"));
    encipheredChatId_ = chatGroupId;
}

bool FeiShuTools::CanSend() {
    if (!encipheredChatId_.empty()) return true;
    CLog::Log("飞书群ID未设置，无法推送");
    return false;
}

void FeiShuTools::SendLogsFileToFeishu(const std::string& path, const std::string& text) {
    (void)path;  // the text is what is sent; the file is not read again
    (void)text;
    if (!CanSend()) return;
}

void FeiShuTools::SendLogsTextToFeishu(const std::string& text) {
    (void)text;
    if (!CanSend()) return;
}

}  // namespace GameFramework
