#include "net/server/HttpProtocolType.h"

#include <array>

namespace GameFramework {

namespace HttpProtocolTable {

constexpr std::array<HttpProtocol::Entry, 19> kEntries{{
    {1, "Heart", nullptr},
    {2, "ServerTime", "/sys/nowTime"},
    {3, "Login", "/auth/login"},
    {4, "UpLoadPlayerData", "/data/private/update"},
    {5, "GetAllPlayerData", "/data/private/getall"},
    {6, "GetPlayerData", "/data/private/get"},
    {7, "DeletePlayerData", "/data/private/delete"},
    {8, "GetOtherPlayerData", "/data/visit/get"},
    {9, "UploadCommonData", "/data/public/update"},
    {10, "GetCommonData", "/data/public/get"},
    {11, "DeleteCommonData", "/data/public/delete"},
    {12, "Version", "/data/private/version"},
    {13, "UserIsExists", "/data/private/exists"},
    {14, "CutoverLogin", "/data/bind"},
    {15, "LoginOut", "/data/unreg"},
    {16, "UploadUserExt", "/data/user/ext"},
    {17, "LoginForcedBind", "/auth/unsafe/bind"},
    {18, "DataUploaded", "/data/user/uploaded"},
    {19, "GetUserAttachment", "/data/attachment/get"},
}};

}  // namespace HttpProtocolTable

std::span<const HttpProtocol::Entry> HttpProtocol::Table() { return HttpProtocolTable::kEntries; }

const HttpProtocol::Entry* HttpProtocol::Find(int32_t id) {
    if (id < 1 || id > static_cast<int32_t>(HttpProtocolTable::kEntries.size())) return nullptr;
    return &HttpProtocolTable::kEntries[static_cast<size_t>(id - 1)];
}

const char* HttpProtocol::Path(int32_t id) {
    const Entry* e = Find(id);
    return e ? e->path : nullptr;
}

std::string HttpProtocol::Name(int32_t id) {
    const Entry* e = Find(id);
    return e ? std::string(e->name) : std::to_string(id);
}

}  // namespace GameFramework
