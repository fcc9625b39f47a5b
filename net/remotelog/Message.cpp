/*
 * Turns a batch of collected lines into JSON text and keeps that text valid UTF-8 whatever bytes
 * the fields hold. Utf8Step decides what counts as a well-formed character, and the escaping,
 * cutting and repairing functions all ask it, so they agree on where a character ends. ToJson
 * writes the object by hand into one string and sends each text field through AppendJsonString. No
 * state is kept between calls.
 */
#include "net/remotelog/Message.h"

#include <charconv>
#include <cstdint>

namespace GameFramework {

namespace RemoteLogTextDetail {

constexpr char kHex[] = "0123456789abcdef";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The bytes of the UTF-8 character at p: (length, true) for a well-formed one, else
// (length of its longest malformed part, at least 1, false).
struct Step {
    size_t length;
    bool valid;
};
// Needs p < end, since the first byte is read unchecked. For E2 82 41 the result is (2, false):
// 0x41 cannot be a third byte, so the caller steps over two bytes and meets the A as a character
// of its own.
inline Step Utf8Step(const unsigned char* p, const unsigned char* end) {
    const unsigned c = p[0];
    size_t need;
    unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        need = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
        // Continuation bytes, C0, C1 and F5 to FF cannot start a character, so such a byte counts
        // alone.
        return {1, false};
    }
    size_t i = 1;
    for (; i < need; ++i) {
        // A text that ends inside a character yields the bytes that are there, at least 1, so the
        // callers' loops keep moving.
        if (p + i >= end) return {i, false};
        const unsigned b = p[i];
        if (i == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) return {i, false};
    }
    return {need, true};
}

}  // namespace RemoteLogTextDetail

namespace RemoteLogText {

void AppendJsonString(std::string& out, std::string_view text) {
    using namespace RemoteLogTextDetail;
    out.push_back('"');
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    const auto* run = p;  // start of the bytes not yet copied
    auto flush = [&](const unsigned char* upTo) {
        out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(upTo - run));
    };
    while (p < end) {
        const unsigned c = *p;
        if (c >= 0x20 && c < 0x80 && c != '"' && c != '\\') {
            ++p;
            continue;
        }
        if (c >= 0x80) {
            const Step s = Utf8Step(p, end);
            // A well-formed character stays in the pending run and is copied with it later.
            if (s.valid) {
                p += s.length;
                continue;
            }
            flush(p);
            out.append(kReplacement);
            p += s.length;
            // The run restarts behind the malformed bytes; otherwise the next flush would copy
            // them after their replacement.
            run = p;
            continue;
        }
        flush(p);
        switch (c) {
            case '"': out.append("\\\""); break;
            case '\\': out.append("\\\\"); break;
            case '\n': out.append("\\n"); break;
            case '\r': out.append("\\r"); break;
            case '\t': out.append("\\t"); break;
            case '\b': out.append("\\b"); break;
            case '\f': out.append("\\f"); break;
            default: {
                const char esc[6] = {'\\', 'u', '0', '0', kHex[c >> 4], kHex[c & 0xF]};
                out.append(esc, sizeof esc);
            }
        }
        ++p;
        run = p;
    }
    flush(p);
    out.push_back('"');
}

// Looks at the first byte behind the cut and, if that is a continuation byte, walks back to its
// lead. For 61 E2 82 AC and a limit of 3, byte 3 is AC, the walk stops at E2 (index 1), and 1 + 3
// passes the limit, so the result is 1.
size_t CharBoundaryPrefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    if ((byte(maxBytes) & 0xC0) != 0x80) return maxBytes;  // the cut falls before a character
    // Back to the lead byte of the character the cut falls into (at most 3 bytes).
    size_t lead = maxBytes;
    while (lead > 0 && maxBytes - lead < 3 && (byte(lead) & 0xC0) == 0x80) --lead;
    if ((byte(lead) & 0xC0) != 0xC0) return maxBytes;  // stray continuation bytes
    const unsigned c = byte(lead);
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    // A well-formed character that would pass the limit is left out whole.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    // The bound is the end of the text, not the cut, so a character that crosses the limit is
    // judged whole. With C3 A9 80 and a limit of 2, the character ends exactly at the cut and 2 is
    // returned.
    const RemoteLogTextDetail::Step s = RemoteLogTextDetail::Utf8Step(p + lead, p + text.size());
    if (lead + length > maxBytes && s.valid) return lead;
    // A malformed one: its bytes are characters of their own.
    return maxBytes;
}

// Quotes and control characters pass unchanged, unlike in AppendJsonString. The result can be
// longer than the input, as a lone FF becomes three bytes.
std::string ValidUtf8(std::string_view text) {
    using namespace RemoteLogTextDetail;
    std::string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        if (*p < 0x80) {
            out.push_back(static_cast<char>(*p++));
            continue;
        }
        const Step s = Utf8Step(p, end);
        if (s.valid)
            out.append(reinterpret_cast<const char*>(p), s.length);
        else
            out.append(kReplacement);
        p += s.length;
    }
    return out;
}

}  // namespace RemoteLogText

void Message::Dispose() {
    uuid.clear();
    data.clear();
}

std::string Message::ToJson() const {
    using RemoteLogText::AppendJsonString;
    // Only a guess to save reallocations: a control character can grow from one byte to six, and
    // the string then grows by itself.
    size_t estimate = 32 + uuid.size();
    for (const MsgLogData& line : data)
        estimate += 96 + line.time.size() + line.appver.size() + line.pkg.size() + line.dev_id.size() +
                    line.message.size() + line.message.size() / 8 + line.zel_id.size();
    std::string out;
    out.reserve(estimate);
    out.append("{\"uuid\":");
    AppendJsonString(out, uuid);
    out.append(",\"data\":[");
    for (size_t i = 0; i < data.size(); ++i) {
        const MsgLogData& line = data[i];
        if (i) out.push_back(',');
        // The keys are literals, so a field added to MsgLogData reaches the posted text only when
        // it is written here too.
        out.append("{\"time\":");
        AppendJsonString(out, line.time);
        out.append(",\"appver\":");
        AppendJsonString(out, line.appver);
        out.append(",\"pkg\":");
        AppendJsonString(out, line.pkg);
        out.append(",\"dev_id\":");
        AppendJsonString(out, line.dev_id);
        out.append(",\"message\":");
        AppendJsonString(out, line.message);
        out.append(",\"zel_id\":");
        AppendJsonString(out, line.zel_id);
        out.append(",\"seq\":");
        // The longest int32_t, -2147483648, takes 11 characters, so the conversion cannot run out
        // of room. to_chars writes no terminator; the length comes from r.ptr.
        char digits[16];
        const auto r = std::to_chars(digits, digits + sizeof digits, line.seq);
        out.append(digits, static_cast<size_t>(r.ptr - digits));
        out.push_back('}');
    }
    out.append("]}");
    return out;
}

}  // namespace GameFramework
