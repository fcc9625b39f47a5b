#pragma once
// The entry of the log upload to the team's group chat: the console's save button
// sends the log export, its copy button the selected line. Holds the chat group id
// of the debugger's settings, stored enciphered. So far the sends stop at their
// guard when no group id is set; the sending itself comes with the chat-service
// client.
#include <string>

namespace GameFramework {

class FeiShuTools {
public:
    // At the debugger's set-up, with its settings' chat group id (as stored).
    static void Init(const std::string& chatGroupId);
    // The log export: its path and the text written to it.
    static void SendLogsFileToFeishu(const std::string& path, const std::string& text);
    // One log line's text.
    static void SendLogsTextToFeishu(const std::string& text);

    static const std::string& encipheredChatId() { return encipheredChatId_; }
    static void ResetForTests() { encipheredChatId_.clear(); }

private:
    // False (and the guard's line) while no group id is set.
    static bool CanSend();
    static inline std::string encipheredChatId_;
};

}  // namespace GameFramework
