#include "net/DomainTable.h"

#include <boost/describe.hpp>
#include <stdexcept>

#include "core/log/CLog.h"
#include "core/settings/FrameworkSettings.h"
#include "core/util/ServiceAddress.h"
#include "serialization/files/FileCryptoHelper.h"
#include "serialization/files/FileManager.h"
#include "serialization/json/Json.h"

namespace GameFramework {

BOOST_DESCRIBE_STRUCT(DomainConfig, (), (id, GN, BN, D, TD, RD))
BOOST_DESCRIBE_STRUCT(DomainData, (), (Datas))

namespace DomainTable {

namespace {

std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text.substr(0, 64)) out += (c < ' ' || c >= 0x7F) ? '?' : static_cast<char>(c);
    return out;
}

}  // namespace

bool IsAllowedAddress(std::string_view url) { return ServiceAddress::IsAllowed(url); }

bool IsAllowedDomainValue(std::string_view value) {
    if (value.empty()) return true;
    if (value.find("://") != std::string_view::npos) {
        const ServiceAddress::Url u = ServiceAddress::Split(value);
        return u.ok && (u.scheme == "http" || u.scheme == "https");
    }
    return ServiceAddress::IsHostName(value);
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
