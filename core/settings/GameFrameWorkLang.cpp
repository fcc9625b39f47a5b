#include "core/settings/GameFrameWorkLang.h"

#include <utility>

namespace GameFramework {
namespace {

std::map<std::string, std::string>& Texts() {
    static auto& texts = *new std::map<std::string, std::string>();
    return texts;
}

}  // namespace

std::string GameFrameWorkLang::Get(const std::string& key) {
    auto it = Texts().find(key);
    if (it == Texts().end()) return key;
    std::string out;
    out.reserve(it->second.size());
    const std::string& text = it->second;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

void GameFrameWorkLang::SetTexts(std::map<std::string, std::string> texts) { Texts() = std::move(texts); }

void GameFrameWorkLang::ResetForTests() {
    Texts().clear();
    LangModule::IsChinaPhone = true;
}

}  // namespace GameFramework
