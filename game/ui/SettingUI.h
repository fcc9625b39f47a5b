#pragma once
// The settings popup: the sound and vibration switches (sliders that act as tap
// targets and show the state), share, feedback and privacy buttons, and while a
// level is loaded the back-home and restart buttons. Opened over a level it keeps
// the level paused until it has closed.
#include "platform/Button.h"
#include "platform/Controls.h"
#include "platform/UI.h"
#include "ui/window/BaseUI.h"

namespace GameFramework::MineGame::MainMenu {

class SettingUI : public BaseUI {
public:
    static constexpr const char* kAtlas = "NewSetting";
    static constexpr const char* kVibrationOn = "icon_zhendongkai";
    static constexpr const char* kVibrationOff = "icon_zhendongguan";
    static constexpr const char* kSoundOn = "icon_shengyinkai";
    static constexpr const char* kSoundOff = "icon_shengyinguan";
    // A music volume above this counts as on: the sound switch then mutes.
    static constexpr float kMusicOnThreshold = 0.99f;

    SettingUI();

    Engine::Ref<Engine::Slider> slide_Voice;
    Engine::Ref<Engine::Slider> slide_Vibrator;
    Engine::Ref<Engine::Button> btn_Edit;
    Engine::Ref<Engine::Button> btn_Share;
    Engine::Ref<Engine::Button> btn_Privacy;
    Engine::Ref<Engine::Button> btn_BackHome;
    Engine::Ref<Engine::Button> btn_ReStart;
    Engine::Ref<Engine::Button> btn_Close;
    Engine::Ref<Engine::GameObject> HomeBtnPanel;
    Engine::Ref<Engine::GameObject> GameBtnPanel;
    Engine::Ref<Engine::Image> img_Voice;
    Engine::Ref<Engine::Image> img_Vibrator;

    void InitializeComponent() override;
    void Awake() override;
    // The switches' values and icons from the stored settings.
    void Refresh() override;
    // A level paused by the popup runs again.
    void Dispose() override;

private:
    void OnVoice();
    void OnVibrator();
    void OnReStart();
    void OnBackHome();
    void OnClose();
};

}  // namespace GameFramework::MineGame::MainMenu
