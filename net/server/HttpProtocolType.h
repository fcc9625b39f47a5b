#pragma once
// The game server's operations: one id each, bound to a fixed path under the
// server's base address (the path is appended with no separator). An operation
// sent without a body goes out as a GET, one with a body as a POST.
#include <cstdint>
#include <span>
#include <string>

namespace GameFramework {

enum class HttpProtocolType : int32_t {
    Heart = 1,
    ServerTime = 2,
    Login = 3,
    UpLoadPlayerData = 4,
    GetAllPlayerData = 5,
    GetPlayerData = 6,
    DeletePlayerData = 7,
    GetOtherPlayerData = 8,
    UploadCommonData = 9,
    GetCommonData = 10,
    DeleteCommonData = 11,
    Version = 12,
    UserIsExists = 13,
    CutoverLogin = 14,
    LoginOut = 15,
    UploadUserExt = 16,
    LoginForcedBind = 17,
    DataUploaded = 18,
    GetUserAttachment = 19,
};

namespace HttpProtocol {

// One row of the protocol table.
struct Entry {
    int32_t id;
    const char* name;
    // Null for an operation without a path (Heart).
    const char* path;
};

// Every operation, in id order.
std::span<const Entry> Table();
// The row of the id, or null for an id outside the table.
const Entry* Find(int32_t id);
// The path of the id ("/sys/nowTime"), or null when it has none.
const char* Path(int32_t id);
// The member name of the id ("ServerTime"); an id outside the table as its number.
std::string Name(int32_t id);

constexpr int32_t Id(HttpProtocolType type) { return static_cast<int32_t>(type); }

}  // namespace HttpProtocol

}  // namespace GameFramework
