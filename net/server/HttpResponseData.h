#pragma once
// The game server's replies. Every reply is the JSON envelope {"code", "msg",
// "data"}: code 0 means success, any other code is the server's error. A reply is
// the envelope only when it is one whole JSON object whose "code", when present,
// is an integer within the int range; a missing "code" counts as 0. Anything
// else (not JSON, cut short, an array, a text or fraction as the code) is no reply
// at all, and reads as none.
//
// The records name their members as the server does and are read with the
// framework's JSON reader: a missing member keeps its empty value.
//
//   if (auto reply = HttpResponse::Read<ResponseServerTime>(text); reply && reply->code == 0)
//       use(reply->data.nowTime);
#include <boost/describe.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "serialization/json/Json.h"

namespace GameFramework {

// The reply codes that end a login.
struct HttpErrorCode {
    // No token was sent.
    static constexpr int32_t TOKEN_NO = 1004;
    // The token is not (or no longer) one the server issued.
    static constexpr int32_t TOKEN_INVALID = 1006;
    // A newer login of the same user replaced the token.
    static constexpr int32_t TOKEN_Replaced = 1019;
};

// The envelope every reply record derives from.
struct IResponseData {
    std::string msg;
    int32_t code = 0;
};
BOOST_DESCRIBE_STRUCT(IResponseData, (), (msg, code))

struct ServerTimeInfo {
    int64_t nowTime = 0;  // milliseconds since 1970-01-01 UTC
};
BOOST_DESCRIBE_STRUCT(ServerTimeInfo, (), (nowTime))
struct ResponseServerTime : IResponseData {
    ServerTimeInfo data;
};
BOOST_DESCRIBE_STRUCT(ResponseServerTime, (IResponseData), (data))

struct LoginInfo {
    int64_t uid = 0;
    std::string shortId;
    bool isNewPlayer = false, isDataUploaded = false, isNewDevice = false;
    std::string userId, attachment, token, userExt, openId;
    int32_t lobby = 0;
    std::vector<int32_t> haroute;
    std::string lobbyHost, param;
};
BOOST_DESCRIBE_STRUCT(LoginInfo, (),
                      (uid, shortId, isNewPlayer, isDataUploaded, isNewDevice, userId, attachment, token, userExt,
                       openId, lobby, haroute, lobbyHost, param))
struct ResponseLoginInfo : IResponseData {
    LoginInfo data;
};
BOOST_DESCRIBE_STRUCT(ResponseLoginInfo, (IResponseData), (data))

struct BindInfo {
    int64_t uid = 0;
    std::string userId, token;
};
BOOST_DESCRIBE_STRUCT(BindInfo, (), (uid, userId, token))
struct ResponseBindInfo : IResponseData {
    BindInfo data;
};
BOOST_DESCRIBE_STRUCT(ResponseBindInfo, (IResponseData), (data))

struct DataVersionInfo {
    std::map<std::string, int32_t> version;  // data key -> version
};
BOOST_DESCRIBE_STRUCT(DataVersionInfo, (), (version))
struct ResponseDataVersion : IResponseData {
    DataVersionInfo data;
};
BOOST_DESCRIBE_STRUCT(ResponseDataVersion, (IResponseData), (data))

struct PlayerDataInfo {
    std::map<std::string, std::string> data;    // data key -> the model's JSON text
    std::map<std::string, int32_t> version;     // data key -> version
};
BOOST_DESCRIBE_STRUCT(PlayerDataInfo, (), (data, version))
struct ResponsePlayerData : IResponseData {
    PlayerDataInfo data;
};
BOOST_DESCRIBE_STRUCT(ResponsePlayerData, (IResponseData), (data))

struct OtherPlayerDataInfo {
    int64_t uid = 0;
    std::map<std::string, std::string> data;  // data key -> the model's JSON text
};
BOOST_DESCRIBE_STRUCT(OtherPlayerDataInfo, (), (uid, data))
struct ResponseOtherPlayerData : IResponseData {
    OtherPlayerDataInfo data;
};
BOOST_DESCRIBE_STRUCT(ResponseOtherPlayerData, (IResponseData), (data))

struct LoginOutInfo {
    int64_t timeUnReg = 0, uid = 0;
    int32_t state = 0;
    std::string userId;
};
BOOST_DESCRIBE_STRUCT(LoginOutInfo, (), (timeUnReg, uid, state, userId))
struct ResponseLoginOut : IResponseData {
    LoginOutInfo data;
};
BOOST_DESCRIBE_STRUCT(ResponseLoginOut, (IResponseData), (data))

struct UserAttachmentInfo {
    std::string attachment, userId;
};
BOOST_DESCRIBE_STRUCT(UserAttachmentInfo, (), (attachment, userId))
struct AttachmentListInfo {
    std::vector<UserAttachmentInfo> list;
};
BOOST_DESCRIBE_STRUCT(AttachmentListInfo, (), (list))
struct ResponseGetAttachement : IResponseData {
    AttachmentListInfo data;
};
BOOST_DESCRIBE_STRUCT(ResponseGetAttachement, (IResponseData), (data))

struct UserExistsInfo {
    int64_t uid = 0;
    bool exists = false;
};
BOOST_DESCRIBE_STRUCT(UserExistsInfo, (), (uid, exists))
struct ResponseUserExists : IResponseData {
    UserExistsInfo data;
};
BOOST_DESCRIBE_STRUCT(ResponseUserExists, (IResponseData), (data))

struct KeyListInfo {
    std::vector<std::string> Keys;
};
BOOST_DESCRIBE_STRUCT(KeyListInfo, (), (Keys))
struct ResponseKeyList : IResponseData {
    KeyListInfo data;
};
BOOST_DESCRIBE_STRUCT(ResponseKeyList, (IResponseData), (data))

struct DeviceInfo {
    std::string deviceId;
};
BOOST_DESCRIBE_STRUCT(DeviceInfo, (), (deviceId))
struct ResponseDeviceInfo : IResponseData {
    DeviceInfo data;
};
BOOST_DESCRIBE_STRUCT(ResponseDeviceInfo, (IResponseData), (data))

namespace HttpResponse {

// The envelope of the reply text (its code and msg), or none when the text is not
// the envelope.
std::optional<IResponseData> ReadEnvelope(std::string_view text);

// Reads the tree of a text already known to be the envelope into a record; none
// when a member does not map (a fraction or text where an integer belongs, a
// number beyond its type, a data key twice).
namespace Detail {
JsonDataPtr EnvelopeTree(std::string_view text, IResponseData& envelope);
}  // namespace Detail

// The members of the reply's "data"."version" object in the order the text gives
// them, a key given twice standing twice; none when the text is not strict JSON
// or a version is not an integer (the record's reader decides such replies).
std::optional<std::vector<std::pair<std::string, int32_t>>> VersionPairs(std::string_view text);

// The reply record of the text, or none when the text is not the envelope or its
// data does not map onto the record. Its code and msg are the envelope's.
template <class T>
std::optional<T> Read(std::string_view text) {
    IResponseData envelope;
    JsonDataPtr tree = Detail::EnvelopeTree(text, envelope);
    if (!tree) return std::nullopt;
    std::optional<T> record;
    try {
        record = Json::GetT<T>(tree.get());
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (!record) return std::nullopt;
    static_cast<IResponseData&>(*record) = envelope;
    return record;
}

}  // namespace HttpResponse

}  // namespace GameFramework
