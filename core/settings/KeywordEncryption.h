#pragma once
// Map from a game name to the folder that holds its packaged bundles. The table is
// read from the enciphered map file "buildpackege" in the platform folder of the
// streaming assets (lines "name|folder"); until then every name maps to itself.
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>

#include "platform/Routine.h"

namespace GameFramework {

class KeywordEncryption {
public:
    static std::map<std::string, std::string> KeywordTable;

    // The folder mapped to the name, or the name itself when the table has no such key.
    static std::string GetValue(const std::string& name);

    // Reads the map file into the table. Keys already present keep their value; a
    // missing or unreadable file logs "关键字：<error>" and leaves the table as it was.
    static Engine::Routine LoadKeywordTable();

    // Adds the entries of the map file's plain text: per line split at "|", exactly
    // two pieces, a key not yet present; the value without white space at its ends.
    static void AddEntries(const std::string& text);

    // The map file's text from its enciphered bytes; throws when they cannot be
    // deciphered. The serialization folder installs the file store's decipher when
    // it registers; without it every map file counts as unreadable.
    static inline std::function<std::string(std::span<const uint8_t>)> Decipher;

    // The map file's address, fixed when first asked for.
    static const std::string& MapFileAddress();

    // Forgets the table and the address (tests).
    static void ResetForTests();
};

}  // namespace GameFramework
