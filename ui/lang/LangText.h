#pragma once
// Language-bound texts and images: UILangText (an engine UI text) and ZuntLangText
// (a rich text) read the language module's table, GFUILangText the framework's keyed
// texts, MLangImage puts the image table's atlas sprite on an engine UI image. The
// text or sprite is set at the first frame and changes only through Key, Value or
// Refresh.
#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "core/settings/LangTypes.h"
#include "platform/RichText.h"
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

// A rich text bound to a key of the language module's table; the rich text of the
// same object is found at the first frame or on the first write of Value.
class ZuntLangText : public Engine::Cloneable<ZuntLangText>, public IUILang {
public:
    std::string key;

    void Start() override;
    std::string Key() const override { return key; }
    void SetKey(const std::string& newKey) override;
    std::string Value() const override;
    void SetValue(const std::string& value) override;
    void Refresh() override;

private:
    Engine::RichText* Target();
    Engine::Ref<Engine::RichText> text_;
};

// An image bound to a key of the language module's image table: the pair
// [sprite name, atlas name] of the key is loaded from the atlas
// "UIAtlas/<atlas name>.spriteatlas" (UIExtension::SetSprite) and set when it
// arrives. A pair without an atlas name (a missing key) leaves the sprite as it is.
class MLangImage : public Engine::Cloneable<MLangImage>, public IUILang {
public:
    std::string key;
    Engine::Ref<Engine::Image> target;
    bool autoSetSize = true;

    // target, or the image of the same object (then stored).
    Engine::Image* Target();
    void Start() override;
    std::string Key() const override { return key; }
    void SetKey(const std::string& newKey) override;
    // A plain stored text; nothing reads it.
    std::string Value() const override { return value_; }
    void SetValue(const std::string& value) override { value_ = value; }
    // Logs "str0:" + sprite name + " str1:" + atlas name in red, then applies the pair.
    void Refresh() override;

private:
    void Apply(const std::vector<std::string>& pair);
    std::string value_;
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

BOOST_DESCRIBE_STRUCT(LangTextBase, (), (key, textTarget))
BOOST_DESCRIBE_STRUCT(UILangText, (LangTextBase), ())
BOOST_DESCRIBE_STRUCT(GFUILangText, (LangTextBase), ())
BOOST_DESCRIBE_STRUCT(ZuntLangText, (), (key))
BOOST_DESCRIBE_STRUCT(MLangImage, (), (key, target, autoSetSize))
BOOST_DESCRIBE_STRUCT(LocalLangLibrary, (), (localLibrary))

}  // namespace GameFramework
