#pragma once
// Addresses of outside services named by settings: only https, or http to this
// machine (127.0.0.1, localhost, [::1]); no user information, no blanks, control
// characters, quotes or backslashes anywhere.
#include <string_view>

namespace GameFramework::ServiceAddress {

// scheme "://" host [":" port] [path]: the scheme and host, and whether the
// address has that form (the host a name, an IPv4 address or a bracketed IPv6
// address).
struct Url {
    std::string_view scheme, host;
    bool ok = false;
};
Url Split(std::string_view url);

// Letters, digits and inner hyphens in dot-separated labels.
bool IsHostName(std::string_view host);

// https, or http to this machine.
bool IsAllowed(std::string_view url);

}  // namespace GameFramework::ServiceAddress
