#pragma once
// The bodies of the game-server requests: plain records written by the framework's
// JSON serializer as compact JSON, one member per field in the order declared here,
// a text without a value as null, texts escaped.
//
//   RequestList list;
//   list.keys = {"LevelModel"};
//   Json::ToJson(list);  // {"keys":["LevelModel"]}
#include <boost/describe.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace GameFramework {

// What every request body is.
struct IRequesData {
    virtual ~IRequesData() = default;
};

using RequestText = std::optional<std::string>;

struct RequestLogin : IRequesData {
    RequestText userId, userCategory, userExt, phone, channel, env, packVersion, deviceID, packId, os;
};
BOOST_DESCRIBE_STRUCT(RequestLogin, (),
                      (userId, userCategory, userExt, phone, channel, env, packVersion, deviceID, packId, os))

struct RequestForcedBind : IRequesData {
    RequestText userId, guestUserId;
};
BOOST_DESCRIBE_STRUCT(RequestForcedBind, (), (userId, guestUserId))

// Data keys.
struct RequestList : IRequesData {
    std::vector<std::string> keys;
};
BOOST_DESCRIBE_STRUCT(RequestList, (), (keys))

// Data keys of another player.
struct RequestOtherList : IRequesData {
    int64_t uid = 0;
    std::vector<std::string> keys;
};
BOOST_DESCRIBE_STRUCT(RequestOtherList, (), (uid, keys))

// Data key -> the model's JSON text (each value sent as a JSON string).
struct RequestSendGameData : IRequesData {
    std::map<std::string, std::string> Datas;
};
BOOST_DESCRIBE_STRUCT(RequestSendGameData, (), (Datas))

struct CutoverLoginData : IRequesData {
    RequestText userId, guestUserId;
    int64_t guestUid = 0;
    bool keepGuestUserId = false;
    RequestText attachment;
};
BOOST_DESCRIBE_STRUCT(CutoverLoginData, (), (userId, guestUserId, guestUid, keepGuestUserId, attachment))

struct LoginOutData : IRequesData {
    int32_t mode = 0;
    RequestText userId;
};
BOOST_DESCRIBE_STRUCT(LoginOutData, (), (mode, userId))

struct UploadUserExtData : IRequesData {
    RequestText userExt;
};
BOOST_DESCRIBE_STRUCT(UploadUserExtData, (), (userExt))

}  // namespace GameFramework
