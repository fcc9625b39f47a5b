#pragma once
// Regular expressions in the dialect the framework's patterns are written in:
// look-ahead, look-behind of any length, "$" also before a final line break, "."
// not matching "\n", Unicode-aware classes, "$1"-style substitutions. Built on
// PCRE2 (UTF-8). Matches are enumerated left to right without overlap; after an
// empty match the next search starts one character further on.
//
// The engine itself only takes look-behind groups of a fixed length. A pattern
// with a longer one, such as "(?<=a+)b", compiles each such group ("(?<=...)" or
// "(?<!...)") on its own and tests it at the position through a callout: does the
// group match some part of the text that ends exactly there? (A group that cannot
// look past its end is matched on the text before the position; one that starts a
// branch of the pattern is tested once the rest of the branch has matched.)
// Capturing groups inside such a group keep their numbers but read as unmatched.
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
struct pcre2_real_match_context_8;
struct pcre2_callout_block_8;

namespace GameFramework {

class Regex {
public:
    // Compiles the pattern; a pattern the engine rejects raises std::invalid_argument
    // naming the pattern, with the engine's message (and the offset of the fault
    // when the engine gives one).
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
    struct LookBehind;
    // The body of a look-behind group, under the inline options in force where it
    // stands; it matches only parts of the text that end at MatchesEndingAt's end.
    Regex(std::string_view body, uint32_t options, const std::string& wholePattern);

    // Compiles the pattern with every look-behind group the engine refuses replaced
    // by a callout to its own compiled body.
    void Compile(std::string_view pattern, uint32_t options, bool isBody, const std::string& wholePattern);
    void Finish(bool isBody);
    // Empty groups standing in for this body's capturing groups, so that the groups
    // after it keep their numbers.
    std::string CapturePlaceholders() const;
    // Finds the next match from `start` and advances `start` past it.
    bool NextMatch(std::string_view text, size_t& start, Match& m) const;
    int Run(const unsigned char* subject, size_t length, size_t start) const;
    void AppendSubstitution(std::string& out, const Match& m, std::string_view replacement) const;
    // For a look-behind body: 1 when it matches a part of the subject that ends at
    // `end`, 0 when not, a negative engine error.
    int MatchesEndingAt(const unsigned char* subject, size_t length, size_t end) const;
    static int OnCallout(pcre2_callout_block_8* block, void* self);

    pcre2_real_code_8* code_ = nullptr;
    pcre2_real_match_data_8* matchData_ = nullptr;
    pcre2_real_match_context_8* matchContext_ = nullptr;  // set when callouts are used
    std::vector<LookBehind> lookBehinds_;
    mutable size_t end_ = 0;  // MatchesEndingAt's position, read by the callouts
    bool endAnchored_ = false;  // a body matched on the text before the position
    uint32_t groupCount_ = 1;
};

}  // namespace GameFramework
