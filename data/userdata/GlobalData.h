#pragma once
// Game-wide state in one static facade: the player settings and bookkeeping values
// kept in the user key-value store (read and written through the store at every
// access, never cached; a write reaches the file at the next UserDataPrefs::OnSave),
// flags kept in memory for the run, values asked from other subsystems, and the
// day-change check. Main thread only.
#include <cstdint>
#include <string>

#include "core/settings/LangTypes.h"

namespace GameFramework {

class GlobalData {
public:
    // ---- stored in the user key-value store (defaults while the key has no record)
    static float MusicGameVolume();  // 1
    static void SetMusicGameVolume(float v);
    static float SoundGameVolume();  // 1
    static void SetSoundGameVolume(float v);
    static int32_t Vibration();
    static void SetVibration(int32_t v);
    static std::string MineGameMainGame();
    static void SetMineGameMainGame(const std::string& v);
    static int32_t IsFirstStart();
    static void SetIsFirstStart(int32_t v);
    static int32_t Day();
    static void SetDay(int32_t v);
    static int32_t CommonGold();
    static void SetCommonGold(int32_t v);
    static int32_t IsShowEvaluate();
    static void SetIsShowEvaluate(int32_t v);
    static int32_t LastShowEvaluateUIDay();  // -1
    static void SetLastShowEvaluateUIDay(int32_t v);
    static int32_t ShowEvaluateUICount();
    static void SetShowEvaluateUICount(int32_t v);
    static int32_t ClickUserProtocol();
    static void SetClickUserProtocol(int32_t v);
    // The trigger rules of the tracking- and push-permission prompts, "{0}_{1}".
    static std::string IDFATouchtime();
    static void SetIDFATouchtime(const std::string& v);
    static std::string NoticeTouchtime();
    static void SetNoticeTouchtime(const std::string& v);
    static int32_t NoticeCount();
    static void SetNoticeCount(int32_t v);
    static int32_t IDFAIsOpen();
    static void SetIDFAIsOpen(int32_t v);
    static int32_t IDFAReceiveAward();
    static void SetIDFAReceiveAward(int32_t v);
    // Text slot of "GF_LoginUserID". Writing reports a change of the id first.
    static std::string LoginUserID();
    static void SetLoginUserID(const std::string& id);
    // Int slot of the same record: 1 once the local data is bound to an account.
    static int32_t IsSynLocalData();
    static void SetIsSynLocalData(int32_t v);
    // Sampled ratio of the network report; -1 until drawn.
    static int32_t NetReportUserRatio();
    static void SetNetReportUserRatio(int32_t v);

    // ---- in memory for the run
    // True only when set and the build is not a release build.
    static bool HideVideo() { return hideVideo_ && !IsReleaseVersion(); }
    static void SetHideVideo(bool v) { hideVideo_ = v; }
    static bool JumpVideo() { return jumpVideo_ && !IsReleaseVersion(); }
    static void SetJumpVideo(bool v) { jumpVideo_ = v; }
    static bool IsLookVideo() { return isLookVideo_; }
    static void SetIsLookVideo(bool v) { isLookVideo_ = v; }
    static bool UseGameCollectionNetVersion() { return useGameCollectionNetVersion_; }
    static void SetUseGameCollectionNetVersion(bool v) { useGameCollectionNetVersion_ = v; }

    static inline std::string MineAppName = "-1";
    static inline int32_t EngineType = 0;
    static inline std::string GameName;
    static inline ELangType appDefaultLangType = ELangType::ZH_CN;
    static inline LocalELangLibrary localELangLibrary = LocalELangLibrary::ZH_CN;
    static inline bool IsUseApplicationFocus = true;
    static inline bool IsFirstStartGame = true;

    // ---- derived
    // The version package setting is on or the platform reports no debug build.
    static bool IsReleaseVersion();
    // The platform's count of days since the app's first launch.
    static int32_t InstallDay();
    // Whether rewarded-video buttons are active: the SDK's rewarded-video function is
    // open (its cached state).
    static bool ActiveVideoBtn();
    // The registry's pause with the time scale set (0 pausing, 1 resuming), and
    // whether the lifecycle object is paused.
    static void PauseGame(bool pause);
    static bool IsGamePause();

    // When Day differs from InstallDay: stores InstallDay into Day and sends
    // "GameEnterNewDay" with the new and the old day.
    static void CheckNewDay();

    static constexpr const char* GameEnterNewDay = "GameEnterNewDay";

    // The in-memory flags and fields back at their start values (tests).
    static void ResetForTests();

private:
    static inline bool hideVideo_ = false;
    static inline bool jumpVideo_ = false;
    static inline bool isLookVideo_ = false;
    static inline bool useGameCollectionNetVersion_ = false;
};

}  // namespace GameFramework
