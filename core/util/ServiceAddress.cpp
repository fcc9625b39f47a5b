/*
 * Decides whether an address may be used by taking it apart and checking the pieces. IsAllowed
 * runs Split first and looks at scheme and host only once ok is set; Split hands an unbracketed
 * host on to IsHostName. The parts are views into the caller's text, so that text must outlive the
 * Url.
 */
#include "core/util/ServiceAddress.h"

namespace GameFramework::ServiceAddress {

namespace ServiceAddressDetail {
bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

}  // namespace ServiceAddressDetail

bool IsHostName(std::string_view host) {
    using ServiceAddressDetail::IsAlnum;
    if (host.empty() || host.size() > 253) return false;
    size_t start = 0;
    // The "<=" gives a final dot one more round with an empty label, so "a." is refused just like
    // "a..b".
    while (start <= host.size()) {
        const size_t dot = host.find('.', start);
        const std::string_view label = host.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        if (label.empty() || label.size() > 63 || !IsAlnum(label.front()) || !IsAlnum(label.back())) return false;
        for (char c : label)
            if (!IsAlnum(c) && c != '-') return false;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return true;
}

// scheme "://" host [":" port] [path]; the host a name, an IPv4 address (a name
// by these rules) or a bracketed IPv6 address; no user information, no spaces or
// control characters anywhere.
Url Split(std::string_view url) {
    // ok turns true only at the very end. An early return can leave scheme or host already filled,
    // so test ok before reading them.
    Url out;
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7F || c == '"' || c == '\\') return out;
    const size_t sep = url.find("://");
    if (sep == std::string_view::npos) return out;
    out.scheme = url.substr(0, sep);
    std::string_view rest = url.substr(sep + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) return out;
    std::string_view hostPort = authority;
    std::string_view port;
    if (!hostPort.empty() && hostPort.front() == '[') {
        const size_t close = hostPort.find(']');
        if (close == std::string_view::npos) return out;
        out.host = hostPort.substr(0, close + 1);
        port = hostPort.substr(close + 1);
        if (!port.empty() && port.front() != ':') return out;
    } else {
        const size_t colon = hostPort.find(':');
        out.host = hostPort.substr(0, colon);
        if (colon != std::string_view::npos) port = hostPort.substr(colon);
        if (!IsHostName(out.host)) return out;
    }
    // The port still carries its colon here, which tells "host" (no port, accepted) from "host:"
    // (empty port, refused).
    if (!port.empty()) {
        port.remove_prefix(1);
        if (port.empty() || port.size() > 5) return out;
        for (char c : port)
            if (c < '0' || c > '9') return out;
    }
    out.ok = true;
    return out;
}

bool IsAllowed(std::string_view url) {
    const Url u = Split(url);
    if (!u.ok) return false;
    // The comparison is exact, so a scheme in capitals is not accepted.
    if (u.scheme == "https") return true;
    return u.scheme == "http" && (u.host == "127.0.0.1" || u.host == "localhost" || u.host == "[::1]");
}

}  // namespace GameFramework::ServiceAddress
