// Language-bound texts and images: the first frame's text, key writes, refreshes
// after a language change, the framework's texts following the app language, and
// atlas sprites of the image table from the packed game.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "data/config/ConfigRead.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/RichText.h"
#include "platform/Template.h"
#include "platform/Texture.h"
#include "platform/UI.h"
#include "resources/queued/ResourcesInfo.h"
#include "tests/resources/queued/QueuedFixture.h"
#include "tests/ui/UISceneTest.h"
#include "tests/ui/WindowFixture.h"
#include "tests/ui/lang/LangFixture.h"
#include "ui/lang/GameFrameWorkLang.h"
#include "ui/lang/LangText.h"
#include "ui/window/UIModule.h"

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

TEST_F(LangTextTest, RichTexts) {
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("rich");
    auto* text = go->AddComponent<Engine::RichText>();
    text->setText("template");
    auto* bound = go->AddComponent<ZuntLangText>();
    bound->key = "hello";
    EXPECT_EQ(bound->Value(), "");  // no text component stored before the first frame
    Engine::EngineLoop::Step();
    EXPECT_EQ(text->text(), "Hello\nthere");
    EXPECT_EQ(bound->Value(), "Hello\nthere");
    module->SetLangType(E::JA);
    text->setText("changed");
    bound->SetKey("hello");  // an equal key leaves the text, also after the change
    EXPECT_EQ(text->text(), "changed");
    bound->Refresh();
    EXPECT_EQ(text->text(), "こんにちは");
    bound->SetKey("bye");
    EXPECT_EQ(text->text(), "");
    bound->SetKey("unknown");
    EXPECT_EQ(text->text(), "unknown");

    // Without a rich text at the first frame: nothing shown; the first write of
    // Value finds one added since.
    Engine::GameObject* bare = Engine::GameObject::CreateWith<Engine::RectTransform>("bare");
    auto* late = bare->AddComponent<ZuntLangText>();
    late->key = "hello";
    Engine::EngineLoop::Step();
    EXPECT_EQ(late->Value(), "");
    auto* added = bare->AddComponent<Engine::RichText>();
    late->Refresh();
    EXPECT_EQ(added->text(), "こんにちは");
    EXPECT_EQ(late->Value(), "こんにちは");
}

TEST_F(LangTextTest, BoundComponentsFromATemplate) {
    const char* json = R"({"name":"panel","transform":{"kind":"rect"},
      "children":[
        {"name":"title","transform":{"kind":"rect"},"components":[
          {"type":"Engine.Text","fields":{"text":"template"}},
          {"type":"GameFramework.UILangText","fields":{"key":"hello","textTarget":{"ref":"title#Engine.Text"}}}]},
        {"name":"rich","transform":{"kind":"rect"},"components":[
          {"type":"Engine.RichText"},
          {"type":"GameFramework.ZuntLangText","fields":{"key":"bye"}}]},
        {"name":"logo","transform":{"kind":"rect"},"components":[
          {"type":"Engine.Image"},
          {"type":"GameFramework.MLangImage","fields":{"key":"Logo","autoSetSize":false}}]}]})";
    auto tmpl = Engine::ObjectTemplates::Read(json, nullptr, "panel");
    ASSERT_NE(tmpl, nullptr);
    Engine::GameObject* panel = Engine::GameObject::Instantiate(tmpl.get());
    auto* title = panel->transform()->Find("title")->gameObject();
    EXPECT_EQ(title->GetComponent<UILangText>()->textTarget.get(), title->GetComponent<Engine::Text>());
    auto* image = panel->transform()->Find("logo")->gameObject()->GetComponent<MLangImage>();
    EXPECT_EQ(image->key, "Logo");
    EXPECT_FALSE(image->autoSetSize);
    Engine::EngineLoop::Step();
    EXPECT_EQ(title->GetComponent<Engine::Text>()->text, "Hello\nthere");
    EXPECT_EQ(panel->transform()->Find("rich")->gameObject()->GetComponent<Engine::RichText>()->text(), "Bye");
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

namespace {

using namespace GameFramework;
using E = ELangType;

// The image table and the atlas of the game's content, packed by the game packer
// and loaded through queued loading: the config bundle's handle serves the lazy
// table load, the atlas bundle the sprites.
class LangImageTest : public TestSupport::WithUIScene<QueuedFixture> {
protected:
    static constexpr const char* kAtlasBundle = "uiatlas/langatlas.spriteatlas.vantor3d";
    void SetUp() override {
        QueuedFixture::SetUp();
        const std::filesystem::path assets = std::filesystem::path(GF_CONTENT_DIR) / "puzzle/assets";
        auto files = QueuedFiles();
        for (const char* dir : {"Data/Config", "UIAtlas/LangAtlas.spriteatlas"})
            for (const auto& entry : std::filesystem::directory_iterator(assets / dir))
                files[std::string(dir) + "/" + entry.path().filename().string()] = TestSupport::ReadFile(entry.path().string());
        auto d = QueuedDescription();
        d["bundles"].as_array().push_back(boost::json::object{{"path", "UIAtlas/LangAtlas.spriteatlas"}});
        PackAndStart(d, files);
        Init();
        MakeScene();
        module->LoadAsset("Data/Config", [](const std::shared_ptr<ResourcesInfo>& handle) { ConfigRead::configRes = handle; });
        ASSERT_TRUE(RunUntil([] { return ConfigRead::configRes != nullptr; }));
        lang = GameFrameEntry::GetModule<LangModule>();
        lang->Init({});
        LangModule::LangLibraryStatic = static_cast<LocalELangLibrary>(-1);
        ui_ = GameFrameEntry::GetModule<UIModule>();
        ui_->canvas = ui->canvas;
    }
    void TearDown() override {
        ConfigRead::configRes.reset();
        WithUIScene<QueuedFixture>::TearDown();
    }
    // An image on the canvas with a bound key (the first frame not run yet).
    MLangImage* Bound(const std::string& key, Engine::Image** image) {
        Engine::GameObject* go = ui->ImageNode("logo", nullptr, 500, 500, 10, 10);
        *image = go->GetComponent<Engine::Image>();
        auto* bound = go->AddComponent<MLangImage>();
        bound->key = key;
        return bound;
    }
    static bool Shows(const Engine::Image* image, const char* sprite) {
        return image->sprite && image->sprite->name() == sprite;
    }
    std::shared_ptr<LangModule> lang;
    std::shared_ptr<UIModule> ui_;
};

TEST_F(LangImageTest, SpriteOfTheLanguageFromThePackedAtlas) {
    Engine::Image* image = nullptr;
    MLangImage* bound = Bound("Logo", &image);
    ASSERT_TRUE(RunUntil([image] { return Shows(image, "logo_cn"); }));
    EXPECT_EQ(image->rectTransform()->sizeDelta, (Engine::Vector2{64, 32}));  // its native size
    EXPECT_EQ(bound->Target(), image);

    // The user's choice refreshes the images under the canvas, each with its red line.
    Engine::LogCapture log;
    lang->SetLangType(E::KO);
    EXPECT_EQ(log.Count("str0:logo_ko str1:LangAtlas"), 1u);
    ASSERT_TRUE(RunUntil([image] { return Shows(image, "logo_ko"); }));
    EXPECT_EQ(image->rectTransform()->sizeDelta, (Engine::Vector2{56, 28}));

    // Without the native size the image keeps its rect.
    bound->autoSetSize = false;
    image->rectTransform()->sizeDelta = {10, 10};
    lang->SetLangType(E::EN);
    ASSERT_TRUE(RunUntil([image] { return Shows(image, "logo_en"); }));
    EXPECT_EQ(image->rectTransform()->sizeDelta, (Engine::Vector2{10, 10}));
}

TEST_F(LangImageTest, MissingKeyKeepsTheTemplateSprite) {
    Engine::Image* image = nullptr;
    MLangImage* bound = Bound("NoSuchImage", &image);
    auto texture = std::make_shared<Engine::Texture2D>(4, 4);
    image->sprite = Engine::Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f});
    const auto templateSprite = image->sprite;
    Engine::LogCapture log;
    Engine::EngineLoop::RunFrames(5);
    bound->Refresh();
    bound->Refresh();
    Engine::EngineLoop::RunFrames(5);
    EXPECT_EQ(image->sprite, templateSprite);
    EXPECT_EQ(log.Count("str0: str1:"), 2u);  // on every refresh, with empty names
    EXPECT_FALSE(Loaded(kAtlasBundle));  // nothing was loaded

    // A key write loads the new key's sprite; the same key again loads nothing.
    bound->SetKey("Logo");
    ASSERT_TRUE(RunUntil([image] { return Shows(image, "logo_cn"); }));
    image->sprite = templateSprite;
    bound->SetKey("Logo");
    Engine::EngineLoop::RunFrames(10);
    EXPECT_EQ(image->sprite, templateSprite);
}

TEST_F(LangImageTest, WithoutAnImageNothingIsLoaded) {
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("bare");
    go->transform()->SetParent(ui->canvas->transform(), false);
    auto* bound = go->AddComponent<MLangImage>();
    bound->key = "Logo";
    Engine::LogCapture log;
    Engine::EngineLoop::RunFrames(5);
    bound->Refresh();
    Engine::EngineLoop::RunFrames(5);
    EXPECT_EQ(bound->Target(), nullptr);
    EXPECT_EQ(log.Count("str0:logo_cn str1:LangAtlas"), 1u);
    EXPECT_FALSE(Loaded(kAtlasBundle));  // no atlas load was started
    // An image added later is found by Target and used by the next refresh.
    auto* image = go->AddComponent<Engine::Image>();
    EXPECT_EQ(bound->Target(), image);
    bound->Refresh();
    ASSERT_TRUE(RunUntil([image] { return Shows(image, "logo_cn"); }));
    bound->SetValue("v");
    EXPECT_EQ(bound->Value(), "v");
}

}  // namespace
