/*
 * Binds text and image components to lookup keys: each class turns its key into a string or a
 * sprite pair and writes it to a component. LangTextBase holds the shared flow and leaves the
 * lookup to Source, so its two subclasses differ only in the table they ask. Start, a changed key
 * and Refresh all look the key up again and end in the same write.
 */
#include "ui/lang/LangText.h"

#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "ui/lang/GameFrameWorkLang.h"
#include "ui/lang/LangModule.h"
#include "ui/widgets/UIExtension.h"

namespace GameFramework {

Engine::Text* LangTextBase::Target() {
    if (!textTarget) textTarget = GetComponent<Engine::Text>();
    return textTarget.get();
}

void LangTextBase::Start() {
    if (Engine::Text* text = Target()) text->text = Source(key);
}

void LangTextBase::SetKey(const std::string& newKey) {
    // An equal key is not looked up again, so after a language change the text is renewed through
    // Refresh, not by setting the same key.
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

// ----- ZuntLangText -----

Engine::RichText* ZuntLangText::Target() {
    if (!text_) text_ = GetComponent<Engine::RichText>();
    return text_.get();
}

void ZuntLangText::Start() {
    // A value written through SetValue before the first frame is replaced here by the key's text.
    text_ = GetComponent<Engine::RichText>();
    if (Engine::RichText* text = text_.get()) text->setText(LangModule::Text(key));
}

void ZuntLangText::SetKey(const std::string& newKey) {
    if (newKey == key) return;
    key = newKey;
    SetValue(LangModule::Text(key));
}

std::string ZuntLangText::Value() const {
    const Engine::RichText* text = text_.get();
    return text ? text->text() : std::string();
}

void ZuntLangText::SetValue(const std::string& value) {
    if (Engine::RichText* text = Target()) text->setText(value);
}

void ZuntLangText::Refresh() { SetValue(LangModule::Text(key)); }

// ----- MLangImage -----

namespace {
// The image table's pair of a key through the registered language module; the empty
// pair without one.
std::vector<std::string> ImagePairOf(const std::string& key) {
    auto module = GameFrameEntry::HaveModule<LangModule>();
    if (!module) return {std::string(), std::string()};
    return module->GetImageData(key);
}
}  // namespace

Engine::Image* MLangImage::Target() {
    if (!target) target = GetComponent<Engine::Image>();
    return target.get();
}

void MLangImage::Start() {
    target = GetComponent<Engine::Image>();
    Apply(ImagePairOf(key));
}

void MLangImage::SetKey(const std::string& newKey) {
    if (newKey == key) return;
    key = newKey;
    Apply(ImagePairOf(key));
}

void MLangImage::Refresh() {
    // The pair may hold fewer than two entries, so both names are read with a size check before
    // logging.
    const std::vector<std::string> pair = ImagePairOf(key);
    const std::string sprite = pair.empty() ? std::string() : pair[0];
    const std::string atlas = pair.size() < 2 ? std::string() : pair[1];
    CLog::LogByColor(Engine::Color{1, 0, 0, 1}, "str0:" + sprite + " str1:" + atlas);
    Apply(pair);
}

void MLangImage::Apply(const std::vector<std::string>& pair) {
    Engine::Image* image = target.get();
    // The target is not searched for here: with no target set, a key given before Start is only
    // stored, and Start applies it. The size test must precede pair[1].
    if (!image || pair.size() < 2 || pair[1].empty()) return;
    UIExtension::SetSprite(image, pair[0], pair[1], autoSetSize);
}

}  // namespace GameFramework
