#pragma once
// What the folders below the UI ask of the languages: the framework's own texts
// (toasts and prompts of the framework, not of a game) and whether the phone is a
// Chinese phone. The UI folder's framework text table answers the texts once it
// registers; the language module clears the flag.
#include <functional>
#include <string>

namespace GameFramework {

class FrameworkTexts {
public:
    // The framework text of a key in the app language (the key itself when the table
    // lacks it); installed by the UI folder.
    using Lookup = std::function<std::string(const std::string& key)>;
    static inline Lookup Query;
    // Query's answer; without a query, the key itself.
    static std::string Get(const std::string& key);
    // True from the start, kept true only while the phone's system language and the
    // app language are both simplified Chinese; never set again within a run.
    static inline bool IsChinaPhone = true;
    // The flag back to true; the installed query stays (tests).
    static void ResetForTests();
};

}  // namespace GameFramework
