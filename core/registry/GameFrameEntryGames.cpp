// The registry's entry points that belong to no module: pause, the hand-over
// between games through the load scene, the home-screen hook and the common
// settings of a game start.
#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/registry/GameFrameHooks.h"
#include "core/settings/AppSetting.h"
#include "core/settings/ResourceCollection.h"
#include "core/util/Utility.h"
#include "platform/Application.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace GameFramework {

namespace {

void Run(const std::function<void()>& hook) {
    if (hook) hook();
}

void AfterFade(std::function<void()> then) {
    if (GameFrameHooks::FadeToBlack)
        GameFrameHooks::FadeToBlack(std::move(then));
    else
        then();
}

void ChooseApp(const std::string& appName) {
    if (GameFrameHooks::SetMineAppName) GameFrameHooks::SetMineAppName(appName);
}

void LoadTheLoadScene() { Engine::SceneManager::LoadScene(GameFrameEntry::kLoadSceneName); }

}  // namespace

void GameFrameEntry::PauseGame(bool pause, bool setTimeScale) {
    if (setTimeScale) Engine::Time::setTimeScale(pause ? 0.0f : 1.0f);
    GameFrameWorkQorv* qorv = GameFrameWorkQorv::Instance();
    if (qorv->IsInit) qorv->SetPause(pause, PauseSource::ActiveTriggerPause);
}

bool GameFrameEntry::IsPauseGame() { return GameFrameWorkQorv::Instance()->CurPauseState == PauseState::Pause; }

void GameFrameEntry::StartGame(const std::string& appName, const std::string& gameMenuSceneName) {
    AfterFade([appName, gameMenuSceneName] {
        if (!gameMenuSceneName.empty()) GameMenuSceneName = gameMenuSceneName;
        MsgDispatcher::SendMessage(GlobalEventType::ReadyExitGame);
        Run(GameFrameHooks::HideBanner);
        IsGoGameMenu = false;
        ChooseApp(appName);
        LoadTheLoadScene();
    });
}

void GameFrameEntry::StartOtherEngineGame(int engineType, const std::string& gameName) {
    if (engineType == 1) {
        CLog::Error("启动vantor游戏 需要调用StartGame方法");
        return;
    }
    MsgDispatcher::SendMessage(GlobalEventType::ReadyExitGame);
    IsGoGameMenu = false;
    ChooseApp("-1");
    if (GameFrameHooks::SetOtherEngineGame) GameFrameHooks::SetOtherEngineGame(engineType, gameName);
    LoadTheLoadScene();
}

void GameFrameEntry::BackToGameGameMenu() {
    AfterFade([] {
        Run(GameFrameHooks::HideBanner);
        MsgDispatcher::SendMessage(GlobalEventType::ReadyExitGame);
        IsGoGameMenu = true;
        const bool homeHere = GameFrameHooks::IsGameHomeVantorEngine && GameFrameHooks::IsGameHomeVantorEngine();
        ChooseApp(homeHere ? "0" : "-1");
        LoadTheLoadScene();
    });
}

void GameFrameEntry::EnterHomeUI() {
    ++HomeEntryCount;
    if (GameFrameHooks::TriggerRequestPermission)
        GameFrameHooks::TriggerRequestPermission(HomeEntryCount, static_cast<float>(Engine::Time::time()));
    Run(GameFrameHooks::ShowUpdateDialog);
}

// In this order: the SDK layer, the screen DPI (96 when the engine reports none),
// 60 frames a second, no screen sleep, the culture, the ads facade's game name, the
// log switch (in a release build only when the platform allows the log; a release
// build with the log on gets a toast and a report), the domain-group check outside
// the mini-game environment, and last the net-report sampling.
void GameFrameEntry::CommonSettings() {
    Run(GameFrameHooks::InitSDK);
    const float dpi = Engine::Screen::dpi();
    Utility::Converter::ScreenDpi = dpi > 0 ? dpi : static_cast<float>(DefaultScreenDpi);
    Engine::Application::setTargetFrameRate(60);
    Engine::Screen::sleepTimeout = -1;
    AppSetting::SetCultureBasedOnSetting();
    if (GameFrameHooks::SetAdsGameName)
        GameFrameHooks::SetAdsGameName(AppSetting::MineGameName() + "," + AppSetting::mineGameModelName());
    const bool release = LifecycleHooks::IsReleaseVersion && LifecycleHooks::IsReleaseVersion();
    const bool logOn = !release || (LifecycleHooks::IsSupportLog && LifecycleHooks::IsSupportLog());
    CLog::SetIsShowLog(logOn);
    if (release && logOn) {
        if (GameFrameHooks::ShowToast) GameFrameHooks::ShowToast("警告：正式包开启了日志");
        Run(GameFrameHooks::ReportGMLogOpen);
    }
    if (!AppSetting::IsXYXEnvironment()) {
        if (const auto collection = ResourceCollection::Load()) collection->CheckDomainGroup();
    }
    GameFrameWorkQorv::Instance()->InitNetReportSampling();
}

}  // namespace GameFramework
