// A game started by the ready-made start entry with package loading switched on,
// over a packed package: the UI root and a window come through the package, window
// and extension sprites from its atlas, the object-template pool, the
// configuration reader and the language tables read from it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "core/startup/GameStartEntry.h"
#include "data/config/ConfigRead.h"
#include "media/audio/AudioHelper.h"
#include "media/audio/AudioManager.h"
#include "media/effect/BaseEffect.h"
#include "media/effect/EffectModule.h"
#include "platform/AssetPackage.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SpriteRenderer.h"
#include "platform/Texture.h"
#include "platform/UI.h"
#include "resources/package/BundleEncryption.h"
#include "resources/package/YOResourcesModule.h"
#include "resources/pools/NormalPool.h"
#include "tests/support/FrameworkTest.h"
#include "tools/packer/PackagePacker.h"
#include "ui/lang/LangModule.h"
#include "ui/widgets/UIExtension.h"
#include "ui/window/UIModule.h"

namespace PackageUITests {
namespace {

using namespace GameFramework;
using Engine::EngineLoop;
using Engine::GameObject;

// Packs a small package from generated sources, starts a game over it through the start entry, and
// checks that windows, sprites, pools, tables, effects and sounds are read from it. SetUp writes
// the sources and the description, runs the packer, builds the canvas and camera and turns package
// loading on. StartThroughTheEntry must come first in each test, since it brings the modules up
// and fetches the package the other helpers ask. Two questions to that package carry most checks:
// which locations were asked for, and which bundles are loaded now. The second one proves
// releases, because a bundle leaves the list only when nothing holds it any more.
class PackagedUI : public BaseUI {};

// Kept by the fixture and written by the start component through a pointer, so the test can read
// the progress without touching the component.
struct StartRecord {
    bool patchManager = false;
    bool configNewRes = false;
    bool started = false;
};

// Each overridden step only notes that it was reached, apart from InitConfig, which does nothing.
// The record pointer has to be set before the entry runs, since the steps write through it.
class PackageStart : public IGameStart {
public:
    StartRecord* record = nullptr;
    void InitPatchManager() override { record->patchManager = true; }
    void InitConfig_newRes() override { record->configNewRes = true; }
    void InitConfig(const std::shared_ptr<ResourcesInfo>&) override {}
    void StartGame() override { record->started = true; }
};

// Only width and height matter here: the sizes come back later as sprite rectangles and size
// deltas, for example 8 x 4 for "Music" and 6 x 3 for the icon.
std::string Png(int w, int h) {
    Engine::Texture2D t(w, h);
    t.Apply();
    const auto bytes = t.EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

// 16-bit mono PCM at 8000 Hz.
std::string Wav(int samples) {
    std::string out;
    // Writes the lowest byte first, as the WAV format wants its numbers: 8000 is 0x1F40 and goes
    // out as 40 1F 00 00.
    const auto le = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    // Two bytes per sample: 800 samples make 1600 bytes, a tenth of a second at 8000 Hz.
    const uint32_t data = static_cast<uint32_t>(samples) * 2;
    out += "RIFF";
    // The RIFF size leaves out the first eight bytes of the file. The rest of the header is 36
    // bytes, so 800 samples give 1636 here and a file of 1644 bytes.
    le(36 + data, 4);
    out += "WAVEfmt ";
    // The format block, 16 bytes long: PCM, one channel, 8000 samples a second, 16000 bytes a
    // second (8000 * 2), 2 bytes per sample frame and 16 bits per sample. These values depend on
    // each other and must be changed together.
    le(16, 4);
    le(1, 2);
    le(1, 2);
    le(8000, 4);
    le(16000, 4);
    le(2, 2);
    le(16, 2);
    out += "data";
    le(data, 4);
    // Zero samples, which is silence; the length is all the tests look at.
    out.append(data, '\0');
    return out;
}

// The outlet entry points to the child through "ref", and this is what lets the tests fetch the
// image with Get("icon").
constexpr const char* kWindowTemplate = R"({"name":"PackagedUI","transform":{"kind":"rect"},
 "components":[{"type":"GameFramework.UIOutlet","fields":{"OutletInfos":[{"Name":"icon","Object":{"ref":"icon"}}]}}],
 "children":[{"name":"icon","transform":{"kind":"rect"},"components":[{"type":"Engine.Image"}]}]})";

// The tag and the sprite names are what callers pass to the sprite functions, and the paths must
// match the texture locations packed into the same bundle.
constexpr const char* kAtlas = R"({"tag":"NewSetting","sprites":[{"name":"Music","path":"uiatlas/newsetting/music.png"},
 {"name":"Sound","path":"uiatlas/newsetting/sound.png"}]})";

class PackageUITest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Both settings are made before the packing and stay until TearDown, so that the packer
        // and the loader work with the same values.
        FrameworkSettings::Set(GameConst::FileKeySetting, "fileKeyT");
        FrameworkSettings::Set(BundleStoredForm::kStreamKeySetting, "165");
        CLog::SetIsShowLog(true);
        // The last two parts of this name return in lower case in the template's location,
        // ui/packed/packagedui.prefab; change one only together with the other.
        Engine::TypeRegistry::Register<PackagedUI, BaseUI>("PackageUITests.Packed.PackagedUI");
        const std::string source = persistentDir() + "/package-source";
        TestSupport::WriteFile(source + "/music.png", Png(8, 4));
        TestSupport::WriteFile(source + "/sound.png", Png(2, 2));
        TestSupport::WriteFile(source + "/icon.png", Png(6, 3));
        TestSupport::WriteFile(source + "/click.wav", Wav(800));
        // The framework's own root template is used, not a made-up one, so the tests also rely on
        // its nodes, such as "UIWindow".
        const std::string root =
            TestSupport::ReadFile(TestSupport::SourceDir() + "/content/puzzle/assets/UI/UIRoot.prefab");
        // The source folder is given relative to the folder of the description; both lie in the
        // persistent directory.
        boost::json::object d{{"package", "DefaultPackage"}, {"version", "1.0.0"}, {"source", "package-source"}};
        // Carries the asset's body inside the description, whereas the next helper names a file in
        // the source folder.
        const auto text = [](const char* location, const char* type, std::string body) {
            return boost::json::object{{"location", location}, {"type", type}, {"text", body}};
        };
        const auto file = [](const char* location, const char* type, const char* path) {
            return boost::json::object{{"location", location}, {"type", type}, {"file", path}};
        };
        boost::json::array bundles;
        const auto bundle = [&bundles](const char* name, boost::json::array assets) {
            bundles.push_back({{"name", name}, {"assets", std::move(assets)}});
        };
        // The name is put into the JSON text as it is, so it must hold no quotes or backslashes.
        const auto prefab = [](const char* name) {
            return std::string(R"({"name":")") + name + R"(","components":[],"children":[]})";
        };
        // Assets are split into bundles by the release to be tested: the root and the window lie
        // apart, so that the window's bundle can go while the root's stays.
        bundle("ui_main", {text("ui/uiroot.prefab", "prefab", root)});
        bundle("ui_packed", {text("ui/packed/packagedui.prefab", "prefab", kWindowTemplate)});
        bundle("ui_atlas", {file("uiatlas/newsetting/music.png", "texture", "music.png"),
                            file("uiatlas/newsetting/sound.png", "texture", "sound.png"),
                            text("uiatlas/newsetting.spriteatlas", "atlas", kAtlas)});
        bundle("textures", {file("textures/icon.png", "texture", "icon.png")});
        bundle("audio", {file("audio/sfx/click.wav", "clip", "click.wav")});
        // The same sound file under a second location. It matches the path in the AudioConfig row
        // below and gets a bundle of its own, whose name the preload list must contain.
        bundle("audio_once", {file("audio/once/pop.wav", "clip", "click.wav")});
        bundle("prefabs", {text("coin.prefab", "prefab", prefab("Coin")),
                           text("effect/scene/spark.prefab", "prefab", prefab("Spark"))});
        // The ids and names in these rows are used again by the last test: effect 9, the texts
        // "hello" and the image entry "logo", whose two values are a sprite and its atlas.
        bundle("data_config_main",
               {text("LanguageConfig", "text", R"([{"id":"hello","zh_cn":"你好","en":"Hello"}])"),
                text("MLanguageImageConfig", "text", R"([{"id":"logo","zh_cn":["Music","NewSetting"]}])"),
                text("LevelConfig", "text", R"([{"id":1}])"),
                text("AudioConfig", "text", R"([{"id":5,"ResPath":"Audio/Once/Pop.wav"}])"),
                text("EffectConfig", "text", R"([{"id":9,"type":3,"res":"Spark","duration":0}])")});
        // Copies the array, so every call of bundle has to come before this line to reach the
        // description.
        d["bundles"] = bundles;
        const std::string description = persistentDir() + "/package.json";
        TestSupport::WriteFile(description, boost::json::serialize(d));
        std::string error;
        // A failure leaves SetUp here with the packer's message; Google Test then skips the test
        // body but still runs TearDown.
        ASSERT_TRUE(Packer::PackPackage(description, "zel",
                                        streamingDir() + "/" + AppSetting::PlatformName() + "/ResPackage", error))
            << error;

        // The module picks the canvas by its tag and hangs the UI root under it, so the canvas
        // must exist before the entry starts.
        canvas_ = GameObject::CreateWith<Engine::RectTransform>("UICanvas");
        canvas_->setTag(UIModule::kCanvasTag);
        canvas_->AddComponent<Engine::Canvas>();
        GameObject* camera = GameObject::Create("UICamera");
        camera->transform()->SetParent(canvas_->transform(), false);
        camera->AddComponent<Engine::Camera>();
        AppSetting::SetUseNewRes(true);
    }
    // The loading flag, the entered-game flag and the settings are global and would otherwise
    // reach tests that run later. The base class cleans up last.
    void TearDown() override {
        AppSetting::SetUseNewRes(false);
        GameStartEntry::EnterGame = false;
        FrameworkSettings::ResetForTests();
        CLog::SetIsShowLog(true);
        FrameworkTest::TearDown();
    }

    // The start entry runs its module chain up to the patch manager's turn.
    void StartThroughTheEntry() {
        GameObject* go = GameObject::Create("Entry");
        // Inactive while the components are added and filled in, so that the entry does not start
        // before the record and the application name are set.
        go->SetActive(false);
        start_ = go->AddComponent<PackageStart>();
        start_->record = &record_;
        auto* entry = go->AddComponent<GameStartEntry>();
        entry->AppName = "puzzle";
        go->SetActive(true);
        // The patch manager's step is the signal that the package can be fetched. ASSERT needs a
        // function without a result, so the package is handed over through the member.
        ASSERT_TRUE(EngineLoop::RunUntil([this] { return record_.patchManager; }, 30));
        package_ = GameFrameEntry::GetModule<YOResourcesModule>()->Package();
        ASSERT_TRUE(package_);
    }
    bool Loaded(const std::string& bundle) const {
        const auto names = package_->LoadedBundleNames();
        return std::find(names.begin(), names.end(), bundle) != names.end();
    }
    // Opens the window and steps frames until the open message has come. It uses EXPECT because it
    // returns a value, so callers have to check both the window and its object before using them.
    std::shared_ptr<PackagedUI> OpenWindow() {
        bool opened = false;
        // Registered before Show, so the message cannot be missed, and held only for this call,
        // because the handler refers to a local.
        auto onOpen = MsgDispatcher::AddScopedEventListener(
            GlobalEventType::OpenUI, MsgDispatcher::EventHandler([&](ObjectArray*) { opened = true; }));
        auto w = UIModule::Get()->Show<PackagedUI>();
        EXPECT_TRUE(EngineLoop::RunUntil([&] { return opened; }, 20));
        return w;
    }
    // Compares the exact text, so the location has to be given in lower case, as it is packed.
    static bool Asked(const std::shared_ptr<Engine::ResourcePackage>& package, const std::string& location) {
        for (const auto& a : package->AskedLocations())
            if (a.location == location) return true;
        return false;
    }

    StartRecord record_;
    PackageStart* start_ = nullptr;
    GameObject* canvas_ = nullptr;
    std::shared_ptr<Engine::ResourcePackage> package_;
};

TEST_F(PackageUITest, RootAndWindowComeThroughThePackageAndTheWindowsBundleGoesAtClose) {
    // Capturing starts before the game does, since the start-up message is checked and the last
    // loop covers the whole run.
    Engine::LogCapture log;
    StartThroughTheEntry();
    auto ui = UIModule::Get();
    ASSERT_TRUE(ui->IsInitialized);
    ASSERT_TRUE(ui->UIRoot);
    EXPECT_EQ(ui->UIRoot->parent(), canvas_->transform());
    EXPECT_EQ(ui->_GetUINode("UIWindow")->parent(), ui->UIRoot.get());
    EXPECT_TRUE(Asked(package_, "ui/uiroot.prefab"));
    EXPECT_TRUE(log.Contains("AssetPackageManager InitSuccess"));

    auto w = OpenWindow();
    ASSERT_TRUE(w && w->gameObject);
    ASSERT_TRUE(w->TemplateHandle);
    EXPECT_EQ(w->TemplateHandle->Status, Engine::EOperationStatus::Succeed);
    EXPECT_EQ(w->transform->parent(), ui->_GetUINode("UIWindow"));
    EXPECT_NE(w->Get<Engine::Image>("icon"), nullptr);
    EXPECT_TRUE(Loaded("ui_packed"));
    // A weak reference, so that the test does not keep the handle alive. It expires only if nobody
    // else holds the handle after the close.
    const std::weak_ptr<Engine::AssetHandle> templateHandle = w->TemplateHandle;

    bool closed = false;
    auto onClose = MsgDispatcher::AddScopedEventListener(
        GlobalEventType::CloseUI, MsgDispatcher::EventHandler([&](ObjectArray*) { closed = true; }));
    ui->Close<PackagedUI>();
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return closed; }, 20));
    EXPECT_EQ(w->TemplateHandle, nullptr);
    EXPECT_TRUE(templateHandle.expired());
    // The test still holds the window object itself, so it is the close that let the bundle go,
    // not the window's destruction.
    EXPECT_FALSE(Loaded("ui_packed"));
    EXPECT_TRUE(Loaded("ui_main"));  // the root's handle is kept by the module

    // Closed while its template is still on its way: the late load takes no bundle.
    auto late = ui->Show<PackagedUI>();
    ui->Close<PackagedUI>();
    // Enough frames for the late load to come in; checking at once would prove nothing about it.
    EngineLoop::RunFrames(6);
    EXPECT_FALSE(late->gameObject);
    EXPECT_FALSE(Loaded("ui_packed"));
    for (const char* refusal : {"仅支持新资源加载", "此接口只支持新资源加载", "当前使用的是旧资源加载", "not Initialize"})
        EXPECT_FALSE(log.Contains(refusal)) << refusal;
}

TEST_F(PackageUITest, WindowSpritesKeepTheLastHandlePerTargetUntilReleased) {
    StartThroughTheEntry();
    auto w = OpenWindow();
    ASSERT_TRUE(w && w->gameObject);
    auto* img = w->Get<Engine::Image>("icon");
    ASSERT_NE(img, nullptr);
    w->SetSprite(img, "Music", "NewSetting", true);
    ASSERT_TRUE(w->DynamicSpriteHandles);
    // Holding a share of the handle lets the test ask for its validity after the window has
    // released it.
    const auto first = w->DynamicSpriteHandles->at(img);
    ASSERT_TRUE(first);
    // Set again for the same image with no frame in between: the old handle is released at once
    // and its place taken, so the map still has one entry.
    w->SetSprite(img, "Sound", "NewSetting");
    EXPECT_FALSE(first->IsValid());
    ASSERT_EQ(w->DynamicSpriteHandles->size(), 1u);
    const auto second = w->DynamicSpriteHandles->at(img);
    EXPECT_NE(second, first);
    EXPECT_TRUE(second->IsValid());
    ASSERT_TRUE(EngineLoop::RunUntil([img] { return img->sprite && img->sprite->name() == "Sound"; }, 10));
    EXPECT_EQ(img->sprite->name(), "Sound") << "the released first load sets nothing";

    // A second target gets an entry of its own, so the map grows from 1 to 2 and the image's
    // handle is left alone.
    auto* renderer = GameObject::Create("mark")->AddComponent<Engine::SpriteRenderer>();
    w->SetSprite(renderer, "Music", "NewSetting");
    ASSERT_TRUE(EngineLoop::RunUntil([renderer] { return renderer->sprite != nullptr; }, 10));
    EXPECT_EQ(renderer->sprite->name(), "Music");
    EXPECT_EQ(w->DynamicSpriteHandles->size(), 2u);
    EXPECT_TRUE(Loaded("ui_atlas"));

    // Releases both handles and drops the map itself. With no handle left on the atlas, its bundle
    // goes too.
    w->ReleaseDynamicResLoad();
    EXPECT_FALSE(w->DynamicSpriteHandles);
    EXPECT_FALSE(second->IsValid());
    EXPECT_FALSE(Loaded("ui_atlas"));
}

// The extension methods' package rows: each puts its sprite or texture on its
// target; the handle forms give their handle, released after the set with
// autoRelease; a missing atlas warns.
TEST_F(PackageUITest, ExtensionRowsLoadThroughThePackage) {
    StartThroughTheEntry();
    Engine::LogCapture log;
    const auto image = [] { return GameObject::CreateWith<Engine::RectTransform>("img")->AddComponent<Engine::Image>(); };
    const auto renderer = [] { return GameObject::Create("sr")->AddComponent<Engine::SpriteRenderer>(); };

    using Image = Engine::Image;
    using Renderer = Engine::SpriteRenderer;
    using Handle = std::shared_ptr<Engine::AssetHandle>;
    // Each call gets both targets and uses one; onImage says which. The released flag counts only
    // for the forms that return a handle.
    struct Row {
        const char* name;
        std::function<Handle(Image*, Renderer*)> call;
        bool onImage;
        bool handleForm;
        bool released;  // the handle let go once the sprite is set
    };
    const Row rows[] = {
        {"SetSprite",
         [](Image* i, Renderer*) {
             UIExtension::SetSprite(i, "Music", "NewSetting", true);
             return Handle();
         },
         true, false, false},
        {"SetSpriteNow",
         [](Image* i, Renderer*) {
             UIExtension::SetSpriteNow(i, "Music", "NewSetting", true);
             return Handle();
         },
         true, false, false},
        {"SetSpriteImage",
         [](Image*, Renderer* r) {
             UIExtension::SetSpriteImage(r, "Music", "NewSetting");
             return Handle();
         },
         false, false, false},
        {"SetSpriteForNewRes",
         [](Image* i, Renderer*) { return UIExtension::SetSpriteForNewRes(i, "Music", "NewSetting", true, false); },
         true, true, false},
        {"SetSpriteForNewRes autoRelease",
         [](Image* i, Renderer*) { return UIExtension::SetSpriteForNewRes(i, "Music", "NewSetting", true, true); },
         true, true, true},
        {"SetSpriteImageForNewRes autoRelease",
         [](Image*, Renderer* r) { return UIExtension::SetSpriteImageForNewRes(r, "Music", "NewSetting", false, true); },
         false, true, true},
    };
    // Fresh targets and a cleared list of asked locations for every row, so that neither an old
    // sprite nor an old request can make a row pass.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Engine::Image* img = image();
        Engine::SpriteRenderer* sr = renderer();
        package_->ClearAskedLocations();
        const auto handle = row.call(img, sr);
        EXPECT_EQ(handle != nullptr, row.handleForm);
        EXPECT_TRUE(Asked(package_, "uiatlas/newsetting.spriteatlas"));
        // Reads the target anew on each call, because the sprite arrives only while frames are
        // running.
        const auto sprite = [&] { return row.onImage ? img->sprite : sr->sprite; };
        ASSERT_TRUE(EngineLoop::RunUntil([&] { return sprite() != nullptr; }, 10));
        EXPECT_EQ(sprite()->name(), "Music");
        if (row.onImage) {
            // The native size of music.png; all image rows ask for it. A sprite renderer has no
            // such rectangle, so its rows skip this.
            EXPECT_EQ(img->rectTransform()->sizeDelta, Engine::Vector2(8, 4));
        }
        if (handle) {
            // Looked at only after the sprite has been set: with autoRelease the handle is no
            // longer valid by then, although the sprite is on its target.
            EXPECT_EQ(handle->IsValid(), !row.released);
        }
    }

    Engine::Image* img = image();
    UIExtension::SetSprite(img, "Music", "Absent");
    ASSERT_TRUE(EngineLoop::RunUntil([&log] { return log.Contains("图集[Absent]加载失败"); }, 10));
    EXPECT_EQ(img->sprite, nullptr);

    // Textures: a sprite over the whole texture, pivoted at its corner; a raw image's texture.
    Engine::Image* textured = image();
    // The short name "Icon" has to end up at textures/icon.png, so the folder, the extension and
    // the lower case are added on the way.
    auto put = UIExtension::SetTexturesSprite(textured, "Icon", true);
    ASSERT_TRUE(EngineLoop::RunUntil([&put] { return put.IsCompleted(); }, 10));
    ASSERT_TRUE(textured->sprite);
    EXPECT_EQ(textured->sprite->rect().width, 6);
    EXPECT_EQ(textured->sprite->rect().height, 3);
    EXPECT_EQ(textured->sprite->normalizedPivot(), Engine::Vector2(0, 0));
    EXPECT_EQ(textured->rectTransform()->sizeDelta, Engine::Vector2(6, 3));
    auto* raw = GameObject::CreateWith<Engine::RectTransform>("raw")->AddComponent<Engine::RawImage>();
    auto set = UIExtension::SetTexturesAwait(raw, "icon");
    ASSERT_TRUE(EngineLoop::RunUntil([&set] { return set.IsCompleted(); }, 10));
    ASSERT_TRUE(raw->texture);
    EXPECT_EQ(raw->texture->width(), 6);
    // A missing texture must still complete the task, or whoever waits for it would hang; the
    // failure shows in the log instead.
    auto missing = UIExtension::SetTexturesSprite(image(), "Nope");
    ASSERT_TRUE(EngineLoop::RunUntil([&missing] { return missing.IsCompleted(); }, 10));
    EXPECT_TRUE(log.Contains("图片加载失败[Nope]"));
    EXPECT_FALSE(log.Contains("此接口只支持新资源加载"));
}

TEST_F(PackageUITest, PoolTablesLanguagesAndClipsComeFromThePackage) {
    StartThroughTheEntry();
    // The start chain alone does not reach the configuration step. LoadingUIShow leads to it, and
    // InitConfigOver then to the start of the game.
    ASSERT_FALSE(record_.configNewRes);
    start_->LoadingUIShow();
    EXPECT_TRUE(record_.configNewRes);
    start_->InitConfigOver();
    EXPECT_TRUE(record_.started);

    // The object-template pool: spawn, give back, spawn the same object, destroy.
    GameObject* root = GameObject::Create("PoolRoot");
    {
        NormalPool pool;
        pool.CreateObjectPool("Coins", 10, 60, root->transform(), true);
        auto first = pool.Spawn(std::string("Coin"));
        ASSERT_TRUE(EngineLoop::RunUntil([&first] { return first.IsCompleted(); }, 10));
        GameObject* coin = first.Result();
        ASSERT_NE(coin, nullptr);
        EXPECT_TRUE(Loaded("prefabs"));
        // Giving the object back does not destroy it: the next spawn of the same name returns the
        // same pointer.
        pool.UnSpawn(coin);
        auto second = pool.Spawn(std::string("Coin"));
        ASSERT_TRUE(EngineLoop::RunUntil([&second] { return second.IsCompleted(); }, 10));
        EXPECT_EQ(second.Result(), coin);
        pool.DestroyObjectPool();
    }
    // A frame runs after the pool is destroyed, so its objects can go before the unload looks for
    // what is unused.
    EngineLoop::RunFrames(1);
    // In contrast to the window and sprite handles above, the pool's bundle is checked only after
    // this explicit unload.
    GameFrameEntry::GetModule<YOResourcesModule>()->UnloadUnusedAssets();
    EXPECT_FALSE(Loaded("prefabs"));

    // An effect's template.
    GameObject* stage = GameObject::Create("Stage");
    // 9 is the id of the EffectConfig row. Its "Spark" becomes effect/scene/spark.prefab, as the
    // check on the asked locations shows.
    auto effect = GameFrameEntry::GetModule<EffectModule>()->CreateEffect<BaseEffect>(9, stage->transform(), 0);
    ASSERT_TRUE(effect);
    ASSERT_TRUE(EngineLoop::RunUntil([&effect] { return effect->m_IsLoad; }, 10));
    ASSERT_TRUE(Engine::IsAlive(effect->gameObject.get()));
    EXPECT_EQ(effect->gameObject->transform()->parent(), stage->transform());
    EXPECT_TRUE(Asked(package_, "effect/scene/spark.prefab"));
    effect->Dispose();

    // The configuration reader and the language tables.
    EXPECT_EQ(ConfigRead::FetchText("LevelConfig").value_or(""), R"([{"id":1}])");
    auto lang = GameFrameEntry::GetModule<LangModule>();
    EXPECT_EQ(lang->Get("hello", ELangType::ZH_CN), "你好");
    EXPECT_EQ(lang->Get("hello", ELangType::EN), "Hello");
    // The row has a zh_cn column only, and its list comes back in order, the sprite first and the
    // atlas second.
    EXPECT_EQ(lang->GetImageData("logo"), (std::vector<std::string>{"Music", "NewSetting"}));

    // The once-audio row's native path names its package bundle.
    EXPECT_EQ(AudioManager::Instance().preloadList(), AppSetting::PlatformName() + "/ResPackage/DefaultPackage/audio_once,");

    // A sound clip, and its release.
    auto clip = AudioHelper::LoadAudioClip("Audio/Sfx/Click.wav");
    ASSERT_TRUE(EngineLoop::RunUntil([&clip] { return clip.IsCompleted(); }, 10));
    // The test keeps its own share of the clip, so the bundle has to go through the unload call
    // alone, even while the clip is still held.
    const std::shared_ptr<Engine::AudioClip> loaded = clip.Result();
    ASSERT_TRUE(loaded);
    EXPECT_GT(loaded->length(), 0.0f);
    // The bundle is looked up by the packed lower-case location, while the audio helper takes the
    // path in mixed case.
    EXPECT_EQ(GameFrameEntry::GetModule<YOResourcesModule>()->GetBundleName("audio/sfx/click.wav"), "audio");
    AudioHelper::UnLoadAudioClip("Audio/Sfx/Click.wav");
    EXPECT_FALSE(Loaded("audio"));
}

}  // namespace
}  // namespace PackageUITests
