// The UI extension methods: hookups, atlas sprites through queued loading, the
// shared effect materials and the rect's screen corners.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/MsgDispatcher.h"
#include "core/settings/AppSetting.h"
#include "platform/Camera.h"
#include "platform/Font.h"
#include "platform/Log.h"
#include "platform/Material.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "tests/resources/queued/QueuedFixture.h"
#include "tests/resources/task/TaskFixture.h"
#include "tests/support/FrameworkTest.h"
#include "tests/support/UIScene.h"
#include "tests/ui/UISceneTest.h"
#include "ui/widgets/UIExtension.h"

using namespace GameFramework;
using Engine::TouchPhase;

namespace {

// Fixture on the shared UI scene. Callbacks append to heard, so one comparison checks which of
// them ran, how often and in what order. The built-in files are not there from the start; a test
// that needs them calls ShipBuiltins.
class UIExtensionTest : public TestSupport::UISceneTest {
protected:
    // The built-in materials and font reference as the app ships them.
    void ShipBuiltins() {
        // Each file keeps its relative path: content/Resources/Materials/UIGray.mat in the source
        // tree becomes Resources/Materials/UIGray.mat under the test's data directory.
        for (const char* rel : {"Materials/UIGray.mat", "Materials/UIMarkGray.mat", "Materials/UILight.mat",
                                "Materials/UIFlash.mat", "Font/SIMHEI.fontref"}) {
            const std::string path = std::string("Resources/") + rel;
            TestSupport::WriteFile(dataDir() + "/" + path, TestSupport::ReadFile(TestSupport::SourceDir() + "/content/" + path));
        }
    }
    // Press and release at the same point, which an object under it receives as enter, down, up,
    // click and exit.
    void Tap(float x, float y) {
        ui->TouchFrame(x, y, TouchPhase::Began);
        ui->TouchFrame(x, y, TouchPhase::Ended);
    }
    std::vector<std::string> heard;
};

// On a plain object a second AddClick overwrites the first callback. On a button the callbacks
// pile up, and each hookup also sends its own button message after its callback, so two hookups
// produce two messages per tap.
TEST_F(UIExtensionTest, ObjectHookupsReplaceAndButtonHookupsAdd) {
    Engine::GameObject* plain = ui->ImageNode("plain", nullptr, 300, 300, 100, 100);
    UIExtension::AddClick(plain, [this] { heard.push_back("first"); });
    UIExtension::AddClick(plain, [this] { heard.push_back("second"); });
    Tap(300, 300);
    EXPECT_EQ(heard, std::vector<std::string>{"second"});

    Engine::GameObject* go = ui->ImageNode("button", nullptr, 700, 700, 100, 100);
    auto* button = go->AddComponent<Engine::Button>();
    // The count is tested before the cast, so a missing or wrongly sized argument list is recorded
    // as a failure text. An argument of another type would make any_cast throw.
    auto listener = MsgDispatcher::AddScopedEventListener(UIExtension::kButtonClickMessage, [this](ObjectArray* args) {
        const bool carries = args && args->size() == 1 && std::any_cast<Engine::Button*>((*args)[0]) != nullptr;
        heard.push_back(carries ? "message" : "message without the button");
    });
    // Drops the entry left by the plain object, so that the next comparison sees the button's
    // entries alone.
    heard.clear();
    UIExtension::AddClick(button, [this] { heard.push_back("a"); });
    UIExtension::AddClick(button, [this] { heard.push_back("b"); });
    Tap(700, 700);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "message", "b", "message"}));
}

// Hookups made through the object and through its image end in the same EventListener component,
// which is why a single one is found after five calls.
TEST_F(UIExtensionTest, HookupFormsShareOneListenerAndPassTheirArguments) {
    Engine::GameObject* go = ui->ImageNode("item", nullptr, 500, 500, 100, 100);
    auto* image = go->GetComponent<Engine::Image>();
    // The values 7 and "x" are given at hookup time and handed to the callback on each click,
    // giving "click 7x".
    UIExtension::AddClick<int, std::string>(image, std::function<void(int, std::string)>([this](int n, std::string s) {
        heard.push_back("click " + std::to_string(n) + s);
    }), 7, std::string("x"));
    UIExtension::AddEnter(go, [this] { heard.push_back("enter"); });
    UIExtension::AddExit(image, [this] { heard.push_back("exit"); });
    UIExtension::AddDown(go, [this] { heard.push_back("down"); });
    UIExtension::AddUp(go, [this] { heard.push_back("up"); });
    EXPECT_EQ(go->GetComponents<EventListener>().size(), 1u);
    Tap(500, 500);
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "down", "up", "click 7x", "exit"}));
    heard.clear();
    // This form replaces the earlier click callback, so "click 7x" is gone from the second list,
    // while the other four hookups still fire. The callback gets both the stored argument and the
    // event, whose x is that of the new tap.
    UIExtension::AddClick(go, [this](const std::any& arg, Engine::PointerEventData& e) {
        heard.push_back(std::any_cast<std::string>(arg) + " at " + std::to_string(static_cast<int>(e.position.x)));
    }, std::any(std::string("arg")));
    Tap(510, 500);
    EXPECT_EQ(heard, (std::vector<std::string>{"enter", "down", "up", "arg at 510", "exit"}));
    // The drag-end form keeps its own listener, with no stored argument.
    UIExtension::AddDragEnd(go, [this] { heard.push_back("dragend"); });
    EXPECT_FALSE(go->GetComponent<DragEventListener>()->arg.has_value());
}

// The toggle is changed by a real tap and the other three by their setters, so the callbacks must
// also fire for changes made from code. Only the toggle lies under the tap; the others sit at the
// edge with a size of 1 by 1.
TEST_F(UIExtensionTest, ControlChangesReachTheirCallbacks) {
    auto* toggle = ui->ImageNode("t", nullptr, 100, 100, 50, 50)->AddComponent<Engine::Toggle>();
    auto* slider = ui->Node("s", nullptr, 1, 1, 1, 1)->AddComponent<Engine::Slider>();
    auto* dropdown = ui->Node("d", nullptr, 1, 1, 1, 1)->AddComponent<Engine::Dropdown>();
    auto* field = ui->Node("f", nullptr, 1, 1, 1, 1)->AddComponent<Engine::InputField>();
    dropdown->options = {"a", "b"};
    // The callback also receives the toggle itself; a different pointer would add " other" to the
    // entry and fail the comparison.
    UIExtension::AddChange(toggle, [this, toggle](bool on, Engine::Toggle* t) {
        heard.push_back(std::string("toggle ") + (on ? "on" : "off") + (t == toggle ? "" : " other"));
    });
    // Scaling by ten before the cut to a whole number keeps the text exact: 0.5 is heard as
    // "slider 5".
    UIExtension::AddChange(slider, [this](float v) { heard.push_back("slider " + std::to_string(static_cast<int>(v * 10))); });
    UIExtension::AddChange(dropdown, [this](int v) { heard.push_back("dropdown " + std::to_string(v)); });
    UIExtension::AddChange(field, [this](const std::string& t) { heard.push_back("field " + t); });
    Tap(100, 100);
    slider->setValue(0.5f);
    dropdown->setValue(1);
    field->setText("hi");
    EXPECT_EQ(heard, (std::vector<std::string>{"toggle on", "slider 5", "dropdown 1", "field hi"}));
}

// Walks one small tree through gray, mark gray, light and flash. An image has a single material
// slot, so each effect displaces the one before it, and switching off puts back null, the default
// material.
TEST_F(UIExtensionTest, GrayLightAndFlashMaterials) {
    ShipBuiltins();
    Engine::GameObject* root = ui->ImageNode("root", nullptr, 500, 500, 100, 100);
    Engine::GameObject* label = ui->Node("label", root, 500, 500, 50, 20);
    auto* text = label->AddComponent<Engine::Text>();
    auto* outline = label->AddComponent<Engine::Outline>();
    auto* shadow = label->AddComponent<Engine::Shadow>();
    Engine::GameObject* hidden = ui->ImageNode("hidden", root, 500, 500, 10, 10);
    hidden->SetActive(false);
    // Switched off before graying to show that SetGray does not remember earlier states: ungraying
    // switches on every outline and shadow it reaches, this one included.
    shadow->setEnabled(false);
    UIExtension::SetGray(root, true);
    const auto gray = UIExtension::GrayMaterial();
    ASSERT_TRUE(gray);
    EXPECT_EQ(gray->shaderName(), "UI/Gray");
    EXPECT_EQ(root->GetComponent<Engine::Image>()->material, gray);
    EXPECT_EQ(text->material, gray);
    EXPECT_FALSE(outline->enabled());
    EXPECT_EQ(hidden->GetComponent<Engine::Image>()->material, nullptr);  // inactive children untouched
    UIExtension::SetGray(root, false);
    EXPECT_EQ(text->material, nullptr);
    EXPECT_TRUE(outline->enabled());
    EXPECT_TRUE(shadow->enabled());  // also one that was off before

    // Unlike SetGray, this form swaps the material only, so the outline stays on.
    UIExtension::SetGrayByUIMark(root, true);
    EXPECT_EQ(text->material, UIExtension::MarkGrayMaterial());
    EXPECT_TRUE(outline->enabled());  // effects untouched

    auto* a = root->GetComponent<Engine::Image>();
    auto* b = ui->ImageNode("b", nullptr, 1, 1, 1, 1)->GetComponent<Engine::Image>();
    // The brightness lives in the shared material, so the last call wins for all lit images: a
    // asked for 2, but reads 1 once b has been lit with 1.
    UIExtension::SetLight(a, true, 2);
    UIExtension::SetLight(b, true, 1);
    EXPECT_EQ(a->material, b->material);  // one shared light material
    EXPECT_EQ(a->material->GetFloat("_Bright"), 1);
    UIExtension::SetLight(a, false);
    EXPECT_EQ(a->material, nullptr);
    UIExtension::Setflash(b, true);
    EXPECT_EQ(b->material->shaderName(), "UI/Flash");
    // Clears the slot whichever of the effects is in it; here it holds flash, not light.
    UIExtension::CloseAllLight(b);
    EXPECT_EQ(b->material, nullptr);

    // The button sits on root beside image a, so the button forms act on that image. Without a
    // given brightness, SetLight uses 1.5.
    auto* button = root->AddComponent<Engine::Button>();
    UIExtension::SetLight(button, true);
    EXPECT_EQ(a->material->GetFloat("_Bright"), 1.5f);
    UIExtension::SetGrayButton(button, true);  // does nothing
    EXPECT_EQ(a->material, UIExtension::LightMaterial());
    UIExtension::SetGray(button, true);
    EXPECT_EQ(a->material, gray);
}

// A failed lookup must not be remembered. The first calls find no files and leave null; after
// ShipBuiltins the very same calls succeed in the same run.
TEST_F(UIExtensionTest, MissingMaterialsLeaveTheDefaultAndAreLookedUpAgain) {
    auto* img = ui->ImageNode("img", nullptr, 1, 1, 1, 1)->GetComponent<Engine::Image>();
    UIExtension::SetGray(img, true);
    EXPECT_EQ(img->material, nullptr);
    auto* text = ui->Node("t", nullptr, 1, 1, 1, 1)->AddComponent<Engine::Text>();
    UIExtension::SetDefultFont(text);
    EXPECT_EQ(text->font, nullptr);
    ShipBuiltins();
    UIExtension::SetGray(img, true);
    EXPECT_NE(img->material, nullptr);
    UIExtension::SetDefultFont(text);
    // The font reference names a system font, so the loaded result can be checked only on machines
    // that have that file. Elsewhere this part is skipped.
    if (std::filesystem::exists("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc")) {
        ASSERT_NE(text->font, nullptr);
        // The font takes its name from the reference file, not from the font file behind it. The
        // size check shows that real font data was read.
        EXPECT_EQ(text->font->name(), "SIMHEI");
        EXPECT_GT(text->font->data().size(), 1000u);
        // A text with a font keeps it.
        auto own = std::make_shared<Engine::Font>("Own", std::vector<uint8_t>{1});
        text->font = own;
        UIExtension::SetDefultFont(text);
        EXPECT_EQ(text->font, own);
    }
}

// A font reference may name only a file under the system font directory; for anything else the
// load returns null.
TEST_F(UIExtensionTest, FontReferenceOutsideTheSystemFontsIsRefused) {
    TestSupport::WriteFile(dataDir() + "/Resources/Font/Bad.fontref", "/etc/passwd\n");
    // This path starts with the font directory, but its three steps up lead back to the root and
    // then to /etc. Comparing the beginning of the text is therefore not enough; the path has to
    // be resolved first.
    TestSupport::WriteFile(dataDir() + "/Resources/Font/Up.fontref", "/usr/share/fonts/../../../etc/passwd\n");
    EXPECT_EQ(Engine::Resources::LoadFont("Font/Bad"), nullptr);
    EXPECT_EQ(Engine::Resources::LoadFont("Font/Up"), nullptr);
}

TEST_F(UIExtensionTest, RestOfTheOperations) {
    auto* img = ui->ImageNode("btn", nullptr, 1, 1, 1, 1)->GetComponent<Engine::Image>();
    auto* button = img->gameObject()->AddComponent<Engine::Button>();
    // The button form sets the threshold on the button's image: touches on pixels with alpha below
    // 0.3 do not count as hits.
    UIExtension::AlphaUnClick(button);
    EXPECT_EQ(img->alphaHitTestMinimumThreshold, 0.3f);
    img->color = Engine::Color(0.2f, 0.4f, 0.6f, 1);
    UIExtension::SetAlpha(img, 0.5f);
    EXPECT_EQ(img->color, Engine::Color(0.2f, 0.4f, 0.6f, 0.5f));
    Engine::GameObject* parent = ui->Node("p", nullptr, 1, 1, 1, 1);
    Engine::GameObject* c1 = ui->Node("c1", parent, 1, 1, 1, 1);
    Engine::GameObject* c2 = ui->Node("c2", parent, 1, 1, 1, 1);
    // Must be absent from the result below: only direct children are returned, in sibling order.
    ui->Node("grandchild", c1, 1, 1, 1, 1);
    EXPECT_EQ(UIExtension::GetChildrenTransform(parent),
              (std::vector<Engine::Transform*>{c1->transform(), c2->transform()}));
    // A minimal type with the one method that UIExtension::Dispose needs. It logs its name so that
    // the order of the calls can be checked.
    struct Item {
        std::vector<std::string>* log;
        std::string name;
        void Dispose() { log->push_back(name); }
    };
    // The items live on the stack, so the call may dispose them and empty the list but must not
    // delete them.
    Item x{&heard, "x"}, y{&heard, "y"};
    std::vector<Item*> items{&x, &y};
    UIExtension::Dispose(items);
    EXPECT_EQ(heard, (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(items.empty());
}

// The corners come as upper left, lower left, upper right, lower right, with y pointing up. A 200
// by 100 rect at the screen centre 500, 500 spans x 400 to 600 and y 450 to 550.
TEST_F(UIExtensionTest, RectCornersOnTheScreenInTheirOrder) {
    Engine::GameObject* camGo = Engine::GameObject::Create("cam");
    camGo->transform()->setLocalPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Engine::Camera>();
    cam->orthographic = true;
    // The size is half the visible height, so 500 covers 1000 units.
    cam->orthographicSize = 500;  // 1 unit per pixel on the 1000 px screen
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("rect");
    static_cast<Engine::RectTransform*>(go->transform())->sizeDelta = {200, 100};
    const auto corners = UIExtension::GetRect4ScreenPointPoint(static_cast<Engine::RectTransform*>(go->transform()), cam);
    const std::array<Engine::Vector2, 4> expected = {{{400, 550}, {400, 450}, {600, 550}, {600, 450}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3) << i;
    }
}

// Each refused call logs one error and returns null. A null target is turned away before that
// check, so the last call leaves the count at 2.
TEST_F(UIExtensionTest, PackageFormsRefuseWithoutPackageLoading) {
    Engine::LogCapture log;
    auto* img = ui->ImageNode("img", nullptr, 1, 1, 1, 1)->GetComponent<Engine::Image>();
    auto* renderer = Engine::GameObject::Create("r")->AddComponent<Engine::SpriteRenderer>();
    EXPECT_EQ(UIExtension::SetSpriteForNewRes(img, "a", "b"), nullptr);
    EXPECT_EQ(UIExtension::SetSpriteImageForNewRes(renderer, "a", "b"), nullptr);
    EXPECT_EQ(log.Count("此接口只支持新资源加载"), 2u);
    EXPECT_EQ(UIExtension::SetSpriteForNewRes(nullptr, "a", "b"), nullptr);
    EXPECT_EQ(log.Count("此接口只支持新资源加载"), 2u);
}

// Atlas sprites through queued loading, from a packed atlas bundle.
class UIExtensionAtlasTest : public TestSupport::WithUIScene<QueuedFixture> {
protected:
    // The order matters: the atlas files and their bundle entry must be added before PackAndStart,
    // which packs them, and the scene is made once loading has been set up.
    void SetUp() override {
        QueuedFixture::SetUp();
        // The two images differ in size, so a test can tell from the resulting rect which one
        // arrived.
        auto png = [](int w, int h) {
            Engine::Texture2D t(w, h);
            t.Apply();
            const auto bytes = t.EncodeToPNG();
            return std::string(bytes.begin(), bytes.end());
        };
        auto files = QueuedFiles();
        files["UIAtlas/NewSetting.spriteatlas/Music.png"] = png(8, 4);
        files["UIAtlas/NewSetting.spriteatlas/Sound.png"] = png(2, 2);
        auto d = QueuedDescription();
        // The bundle path is the folder that holds both images above; it is what ties them into
        // one atlas.
        d["bundles"].as_array().push_back(boost::json::object{{"path", "UIAtlas/NewSetting.spriteatlas"}});
        PackAndStart(d, files);
        Init();
        MakeScene();
    }
};

TEST_F(UIExtensionAtlasTest, SetSpritePutsTheAtlasSpriteOnTheImage) {
    auto* img = ui->ImageNode("icon", nullptr, 1, 1, 1, 1)->GetComponent<Engine::Image>();
    // The last argument asks for the sprite's own size, so the rect grows from 1 by 1 to 8 by 4.
    // The sprite lands some frames later, hence the wait.
    UIExtension::SetSprite(img, "Music", "NewSetting", true);
    ASSERT_TRUE(RunUntil([img] { return img->sprite != nullptr; }));
    EXPECT_EQ(img->sprite->name(), "Music");
    EXPECT_EQ(img->rectTransform()->sizeDelta, Engine::Vector2(8, 4));
    // A sprite name the atlas lacks: the sprite becomes empty.
    UIExtension::SetSpriteNow(img, "Nope", "NewSetting");
    ASSERT_TRUE(RunUntil([img] { return img->sprite == nullptr; }));
}

// An atlas that fails to load leaves the image without a sprite and does not block later requests:
// the sprite renderer still gets its own from another atlas.
TEST_F(UIExtensionAtlasTest, MissingAtlasWarnsAndMissingTargetsLoadNothing) {
    Engine::LogCapture log;
    auto* img = ui->ImageNode("icon", nullptr, 1, 1, 1, 1)->GetComponent<Engine::Image>();
    UIExtension::SetSprite(img, "Music", "Absent");
    ASSERT_TRUE(RunUntil([&log] { return log.Contains("图集[Absent]加载失败"); }));
    EXPECT_EQ(img->sprite, nullptr);
    auto* renderer = Engine::GameObject::Create("r")->AddComponent<Engine::SpriteRenderer>();
    UIExtension::SetSpriteImage(renderer, "Sound", "NewSetting");
    ASSERT_TRUE(RunUntil([renderer] { return renderer->sprite != nullptr; }));
    // The load is logged once for the atlas that exists.
    EXPECT_EQ(log.Count("加载图集[NewSetting]"), 1u);
    log.Clear();
    UIExtension::SetSprite(nullptr, "Music", "NewSetting");
    // A few frames give a wrongly queued load time to show itself in the log.
    Engine::EngineLoop::RunFrames(5);
    EXPECT_TRUE(log.Lines().empty());
}

// Both requests are pending when the first image is destroyed. Its callback has nothing left to
// show, so the test waits for the second image, whose sprite proves that loading went on.
TEST_F(UIExtensionAtlasTest, TargetDestroyedBeforeTheLoadLandsIsLeftAlone) {
    auto* img = ui->ImageNode("icon", nullptr, 1, 1, 1, 1)->GetComponent<Engine::Image>();
    auto* other = ui->ImageNode("other", nullptr, 1, 1, 1, 1)->GetComponent<Engine::Image>();
    UIExtension::SetSprite(img, "Music", "NewSetting");
    UIExtension::SetSprite(other, "Sound", "NewSetting");
    Engine::Object::Destroy(img->gameObject());
    ASSERT_TRUE(RunUntil([other] { return other->sprite != nullptr; }));
}

}  // namespace

namespace {

// Textures through task loading.
class UIExtensionTextureTest : public TestSupport::WithUIScene<TaskFixture> {
protected:
    // The scene is made last, after the resource module has been initialised.
    void SetUp() override {
        TaskFixture::SetUp();
        InitModule();
        MakeScene();
    }
};

// Follows one image through a load with native size, a second load that replaces the sprite, a
// missing texture and its own destruction. The tasks finish in all of these cases, so a caller
// awaiting one is not left hanging.
TEST_F(UIExtensionTextureTest, TextureSpritesLandOnLiveImagesOnly) {
    Engine::LogCapture log;
    auto* img = ui->ImageNode("icon", nullptr, 1, 1, 1, 1)->GetComponent<Engine::Image>();
    auto task = UIExtension::SetTexturesSprite(img, "Icons/Star", true);
    ASSERT_TRUE(Await(task));
    ASSERT_NE(img->sprite, nullptr);
    EXPECT_EQ(img->rectTransform()->sizeDelta, Engine::Vector2(4, 2));
    // This form is given the full file name with its extension, while the one above takes the path
    // without it.
    auto forAll = UIExtension::SetTexturesSpriteForAll(img, "Cards/ace.big.png");
    ASSERT_TRUE(Await(forAll));
    EXPECT_EQ(img->sprite->rect().width, 2);
    // Missing: the error, the sprite kept.
    auto missing = UIExtension::SetTexturesSprite(img, "Icons/Moon");
    ASSERT_TRUE(Await(missing));
    EXPECT_TRUE(log.Contains("图片加载失败[Icons/Moon]"));
    // The width of 2 still belongs to the card loaded before, so the failed load has not cleared
    // it.
    EXPECT_EQ(img->sprite->rect().width, 2);
    // Destroyed before the load lands: left alone.
    auto late = UIExtension::SetTexturesSprite(img, "Icons/Star");
    // Destroyed between the start of the load and its end, so the continuation has to check that
    // the image is still alive before it writes the sprite.
    Engine::Object::Destroy(img->gameObject());
    ASSERT_TRUE(Await(late));
    // With no target there is nothing to wait for, and the task comes back already completed.
    EXPECT_TRUE(UIExtension::SetTexturesSprite(nullptr, "Icons/Star").IsCompleted());
}

// Differs from the sprite form on failure: a missing texture sets the raw image to null, where an
// image would keep its old sprite.
TEST_F(UIExtensionTextureTest, RawImageTakesTheTextureAlsoWhenMissing) {
    auto* raw = ui->Node("raw", nullptr, 1, 1, 1, 1)->AddComponent<Engine::RawImage>();
    auto task = UIExtension::SetTexturesAwait(raw, "Icons/Star");
    ASSERT_TRUE(Await(task));
    ASSERT_NE(raw->texture, nullptr);
    EXPECT_EQ(raw->texture->width(), 4);
    // This form hands back nothing to await here, so the test polls until the old texture has
    // gone.
    UIExtension::SetTextures(raw, "Icons/Moon");
    ASSERT_TRUE(Engine::EngineLoop::RunUntil([raw] { return raw->texture == nullptr; }, 30));
}

}  // namespace
