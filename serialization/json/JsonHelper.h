#pragma once
// The lenient character-level reader of the framework's JSON. It skips line breaks
// everywhere, accepts missing or extra commas and a missing closing bracket at the
// end of the text, and stops after the first complete value. Text values decode
// the escapes \" \\ \/ \b \f \n \r \t and \uXXXX; any other backslash stays as it
// is. Every number becomes a double (its source text is kept on the node).
//
// The text is walked by characters: a UTF-8 sequence is one character (one outside
// the basic plane counts as two, as its pair of 16-bit units does; an ill-formed
// sequence counts as one), so a text whose last character is not ASCII ends where
// an ASCII one would.
//
// Nesting deeper than MaxDepth objects and arrays fails the parse, so a damaged or
// hostile file cannot exhaust the stack. One reader serves one parse at a time.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "serialization/json/JsonData.h"

namespace GameFramework {

// A text the reader cannot read (a number word that does not parse, nesting too deep).
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonHelper {
public:
    static constexpr int MaxDepth = 256;

    // The root node, or null when the first significant character is neither "{"
    // nor "[". Throws JsonReadError (or std::invalid_argument / std::overflow_error
    // for a number word) when the text cannot be read.
    JsonDataPtr GetJsonData(std::string_view text);

    // Whether the last parse ended its top-level object or array at its own closing
    // bracket, rather than at the end of the text (or at an empty member name).
    bool ReachedClose() const { return reachedClose_; }

private:
    static constexpr int kEnd = -1;
    // Any character outside ASCII.
    static constexpr int kOther = 0x100;

    int Next();
    int NextSignificant();
    // Each reads a value into out; false for a JSON null (no node).
    bool ReadObject(JsonData& out);
    bool ReadArray(JsonData& out);
    bool ReadMemberValue(JsonData& out);
    bool ReadScalar(JsonData& out);
    // Appends the bytes of the character last taken.
    void AppendCurrent(std::string& out) const;
    // Appends the characters from `position` up to the first of Stops (line breaks
    // are skipped; other characters are copied as they are, whole runs at a time),
    // takes that character and returns it, or kEnd at the end of the text.
    template <char... Stops>
    int TakeRun(std::string& out) {
        pendingLow_ = false;  // a pending second half is copied with the bytes that follow
        for (;;) {
            int32_t p = position_;
            while (p < length_) {
                const char ch = text_[static_cast<size_t>(p)];
                if (((ch == Stops) || ...) || ch == '\r' || ch == '\n') break;
                ++p;
            }
            out.append(text_.data() + position_, static_cast<size_t>(p - position_));
            if (p >= length_) {
                position_ = currentPos_ = length_;
                return kEnd;
            }
            const char ch = text_[static_cast<size_t>(p)];
            currentPos_ = p;
            position_ = p + 1;
            if (ch != '\r' && ch != '\n') return static_cast<unsigned char>(ch);
        }
    }
    // Collects the word after `current` into out (appended).
    void ReadWord(std::string& out);
    void ReadText(std::string& out);
    void ReadName(std::string& out);
    // The escape after a backslash: appends the decoded character(s), or the
    // backslash itself when what follows is no escape.
    void ReadEscape(std::string& out);
    bool ReadHex4(uint32_t& unit);
    void Enter();
    void Seek(int32_t position);
    // Bytes of the UTF-8 sequence at `at`: 1 to 4 (an ill-formed one: its maximal
    // subpart, at least 1).
    int32_t SequenceLength(int32_t at) const;

    std::string_view text_;
    int32_t length_ = 0;
    int32_t position_ = 0;
    int current_ = kEnd;      // the character last taken, or kEnd
    int32_t currentPos_ = 0;  // where it was taken
    // The first half of a character outside the basic plane was taken; position_
    // stays at its sequence until the second half is.
    bool pendingLow_ = false;
    int depth_ = 0;
    bool reachedClose_ = false;
    std::shared_ptr<JsonArena> arena_;
    std::vector<JsonData::Member> members_;  // members of the open objects
    std::vector<JsonData> elements_;         // elements of the open arrays
    // The thread's lists, lent to each parse.
    static thread_local std::vector<JsonData::Member> tMembers_;
    static thread_local std::vector<JsonData> tElements_;
    std::string word_;
    // Names met in this parse, by a small hash: repeated member names (every
    // record of a list has the same ones) share one copy in the arena.
    struct Name {
        const char* text = nullptr;
        uint32_t len = 0;
    };
    Name names_[64];
    const char* InternName(std::string_view name);
};

}  // namespace GameFramework
