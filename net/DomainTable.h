#pragma once
// The reader of the downloaded domain table and its address: the table is the
// JSON object {"Datas": [rows]} enciphered whole under the file key; the address is
// the framework setting "DomainTable.Address", Base64 of its enciphered bytes.
// The table steers which servers the SDK layer talks to, so a row whose TD or RD is
// neither empty, an http(s) address nor a host name is dropped (one warning naming
// its id); no other table content is logged.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/lifecycle/DomainData.h"

namespace GameFramework {

namespace DomainTable {

inline constexpr const char* kAddressSetting = "DomainTable.Address";

// Deciphers, parses and checks the rows; throws std::runtime_error with the reason
// when the bytes are no table.
DomainData Read(std::span<const uint8_t> bytes);
// Deciphers the bytes under the file key into text; throws when they are no
// ciphertext of it.
std::string Decipher(std::span<const uint8_t> bytes);
// Parses and checks a deciphered text (as Read).
DomainData Parse(const std::string& text);

// The address of the setting, deciphered; empty when unset, undecodable or refused.
std::string Address();
// Only https, or http to the loopback host; no user information.
bool IsAllowedAddress(std::string_view url);
// Empty, an http(s) address or a host name.
bool IsAllowedDomainValue(std::string_view value);
// Standard Base64 (padding optional); none on any other character.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

}  // namespace DomainTable

}  // namespace GameFramework
