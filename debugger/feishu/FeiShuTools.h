#pragma once
// The entry of the log upload to the team's group chat: the console's save button
// sends the log export as a zipped text file, its copy button the selected line as a
// message. Holds the chat group id of the debugger's settings, stored enciphered;
// the chat-service app's id and enciphered secret are the framework settings
// "FeiShu.AppId" and "FeiShu.AppSecret" (empty by default; real values come through
// the environment overrides). Every send is one new command with its own token:
// nothing is queued, cached or retried. Nothing deciphered reaches the log.
#include <functional>
#include <optional>
#include <string>

namespace GameFramework {

class FeiShuTools {
public:
    static constexpr const char* kAppIdSetting = "FeiShu.AppId";
    static constexpr const char* kAppSecretSetting = "FeiShu.AppSecret";
    static constexpr const char* kNoChatId = "飞书群ID未设置，无法推送";
    // Followed by the name of the first empty setting.
    static constexpr const char* kNotConfigured = "飞书应用未配置，无法推送：";

    // At the debugger's set-up, with its settings' chat group id (as stored).
    static void Init(const std::string& chatGroupId);
    // The log export: its path and the text written to it (the text is what is sent).
    static void SendLogsFileToFeishu(const std::string& path, const std::string& text);
    // One log line's text.
    static void SendLogsTextToFeishu(const std::string& text);
    // The id of the chat with that name, or none when a step fails. No guard.
    static void GetChatGroupId(const std::string& groupName,
                               std::function<void(const std::optional<std::string>&)> callback);

    static std::string GetAppId();
    // The deciphered app secret; empty when it cannot be deciphered.
    static std::string GetAppSecret();
    // The deciphered chat group id; empty when none is set or it cannot be deciphered.
    static std::string GetChatId();

    static const std::string& encipheredChatId() { return encipheredChatId_; }
    static void ResetForTests() { encipheredChatId_.clear(); }

private:
    // False, with the guard's one line, while no group id is set or the service's
    // address or the app's credentials are missing.
    static bool CanSend();
    static inline std::string encipheredChatId_;
};

}  // namespace GameFramework
