// Fuzz target: the analytics record writer. The input is split at zero bytes into
// text values for a game_complete record's text properties (in declaration order)
// and its game name; the first bytes of the input also set a few optional ints.
// Whatever the bytes, the record's JSON parses with a strict parser, its keys come
// in declaration order with game_name last, and every text reads back as written,
// each byte that starts no well-formed UTF-8 sequence read as U+FFFD.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ads_analytics/report/JsonProperties.h"

namespace {

using namespace GameFramework;
using Record = JsonProperties::game_complete;

// The text as a strict UTF-8 decoder with replacement reads it.
std::string Mended(std::string_view s) {
    std::string out;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        const unsigned char c = b(i);
        size_t n = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            n = 1;
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            n = 2;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 3;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 4;
            cp = c & 0x07;
        }
        bool ok = n > 0 && i + n <= s.size();
        for (size_t k = 1; ok && k < n; ++k) {
            if ((b(i + k) & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (b(i + k) & 0x3F);
        }
        static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out += "\xEF\xBF\xBD";
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    Record record;
    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        const size_t end = input.find('\0', start);
        pieces.push_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    size_t next = 0;
    size_t ints = 0;
    for (const auto& p : Record::Properties()) {
        if (p.kind == ReportPropertyKind::Text && next < pieces.size()) record.*p.text = std::string(pieces[next++]);
        if (p.kind == ReportPropertyKind::Int && ints < size && data[ints] % 3 == 0)
            record.*p.number = static_cast<int32_t>(data[ints] * 16777619u);
        if (p.kind == ReportPropertyKind::Int) ++ints;
    }
    if (next < pieces.size()) record.game_name = std::string(pieces[next]);

    const std::string json = record.ToJson();
    std::vector<std::pair<std::string, std::string>> expected;  // key, text ("" for an int)
    for (const auto& p : Record::Properties()) {
        if (p.kind == ReportPropertyKind::Text && !(record.*p.text).empty())
            expected.emplace_back(p.name, Mended(record.*p.text));
        if (p.kind == ReportPropertyKind::Int && record.*p.number) expected.emplace_back(p.name, std::string());
    }
    if (!record.game_name.empty()) expected.emplace_back("game_name", Mended(record.game_name));
    if (expected.empty()) {
        if (!json.empty()) std::abort();
        return 0;
    }
    nlohmann::ordered_json tree;
    try {
        tree = nlohmann::ordered_json::parse(json);
    } catch (const std::exception&) {
        std::abort();
    }
    if (!tree.is_object() || tree.size() != expected.size()) std::abort();
    size_t i = 0;
    for (const auto& [key, value] : tree.items()) {
        if (key != expected[i].first) std::abort();
        if (value.is_string() ? value.get<std::string>() != expected[i].second : !value.is_number_integer()) std::abort();
        ++i;
    }
    return 0;
}
