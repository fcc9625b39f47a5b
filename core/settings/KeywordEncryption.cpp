#include "core/settings/KeywordEncryption.h"

namespace GameFramework {

std::map<std::string, std::string> KeywordEncryption::KeywordTable;

std::string KeywordEncryption::GetValue(const std::string& name) {
    auto it = KeywordTable.find(name);
    return it == KeywordTable.end() ? name : it->second;
}

}  // namespace GameFramework
