#pragma once
// Parts of path texts, each the first match of its pattern (StringTools::GetFirstMatch):
// nothing for an empty path or when the pattern finds no match. Both "/" and "\"
// count as separators where the pattern says so.
#include <optional>
#include <string>
#include <string_view>

namespace GameFramework {

class FilePathHelper {
public:
    // The characters after the last dot of the last path element, by the pattern
    // "(?<=\\[^\\]+.)[^\\.]+$|(?<=/[^/]+.)[^/.]+$"; a last element without a dot
    // gives the whole element, a path without a separator nothing.
    static std::optional<std::string> GetExName(std::string_view path);
    // The last path element: "(?<=\\)[^\\]+$|(?<=/)[^/]+$".
    static std::optional<std::string> GetFileName(std::string_view path);
    // Backslash paths: the first run of characters other than "\" and "." after a
    // backslash and before a dot: "(?<=\\)[^\\\.]+(?=\.)".
    static std::optional<std::string> GetTableName(std::string_view path);
    // Backslash paths: the last element when it has no dot: "(?<=\\)[^\\\.]+$".
    static std::optional<std::string> GetPackName(std::string_view path);
    // The text before the first dot ("[^\.]+(?=\.)"), or the path itself when there
    // is none.
    static std::optional<std::string> RemoveExName(std::string_view path);
};

}  // namespace GameFramework
