/*
 * Lets the player switch sound and vibration, and leave or restart a running level. A tap changes
 * the stored setting first and then calls Refresh, which reads it back into the sliders and icons,
 * so the controls hold no state of their own. Dispose is where a paused level resumes, whichever
 * button closed the popup.
 */
#include "game/ui/SettingUI.h"

#include "data/userdata/GlobalData.h"
#include "game/level/LevelController.h"
#include "game/ui/MainMenuCommon.h"
#include "game/ui/MainUI.h"
#include "media/audio/AudioManager.h"
#include "sdk/AppUserManager.h"
#include "sdk/SDKExtension.h"
#include "ui/widgets/UIExtension.h"
#include "ui/window/UIModule.h"

namespace GameFramework::MineGame::MainMenu {

SettingUI::SettingUI() {
    UINode = EUINode::UIStory;
    OpenAnim = EUIAnim::FadeIn;
    CloseAnim = EUIAnim::FadeOut;
}

void SettingUI::InitializeComponent() {
    slide_Voice = Outlet<Engine::Slider>(*this, "slide_Voice");
    slide_Vibrator = Outlet<Engine::Slider>(*this, "slide_Vibrator");
    btn_Edit = Outlet<Engine::Button>(*this, "btn_Edit");
    btn_Share = Outlet<Engine::Button>(*this, "btn_Share");
    btn_Privacy = Outlet<Engine::Button>(*this, "btn_Privacy");
    btn_BackHome = Outlet<Engine::Button>(*this, "btn_BackHome");
    btn_ReStart = Outlet<Engine::Button>(*this, "btn_ReStart");
    btn_Close = Outlet<Engine::Button>(*this, "btn_Close");
    HomeBtnPanel = Get("HomeBtnPanel");
    GameBtnPanel = Get("GameBtnPanel");
    img_Voice = Outlet<Engine::Image>(*this, "img_Voice");
    img_Vibrator = Outlet<Engine::Image>(*this, "img_Vibrator");
}

void SettingUI::Awake() {
    // The level's buttons only while a level is loaded.
    SetShown(GameBtnPanel, LevelController::I()->gameStatus != GameStatus::Normal);
    // The sliders are tap targets: a tap flips the setting, their value shows it.
    if (Engine::Slider* s = slide_Voice.get()) UIExtension::AddClick(static_cast<Engine::Component*>(s), [this] { OnVoice(); });
    if (Engine::Slider* s = slide_Vibrator.get())
        UIExtension::AddClick(static_cast<Engine::Component*>(s), [this] { OnVibrator(); });
    UIExtension::AddClick(btn_Share.get(), [] {
        if (AppUserManager* user = AppUserManager::Instance()) user->ShowShare("", "");
    });
    if (Engine::Button* b = btn_Edit.get()) SDKExtension::BindFunctionBtn(SDKOpenFunction::ShowFeedback, b, ObjectArray{});
    UIExtension::AddClick(btn_BackHome.get(), [this] { OnBackHome(); });
    UIExtension::AddClick(btn_ReStart.get(), [this] { OnReStart(); });
    UIExtension::AddClick(btn_Close.get(), [this] { OnClose(); });
    // Brings the switches in line with the stored settings before the first tap.
    Refresh();
}

void SettingUI::Refresh() {
    const bool vibration = GlobalData::Vibration() != 0;
    // Any volume above 0 shows as on: 0.3 gives slider value 1 and the on icon. Vibration likewise
    // counts as on for any value but 0.
    const bool sound = GlobalData::SoundGameVolume() > 0;
    if (Engine::Slider* s = slide_Vibrator.get()) s->setValue(vibration ? 1.0f : 0.0f);
    if (Engine::Slider* s = slide_Voice.get()) s->setValue(sound ? 1.0f : 0.0f);
    if (Engine::Image* img = img_Vibrator.get()) UIExtension::SetSprite(img, vibration ? kVibrationOn : kVibrationOff, kAtlas, false);
    if (Engine::Image* img = img_Voice.get()) UIExtension::SetSprite(img, sound ? kSoundOn : kSoundOff, kAtlas, false);
}

void SettingUI::Dispose() {
    LevelController* level = LevelController::I();
    // Only a paused level is set running again; any other status, such as Normal on the home
    // screen, is left as it is.
    if (level->gameStatus == GameStatus::GamePause) level->gameStatus = GameStatus::GameStart;
    BaseUI::Dispose();
}

void SettingUI::OnVoice() {
    AudioManager& audio = AudioManager::Instance();
    // The music volume alone decides the direction, and both volumes then move together. At 1 the
    // tap sets both to 0; at 0.5, which is not above 0.99, it sets both to 1.
    if (GlobalData::MusicGameVolume() > kMusicOnThreshold) {
        audio.SetMusicGameVolume(VoiceType::Music, 0);
        audio.SetMusicGameVolume(VoiceType::Sound, 0);
    } else {
        audio.SetMusicGameVolume(VoiceType::Music, 1);
        audio.SetMusicGameVolume(VoiceType::Sound, 1);
        // Played after the volumes are raised, so the click is heard; the muting branch plays
        // none.
        PlayClickSound();
    }
    Refresh();
}

void SettingUI::OnVibrator() {
    // Stores just 0 or 1, so any nonzero value becomes 0 on the next tap.
    GlobalData::SetVibration(GlobalData::Vibration() != 0 ? 0 : 1);
    PlayClickSound();
    Refresh();
}

void SettingUI::OnReStart() {
    PlayClickSound();
    // Closing comes before the restart, and no member is touched after it, since the window may be
    // gone by then.
    CloseSelf();
    LevelController::I()->ReStartGame();
}

void SettingUI::OnBackHome() {
    // Fetched before closing, so that the home screen can be opened from a local once this window
    // has gone.
    auto module = UIModule::Get();
    CloseSelf();
    LevelController::I()->ExitGame();
    module->Show<MainUI>();
}

void SettingUI::OnClose() {
    PlayClickSound();
    CloseSelf();
}

}  // namespace GameFramework::MineGame::MainMenu
