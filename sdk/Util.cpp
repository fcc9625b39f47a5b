/*
 * Turns the text payloads of platform callbacks into typed values and builds the shortened forms
 * of payloads and URLs used for logging. DataParse and DataParses log a redacted copy and then
 * parse the original, so redaction does not alter what callers receive. CallbackData parses its
 * payload once, when it is made; its getters turn the stored value into text first and parse that
 * text, so they share one set of conversion rules. Bad input shows up as nullopt, empty text, 0 or
 * false rather than as a parse exception.
 */
#include "sdk/Util.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "core/log/CLog.h"
#include "core/base/ObjectText.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {
namespace {

constexpr std::array<std::string_view, 8> kSecretKeys = {"userInfo", "userId",   "password", "unionPassword",
                                                         "token",    "msg",      "deviceId", "CdkCode"};

// The comparison is exact, case included, so a key has to be listed in the spelling the payload
// uses.
bool IsSecretKey(std::string_view key) {
    for (auto k : kSecretKeys)
        if (k == key) return true;
    return false;
}

void Redact(boost::json::value& v) {
    if (v.is_object()) {
        for (auto& [k, e] : v.as_object()) {
            // The whole value is replaced, even when it is an object or array; other values are
            // searched deeper. {"userId":7,"data":[{"token":"a"}]} becomes
            // {"userId":"<redacted>","data":[{"token":"<redacted>"}]}.
            if (IsSecretKey(k))
                e = "<redacted>";
            else
                Redact(e);
        }
    } else if (v.is_array()) {
        for (auto& e : v.as_array()) Redact(e);
    }
}

std::optional<boost::json::value> Parse(std::string_view data) {
    // Passing an error code makes malformed JSON a nullopt instead of an exception.
    boost::system::error_code ec;
    boost::json::value v = boost::json::parse(data, ec);
    if (ec) return std::nullopt;
    return v;
}

std::string_view TrimSpace(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Empty, or one or more "scheme:" ("https:", "jar:file:").
bool IsSchemeChain(std::string_view text) {
    const auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    bool start = true;
    for (char c : text) {
        if (start) {
            if (!alpha(c)) return false;
            start = false;
        } else if (c == ':') {
            start = true;
        } else if (!alpha(c) && !digit(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    // True after a ':' or for empty text, so "https:" passes and "https" does not. Since start
    // also demands a letter, "a::" fails at its second colon.
    return start;
}

// The "key=" of each '&'-separated piece that has a '=', joined by '&'.
void AppendKeys(std::string& out, std::string_view pieces) {
    bool first = true;
    // Running while start equals the size handles an empty last piece; the clamped amp then moves
    // start past the end and stops the loop. "a=1&b&c=2" gives "a=&c=": the piece without '=' is
    // left out whole.
    for (size_t start = 0; start <= pieces.size();) {
        const size_t amp = std::min(pieces.find('&', start), pieces.size());
        const std::string_view piece = pieces.substr(start, amp - start);
        if (const size_t eq = piece.find('='); eq != std::string_view::npos) {
            if (!first) out += '&';
            first = false;
            out.append(piece.substr(0, eq + 1));
        }
        start = amp + 1;
    }
}

void LogPayload(const char* prefix, std::string_view data) {
    // The level is checked first, so a payload is not parsed and serialized for a log line that
    // would be dropped.
    if (CLog::Passes(LogTAG::GameTAG1)) CLog::Log(std::string(prefix) + Util::RedactedPayload(data));
}

}  // namespace

std::string Util::RedactedPayload(std::string_view data) {
    auto v = Parse(data);
    // Text that isn't JSON has no keys to match, so a summary of it stands in.
    if (!v) return FileErrors::TextSummary(data);
    Redact(*v);
    return boost::json::serialize(*v);
}

std::string Util::RedactedUrl(std::string_view url) {
    const size_t tail = std::min(url.find_first_of("?#"), url.size());
    const std::string_view head = url.substr(0, tail);
    // The authority starts after "scheme://" ("jar:file://" and "//" too); without
    // that head it is taken to start at the beginning.
    size_t authority = 0;
    // The scheme check keeps a "//" further inside from being taken for the start: in "a/b//c" the
    // text before it holds a '/', so authority stays 0.
    if (const size_t slashes = head.find("//"); slashes != std::string_view::npos && IsSchemeChain(head.substr(0, slashes)))
        authority = slashes + 2;
    std::string out(head.substr(0, authority));
    std::string_view rest = head.substr(authority);
    // Searching from the back also drops an '@' inside the user part: "u@x:p@host" leaves "host".
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest.remove_prefix(at + 1);
    out += rest;
    // The query up to '#', then the fragment: keys only.
    for (size_t i = tail; i < url.size();) {
        const char mark = url[i];
        // A query ends at '#', which then starts the second round; a fragment runs to the end, so
        // a '?' inside it is not a new mark.
        const size_t end = mark == '?' ? std::min(url.find('#', i + 1), url.size()) : url.size();
        out += mark;
        AppendKeys(out, url.substr(i + 1, end - i - 1));
        i = end;
    }
    return out;
}

std::optional<boost::json::object> Util::DataParse(std::string_view data) {
    LogPayload("get callback data: ", data);
    auto v = Parse(data);
    // Valid JSON of another kind, such as "[1]", is refused like malformed text.
    if (!v || !v->is_object()) return std::nullopt;
    return std::move(v->as_object());
}

std::optional<std::vector<std::optional<boost::json::object>>> Util::DataParses(std::string_view data) {
    LogPayload("DataParses:get callback data: ", data);
    auto v = Parse(data);
    if (!v || !v->is_array()) return std::nullopt;
    std::vector<std::optional<boost::json::object>> out;
    for (auto& e : v->as_array()) {
        // An element that isn't an object keeps its place as nullopt, so positions match the
        // payload: [{"a":1},5] gives two entries, the second empty.
        if (e.is_object())
            out.emplace_back(std::move(e.as_object()));
        else
            out.emplace_back(std::nullopt);
    }
    return out;
}

std::optional<std::map<std::string, std::string>> Util::DataParseUserInfo(std::string_view data) {
    try {
        // This payload is not JSON but "{name=Ann, age=5}", so the braces at both ends are
        // stripped before it is split.
        std::string_view text = data;
        while (!text.empty() && text.front() == '{') text.remove_prefix(1);
        while (!text.empty() && text.back() == '{') text.remove_suffix(1);
        while (!text.empty() && text.front() == '}') text.remove_prefix(1);
        while (!text.empty() && text.back() == '}') text.remove_suffix(1);
        std::map<std::string, std::string> out;
        size_t start = 0;
        while (start <= text.size()) {
            const size_t comma = text.find(',', start);
            const std::string_view piece = text.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                              : comma - start);
            // The first '=' splits the piece, so "sign=a=b" gives "a=b" under "sign". Keys are
            // trimmed, values are kept as they are, and emplace lets the first of two equal keys
            // win. A piece without '=' is skipped, so a comma inside a value cuts that value
            // short.
            const size_t eq = piece.find('=');
            if (eq != std::string_view::npos)
                out.emplace(std::string(TrimSpace(piece.substr(0, eq))), std::string(piece.substr(eq + 1)));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        return out;
    } catch (const std::exception& e) {
        CLog::Error("解析登陆用户数据时发生错误Data=" + FileErrors::TextSummary(data) + "异常信息:" + e.what());
        return std::nullopt;
    }
}

std::pair<std::string, std::string> Util::GetCDNGroupURLByTeam(TeamType teamType, bool IsRelease) {
    const std::string sub = IsRelease ? "Release" : "Test";
    switch (teamType) {
        case TeamType::Team2: return {"app-2", IsRelease ? "release/qvn" : "test/qvn"};
        case TeamType::Team3: return {"app-3", sub};
        case TeamType::Team4: return {"ravelt", sub};
        case TeamType::Team5: return {"app-qe", sub};
        case TeamType::Team6: return {"app-lmo", sub};
        case TeamType::Team_wb: return {"app-wb", sub};
    }
    // A value outside the listed teams gets the same pair as Team3.
    return {"app-3", sub};
}

CallbackData::CallbackData(std::string_view payload) : data_(Util::DataParse(payload)) {}

// Numbers and strings end up alike, so 7 and "7" read the same through Int. Null gives empty text,
// as a missing key does, and an object or array gives its JSON.
std::string CallbackData::TextOf(const boost::json::value& value) {
    switch (value.kind()) {
        case boost::json::kind::string: return std::string(value.get_string());
        case boost::json::kind::bool_: return value.get_bool() ? "True" : "False";
        case boost::json::kind::int64: return std::to_string(value.get_int64());
        case boost::json::kind::uint64: return std::to_string(value.get_uint64());
        case boost::json::kind::double_: return ToText(value.get_double());
        case boost::json::kind::null: return {};
        default: return boost::json::serialize(value);
    }
}

std::string CallbackData::Text(std::string_view key) const {
    if (!data_) return {};
    const auto* v = data_->if_contains(key);
    return v ? TextOf(*v) : std::string();
}

namespace {

template <class I>
std::optional<I> ParseDecimal(std::string_view text) {
    text = TrimSpace(text);
    // std::from_chars accepts a leading '-' but not a '+', so the plus is removed by hand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    I out = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // The whole text must be consumed and fit the type: " +12 " gives 12, "12a" gives nullopt, and
    // "3000000000" fails as int32_t but parses as int64_t.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<int32_t> CallbackData::TryParseInt(std::string_view text) { return ParseDecimal<int32_t>(text); }

std::optional<int64_t> CallbackData::TryParseLong(std::string_view text) { return ParseDecimal<int64_t>(text); }

int32_t CallbackData::ParseInt(std::string_view text) { return TryParseInt(text).value_or(0); }

bool CallbackData::ParseBool(std::string_view text) {
    text = TrimSpace(text);
    // The length test also bounds the indexing below. Case is ignored, so the "True" that TextOf
    // writes for a JSON true is accepted; "1" is false.
    if (text.size() != 4) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < 4; ++i)
        if (lower(text[i]) != "true"[i]) return false;
    return true;
}

// A 0 can mean a real 0, a missing key, or a text that is unreadable or out of range.
int32_t CallbackData::Int(std::string_view key) const { return ParseInt(Text(key)); }

int64_t CallbackData::Long(std::string_view key) const { return TryParseLong(Text(key)).value_or(0); }

bool CallbackData::Bool(std::string_view key) const { return ParseBool(Text(key)); }

}  // namespace GameFramework
