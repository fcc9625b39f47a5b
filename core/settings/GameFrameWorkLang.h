#pragma once
// The framework's own texts (toasts and prompts of the framework, not of a game):
// one table of the current app language, key to text.
#include <map>
#include <string>

namespace GameFramework {

class GameFrameWorkLang {
public:
    // The text of the key in the current app language; a literal backslash-n in it
    // becomes a line break. A key the table lacks answers the key itself.
    static std::string Get(const std::string& key);
    // Replaces the table of the current app language.
    static void SetTexts(std::map<std::string, std::string> texts);
    // An empty table (tests).
    static void ResetForTests();
};

// The language module's answer whether the phone is a Chinese phone: true from the
// start, kept true only while the phone's system language and the app language are
// both simplified Chinese (the language module clears it otherwise).
class LangModule {
public:
    static inline bool IsChinaPhone = true;
};

}  // namespace GameFramework
