#pragma once
// The game's windows over the packed game: its config, window templates, atlases and
// click sound packed by the game packer from the game's content, loaded through queued and task loading in the frame loop as the game
// loads them; the UI canvas with its event system on a 1080 x 1920 phone screen
// (canvas 720 x 1280), the UI root from its bundle, the SDK layer started with the
// policy, feedback and share functions open, and the user store. Taps go through
// the platform's touch injection at the centre of a widget's screen rectangle.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "data/config/ConfigRead.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "game/MineGameMain.h"
#include "game/config/ConfigMgr.h"
#include "game/level/LevelController.h"
#include "game/ui/GameOverUI.h"
#include "game/ui/GameUI.h"
#include "game/ui/GuildUI.h"
#include "game/ui/MainUI.h"
#include "game/ui/SettingUI.h"
#include "game/ui/UserAgreementUI.h"
#include "media/audio/AudioManager.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Audio.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "resources/queued/ResLoadHelper.h"
#include "resources/queued/ResourcesInfo.h"
#include "resources/queued/ResourcesModule.h"
#include "tests/media/PackedGame.h"
#include "tests/support/FrameworkTest.h"
#include "ui/window/UIModule.h"

namespace GameWindowsTests {

using namespace GameFramework;
using namespace GameFramework::MineGame;
using namespace GameFramework::MineGame::MainMenu;
using Engine::AndroidLibrary;
using Engine::GameObject;

class WindowsFixture : public TestSupport::FrameworkTest {
protected:
    static constexpr const char* kClickClip = "Audio/Sfx/Click.wav";

    void SetUp() override {
        FrameworkTest::SetUp();
        savedScreen_ = Engine::Screen::resolution;
        Engine::Screen::resolution.width = 1080;
        Engine::Screen::resolution.height = 1920;
        Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
        AppSetting::SetMineGameName("puzzle");
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
        // The health-advisory banner's built-in template, found when the user facade
        // starts, and the font the windows' texts name.
        for (const std::string builtIn : {"Resources/AntiAddiction.prefab", "Resources/Font/SIMHEI.fontref"})
            TestSupport::WriteFile(dataDir() + "/" + builtIn,
                                   TestSupport::ReadFile(TestSupport::SourceDir() + "/content/" + builtIn));
        StartSdkLayer();
        for (const char* function : {"isShowPolicy", "isShowFeedback", "isShowShare"}) AndroidLibrary::Answer(function, true);
        UserDataPrefs::OnInit();
        ASSERT_TRUE(Pack());
        MediaTests::StartTaskLoading(streamingDir());
        if (HasFatalFailure()) return;
        StartQueuedLoading();
        if (HasFatalFailure()) return;
        ReadTables();
        if (HasFatalFailure()) return;
        StartUI();
        if (HasFatalFailure()) return;
        for (const char* name : {GameFramework::GlobalEventType::OpenUI, GameFramework::GlobalEventType::CloseUI}) {
            const std::string kind = name;
            listeners_.push_back(MsgDispatcher::AddScopedEventListener(
                name, MsgDispatcher::EventHandler([this, kind](ObjectArray* args) {
                    if (!args || args->empty()) return;
                    if (BaseUI** ui = std::any_cast<BaseUI*>(&(*args)[0])) windowMessages.push_back(kind + " " + (*ui)->ClassName());
                })));
        }
    }
    void TearDown() override {
        listeners_.clear();
        if (tick_) Engine::EngineLoop::RemovePhaseHook(tick_);
        configBundle_.reset();
        ConfigRead::configRes.reset();
        Engine::Screen::resolution = savedScreen_;
        FrameworkTest::TearDown();
    }

    // ----- windows

    static std::shared_ptr<UIModule> UI() { return UIModule::Get(); }

    // Opens the window and runs frames until its opening has finished.
    template <class T>
    std::shared_ptr<T> Open(const ObjectArray& args = {}) {
        const std::string opened = "OpenUI " + Name<T>();
        const size_t before = Messages(opened);
        auto ui = UI()->Show<T>(args);
        EXPECT_TRUE(ui);
        EXPECT_TRUE(Engine::EngineLoop::RunUntil([&] { return Messages(opened) > before; }, 180))
            << Name<T>() << " did not open";
        return ui;
    }
    // Closes the window and runs frames until it has closed.
    template <class T>
    void Close() {
        if (!UI()->GetUI<T>()) return;
        const std::string closed = "CloseUI " + Name<T>();
        const size_t before = Messages(closed);
        UI()->Close<T>();
        EXPECT_TRUE(Engine::EngineLoop::RunUntil([&] { return Messages(closed) > before; }, 180))
            << Name<T>() << " did not close";
    }
    template <class T>
    static std::string Name() {
        return Engine::TypeRegistry::ShortName(Engine::TypeRegistry::FullName<T>());
    }
    // Frames until the window message has come, now or since the record was last
    // emptied (at most max frames).
    bool WaitFor(const std::string& message, int max = 180) {
        auto seen = [this, message] {
            for (const auto& m : windowMessages)
                if (m == message) return true;
            return false;
        };
        return Engine::EngineLoop::RunUntil(seen, max);
    }
    size_t Messages(const std::string& message) const {
        size_t n = 0;
        for (const auto& m : windowMessages) n += m == message;
        return n;
    }

    // ----- taps

    static Engine::RectTransform* Rect(const GameObject* go) {
        return go ? dynamic_cast<Engine::RectTransform*>(go->transform()) : nullptr;
    }
    template <class T>
    static GameObject* ObjectOf(const Engine::Ref<T>& c) {
        if constexpr (std::is_same_v<T, GameObject>)
            return c.get();
        else
            return c ? c->gameObject() : nullptr;
    }
    static bool Shown(const GameObject* go) { return go && go->activeInHierarchy(); }
    template <class T>
    static bool Shown(const Engine::Ref<T>& c) {
        return Shown(ObjectOf(c));
    }
    // A touch down and up at the centre of the widget's screen rectangle, one frame each.
    static void Tap(const GameObject* go) {
        ASSERT_TRUE(Shown(go)) << (go ? go->name() : std::string("none")) << " is not shown";
        const Engine::Rect r = Rect(go)->worldRect();
        const Engine::Vector2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        Engine::Input::InjectTouch(Engine::Touch{0, at, {}, Engine::TouchPhase::Began});
        Engine::EngineLoop::Step();
        Engine::Input::InjectTouch(Engine::Touch{0, at, {}, Engine::TouchPhase::Ended});
        Engine::EngineLoop::Step();
    }
    template <class T>
    static void Tap(const Engine::Ref<T>& c) {
        Tap(ObjectOf(c));
    }

    // ----- what the windows did

    // The click sounds the mixer has started (the clip named after its file).
    static size_t Clicks() {
        size_t n = 0;
        for (const auto& r : Engine::AudioMixer::records()) n += r.clip == "click";
        return n;
    }
    static size_t Calls(const char* method) { return AndroidLibrary::CallsOf(method).size(); }
    static LevelController* Level() { return LevelController::I(); }
    // The level flow's progress: the next start plays the level after this one.
    static void WonLevels(int levelId) {
        auto progress = std::make_shared<LevelManager>();
        progress->levelUserData.levelId = levelId;
        Level()->levelManager = progress;
    }

    std::vector<std::string> windowMessages;

private:
    // The game's config, window templates, atlases and click sound.
    bool Pack() {
        const int packed = MediaTests::PackGameBundles(
            [](const std::string& path) {
                return path == "Data/Config" || path == kClickClip || path.rfind("UI/", 0) == 0 ||
                       path.rfind("UIAtlas/", 0) == 0;
            },
            root_.path(), dataDir());
        return packed > 0;
    }
    void StartQueuedLoading() {
        tick_ = MediaTests::StartQueuedLoading();
        ASSERT_NE(tick_, 0);
    }
    // The game's tables, and its sounds handed to the audio manager as the game does.
    void ReadTables() {
        ResLoadHelper::LoadAsset("data/config", [this](const std::shared_ptr<ResourcesInfo>& h) { configBundle_ = h; });
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([this] { return configBundle_ != nullptr; }, 60));
        ConfigMgr& mgr = ConfigMgr::Instance();
        mgr.SetConfigABRes(configBundle_);
        mgr.Initialize();
        ASSERT_FALSE(mgr.dicAudio.empty());
        MineGameMain::InitAudioTable();
    }
    // The UI canvas as the game's scene has it, an event system, and the UI module
    // with the root from its bundle.
    void StartUI() {
        GameObject* canvas = GameObject::CreateWith<Engine::RectTransform>("UICanvas");
        canvas->setTag(UIModule::kCanvasTag);
        canvas->AddComponent<Engine::Canvas>();
        auto* scaler = canvas->AddComponent<Engine::CanvasScaler>();
        scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {720, 1280};
        scaler->matchWidthOrHeight = 1;
        canvas->AddComponent<Engine::GraphicRaycaster>();
        GameObject* camera = GameObject::CreateWith<Engine::Transform>("UICamera");
        camera->transform()->SetParent(canvas->transform(), false);
        camera->AddComponent<Engine::Camera>();
        GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
        auto ui = UI();
        ui->Init({});
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([ui] { return ui->IsInitialized; }, 60));
    }

    Engine::Resolution savedScreen_{};
    int tick_ = 0;
    std::shared_ptr<ResourcesInfo> configBundle_;
    std::vector<MsgDispatcher::ScopedListener> listeners_;
};

}  // namespace GameWindowsTests
