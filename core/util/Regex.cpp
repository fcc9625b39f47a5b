#include "core/util/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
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

// Callout numbers: 1 to kMaxLookBehinds test the look-behind group of that
// number; a look-behind body starts with kBodyStart and ends with kBodyEnd.
constexpr uint32_t kMaxLookBehinds = 253;
constexpr uint32_t kBodyStart = 254;
constexpr uint32_t kBodyEnd = 255;

constexpr uint32_t kCompileOptions = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;

// Inline options in force at a point of a pattern.
enum : uint32_t {
    kOptCaseless = 1,
    kOptMultiline = 2,
    kOptNoAutoCapture = 4,
    kOptDotAll = 8,
    kOptExtended = 16,
    kOptExtendedMore = 32,
    kOptDupNames = 64,
    kOptUngreedy = 128,
};

uint32_t OptionBit(char c) {
    switch (c) {
        case 'i': return kOptCaseless;
        case 'm': return kOptMultiline;
        case 'n': return kOptNoAutoCapture;
        case 's': return kOptDotAll;
        case 'x': return kOptExtended;
        case 'J': return kOptDupNames;
        case 'U': return kOptUngreedy;
        default: return 0;
    }
}

// The options as an inline setting that opens a pattern ("" when none).
std::string OptionText(uint32_t options) {
    std::string letters;
    if (options & kOptCaseless) letters += 'i';
    if (options & kOptMultiline) letters += 'm';
    if (options & kOptNoAutoCapture) letters += 'n';
    if (options & kOptDotAll) letters += 's';
    if (options & kOptExtendedMore) letters += "xx";
    else if (options & kOptExtended) letters += 'x';
    if (options & kOptDupNames) letters += 'J';
    if (options & kOptUngreedy) letters += 'U';
    return letters.empty() ? letters : "(?" + letters + ")";
}

// Reads an option setting ("i", "-x", "^s", "ix-m") from p[i], stopping at the ")"
// or ":" that ends it; false when p[i] does not start one.
bool ReadOptions(std::string_view p, size_t& i, uint32_t& options) {
    uint32_t o = options;
    bool off = false;
    size_t j = i;
    if (j < p.size() && p[j] == '^') {
        o &= ~(kOptCaseless | kOptMultiline | kOptNoAutoCapture | kOptDotAll | kOptExtended | kOptExtendedMore);
        ++j;
    }
    for (; j < p.size(); ++j) {
        const char c = p[j];
        if (c == ')' || c == ':') {
            i = j;
            options = o;
            return true;
        }
        if (c == '-' && !off) {
            off = true;
            continue;
        }
        uint32_t bit = OptionBit(c);
        if (!bit) return false;
        if (c == 'x' && !off && (o & kOptExtended) && j > 0 && p[j - 1] == 'x') bit = kOptExtendedMore;
        if (c == 'x' && off) bit = kOptExtended | kOptExtendedMore;
        o = off ? (o & ~bit) : (o | bit);
    }
    return false;
}

// Index just after the character class that opens at p[i] ("[").
size_t SkipClass(std::string_view p, size_t i) {
    size_t j = i + 1;
    if (j < p.size() && p[j] == '^') ++j;
    if (j < p.size() && p[j] == ']') ++j;  // a "]" first is a member
    while (j < p.size()) {
        if (p[j] == '\\') {
            j += 2;
        } else if (p.compare(j, 2, "[:") == 0 && p.find(":]", j + 2) != std::string_view::npos) {
            j = p.find(":]", j + 2) + 2;
        } else if (p[j] == ']') {
            return j + 1;
        } else {
            ++j;
        }
    }
    return p.size();
}

// Index just after the escape that starts at p[i] (a backslash); "\Q" quotes the
// text up to "\E".
size_t SkipEscape(std::string_view p, size_t i) {
    if (p.compare(i, 2, "\\Q") != 0) return i + 2;
    const size_t e = p.find("\\E", i + 2);
    return e == std::string_view::npos ? p.size() : e + 2;
}

// A look-behind group: "(?<=" or "(?<!" at `open`, its body from `body`, the ")"
// that closes it at `close`, and the options in force there.
struct LookBehindSpan {
    size_t open, body, close;
    bool negative;
    uint32_t options;
};

// Walks a group's contents from p[i] to the ")" that closes the group (returning
// its index, or p.size() at the end of the pattern), collecting the look-behind
// groups that are not inside another one and the "|" that split the group itself.
size_t ScanGroup(std::string_view p, size_t i, uint32_t options, std::vector<LookBehindSpan>* spans,
                 std::vector<size_t>* bars = nullptr) {
    while (i < p.size()) {
        const char c = p[i];
        if (c == '\\') {
            i = SkipEscape(p, i);
        } else if (c == '[') {
            i = SkipClass(p, i);
        } else if (c == '#' && (options & kOptExtended)) {
            const size_t e = p.find('\n', i);
            i = e == std::string_view::npos ? p.size() : e + 1;
        } else if (c == ')') {
            return i;
        } else if (c == '|' && bars) {
            bars->push_back(i++);
        } else if (c != '(') {
            ++i;
        } else if (p.compare(i, 3, "(?#") == 0) {
            const size_t e = p.find(')', i);
            i = e == std::string_view::npos ? p.size() : e + 1;
        } else if (p.compare(i, 4, "(?<=") == 0 || p.compare(i, 4, "(?<!") == 0) {
            const size_t close = ScanGroup(p, i + 4, options, nullptr);
            if (spans) spans->push_back({i, i + 4, close, p[i + 3] == '!', options});
            i = close + 1;
        } else {
            size_t j = i + 2;
            uint32_t inner = options;
            if (p.compare(i, 2, "(?") == 0 && ReadOptions(p, j, inner)) {
                if (p[j] == ')') {  // applies to the rest of the enclosing group
                    options = inner;
                    i = j + 1;
                    continue;
                }
                i = ScanGroup(p, j + 1, inner, spans) + 1;
            } else {
                i = ScanGroup(p, i + 1, options, spans) + 1;
            }
        }
    }
    return p.size();
}

// True when a body may look at the text after the point where it ends (a
// look-ahead, a condition, a verb, "$", "\b", "\B", "\z", "\Z", "\G") or consume a
// unit that can run past it ("\X", "\R"); such a body is matched on the whole text.
bool LooksPastItsEnd(std::string_view p) {
    for (size_t i = 0; i < p.size();) {
        const char c = p[i];
        if (c == '\\') {
            if (i + 1 < p.size() && std::string_view("bBzZGXR").find(p[i + 1]) != std::string_view::npos) return true;
            i = SkipEscape(p, i);
        } else if (c == '[') {
            i = SkipClass(p, i);
        } else if (c == '$' || p.compare(i, 3, "(?=") == 0 || p.compare(i, 3, "(?!") == 0 ||
                   p.compare(i, 3, "(?(") == 0 || p.compare(i, 2, "(*") == 0) {
            return true;
        } else {
            ++i;
        }
    }
    return false;
}

pcre2_code* CompileRaw(std::string_view source, uint32_t extraOptions, int& err, PCRE2_SIZE& errOffset) {
    pcre2_compile_context* cctx = pcre2_compile_context_create(nullptr);
    pcre2_set_newline(cctx, PCRE2_NEWLINE_LF);
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(),
                                     kCompileOptions | extraOptions, &err, &errOffset, cctx);
    pcre2_compile_context_free(cctx);
    return code;
}

bool IsLookBehindLengthError(int err) {
    return err == PCRE2_ERROR_LOOKBEHIND_NOT_FIXED_LENGTH || err == PCRE2_ERROR_LOOKBEHIND_TOO_LONG;
}

std::invalid_argument PatternError(const std::string& pattern, int err, PCRE2_SIZE errOffset, bool withOffset) {
    PCRE2_UCHAR msg[256];
    pcre2_get_error_message(err, msg, sizeof msg);
    std::string text = "Invalid pattern '" + pattern + "'";
    if (withOffset) text += " at offset " + std::to_string(errOffset);
    return std::invalid_argument(text + ": " + reinterpret_cast<const char*>(msg));
}

}  // namespace

struct Regex::LookBehind {
    std::unique_ptr<Regex> body;
    bool negative;
    // First in a branch of the whole pattern: tested at the end of the branch, at the
    // position where the attempt started.
    bool atBranchStart;
};

Regex::Regex(std::string_view pattern) {
    const std::string whole(pattern);
    int err = 0;
    PCRE2_SIZE errOffset = 0;
    code_ = CompileRaw(pattern, 0, err, errOffset);
    if (!code_) {
        if (!IsLookBehindLengthError(err)) throw PatternError(whole, err, errOffset, true);
        Compile(pattern, 0, false, whole);
    }
    Finish(false);
}

Regex::Regex(std::string_view body, uint32_t options, const std::string& wholePattern) {
    Compile(body, options, true, wholePattern);
    Finish(true);
}

void Regex::Compile(std::string_view pattern, uint32_t options, bool isBody, const std::string& wholePattern) {
    std::vector<LookBehindSpan> spans;
    std::vector<size_t> bars;
    ScanGroup(pattern, 0, options, &spans, &bars);
    struct Edit {
        size_t at, erase;
        std::string text;
    };
    std::vector<Edit> edits;
    for (const LookBehindSpan& span : spans) {
        // A group the engine takes as it is stays as it is.
        const std::string group = OptionText(span.options) + std::string(pattern.substr(span.open, span.close + 1 - span.open));
        int err = 0;
        PCRE2_SIZE errOffset = 0;
        if (pcre2_code* native = CompileRaw(group, 0, err, errOffset)) {
            pcre2_code_free(native);
            continue;
        }
        if (!IsLookBehindLengthError(err)) continue;  // the whole pattern's compile reports it
        if (lookBehinds_.size() >= kMaxLookBehinds)
            throw std::invalid_argument("Invalid pattern '" + wholePattern + "': too many look-behind groups");
        std::unique_ptr<Regex> body(new Regex(pattern.substr(span.body, span.close - span.body), span.options, wholePattern));
        const std::string callout = "(?C" + std::to_string(lookBehinds_.size() + 1) + ")";
        const auto bar = std::lower_bound(bars.begin(), bars.end(), span.open);
        const bool atBranchStart = span.open == 0 || (bar != bars.begin() && *(bar - 1) == span.open - 1);
        if (atBranchStart) {
            // Tested last, once the rest of the branch has matched.
            edits.push_back({span.open, span.close + 1 - span.open, body->CapturePlaceholders()});
            edits.push_back({bar == bars.end() ? pattern.size() : *bar, 0, callout});
        } else {
            edits.push_back({span.open, span.close + 1 - span.open, callout + body->CapturePlaceholders()});
        }
        lookBehinds_.push_back(LookBehind{std::move(body), span.negative, atBranchStart});
    }
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.at < b.at; });
    std::string source;
    size_t from = 0;
    for (const Edit& e : edits) {
        source.append(pattern.substr(from, e.at - from));
        source += e.text;
        from = e.at + e.erase;
    }
    source.append(pattern.substr(from));
    // Callouts stand for assertions the engine cannot see into. A leading ".*" must
    // not confine the attempts to the starts of lines; a test of the position must
    // not meet a repeat made possessive because only the pattern's end follows; a
    // test of where the attempt started must see every attempt.
    bool testsPosition = false, testsStart = false;
    for (const LookBehind& lb : lookBehinds_) (lb.atBranchStart ? testsStart : testsPosition) = true;
    if (isBody) {
        endAnchored_ = !LooksPastItsEnd(pattern);
        if (endAnchored_) {
            // Matched on the text before the position, so it must end at the text's end.
            source = OptionText(options) + "(?:" + source + ")";
        } else {
            source = OptionText(options) + "(?C" + std::to_string(kBodyStart) + ")(?:" + source + ")(?C" +
                     std::to_string(kBodyEnd) + ")";
            testsPosition = true;
        }
    }
    uint32_t flags = endAnchored_ ? PCRE2_ENDANCHORED : 0;
    if (testsPosition || testsStart) flags |= PCRE2_NO_DOTSTAR_ANCHOR;
    if (testsPosition) flags |= PCRE2_NO_AUTO_POSSESS;
    if (testsStart) flags |= PCRE2_NO_START_OPTIMIZE;
    int err = 0;
    PCRE2_SIZE errOffset = 0;
    code_ = CompileRaw(source, flags, err, errOffset);
    if (!code_) throw PatternError(wholePattern, err, errOffset, false);
}

std::string Regex::CapturePlaceholders() const {
    uint32_t captures = 0;
    pcre2_pattern_info(code_, PCRE2_INFO_CAPTURECOUNT, &captures);
    if (captures == 0) return std::string();
    std::vector<std::string> names(captures + 1);
    uint32_t nameCount = 0, entrySize = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(code_, PCRE2_INFO_NAMECOUNT, &nameCount);
    pcre2_pattern_info(code_, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info(code_, PCRE2_INFO_NAMETABLE, &table);
    for (uint32_t k = 0; k < nameCount; ++k) {
        const PCRE2_SPTR entry = table + static_cast<size_t>(k) * entrySize;
        const uint32_t number = (static_cast<uint32_t>(entry[0]) << 8) | entry[1];
        if (number <= captures) names[number] = reinterpret_cast<const char*>(entry + 2);
    }
    // Empty groups that never take part, in the body's order, keep the numbers.
    std::string s = "(?-n:";
    for (uint32_t g = 1; g <= captures; ++g) s += names[g].empty() ? std::string("()") : "(?<" + names[g] + ">)";
    return s + "){0}";
}

void Regex::Finish(bool isBody) {
    pcre2_jit_compile(code_, PCRE2_JIT_COMPLETE);
    uint32_t captures = 0;
    pcre2_pattern_info(code_, PCRE2_INFO_CAPTURECOUNT, &captures);
    groupCount_ = captures + 1;
    matchData_ = pcre2_match_data_create_from_pattern(code_, nullptr);
    if (isBody || !lookBehinds_.empty()) {
        matchContext_ = pcre2_match_context_create(nullptr);
        if (matchContext_) pcre2_set_callout(matchContext_, &Regex::OnCallout, this);
    }
    if (!matchData_ || ((isBody || !lookBehinds_.empty()) && !matchContext_)) {
        pcre2_match_context_free(matchContext_);
        pcre2_match_data_free(matchData_);
        pcre2_code_free(code_);
        throw std::bad_alloc();
    }
}

Regex::~Regex() {
    pcre2_match_context_free(matchContext_);
    pcre2_match_data_free(matchData_);
    pcre2_code_free(code_);
}

int Regex::OnCallout(pcre2_callout_block* block, void* data) {
    const Regex& self = *static_cast<const Regex*>(data);
    const uint32_t number = block->callout_number;
    if (number == kBodyEnd) return block->current_position == self.end_ ? 0 : 1;
    // A part that starts after the position cannot end there: stop the search.
    if (number == kBodyStart) return block->current_position > self.end_ ? PCRE2_ERROR_NOMATCH : 0;
    if (number == 0 || number > self.lookBehinds_.size()) return 0;
    const LookBehind& lb = self.lookBehinds_[number - 1];
    const size_t at = lb.atBranchStart ? block->start_match : block->current_position;
    const int found = lb.body->MatchesEndingAt(block->subject, block->subject_length, at);
    if (found < 0) return found;
    return (found == 1) != lb.negative ? 0 : 1;
}

int Regex::MatchesEndingAt(const unsigned char* subject, size_t length, size_t end) const {
    end_ = end;
    const int rc = Run(subject, endAnchored_ ? end : length, 0);
    if (rc == PCRE2_ERROR_NOMATCH) return 0;
    return rc < 0 ? rc : 1;
}

int Regex::Run(const unsigned char* subject, size_t length, size_t start) const {
    return pcre2_match(code_, subject, length, start, 0, matchData_, matchContext_);
}

bool Regex::NextMatch(std::string_view text, size_t& start, Match& m) const {
    if (start > text.size()) return false;
    const int rc = Run(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), start);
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
    const int rc = Run(reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0);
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
