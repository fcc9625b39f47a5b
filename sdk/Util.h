#pragma once
// The SDK layer's utilities: reading the platform's callback payloads, the login
// user's key-value text form, and the content-delivery group of a maker team. The
// login-user record and its file are in net/LoginUserData.h (the same namespace).
//
// Payload log lines never carry secrets or player ids: "get callback data: " and
// every other callback line is followed by the payload with the values of
// "userInfo", "userId", "token", "password", "unionPassword", "msg", "deviceId" and
// "CdkCode" (at any depth) replaced by "<redacted>"; a payload that is not JSON is
// written as its length alone, "len=<bytes>" (a digest of a short id gives the id
// back).
#include <boost/json.hpp>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/base/TeamType.h"

namespace GameFramework {

struct Plugin {
    std::string appId;
    std::string version;
};

namespace Util {

// The whole text as one JSON object; none for another JSON value or not JSON.
std::optional<boost::json::object> DataParse(std::string_view data);
// The whole text as a JSON array: each element's object, or none for an element
// that is not one; none when the text is not a JSON array.
std::optional<std::vector<std::optional<boost::json::object>>> DataParses(std::string_view data);
// The key-value form {key=value, ...}: keys trimmed, values as written, the first
// occurrence of a key wins, pieces without "=" skipped.
std::optional<std::map<std::string, std::string>> DataParseUserInfo(std::string_view data);
// (group, sub-path) of a team's content-delivery folder.
std::pair<std::string, std::string> GetCDNGroupURLByTeam(TeamType teamType, bool IsRelease);

// The payload as it may be logged (see above).
std::string RedactedPayload(std::string_view data);
// An address as it may be logged: no user information (everything from the start
// of the authority through the last '@' before the query is dropped) and no query
// or fragment values (each "key=value" piece keeps "key=", a piece without '='
// may be a bare value and is dropped): "https://u:p@h/x?token=T&a=1#s" is written
// "https://h/x?token=&a=#". Any text gives an answer; the rest of it is kept.
std::string RedactedUrl(std::string_view url);

}  // namespace Util

// One payload read as callbacks read it: a key's value as its text form (a text
// unchanged, an integer in decimal, true and false as "True" and "False"); a missing
// key, a null value, and every key of a payload that is not a JSON object read as
// the empty text.
class CallbackData {
public:
    explicit CallbackData(std::string_view payload);

    bool IsObject() const { return data_.has_value(); }
    std::string Text(std::string_view key) const;
    // Decimal parsing of the text; 0 when it does not parse.
    int32_t Int(std::string_view key) const;
    // The same as a 64-bit integer; 0 when it does not parse.
    int64_t Long(std::string_view key) const;
    // "True" or "False" in any letter case; false when it does not parse.
    bool Bool(std::string_view key) const;

    static std::string TextOf(const boost::json::value& value);
    static int32_t ParseInt(std::string_view text);
    // Decimal digits, with blanks around them and a leading sign allowed; none when
    // the text does not read as an integer of the type's range.
    static std::optional<int32_t> TryParseInt(std::string_view text);
    static std::optional<int64_t> TryParseLong(std::string_view text);
    static bool ParseBool(std::string_view text);

private:
    std::optional<boost::json::object> data_;
};

}  // namespace GameFramework
