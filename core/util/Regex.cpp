#include "core/util/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>
#include <stdexcept>

namespace GameFramework {
namespace {

// Length in bytes of the UTF-8 sequence starting at text[i] (1 for a stray byte).
size_t CharLength(std::string_view text, size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t len = 1;
    if (c >= 0xF0) len = 4;
    else if (c >= 0xE0) len = 3;
    else if (c >= 0xC0) len = 2;
    size_t k = 1;
    while (k < len && i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80) ++k;
    return k;
}

}  // namespace

Regex::Regex(std::string_view pattern) {
    pcre2_compile_context* cctx = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(cctx, PCRE2_NEWLINE_LF);
    int err = 0;
    PCRE2_SIZE errOffset = 0;
    code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                          PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &err, &errOffset, cctx);
    pcre2_compile_context_free(cctx);
    if (!code_) {
        PCRE2_UCHAR msg[256];
        pcre2_get_error_message(err, msg, sizeof msg);
        throw std::invalid_argument("Invalid pattern '" + std::string(pattern) + "' at offset " +
                                    std::to_string(errOffset) + ": " + reinterpret_cast<const char*>(msg));
    }
    jit_ = pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE) == 0;
    uint32_t captures = 0;
    pcre2_pattern_info(code_, PCRE2_INFO_CAPTURECOUNT, &captures);
    groupCount_ = captures + 1;
    matchData_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    if (!matchData_) {
        pcre2_code_free(code_);
        throw std::bad_alloc();
    }
}

Regex::~Regex() {
    pcre2_match_data_free(matchData_);
    pcre2_code_free(code_);
}

bool Regex::NextMatch(std::string_view text, size_t& start, Match& m) const {
    if (start > text.size()) return false;
    const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start, 0, matchData_, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc < 0) {
        PCRE2_UCHAR msg[256];
        pcre2_get_error_message(rc, msg, sizeof msg);
        throw std::runtime_error(std::string("Regular expression match failed: ") + reinterpret_cast<const char*>(msg));
    }
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(matchData_);
    static_assert(sizeof(PCRE2_SIZE) == sizeof(size_t) && PCRE2_UNSET == static_cast<PCRE2_SIZE>(npos));
    m.text = text;
    m.ovector = ov;
    m.groupCount = groupCount_;
    m.index = ov[0];
    m.length = ov[1] > ov[0] ? ov[1] - ov[0] : 0;
    const size_t end = m.index + m.length;
    if (m.length == 0) {
        // An empty match: the next search begins one character further on.
        start = end < text.size() ? end + CharLength(text, end) : text.size() + 1;
    } else {
        start = end;
    }
    return true;
}

bool Regex::IsMatch(std::string_view text) const {
    const int rc = pcre2_match(code_, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, matchData_, nullptr);
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc < 0) throw std::runtime_error("Regular expression match failed.");
    return true;
}

size_t Regex::Count(std::string_view text) const {
    size_t n = 0;
    ForEachMatch(text, [&](const Match&) {
        ++n;
        return true;
    });
    return n;
}

std::vector<std::string> Regex::Split(std::string_view text) const {
    std::vector<std::string> parts;
    size_t prev = 0;
    ForEachMatch(text, [&](const Match& m) {
        parts.emplace_back(text.substr(prev, m.index - prev));
        prev = m.index + m.length;
        for (uint32_t g = 1; g < m.groupCount; ++g)
            if (m.GroupMatched(g)) parts.emplace_back(m.Group(g));
        return true;
    });
    parts.emplace_back(text.substr(prev));
    return parts;
}

void Regex::AppendSubstitution(std::string& out, const Match& m, std::string_view rep) const {
    size_t i = 0;
    while (i < rep.size()) {
        const size_t dollar = rep.find('$', i);
        if (dollar == std::string_view::npos) {
            out.append(rep.substr(i));
            return;
        }
        out.append(rep.substr(i, dollar - i));
        i = dollar + 1;
        if (i >= rep.size()) {
            out.push_back('$');
            return;
        }
        const char c = rep[i];
        if (c >= '0' && c <= '9') {
            // All the digits name the group; a number that is no group keeps "$" as text.
            size_t j = i;
            uint64_t num = 0;
            while (j < rep.size() && rep[j] >= '0' && rep[j] <= '9') {
                if (num < 100000000) num = num * 10 + static_cast<uint64_t>(rep[j] - '0');
                ++j;
            }
            if (num < groupCount_) {
                out.append(m.Group(static_cast<uint32_t>(num)));
                i = j;
            } else {
                out.push_back('$');
            }
            continue;
        }
        switch (c) {
            case '$': out.push_back('$'); ++i; continue;
            case '&': out.append(m.Value()); ++i; continue;
            case '`': out.append(m.text.substr(0, m.index)); ++i; continue;
            case '\'': out.append(m.text.substr(m.index + m.length)); ++i; continue;
            case '+': out.append(m.Group(groupCount_ - 1)); ++i; continue;
            case '_': out.append(m.text); ++i; continue;
            case '{': {
                const size_t close = rep.find('}', i + 1);
                if (close != std::string_view::npos && close > i + 1) {
                    const std::string_view name = rep.substr(i + 1, close - i - 1);
                    int number = -1;
                    if (name.find_first_not_of("0123456789") == std::string_view::npos) {
                        if (name.size() <= 9) number = std::stoi(std::string(name));
                    } else {
                        const std::string n(name);
                        number = pcre2_substring_number_from_name(code_, reinterpret_cast<PCRE2_SPTR>(n.c_str()));
                    }
                    if (number >= 0 && static_cast<uint32_t>(number) < groupCount_) {
                        out.append(m.Group(static_cast<uint32_t>(number)));
                        i = close + 1;
                        continue;
                    }
                }
                out.push_back('$');
                continue;
            }
            default: out.push_back('$'); continue;
        }
    }
}

std::string Regex::Replace(std::string_view text, std::string_view replacement) const {
    std::string out;
    size_t prev = 0;
    ForEachMatch(text, [&](const Match& m) {
        out.append(text.substr(prev, m.index - prev));
        AppendSubstitution(out, m, replacement);
        prev = m.index + m.length;
        return true;
    });
    if (prev == 0 && out.empty()) return std::string(text);
    out.append(text.substr(prev));
    return out;
}

const Regex& Regex::Cached(std::string_view pattern) {
    // Per thread, the 16 most recently used patterns, most recent first: a pattern
    // used again is not compiled again, the least recently used one is dropped.
    struct Entry {
        std::string pattern;
        std::unique_ptr<Regex> regex;
    };
    static constexpr size_t kCapacity = 16;
    thread_local std::vector<Entry> cache;
    for (size_t i = 0; i < cache.size(); ++i) {
        if (cache[i].pattern == pattern) {
            if (i != 0) std::swap(cache[i], cache[0]);
            return *cache[0].regex;
        }
    }
    auto regex = std::make_unique<Regex>(pattern);
    if (cache.size() >= kCapacity) cache.pop_back();
    cache.insert(cache.begin(), Entry{std::string(pattern), std::move(regex)});
    return *cache[0].regex;
}

}  // namespace GameFramework
