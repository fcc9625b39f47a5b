#pragma once
// The debugger's path and text tools. Window paths are segments joined by "/"; a
// path without "/" but with a backslash is split at the backslash. Long texts are
// cut for the debugger's text views. Lengths count UTF-16 units (a character beyond
// the basic plane counts two), and a cut never splits a character. Main thread only
// (GetPath shares one builder).
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace GameFramework::Debugger {

class StringTools {
public:
    static constexpr size_t kTextLimit = 16000;
    static constexpr const char* kCutMark = "......";

    // "/"-split, else backslash-split, else the whole path; empty segments are kept.
    static std::vector<std::string> GetPaths(const std::string& path);
    // The segments joined with "/".
    static std::string GetPath(const std::vector<std::string>& segments);
    // The text as it is up to kTextLimit units, else its first kTextLimit units
    // (fewer when a character would straddle the cut) followed by "......".
    static std::string GetTextInLimit(const std::string& text);

    // UTF-16 units of a UTF-8 text; a byte that starts no well-formed character
    // counts one.
    static size_t Utf16Length(std::string_view text);
    // The byte length of the longest prefix of whole characters with at most
    // `units` UTF-16 units.
    static size_t PrefixBytes(std::string_view text, size_t units);
};

}  // namespace GameFramework::Debugger
