#include "serialization/files/FilePathHelper.h"

#include "core/util/Regex.h"

namespace GameFramework {
namespace {

// One alternative of the extension pattern, "(?<=S[^S]+.)[^S.]+$", at position p:
// the rest of the text holds neither S nor a dot, and before p stand a separator, at
// least one other character and one character that is not a line feed. (The
// look-behind has no fixed length, so it is matched here by hand.)
bool ExtensionAt(std::string_view s, size_t p, char sep) {
    if (p >= s.size()) return false;
    for (size_t i = p; i < s.size(); ++i)
        if (s[i] == sep || s[i] == '.') return false;
    if (p < 3) return false;
    const size_t dot = p - 1;  // the "." of the look-behind: any character but "\n"
    if (s[dot] == '\n') return false;
    size_t i = dot;  // scan the run of non-separators that ends before the dot
    size_t run = 0;
    while (i > 0 && s[i - 1] != sep) {
        --i;
        ++run;
    }
    return run >= 1 && i > 0;  // s[i - 1] is the separator
}

}  // namespace

std::optional<std::string> FilePathHelper::GetFirstMatch(std::string_view text, std::string_view pattern) {
    if (text.empty()) return std::nullopt;
    const Regex& re = Regex::Cached(pattern);
    std::optional<std::string> found;
    re.ForEachMatch(text, [&](const Regex::Match& m) {
        found = std::string(m.Value());
        return false;
    });
    return found;
}

std::optional<std::string> FilePathHelper::GetExName(std::string_view path) {
    if (path.empty()) return std::nullopt;
    for (size_t p = 0; p < path.size(); ++p) {
        if (ExtensionAt(path, p, '\\') || ExtensionAt(path, p, '/')) return std::string(path.substr(p));
    }
    return std::nullopt;
}

std::optional<std::string> FilePathHelper::GetFileName(std::string_view path) {
    return GetFirstMatch(path, R"((?<=\\)[^\\]+$|(?<=/)[^/]+$)");
}

std::optional<std::string> FilePathHelper::GetTableName(std::string_view path) {
    return GetFirstMatch(path, R"((?<=\\)[^\\\.]+(?=\.))");
}

std::optional<std::string> FilePathHelper::GetPackName(std::string_view path) {
    return GetFirstMatch(path, R"((?<=\\)[^\\\.]+$)");
}

std::optional<std::string> FilePathHelper::RemoveExName(std::string_view path) {
    if (path.empty()) return std::nullopt;
    auto m = GetFirstMatch(path, R"([^\.]+(?=\.))");
    return m ? m : std::optional<std::string>(std::string(path));
}

}  // namespace GameFramework
