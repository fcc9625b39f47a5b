#include "net/DomainTable.h"

#include <boost/describe.hpp>
#include <stdexcept>

#include "core/log/CLog.h"
#include "core/settings/FrameworkSettings.h"
#include "serialization/files/FileCryptoHelper.h"
#include "serialization/files/FileManager.h"
#include "serialization/json/Json.h"

namespace GameFramework {

BOOST_DESCRIBE_STRUCT(DomainConfig, (), (id, GN, BN, D, TD, RD))
BOOST_DESCRIBE_STRUCT(DomainData, (), (Datas))

namespace DomainTable {

namespace {

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) return false;
    size_t start = 0;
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

struct Url {
    std::string_view scheme, host;
    bool ok = false;
};

// scheme "://" host [":" port] [path]; the host a name, an IPv4 address (a name
// by these rules) or a bracketed IPv6 address; no user information, no spaces or
// control characters anywhere.
Url SplitUrl(std::string_view url) {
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
    if (!port.empty()) {
        port.remove_prefix(1);
        if (port.empty() || port.size() > 5) return out;
        for (char c : port)
            if (c < '0' || c > '9') return out;
    }
    out.ok = true;
    return out;
}

std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text.substr(0, 64)) out += (c < ' ' || c >= 0x7F) ? '?' : static_cast<char>(c);
    return out;
}

}  // namespace

bool IsAllowedAddress(std::string_view url) {
    const Url u = SplitUrl(url);
    if (!u.ok) return false;
    if (u.scheme == "https") return true;
    return u.scheme == "http" && (u.host == "127.0.0.1" || u.host == "localhost" || u.host == "[::1]");
}

bool IsAllowedDomainValue(std::string_view value) {
    if (value.empty()) return true;
    if (value.find("://") != std::string_view::npos) {
        const Url u = SplitUrl(value);
        return u.ok && (u.scheme == "http" || u.scheme == "https");
    }
    return IsHostName(value);
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else return std::nullopt;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>(acc >> bits));
        }
    }
    if (bits >= 6) return std::nullopt;  // one stray character
    return out;
}

std::string Address() {
    if (!FrameworkSettings::Has(kAddressSetting)) return {};
    const std::string encoded = FrameworkSettings::Get(kAddressSetting);
    if (encoded.empty()) return {};
    const auto bytes = DecodeBase64(encoded);
    if (!bytes || bytes->empty()) return {};
    std::string address = Tools::FileManager::Instance().DecryptString(*bytes);
    return IsAllowedAddress(address) ? address : std::string();
}

DomainData Parse(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || text[first] != '{') throw std::runtime_error("not a JSON object");
    std::optional<DomainData> table = Json::ToObject<DomainData>(text);
    if (!table) throw std::runtime_error("not a domain table");
    std::vector<DomainConfig> kept;
    kept.reserve(table->Datas.size());
    for (DomainConfig& row : table->Datas) {
        if (IsAllowedDomainValue(row.TD.value_or("")) && IsAllowedDomainValue(row.RD.value_or(""))) {
            kept.push_back(std::move(row));
        } else {
            CLog::Warning("加载域名表：丢弃不合规的行 id[" + Printable(row.id.value_or("")) + "]");
        }
    }
    table->Datas = std::move(kept);
    return std::move(*table);
}

std::string Decipher(std::span<const uint8_t> bytes) { return FileCryptoHelper::DecryptToString(bytes); }

DomainData Read(std::span<const uint8_t> bytes) { return Parse(Decipher(bytes)); }

}  // namespace DomainTable

}  // namespace GameFramework
