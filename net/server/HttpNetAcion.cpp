/*
 * Keeps the reply actions of each protocol and turns reply texts into bus messages, calls to the
 * cloud-save sync or a new login token. HttpManager fills the table through
 * RegisterDefaultActions, looks a list up with GetResponseActions and runs it with the raw text.
 * Each handler parses that text for itself, and those that need a good reply go through Success,
 * which either yields the typed record or logs the error. The table is static and shared, so it
 * has to be cleared before the defaults are registered again.
 */
#include "net/server/HttpNetAcion.h"

#include <optional>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/util/UtilityText.h"
#include "data/models/DataManagerPool.h"
#include "data/sync/GameDataVersionMgr.h"
#include "net/server/HttpManager.h"
#include "net/server/HttpProtocolType.h"
#include "net/server/HttpResponseData.h"

namespace GameFramework {

namespace HttpNetAcionRead {

// Log level for a reply that Success rejects. The upload and cutover handlers choose Warning; the
// other callers keep Error.
enum class Channel { Error, Warning };

void ErrorLine(Channel channel, const std::string& line) {
    if (channel == Channel::Warning)
        CLog::Warning(line);
    else
        CLog::Error(line);
}

// The reply record of a reply with code 0; otherwise the error line (its text
// followed by the code) and none. A reply whose data does not map counts as an
// error reply.
template <class T>
std::optional<T> Success(const std::string& text, const char* errorText, Channel channel = Channel::Error) {
    const std::optional<IResponseData> envelope = HttpResponse::ReadEnvelope(text);
    // Stays 0 when the envelope cannot be read, and is also 0 when the code is good but the record
    // does not map. A line ending in 0, such as "LoginNetAction错误0", thus points to the reply's
    // form, while "LoginNetAction错误5" means the server answered with code 5.
    const int32_t code = envelope ? envelope->code : 0;
    if (envelope && code == 0) {
        if (std::optional<T> record = HttpResponse::Read<T>(text)) return record;
    }
    ErrorLine(channel, errorText + std::to_string(code));
    return std::nullopt;
}

// Takes the array by value so that handlers can pass a braced list and the bus still gets the
// address of a real object. That object lasts only for this call.
void Send(const char* message, ObjectArray args) { MsgDispatcher::SendMessage(message, &args); }

}  // namespace HttpNetAcionRead

using HttpNetAcionRead::Channel;
using HttpNetAcionRead::Success;

void HttpNetAcion::SetResponseActcion(int32_t protocolId, const ResponseAction& action) {
    // Nothing checks for duplicates: an action added twice runs twice per reply. Actions added
    // before the defaults are registered stay in front and run first.
    table_[protocolId].push_back(action);
}

void HttpNetAcion::RemoveResponseActcion(int32_t protocolId, const ResponseAction& action) {
    const auto it = table_.find(protocolId);
    if (it == table_.end()) {
        CLog::NetLog("NetHtpp:移除失败，集合为空");
        return;
    }
    ActionList& list = it->second;
    // Goes backwards so that an erase shifts only entries already looked at. The test compares
    // before it decrements, so the unsigned index stops cleanly at 0. Removing A from [A, B, A]
    // erases index 2, keeps 1, erases 0 and leaves [B]. A list that becomes empty keeps its place
    // in the table.
    for (size_t i = list.size(); i-- > 0;) {
        const bool equal = list[i] == action;
        CLog::NetLog(std::string("action == handList[i]:") + (equal ? "True" : "False"));
        if (equal) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

const HttpNetAcion::ActionList* HttpNetAcion::GetResponseActions(int32_t protocolId) {
    const auto it = table_.find(protocolId);
    if (it == table_.end()) {
        CLog::Warning(Utility::Text::Format("NetHtpp:协议号{0} 没有找到相应的处理函数了", protocolId));
        return nullptr;
    }
    // Points into the table itself. Adding other protocols leaves it valid, as map nodes do not
    // move, but ClearResponseActions destroys the list, so a caller that runs actions should copy
    // it first as HttpManager does.
    return &it->second;
}

void HttpNetAcion::RegisterDefaultActions() {
    // Appends, so a second call without ClearResponseActions in between would run each handler
    // twice. DefaultAction also knows ids above 17; these get no entry here and need their own
    // SetResponseActcion call before the table can answer them.
    for (int32_t id = 1; id <= 17; ++id) SetResponseActcion(id, DefaultAction(id));
}

HttpNetAcion::ResponseAction HttpNetAcion::DefaultAction(int32_t protocolId) {
    // The switch has no default label; an id without a case drops out of it to the empty action
    // below.
    switch (static_cast<HttpProtocolType>(protocolId)) {
        case HttpProtocolType::Heart: return &HeartNetAction;
        case HttpProtocolType::ServerTime: return &ServerTimeNetAction;
        case HttpProtocolType::Login: return &LoginNetAction;
        case HttpProtocolType::UpLoadPlayerData: return &UpLoadPlayerDataNetAction;
        case HttpProtocolType::GetAllPlayerData: return &GetAllPlayerDataNetAction;
        case HttpProtocolType::GetPlayerData: return &GetPlayerDataNetAction;
        case HttpProtocolType::DeletePlayerData: return &DeletePlayerDataNetAction;
        case HttpProtocolType::GetOtherPlayerData: return &GetOtherPlayerDataNetAction;
        case HttpProtocolType::UploadCommonData: return &UploadCommonDataNetAction;
        case HttpProtocolType::GetCommonData: return &GetCommonDataNetAction;
        case HttpProtocolType::DeleteCommonData: return &DeleteCommonDataNetAction;
        case HttpProtocolType::Version: return &ReceiveGameDataVersion;
        case HttpProtocolType::UserIsExists: return &ReceiveUserIsExists;
        case HttpProtocolType::CutoverLogin: return &ReceiveCutoverLoginData;
        case HttpProtocolType::LoginOut: return &LoginOutNetAction;
        case HttpProtocolType::UploadUserExt: return &UploadUserExtNetAction;
        case HttpProtocolType::LoginForcedBind: return &ReceiveForcedBind;
        case HttpProtocolType::DataUploaded: return &DataUploadedNetAction;
        case HttpProtocolType::GetUserAttachment: return &ReceiveUserAttachment;
    }
    // An empty action may be stored in the table, but it has to be tested before it is called, as
    // HttpManager::OnReply does.
    return ResponseAction();
}

// These handlers pass nothing on. Those in the default table still matter, because without an
// entry GetResponseActions would warn about each such reply. They log nothing for an error code
// either; on the manager's own path OnReply reports it.
void HttpNetAcion::HeartNetAction(const std::string&) {}
void HttpNetAcion::GetAllPlayerDataNetAction(const std::string&) {}
void HttpNetAcion::DeletePlayerDataNetAction(const std::string&) {}
void HttpNetAcion::UploadCommonDataNetAction(const std::string&) {}
void HttpNetAcion::GetCommonDataNetAction(const std::string&) {}
void HttpNetAcion::DeleteCommonDataNetAction(const std::string&) {}
void HttpNetAcion::ReceiveUserIsExists(const std::string&) {}
void HttpNetAcion::UploadUserExtNetAction(const std::string&) {}
void HttpNetAcion::GetRankInfoNetAction(const std::string&) {}
void HttpNetAcion::HitRankNetAction(const std::string&) {}

void HttpNetAcion::ServerTimeNetAction(const std::string& text) {
    const auto reply = Success<ResponseServerTime>(text, "ServerTimeNetAction错误");
    if (!reply) return;
    const int64_t nowTime = reply->data.nowTime;
    // Bus listeners get the new time before the data models do.
    HttpNetAcionRead::Send(GlobalEventType::ReceiveServerTime, {nowTime});
    const auto& registry = DataManagerPool::Instance().dataManagers;
    // With no registry, or an empty one, the bus message is all that goes out.
    if (!registry || registry->empty()) return;
    const DataManagerPool::Registry models = *registry;  // a model may change the registry
    for (const auto& [type, model] : models)
        if (model) model->ReceiveServerTime(nowTime);
}

void HttpNetAcion::LoginNetAction(const std::string& text) {
    const auto reply = Success<ResponseLoginInfo>(text, "LoginNetAction错误");
    if (!reply) return;
    // The token is set before the message, so a listener that sends a request straight from
    // ReceiveLogin already has the new header.
    HttpManager::SetLoginToken(reply->data.token);
    HttpNetAcionRead::Send(GlobalEventType::ReceiveLogin, {reply->data});
}

void HttpNetAcion::UpLoadPlayerDataNetAction(const std::string& text) {
    const auto reply = Success<ResponseDataVersion>(text, "UpLoadPlayerDataNetAction错误", Channel::Warning);
    if (!reply) return;
    // Reached only for an accepted upload. After a rejected one this handler tells the sync
    // nothing, and only the warning is left.
    GameDataVersionMgr::Instance().ReceiveUploadResult(
        std::map<std::string, int>(reply->data.version.begin(), reply->data.version.end()));
}

void HttpNetAcion::GetPlayerDataNetAction(const std::string& text) {
    const auto reply = Success<ResponsePlayerData>(text, "GetPlayerDataNetAction错误");
    if (!reply) return;
    std::vector<GameDataItem> items;
    items.reserve(reply->data.data.size());
    // The data map decides which items exist, and the version map is only looked up by key. With
    // data for A and B but a version for A alone, say 3, the items are A with 3 and B with 0 plus
    // a log line. A version without data is ignored.
    for (const auto& [key, json] : reply->data.data) {
        GameDataItem item;
        item.dataKey = key;
        item.JsonData = json;
        const auto version = reply->data.version.find(key);
        if (version != reply->data.version.end()) {
            item.versionNumber = version->second;
        } else {
            // A key the server keeps no number for counts as version 0.
            item.versionNumber = 0;
            CLog::Log("GameData:[" + key + "]数据的服务器版本未找到");
        }
        items.push_back(std::move(item));
    }
    // One call carries all items together, and it is made with an empty vector when the reply
    // holds no data.
    GameDataVersionMgr::Instance().ReceivePlayerData(items);
}

void HttpNetAcion::GetOtherPlayerDataNetAction(const std::string& text) {
    const auto reply = Success<ResponseOtherPlayerData>(text, "GetOtherPlayerDataNetAction错误");
    if (!reply) return;
    // Listeners read these by position: the other player's uid first, then the data map.
    HttpNetAcionRead::Send(GlobalEventType::ReceiveGetOtherGameData, {reply->data.uid, reply->data.data});
}

void HttpNetAcion::ReceiveGameDataVersion(const std::string& text) {
    // The pairs are read from the text again below, but Success has to come first: it checks the
    // code and writes the error line.
    const auto reply = Success<ResponseDataVersion>(text, "ReceiveGameDataVersion错误");
    if (!reply) return;
    // In the reply's order, a key given twice standing twice (the sync keeps the
    // later number); a reply only the lenient reader takes gives the record's map.
    GameDataVersionMgr::VersionPairs versions;
    if (const auto pairs = HttpResponse::VersionPairs(text))
        versions.assign(pairs->begin(), pairs->end());
    else
        versions.assign(reply->data.version.begin(), reply->data.version.end());
    GameDataVersionMgr::Instance().ReceiveServerVersion(versions);
}

void HttpNetAcion::ReceiveCutoverLoginData(const std::string& text) {
    const auto reply = Success<ResponseBindInfo>(text, "ReceiveCutoverLoginData错误", Channel::Warning);
    if (!reply) return;
    // Set first for the same reason as in LoginNetAction: listeners of the message may send
    // requests at once.
    HttpManager::SetLoginToken(reply->data.token);
    HttpNetAcionRead::Send(GlobalEventType::ServerBindOver, {text});
}

void HttpNetAcion::LoginOutNetAction(const std::string& text) {
    const auto reply = Success<ResponseLoginOut>(text, "LoginOutNetActionc错误");
    // No early return here: a rejected or unreadable reply still sends the message, with -1 as the
    // state, so code waiting for the logout hears about failure too.
    HttpNetAcionRead::Send(GlobalEventType::ReceiveLoginOut, {reply ? reply->data.state : int32_t{-1}});
}

void HttpNetAcion::ReceiveForcedBind(const std::string& text) {
    (void)HttpResponse::Read<ResponseBindInfo>(text);
    // Success is not used, so error replies and unreadable texts go out as well, with no error
    // line from here. Listeners get the same message and payload as from ReceiveCutoverLoginData
    // and must read the code in the text themselves.
    HttpNetAcionRead::Send(GlobalEventType::ServerBindOver, {text});
}

void HttpNetAcion::DataUploadedNetAction(const std::string& text) {
    // Only the code matters for this protocol, so the bare envelope serves as the record type.
    if (!Success<IResponseData>(text, "DataUploadedNetAction错误")) return;
    MsgDispatcher::SendMessage(GlobalEventType::ReceiveDataUploaded);
}

void HttpNetAcion::ReceiveUserAttachment(const std::string& text) {
    const auto reply = Success<ResponseGetAttachement>(text, "ReceiveUserAttachment错误");
    if (!reply) return;
    // Sent for every good reply, even one whose list is empty, so listeners must handle an empty
    // list.
    HttpNetAcionRead::Send(GlobalEventType::ReceiveUserAttachment, {reply->data.list});
}

}  // namespace GameFramework
