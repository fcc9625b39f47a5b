#pragma once
// The client of the workplace chat service's open API: an app token, a file or a
// text uploaded as a one-entry ZIP, a group chat found by name, a message posted to
// a chat, a post to a robot webhook. Each operation starts a routine on
// FeishuSender and returns at once; the routine sends one request (the transport's
// time-outs apply, nothing is retried), checks the reply and calls exactly one of
// its callbacks (a missing one is skipped). A routine stopped before its request
// ends calls none.
//
// Every address is a path under the setting "FeiShu.BaseAddress" (https, or http to
// this machine; empty by default, when every operation fails at once). Inserted
// values are JSON-escaped where they sit (twice inside a message's "content" text);
// the page token is URL-encoded. No token, app secret, message body (it holds the
// chat id) or webhook address reaches the log.
#include <boost/describe.hpp>
#include <boost/json.hpp>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/JsonUtility.h"
#include "platform/Routine.h"
#include "platform/WebRequest.h"

namespace GameFramework {

class FeiShuApi {
public:
    static constexpr const char* kBaseAddressSetting = "FeiShu.BaseAddress";
    static constexpr const char* kTokenPath = "/open-apis/auth/v3/tenant_access_token/internal";
    static constexpr const char* kFilesPath = "/open-apis/im/v1/files";
    static constexpr const char* kChatsPath = "/open-apis/im/v1/chats";
    static constexpr const char* kMessagesPath = "/open-apis/im/v1/messages?receive_id_type=chat_id";
    static constexpr const char* kJsonType = "application/json;charset=utf-8";
    static constexpr const char* kNoChat = "未找到指定群聊";
    static constexpr const char* kEmptyToken = "empty token";

    struct MsgBase {
        int32_t code = 0;
        std::string msg;
    };
    struct Msg_tenant_access_token : MsgBase {
        std::string tenant_access_token;
        int32_t expire = 0;
    };
    struct FileData {
        std::string file_key;
    };
    struct Msg_files : MsgBase {
        FileData data;
    };
    struct ChatData {
        std::string chat_id;
        std::string name;
    };
    struct ChatsData {
        std::vector<ChatData> items;
        std::string page_token;
        bool has_more = false;
    };
    struct Msg_chats : MsgBase {
        ChatsData data;
    };
    struct Msg_messages : MsgBase {};
    struct Msg_RobotMsg : MsgBase {};

    using TextCallback = std::function<void(const std::string&)>;
    using DoneCallback = std::function<void()>;

    static void RequestToken(const std::string& app_id, const std::string& app_secret, TextCallback success,
                             TextCallback error);
    static void RequestUploadFile(const std::string& tenant_access_token, const std::string& path,
                                  const std::string& rename, TextCallback success, TextCallback error);
    static void RequestUploadTextFile(const std::string& tenant_access_token, const std::string& text,
                                      const std::string& rename, TextCallback success, TextCallback error);
    static void RequestChatID(const std::string& tenant_access_token, const std::string& groupName,
                              TextCallback success, TextCallback error);
    static void RequestSendChat_File(const std::string& tenant_access_token, const std::string& chatId,
                                     const std::string& fileKey, DoneCallback success, TextCallback error);
    static void RequestSendChat_Text(const std::string& tenant_access_token, const std::string& chatId,
                                     const std::string& text, DoneCallback success, TextCallback error);
    static void RequestFeishuRobot(const std::string& robot_url, const std::string& text, DoneCallback success,
                                   TextCallback error);

    // The bodies as sent.
    static std::string TokenBody(const std::string& appId, const std::string& appSecret);
    static std::string FileMessageBody(const std::string& chatId, const std::string& fileKey);
    static std::string TextMessageBody(const std::string& chatId, const std::string& text);
    static std::string RobotBody(const std::string& text);
    // The chat lookup's path and query for a page token ("" for the first page).
    static std::string ChatsAddress(const std::string& pageToken);
    // Reads a reply strictly into its record (fields by name, missing ones keep their
    // defaults); false and the reader's reason when it is no JSON object.
    template <class T>
    static bool ReadReply(const std::string& text, T& record, std::string& why);

    static Engine::Routine RequestTokenRoutine(std::string appId, std::string appSecret, TextCallback success,
                                               TextCallback error);
    static Engine::Routine RequestUploadFileRoutine(std::string token, std::string path, std::string rename,
                                                    TextCallback success, TextCallback error);
    static Engine::Routine RequestUploadTextFileRoutine(std::string token, std::string text, std::string rename,
                                                        TextCallback success, TextCallback error);
    static Engine::Routine RequestChatIDRoutine(std::string token, std::string groupName, std::string pageToken,
                                                TextCallback success, TextCallback error);
    static Engine::Routine RequestSendChatRoutine(std::string token, std::string body, DoneCallback success,
                                                  TextCallback error);
    static Engine::Routine RequestFeishuRobotRoutine(std::string robotUrl, std::string body, DoneCallback success,
                                                     TextCallback error);
};

BOOST_DESCRIBE_STRUCT(FeiShuApi::MsgBase, (), (code, msg))
BOOST_DESCRIBE_STRUCT(FeiShuApi::Msg_tenant_access_token, (FeiShuApi::MsgBase), (tenant_access_token, expire))
BOOST_DESCRIBE_STRUCT(FeiShuApi::FileData, (), (file_key))
BOOST_DESCRIBE_STRUCT(FeiShuApi::Msg_files, (FeiShuApi::MsgBase), (data))
BOOST_DESCRIBE_STRUCT(FeiShuApi::ChatData, (), (chat_id, name))
BOOST_DESCRIBE_STRUCT(FeiShuApi::ChatsData, (), (items, page_token, has_more))
BOOST_DESCRIBE_STRUCT(FeiShuApi::Msg_chats, (FeiShuApi::MsgBase), (data))
BOOST_DESCRIBE_STRUCT(FeiShuApi::Msg_messages, (FeiShuApi::MsgBase), ())
BOOST_DESCRIBE_STRUCT(FeiShuApi::Msg_RobotMsg, (FeiShuApi::MsgBase), ())

template <class T>
bool FeiShuApi::ReadReply(const std::string& text, T& record, std::string& why) {
    boost::system::error_code ec;
    const boost::json::value doc = boost::json::parse(text, ec);
    if (ec) {
        why = "the reply is not JSON: " + ec.message();
        return false;
    }
    if (!doc.is_object()) {
        why = "the reply is not a JSON object";
        return false;
    }
    Engine::JsonUtility::FillFromObject(doc.get_object(), record);
    return true;
}

}  // namespace GameFramework
