#pragma once
// Language-bound texts on an engine UI text: UILangText reads the language module's
// table, GFUILangText the framework's keyed texts. The text is set at the first
// frame and changes only through Key, Value or Refresh.
#include <string>
#include <vector>

#include "core/settings/LangTypes.h"
#include "platform/UI.h"
#include "ui/lang/IUILang.h"

namespace GameFramework {

class LangTextBase : public Engine::Behaviour, public IUILang {
public:
    std::string key;
    Engine::Ref<Engine::Text> textTarget;

    void Start() override;
    std::string Key() const override { return key; }
    // A different key (ordinal comparison) is stored and its text shown; an equal key
    // does nothing.
    void SetKey(const std::string& newKey) override;
    // The text component's current text; empty without one.
    std::string Value() const override;
    void SetValue(const std::string& value) override;
    void Refresh() override { SetValue(Source(key)); }

protected:
    virtual std::string Source(const std::string& k) const = 0;
    Engine::Text* Target();
};

class UILangText : public Engine::Cloneable<UILangText, LangTextBase> {
protected:
    std::string Source(const std::string& k) const override;
};

class GFUILangText : public Engine::Cloneable<GFUILangText, LangTextBase> {
protected:
    std::string Source(const std::string& k) const override;
};

// The shipped languages of a scene; nothing reads it (the game passes its library
// from its own scene settings).
class LocalLangLibrary : public Engine::Cloneable<LocalLangLibrary> {
public:
    LocalELangLibrary localLibrary = LocalELangLibrary::ZH_CN;
};

// Records of server-side language tables; nothing creates or reads them.
struct LangServerConfig {
    std::string id, zh_cn, zh_tw, en, ja, ko, ru, sp, fr, po, ge, ar, It, Ma, Vi;
};
struct LangImageServerConfig {
    std::string id;
    std::vector<std::string> zh_cn, zh_tw, en, ja, ko, ru, sp, fr, po, ge, ar, It, Ma, Vi;
};

}  // namespace GameFramework
