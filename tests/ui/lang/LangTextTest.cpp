// Language-bound texts: the first frame's text, key writes, refreshes after a
// language change, the framework's texts following the app language.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/UI.h"
#include "tests/ui/lang/LangFixture.h"
#include "ui/lang/GameFrameWorkLang.h"
#include "ui/lang/LangText.h"

namespace {

using namespace GameFramework;
using LangTest::LangFixture;
using E = ELangType;

class LangTextTest : public LangFixture {
protected:
    void SetUp() override {
        LangFixture::SetUp();
        auto map = std::make_unique<LangModule::LangMap>();
        map->emplace("hello", Row("hello", {"你好", "你好", "Hello\\nthere", "こんにちは"}));
        map->emplace("bye", Row("bye", {"再见", "再見", "Bye"}));
        module->SetLangData(std::move(map));
        Locale(0);
        module->SetLocalLangLibrary(static_cast<LocalELangLibrary>(-1), E::EN);  // locale 0: EN
    }
    template <class T>
    static T* Bound(const std::string& key, Engine::Text** text) {
        Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("label");
        *text = go->AddComponent<Engine::Text>();
        (*text)->text = "template";
        auto* bound = go->AddComponent<T>();
        bound->key = key;
        return bound;
    }
};

TEST_F(LangTextTest, ModuleTexts) {
    Engine::Text* text = nullptr;
    auto* bound = Bound<UILangText>("hello", &text);
    EXPECT_EQ(text->text, "template");
    Engine::EngineLoop::Step();
    EXPECT_EQ(text->text, "Hello\nthere");
    EXPECT_EQ(bound->Value(), "Hello\nthere");
    module->SetLangType(E::JA);
    text->text = "changed";
    bound->SetKey("hello");  // an equal key leaves the text
    EXPECT_EQ(text->text, "changed");
    bound->Refresh();
    EXPECT_EQ(text->text, "こんにちは");
    bound->SetKey("bye");
    EXPECT_EQ(text->text, "");  // the column is empty in Japanese
    bound->SetKey("");
    EXPECT_EQ(text->text, "");
    bound->SetKey("unknown");
    EXPECT_EQ(text->text, "unknown");
}

TEST_F(LangTextTest, FrameworkTextsFollowTheAppLanguage) {
    TestSupport::WriteFile(std::filesystem::path(dataDir()) / "Resources/Config/GFLanguageConfig.json",
                           R"([{"id":"tip","ZH_CN":"提示","EN":"Tip","RU":"Совет"}])");
    Engine::Text* text = nullptr;
    auto* bound = Bound<GFUILangText>("tip", &text);
    Engine::EngineLoop::Step();
    EXPECT_EQ(text->text, "Tip");
    LangModule::LangTypeStatic = E::RU;
    bound->Refresh();
    EXPECT_EQ(text->text, "Совет");
}

TEST_F(LangTextTest, WithoutATextComponent) {
    auto* bound = Engine::GameObject::CreateWith<Engine::RectTransform>("bare")->AddComponent<UILangText>();
    bound->key = "hello";
    Engine::EngineLoop::Step();
    EXPECT_EQ(bound->Value(), "");
    bound->SetValue("x");
    bound->Refresh();
    EXPECT_EQ(bound->Value(), "");
}

}  // namespace
