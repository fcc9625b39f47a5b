#pragma once
// The login user record and its enciphered file "LoginUserInfo.txt" in the user data
// folder: the record's JSON object (one member per field, in field order, a field
// without text as null; the password is never stored, always null), UTF-8,
// enciphered whole with XXTEA under the framework settings' file key (the
// enciphered-file store's file role: without that key nothing is read or written).
// The file is replaced atomically. One that cannot be read or does not decipher to a
// JSON object reads as none, with an error line, and is kept aside as
// "LoginUserInfo.txt.bad" (FileManager::KeepUnreadable), so the next save does not
// replace the stored login. Without the file key it is neither read nor moved.
#include <optional>
#include <string>

#include "sdk/LoginUser.h"
#include "sdk/Util.h"
#include "sdk/android/AndroidCallMacros.h"

namespace GameFramework {

namespace Util {

inline constexpr const char* SaveFileName = "LoginUserInfo.txt";

// The record of the key-value user text; none (with a log line) for an empty text
// or one that does not parse. Missing keys read as the empty text.
std::optional<LoginUserData> ResolveUserInfo(const SdkText& userStr);
std::string LoginUserInfoPath();
std::optional<LoginUserData> ReadLoginUserInfo();
// True when the file was replaced.
bool SaveLoginUserInfo(const LoginUserData& data);
void DeleteLoginInfo();
void DeleteSDKCashInfo();

// The file's JSON text for a record, and a record from deciphered file bytes
// (none when they are not a JSON object).
std::string LoginUserJson(const LoginUserData& data);
std::optional<LoginUserData> LoginUserFromJson(std::string_view text);

}  // namespace Util
}  // namespace GameFramework
