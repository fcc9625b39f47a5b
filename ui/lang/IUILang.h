#pragma once
// A language-bound component: a key of a language table and the text or image it
// shows for it; the UI module asks all of them to refresh when the language changes.
#include <string>

namespace GameFramework {

class IUILang {
public:
    virtual ~IUILang() = default;
    virtual std::string Key() const = 0;
    virtual void SetKey(const std::string& key) = 0;
    virtual std::string Value() const = 0;
    virtual void SetValue(const std::string& value) = 0;
    // Shows the key's text or image of the current language again.
    virtual void Refresh() = 0;
};

}  // namespace GameFramework
