#include "debugger/feishu/FeiShuApi.h"

#include <boost/json.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>

#include "core/log/CLog.h"
#include "core/settings/FrameworkSettings.h"
#include "core/util/ServiceAddress.h"
#include "debugger/feishu/FeishuSender.h"
#include "platform/JsonUtility.h"
#include "platform/ZipArchive.h"
#include "serialization/json/JsonText.h"

namespace GameFramework {
namespace FeiShuApiDetail {

// The text JSON-escaped, without the quotes around it.
std::string Escaped(std::string_view text) {
    std::string out;
    JsonText::AppendQuoted(out, text);
    return out.substr(1, out.size() - 2);
}

std::string UrlEncoded(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

// The base address of the service, or none with the reason.
std::optional<std::string> BaseAddress(std::string& why) {
    const char* key = FeiShuApi::kBaseAddressSetting;
    std::string base = FrameworkSettings::Has(key) ? FrameworkSettings::Get(key) : "";
    if (base.empty()) {
        why = std::string("the setting ") + key + " is empty";
        return std::nullopt;
    }
    if (!ServiceAddress::IsAllowed(base)) {
        why = std::string("the setting ") + key + " is refused: only https, or http to this machine";
        return std::nullopt;
    }
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

template <class F, class... A>
void Call(const F& f, const A&... args) {
    if (f) f(args...);
}

// The base address for a request; none (the error called with the reason) when an
// upload's token is empty or the base is unset or refused.
std::optional<std::string> BaseFor(const FeiShuApi::TextCallback& error, const std::string* uploadToken = nullptr) {
    if (uploadToken && uploadToken->empty()) {
        Call(error, std::string(FeiShuApi::kEmptyToken));
        return std::nullopt;
    }
    std::string why;
    auto base = BaseAddress(why);
    if (!base) Call(error, why);
    return base;
}

// Aborts a request still running when its routine ends early (its host destroyed).
struct RequestHold {
    std::shared_ptr<Engine::WebRequest> request;
    ~RequestHold() {
        if (request && !request->isDone()) request->Abort();
    }
};

// The outcome of a finished request: none and the error reported, or the record.
// `prefix` empty writes nothing to the log.
template <class T>
std::optional<T> Check(const Engine::WebRequest& request, const std::string& prefix, const FeiShuApi::TextCallback& error,
                       std::string* replyText = nullptr) {
    if (request.result() != Engine::WebRequestResult::Success) {
        Call(error, request.error());
        return std::nullopt;
    }
    const std::string text = request.text();
    if (!prefix.empty()) CLog::Log(prefix + text);
    T record{};
    std::string why;
    if (!FeiShuApi::ReadReply(text, record, why)) {
        Call(error, why);
        return std::nullopt;
    }
    if (record.code != 0) {
        Call(error, "code:" + std::to_string(record.code) + ",msg:" + record.msg);
        return std::nullopt;
    }
    if (replyText) *replyText = text;
    return record;
}

std::shared_ptr<Engine::WebRequest> JsonPost(const std::string& url, const std::string& body) {
    return Engine::WebRequest::Post(url, body, FeiShuApi::kJsonType);
}

void Bearer(Engine::WebRequest& request, const std::string& token) {
    request.SetRequestHeader("Authorization", "Bearer " + token);
}

// A text file's content as UTF-8 without a byte-order mark; false and the reason
// when it cannot be read.
bool ReadText(const std::string& path, std::string& text, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot open " + std::filesystem::path(path).filename().string();
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = "cannot read " + std::filesystem::path(path).filename().string();
        return false;
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return true;
}

}  // namespace FeiShuApiDetail

using namespace FeiShuApiDetail;

std::string FeiShuApi::TokenBody(const std::string& appId, const std::string& appSecret) {
    return "{\"app_id\":\"" + Escaped(appId) + "\",\"app_secret\":\"" + Escaped(appSecret) + "\"}";
}

std::string FeiShuApi::FileMessageBody(const std::string& chatId, const std::string& fileKey) {
    return "{\"receive_id\": \"" + Escaped(chatId) + "\",\"content\": \"{\\\"file_key\\\":\\\"" +
           Escaped(Escaped(fileKey)) + "\\\"}\",\"msg_type\": \"file\"}";
}

std::string FeiShuApi::TextMessageBody(const std::string& chatId, const std::string& text) {
    return "{\"receive_id\": \"" + Escaped(chatId) + "\",\"content\": \"{\\\"text\\\":\\\"" + Escaped(Escaped(text)) +
           "\\\"}\",\"msg_type\": \"text\"}";
}

std::string FeiShuApi::RobotBody(const std::string& text) {
    return "{\"content\": \"{\\\"text\\\":\\\"" + Escaped(Escaped(text)) + "\\\"}\",\"msg_type\": \"text\"}";
}

std::string FeiShuApi::ChatsAddress(const std::string& pageToken) {
    std::string address(kChatsPath);
    address.append("?page_size=20&");
    if (!pageToken.empty()) address.append("page_token=").append(UrlEncoded(pageToken)).append("&");
    return address;
}

void FeiShuApi::RequestToken(const std::string& app_id, const std::string& app_secret, TextCallback success,
                             TextCallback error) {
    FeishuSender::Instance().StartCoroutine(RequestTokenRoutine(app_id, app_secret, std::move(success), std::move(error)));
}

void FeiShuApi::RequestUploadFile(const std::string& tenant_access_token, const std::string& path,
                                  const std::string& rename, TextCallback success, TextCallback error) {
    FeishuSender::Instance().StartCoroutine(
        RequestUploadFileRoutine(tenant_access_token, path, rename, std::move(success), std::move(error)));
}

void FeiShuApi::RequestUploadTextFile(const std::string& tenant_access_token, const std::string& text,
                                      const std::string& rename, TextCallback success, TextCallback error) {
    FeishuSender::Instance().StartCoroutine(
        RequestUploadTextFileRoutine(tenant_access_token, text, rename, std::move(success), std::move(error)));
}

void FeiShuApi::RequestChatID(const std::string& tenant_access_token, const std::string& groupName,
                              TextCallback success, TextCallback error) {
    FeishuSender::Instance().StartCoroutine(
        RequestChatIDRoutine(tenant_access_token, groupName, "", std::move(success), std::move(error)));
}

void FeiShuApi::RequestSendChat_File(const std::string& tenant_access_token, const std::string& chatId,
                                     const std::string& fileKey, DoneCallback success, TextCallback error) {
    FeishuSender::Instance().StartCoroutine(RequestSendChatRoutine(
        tenant_access_token, FileMessageBody(chatId, fileKey), std::move(success), std::move(error)));
}

void FeiShuApi::RequestSendChat_Text(const std::string& tenant_access_token, const std::string& chatId,
                                     const std::string& text, DoneCallback success, TextCallback error) {
    FeishuSender::Instance().StartCoroutine(
        RequestSendChatRoutine(tenant_access_token, TextMessageBody(chatId, text), std::move(success), std::move(error)));
}

void FeiShuApi::RequestFeishuRobot(const std::string& robot_url, const std::string& text, DoneCallback success,
                                   TextCallback error) {
    FeishuSender::Instance().StartCoroutine(
        RequestFeishuRobotRoutine(robot_url, RobotBody(text), std::move(success), std::move(error)));
}

Engine::Routine FeiShuApi::RequestTokenRoutine(std::string appId, std::string appSecret, TextCallback success,
                                               TextCallback error) {
    const auto base = BaseFor(error);
    if (!base) co_return;
    // Neither the body nor the reply is written to the log.
    RequestHold hold{JsonPost(*base + kTokenPath, TokenBody(appId, appSecret))};
    co_await hold.request->SendWebRequest();
    if (const auto reply = Check<Msg_tenant_access_token>(*hold.request, "", error))
        Call(success, reply->tenant_access_token);
}

namespace FeiShuApiDetail {

// Uploads a one-entry archive of the content as the form the files path takes.
Engine::Routine UploadArchive(std::string base, std::string token, std::string entry, std::string uploadName,
                              std::string content, std::string startLine, std::string replyPrefix,
                              FeiShuApi::TextCallback success, FeiShuApi::TextCallback error) {
    std::vector<uint8_t> archive;
    std::string why;
    if (!Engine::Zip::WriteOneEntry(entry, std::vector<uint8_t>(content.begin(), content.end()), archive, why)) {
        Call(error, why);
        co_return;
    }
    if (startLine.empty())
        startLine = "飞书：请求上传文本文件: " + entry + ",文件大小:" + std::to_string(archive.size()) +
                    ",压缩前大小:" + std::to_string(content.size());
    CLog::Log(startLine);
    std::vector<Engine::WebRequest::FormField> form{{"file_type", "stream"},
                                                    {"file_name", uploadName},
                                                    {"file", std::string(archive.begin(), archive.end())}};
    RequestHold hold{Engine::WebRequest::PostForm(base + FeiShuApi::kFilesPath, std::move(form))};
    Bearer(*hold.request, token);
    co_await hold.request->SendWebRequest();
    std::string replyText;
    if (const auto reply = Check<FeiShuApi::Msg_files>(*hold.request, replyPrefix, error, &replyText)) {
        CLog::Log(replyText);
        Call(success, reply->data.file_key);
    }
}

}  // namespace FeiShuApiDetail

Engine::Routine FeiShuApi::RequestUploadFileRoutine(std::string token, std::string path, std::string rename,
                                                    TextCallback success, TextCallback error) {
    const auto base = BaseFor(error, &token);
    if (!base) co_return;
    const std::filesystem::path file(path);
    const std::string uploadName = (rename.empty() ? file.stem().string() : rename) + ".zip";
    std::string text, why;
    if (!ReadText(path, text, why)) {
        Call(error, why);
        co_return;
    }
    co_await UploadArchive(*base, token, file.filename().string(), uploadName, std::move(text),
                           "飞书：请求上传文件: " + uploadName, "飞书：请求上传文件返回: ", std::move(success),
                           std::move(error));
}

Engine::Routine FeiShuApi::RequestUploadTextFileRoutine(std::string token, std::string text, std::string rename,
                                                        TextCallback success, TextCallback error) {
    const auto base = BaseFor(error, &token);
    if (!base) co_return;
    co_await UploadArchive(*base, token, rename + ".txt", rename + ".zip", std::move(text), "",
                           "飞书：请求上传文本文件返回: ", std::move(success), std::move(error));
}

Engine::Routine FeiShuApi::RequestChatIDRoutine(std::string token, std::string groupName, std::string pageToken,
                                                TextCallback success, TextCallback error) {
    const auto base = BaseFor(error);
    if (!base) co_return;
    const std::string address = ChatsAddress(pageToken);
    CLog::Log("飞书：请求获取群聊: " + address);
    RequestHold hold{Engine::WebRequest::Get(*base + address)};
    Bearer(*hold.request, token);
    co_await hold.request->SendWebRequest();
    const auto reply = Check<Msg_chats>(*hold.request, "飞书：请求获取群聊返回: ", error);
    hold.request.reset();
    if (!reply) co_return;
    for (const ChatData& chat : reply->data.items)
        if (chat.name == groupName) {
            Call(success, chat.chat_id);
            co_return;
        }
    if (reply->data.has_more && !reply->data.page_token.empty()) {
        co_await RequestChatIDRoutine(token, groupName, reply->data.page_token, success, error);
        co_return;
    }
    Call(error, std::string(kNoChat));
}

Engine::Routine FeiShuApi::RequestSendChatRoutine(std::string token, std::string body, DoneCallback success,
                                                  TextCallback error) {
    const auto base = BaseFor(error);
    if (!base) co_return;
    // The body holds the deciphered chat id: only its length is written.
    CLog::Log("飞书：请求发送消息: len=" + std::to_string(body.size()));
    RequestHold hold{JsonPost(*base + kMessagesPath, body)};
    Bearer(*hold.request, token);
    co_await hold.request->SendWebRequest();
    if (Check<Msg_messages>(*hold.request, "飞书：请求发送消息返回: ", error)) Call(success);
}

Engine::Routine FeiShuApi::RequestFeishuRobotRoutine(std::string robotUrl, std::string body, DoneCallback success,
                                                     TextCallback error) {
    // The webhook address is a credential: it is not written to the log.
    RequestHold hold{JsonPost(robotUrl, body)};
    co_await hold.request->SendWebRequest();
    if (Check<Msg_RobotMsg>(*hold.request, "飞书：请求发送消息返回: ", error)) Call(success);
}

}  // namespace GameFramework
