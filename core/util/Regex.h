#pragma once
// Regular expressions in the dialect the framework's patterns are written in:
// look-ahead, fixed-length look-behind, "$" also before a final line break, "."
// not matching "\n", Unicode-aware classes, "$1"-style substitutions. Built on
// PCRE2 (UTF-8). Matches are enumerated left to right without overlap; after an
// empty match the next search starts one character further on.
//
// A Regex object keeps scratch match data, so one object is not for concurrent
// use; Regex::Cached hands out objects from a per-thread cache.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_8;
struct pcre2_real_match_data_8;

namespace GameFramework {

class Regex {
public:
    // Compiles the pattern; a pattern the engine rejects raises std::invalid_argument
    // with the engine's message and the offset of the fault.
    explicit Regex(std::string_view pattern);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    // One match: byte offset and length of the whole match and of each group
    // (group 0 is the whole match; an unmatched group has offset npos).
    struct Match {
        std::string_view text;
        size_t index = 0;
        size_t length = 0;
        const size_t* ovector = nullptr;  // pairs of (start, end), npos for unset
        uint32_t groupCount = 0;          // groups including group 0

        bool GroupMatched(uint32_t g) const { return g < groupCount && ovector[2 * g] != npos; }
        std::string_view Group(uint32_t g) const {
            if (!GroupMatched(g)) return {};
            return text.substr(ovector[2 * g], ovector[2 * g + 1] - ovector[2 * g]);
        }
        std::string_view Value() const { return text.substr(index, length); }
    };
    static constexpr size_t npos = static_cast<size_t>(-1);

    // Calls f(const Match&) for every match in order; f returns false to stop.
    template <class F>
    void ForEachMatch(std::string_view text, F&& f) const {
        size_t start = 0;
        Match m;
        while (NextMatch(text, start, m)) {
            if (!f(m)) return;
        }
    }

    bool IsMatch(std::string_view text) const;
    // Number of matches.
    size_t Count(std::string_view text) const;
    // The parts between matches, with the text of every matched group of each match
    // placed after the part before it; the whole text when nothing matches.
    std::vector<std::string> Split(std::string_view text) const;
    // Every match replaced by the replacement, in which "$n" / "${n}" / "${name}"
    // insert a group ("$0" and "$&" the whole match), "$$" a "$", "$`" the text
    // before the match, "$'" the text after it, "$+" the last group and "$_" the
    // whole input. A reference to a group that does not exist is kept as text.
    std::string Replace(std::string_view text, std::string_view replacement) const;

    uint32_t GroupCount() const { return groupCount_; }  // including group 0

    // A compiled pattern from the calling thread's cache of recently used patterns.
    static const Regex& Cached(std::string_view pattern);

private:
    // Finds the next match from `start` and advances `start` past it.
    bool NextMatch(std::string_view text, size_t& start, Match& m) const;
    void AppendSubstitution(std::string& out, const Match& m, std::string_view replacement) const;

    pcre2_real_code_8* code_ = nullptr;
    pcre2_real_match_data_8* matchData_ = nullptr;
    uint32_t groupCount_ = 1;
    bool jit_ = false;
};

}  // namespace GameFramework
