#include "serialization/files/FilePathHelper.h"

#include "core/util/StringTools.h"

namespace GameFramework {

std::optional<std::string> FilePathHelper::GetExName(std::string_view path) {
    return StringTools::GetFirstMatch(path, R"((?<=\\[^\\]+.)[^\\.]+$|(?<=/[^/]+.)[^/.]+$)");
}

std::optional<std::string> FilePathHelper::GetFileName(std::string_view path) {
    return StringTools::GetFirstMatch(path, R"((?<=\\)[^\\]+$|(?<=/)[^/]+$)");
}

std::optional<std::string> FilePathHelper::GetTableName(std::string_view path) {
    return StringTools::GetFirstMatch(path, R"((?<=\\)[^\\\.]+(?=\.))");
}

std::optional<std::string> FilePathHelper::GetPackName(std::string_view path) {
    return StringTools::GetFirstMatch(path, R"((?<=\\)[^\\\.]+$)");
}

std::optional<std::string> FilePathHelper::RemoveExName(std::string_view path) {
    if (path.empty()) return std::nullopt;
    auto m = StringTools::GetFirstMatch(path, R"([^\.]+(?=\.))");
    return m ? m : std::optional<std::string>(std::string(path));
}

}  // namespace GameFramework
