#pragma once
// The language module's lookups that the windows use: the app language and the
// text of a key. Until the game's text tables are read, a key is its own text.
#include <string>

#include "core/settings/LangTypes.h"

namespace GameFramework {

class LangModule {
public:
    // The app language every text lookup follows.
    static inline ELangType LangTypeStatic = ELangType::ZH_CN;
    // The text of a key in the app language; the key itself when no table holds it.
    static std::string Get(const std::string& key) { return key; }
};

}  // namespace GameFramework
