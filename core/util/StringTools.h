#pragma once
// StringTools: static text helpers, mostly over regular expressions (see Regex.h
// for the dialect). "Null" results are empty optionals. Every member that takes a
// pattern gives null when the text or the pattern is empty, before any matching; a
// pattern that cannot be compiled raises std::invalid_argument naming the pattern.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/base/ObjectText.h"

namespace GameFramework {

class StringTools {
public:
    // Holds no state; kept for callers that reach the tools through an object.
    static StringTools& Instance();

    // The parts of the text split at every match, each match's captured groups
    // placed after the part before it.
    static std::optional<std::vector<std::string>> Split(std::string_view text, std::string_view pattern);
    static std::optional<std::vector<std::string>> Split2(std::string_view text, std::string_view pattern);
    // The parts between occurrences of the character, empty parts kept; null for an
    // empty text.
    static std::optional<std::vector<std::string>> SplitStr(std::string_view text, char separator);

    // The first match; null when there is none or it is empty.
    static std::optional<std::string> GetFirstMatch(std::string_view text, std::string_view pattern);
    // Every match in order (empty ones included); null when there is none.
    static std::optional<std::vector<std::string>> GetAllMatchs(std::string_view text, std::string_view pattern);
    static std::optional<std::vector<std::string>> GetAllMatchs2(std::string_view text, std::string_view pattern);

    // Every match replaced ("$1" inserts group 1); null when the text, the pattern
    // or the replacement is empty.
    static std::optional<std::string> Replace(std::string_view text, std::string_view pattern, std::string_view replacement);
    // The text without any "\r\n", "\r" or "\n"; null for an empty text.
    static std::optional<std::string> RemoveReturn(std::string_view text);
    // Every backslash replaced by "/".
    static std::string ChangePathFormat(std::string_view path);

    // Fills "{0}", "{1}", ... with the arguments' texts by plain replacement. The
    // number of placeholders in the text bounds the indices tried: a text whose only
    // placeholder is "{1}" tries index 0 alone. A null argument fills in "".
    static std::string Format(std::string_view text, const std::vector<std::string>& args);
    template <class... Args>
    static std::string Format(std::string_view text, const Args&... args) {
        std::vector<std::string> texts;
        texts.reserve(sizeof...(Args));
        (texts.push_back(ArgText(args)), ...);
        return Format(text, texts);
    }

    // The extension without its point ("a.b.txt" -> "txt"); null when the name has
    // no point or ends with one.
    static std::optional<std::string> GetExName(std::string_view fileName);
    // Everything before the last point; the name itself when there is none (or the
    // only point is the first character).
    static std::string RemoveExName(std::string_view fileName);
    // An optional minus, digits, optionally a point and more digits.
    static bool IsNumber(std::string_view text);
    // The text before the index-th occurrence (from 0) of the character; before the
    // last occurrence when there are fewer; the text itself when the character does
    // not occur or the index is negative.
    static std::string SubstringIndexOf(std::string_view text, char character, int index);

    // The UTF-16 little-endian bytes b0, b1, ... of the text summed as b_j * 256^j
    // (the weight saturating at 2^31 - 1) in wrapping 32-bit arithmetic: a one-unit
    // text gives its code value, a lone surrogate 65533.
    static int32_t String2Unicode(std::string_view text);
    // String2Unicode of each UTF-16 unit of the text.
    static std::vector<int32_t> String2Unicodes(std::string_view text);

    // True when the dotted version `first` is greater than `second` (missing parts
    // count as 0; numbers are compared, not texts); true when `second` is empty. A
    // part that is not a 32-bit integer raises std::invalid_argument (or
    // std::out_of_range when too large) once the comparison reaches it.
    static bool isNeedUpdata(std::string_view first, std::string_view second);

private:
    template <class T>
    static std::string ArgText(const T& v) {
        if constexpr (std::is_array_v<T>) {
            return std::string(&v[0]);
        } else {
            return IsNullValue(v) ? std::string() : ToText(v);
        }
    }
};

}  // namespace GameFramework
