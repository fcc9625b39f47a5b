#include "resources/bundles/PatchManifest.h"

#include <charconv>
#include <vector>

#include "core/log/CLog.h"
#include "core/util/StringTools.h"

namespace GameFramework {
namespace {

// The pieces between separators, empty ones kept ("" gives one empty piece).
std::vector<std::string> SplitKeepEmpty(std::string_view text, char sep) {
    return StringTools::SplitStr(text, sep).value_or(std::vector<std::string>{std::string()});
}

// A decimal number with white space allowed around it (an optional sign for the
// signed kind); false when the text is no number of that kind.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

void MalformedLine(size_t lineNumber, const char* what) {
    CLog::Error("清单文件格式错误：第" + std::to_string(lineNumber) + "行 " + what);
}

}  // namespace

std::string PatchElement::GetFileString() const {
    return EName + "|" + ObfuscatorName + "|" + MD5 + "|" + std::to_string(Size) + "|" + std::to_string(Version);
}

bool PatchManifest::IsSafeStoredName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    for (char c : name)
        if (c == '\\' || c == ':' || c == '\0') return false;
    for (const std::string& piece : SplitKeepEmpty(name, '/'))
        if (piece.empty() || piece == ".." || piece == ".") return false;
    return true;
}

std::shared_ptr<PatchManifest> PatchManifest::Parse(std::string_view text) {
    auto manifest = std::make_shared<PatchManifest>();
    if (text.empty()) {
        CLog::AssetBundlesLog("清单文件为空");
        return manifest;
    }
    std::vector<std::string> lines = SplitKeepEmpty(text, '\n');
    // In a CRLF list the carriage return would stay in the last field of each line
    // (and turn an empty or short seed into another key).
    for (auto& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();

    const std::vector<std::string> header = SplitKeepEmpty(lines.front(), '|');
    if (header.size() < 2) {
        MalformedLine(1, "表头字段不足");
        return nullptr;
    }
    if (!ParseNumber(header[0], manifest->ResourceVersion)) {
        MalformedLine(1, "ResourceVersion不是数字");
        return nullptr;
    }
    manifest->ResourceVersionData = header[1];
    if (header.size() >= 4) {
        manifest->IsEncrypAB = true;
        manifest->randomSeed_ = header[3];
    }

    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> fields = SplitKeepEmpty(lines[i], '|');
        if (fields.size() < 4) continue;
        PatchElement e;
        e.EName = fields[0];
        e.ObfuscatorName = fields[1];
        e.MD5 = fields[2];
        if (!ParseNumber(fields[3], e.Size)) {
            MalformedLine(i + 1, "Size不是数字");
            return nullptr;
        }
        e.Version = manifest->ResourceVersion;
        if (fields.size() == 5 && !ParseNumber(fields[4], e.Version)) {
            MalformedLine(i + 1, "Version不是数字");
            return nullptr;
        }
        if (manifest->dicPatchInfo_.count(e.EName)) {
            MalformedLine(i + 1, "EName重复");
            return nullptr;
        }
        if (!IsSafeStoredName(e.ObfuscatorName)) {
            CLog::Error("清单文件第" + std::to_string(i + 1) + "行的存储名称不合法，已忽略：[" + e.EName + "]");
            continue;
        }
        std::string key = e.EName;
        manifest->dicPatchInfo_.emplace(std::move(key), std::move(e));
    }
    return manifest;
}

const PatchElement* PatchManifest::TryGetValue(const std::string& name) const {
    auto it = dicPatchInfo_.find(name);
    return it == dicPatchInfo_.end() ? nullptr : &it->second;
}

bool PatchManifest::ContainsByMD5(const PatchElement& element) const {
    const PatchElement* e = TryGetValue(element.EName);
    return e && e->MD5 == element.MD5;
}

int PatchManifest::CheckVer(const PatchElement& element) const {
    const PatchElement* e = TryGetValue(element.EName);
    if (!e || element.Version > e->Version) return 1;
    return element.Version == e->Version ? 0 : 2;
}

}  // namespace GameFramework
