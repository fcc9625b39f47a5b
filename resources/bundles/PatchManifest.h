#pragma once
// The bundle list "ABFiles.txt" of a game, parsed. Lines are split at line feeds
// (one trailing carriage return of each line is dropped); the first line is the
// header "ResourceVersion|ResourceVersionData|placeholder[|RandomSeed]", every
// further line "EName|ObfuscatorName|MD5|Size[|Version]". A header of four or more
// fields marks every listed bundle as stored encrypted, its fourth field being the
// seed of the enciphered config bundles. Lines of fewer than four fields are
// skipped; the version of a line is its fifth field when it has exactly five,
// else the list's version. MD5 and Size are kept, never compared with the files.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace GameFramework {

class PatchElement {
public:
    std::string EName;
    // The stored file's name, relative to the game's bundle folder.
    std::string ObfuscatorName;
    std::string MD5;
    uint64_t Size = 0;
    int32_t Version = 0;
    // Never set by the reader: the list-wide flag of PatchManifest counts.
    bool IsEncrypAB = false;

    // The entry as a list line: the five fields joined by "|", no line end.
    std::string GetFileString() const;
};

class PatchManifest {
public:
    // Parses a whole list. An empty text gives an empty list ("清单文件为空"). A
    // malformed list (a header of one field, a number field that is no number, a
    // repeated EName) gives null and an error line naming the line. An entry whose
    // stored name is not a plain relative path is dropped with an error line.
    static std::shared_ptr<PatchManifest> Parse(std::string_view text);

    bool IsEncrypAB = false;
    int32_t ResourceVersion = 0;
    std::string ResourceVersionData;
    // The fourth header field; none when the header has fewer than four fields.
    const std::optional<std::string>& RandomSeed() const { return randomSeed_; }
    const std::map<std::string, PatchElement>& DicPatchInfo() const { return dicPatchInfo_; }

    // The entry of that EName, or null.
    const PatchElement* TryGetValue(const std::string& name) const;
    bool ContainsByBundleName(const std::string& name) const { return dicPatchInfo_.count(name) != 0; }
    // An entry of the element's EName with exactly its MD5.
    bool ContainsByMD5(const PatchElement& element) const;
    // 1: not listed or the element is newer; 0: same version; 2: the listed one is newer.
    int CheckVer(const PatchElement& element) const;

    // A stored name the reader accepts: relative, no empty or ".." segment, no
    // "\", ":" or NUL. The packer checks its names with the same rule.
    static bool IsSafeStoredName(std::string_view name);

private:
    std::optional<std::string> randomSeed_;
    std::map<std::string, PatchElement> dicPatchInfo_;
};

}  // namespace GameFramework
