/*
 * Holds the text side of the flat JSON writers: one static builder for each writer, and the steps
 * that append keys, texts and numbers. AppendText checks a text first and makes a mended copy only
 * when some byte is not valid UTF-8.
 */
#include "ads_analytics/report/NewReportJsonProperties.h"

#include "serialization/json/JsonText.h"

namespace GameFramework {

namespace {
// The length of the well-formed UTF-8 sequence at text[i], or 0.
size_t SequenceAt(std::string_view text, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = at(i);
    if (c < 0x80) return 1;
    size_t n;
    // Some lead bytes narrow the second byte's range. E0 80 80, an overlong form, fails because E0
    // needs at least A0; F4 90 fails because it would pass U+10FFFF.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    // Must come before the reads below, as at() does not check its index.
    if (i + n > text.size()) return 0;
    if (at(i + 1) < lo || at(i + 1) > hi) return 0;
    for (size_t k = 2; k < n; ++k)
        if (at(i + k) < 0x80 || at(i + k) > 0xBF) return 0;
    return n;
}
}  // namespace

namespace ReportJsonWriter {

std::string& Builder() {
    static std::string builder;
    return builder;
}

bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t n = SequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

void AppendText(std::string& out, std::string_view text) {
    if (IsUtf8(text)) {
        JsonText::AppendQuoted(out, text);
        return;
    }
    // Each byte that starts no well-formed sequence becomes U+FFFD.
    std::string mended;
    mended.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size();) {
        const size_t n = SequenceAt(text, i);
        if (n == 0) {
            mended.append("\xEF\xBF\xBD");
            // Skipping one byte only keeps what follows: E4 41 becomes U+FFFD and then "A".
            ++i;
        } else {
            mended.append(text.data() + i, n);
            i += n;
        }
    }
    JsonText::AppendQuoted(out, mended);
}

// The name goes out unescaped, so it must hold no quote, backslash or control character.
void AppendKey(std::string& out, const char* name) {
    out.push_back('"');
    out.append(name);
    out.append("\":");
}

void AppendInt(std::string& out, int32_t v) { JsonText::AppendNumber(out, v); }

}  // namespace ReportJsonWriter

std::string& ReportHelper::Builder() {
    static std::string builder;
    return builder;
}

}  // namespace GameFramework
