#include "ui/lang/LangText.h"

#include "ui/lang/GameFrameWorkLang.h"
#include "ui/lang/LangModule.h"

namespace GameFramework {

Engine::Text* LangTextBase::Target() {
    if (!textTarget) textTarget = GetComponent<Engine::Text>();
    return textTarget.get();
}

void LangTextBase::Start() {
    if (Engine::Text* text = Target()) text->text = Source(key);
}

void LangTextBase::SetKey(const std::string& newKey) {
    if (newKey == key) return;
    key = newKey;
    SetValue(Source(key));
}

std::string LangTextBase::Value() const {
    const Engine::Text* text = textTarget.get();
    return text ? text->text : std::string();
}

void LangTextBase::SetValue(const std::string& value) {
    if (Engine::Text* text = Target()) text->text = value;
}

std::string UILangText::Source(const std::string& k) const { return LangModule::Text(k); }

std::string GFUILangText::Source(const std::string& k) const { return GameFrameWorkLang::Get(k); }

}  // namespace GameFramework
