#pragma once
// Map from a game name to the folder that holds its packaged bundles. The table is
// filled from the enciphered map file "buildpackege" by LoadKeywordTable (added with
// the file store); until then every name maps to itself.
#include <map>
#include <string>

namespace GameFramework {

class KeywordEncryption {
public:
    static std::map<std::string, std::string> KeywordTable;

    // The folder mapped to the name, or the name itself when the table has no such key.
    static std::string GetValue(const std::string& name);
};

}  // namespace GameFramework
