#pragma once
// The lenient character-level reader of the framework's JSON. It skips line breaks
// everywhere, accepts missing or extra commas and a missing closing bracket at the
// end of the text, and stops after the first complete value. Text values decode
// the escapes \" \\ \/ \b \f \n \r \t and \uXXXX; any other backslash stays as it
// is. Every number becomes a double (its source text is kept on the node).
//
// Nesting deeper than MaxDepth objects and arrays fails the parse, so a damaged or
// hostile file cannot exhaust the stack. One reader serves one parse at a time.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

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

private:
    static constexpr int kEnd = -1;

    int Next();
    int NextSignificant();
    JsonDataPtr ReadObject();
    JsonDataPtr ReadArray();
    JsonDataPtr ReadMemberValue();
    JsonDataPtr ReadScalar();
    // Collects the word after `current` into out (appended).
    void ReadWord(std::string& out);
    void ReadText(std::string& out);
    // The escape after a backslash: appends the decoded character(s), or the
    // backslash itself when what follows is no escape.
    void ReadEscape(std::string& out);
    bool ReadHex4(uint32_t& unit);
    void Enter();

    std::string_view text_;
    int32_t length_ = 0;
    int32_t position_ = 0;
    int current_ = kEnd;      // the character last taken, or kEnd
    int32_t currentPos_ = 0;  // where it was taken
    int depth_ = 0;
};

}  // namespace GameFramework
