#pragma once
// The analytics facade: one component on the SDK object, added after the ads facade.
// Two styles of event leave through the routing rule (SdkRoute): label events (an
// id, a label and for some a count) and JSON events (the record class name as the
// id and the record's flat JSON text, see report/NewReportJsonProperties.h). Nothing
// comes back from an event; nothing is queued, retried or stored here.
//
// Besides forwarding, the manager keeps three play timers (the mini game, the
// current play mode, the running level), turns their 30-second steps into play-time
// events, sends the label events of level starts and ends, reports the network
// outcome of web requests and owns the level report (GameLevelReport).
//
// Records are shared: GetNewReportJsonData hands out one cached record per class,
// and whatever a caller leaves set in it stays for the next caller that takes it
// without clearing. Main thread only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "ads_analytics/report/JsonProperties.h"
#include "core/events/ObjectArray.h"
#include "core/settings/AppSetting.h"
#include "sdk/SdkFacade.h"
#include "sdk/Timer.h"
#include "sdk/android/AndroidCallMacros.h"
#include "serialization/json/Json.h"

namespace GameFramework {

// The analytics styles in force.
enum class UseReportType : int32_t { OldReport = 0, NewReport = 1, ALL = 2 };

enum class LeveLReportState : int32_t {
    LvNoStart = 0,
    LvCanRevive = 1,
    LvQuit = 2,
    TempNone = 100,
    LvRunning = 101,
    LvPause = 102,
};
const char* ToString(LeveLReportState state);

// The purpose of a rewarded video.
enum class VideFlag : int32_t { Flag1 = 0, Flag2 = 1, Flag3 = 2 };

// The words of the label events.
struct ReportDefine {
    static constexpr const char* playtime = "playtime";
    static constexpr const char* playtimeGameModel = "playtime_";
    static constexpr const char* starttimes = "starttimes";
    static constexpr const char* starttimesGameModel = "starttimes_";
    static constexpr const char* overtimes = "overtimes";
    static constexpr const char* overtimesGameModel = "overtimes_";
    static constexpr const char* levelstarttimes = "levelstarttimes_";
    static constexpr const char* levelovertimes = "levelovertimes_";
    static constexpr const char* levelFirsstarttimes = "levelFirststarttimes_";
    static constexpr const char* levelFirstovertimes = "levelFirstovertimes_";
    static constexpr const char* playpeople = "playpeople";
    static constexpr const char* playpeopleGameModel = "playpeople_";
    static constexpr const char* Videoalive = "videoalive";
    static constexpr const char* VideoaliveGameModel = "videoalive_";
    static constexpr const char* VideoUnlock = "videounlock";
    static constexpr const char* VideoUnlockGameModel = "videounlock_";
    static constexpr const char* Videoreward = "videoreward";
    static constexpr const char* VideorewardGameModel = "videoreward_";
    static constexpr const char* FirsStartGametimes = "firstOpentimes_";
    static constexpr const char* StartGametimes = "Opentimes_";
};

class ReportManager : public SdkFacade<ReportManager> {
public:
    // The level report: one level at a time through start, pause, fail, revive and
    // end, each step a JSON event with the mode name and the level's running time.
    // Steps out of order are refused and reported as login_nethttperror with the
    // rule text in login_uid.
    class GameLevelReport {
    public:
        explicit GameLevelReport(ReportManager& owner);

        bool DrivingPauseLv = false;
        LeveLReportState m_LvReportState = LeveLReportState::LvNoStart;
        int lvId = 0;
        Timer lvTimer;

        void Start(JsonProperties::game_start* record);
        void Complete(JsonProperties::game_complete* record);
        void Fail(JsonProperties::game_fail* record);
        void Revive(JsonProperties::game_revive* record);
        void GameDraw(JsonProperties::game_draw* record);
        void Progress(JsonProperties::game_progress* record);
        void Foul(JsonProperties::game_foul* record);
        void Skip(JsonProperties::game_skip* record);
        void Pause(JsonProperties::game_pause* record);
        void Continue(JsonProperties::game_continue* record);
        // Leaves a running or paused level (its pause event stands for the leave).
        void Quit();
        // The cached pause and continue records, not cleared, for the running level.
        void Pause();
        void Continue();
        void Stop();
        void Update();
        void GamePause(bool IsPause);
        void GameFocus(bool IsFocus);
        void LVGameForeground();
        void LVGameBackground();
        bool CheckLvRunning();
        void ReportError(const std::string& ErrorMsg);
        void ReportGameLvTimes(int time, int TotleTimes);

    private:
        template <class T>
        void Send(T* record, bool withDuration);
        template <class T>
        void EndStep(T* record, const char* line, LeveLReportState next);
        ReportManager& owner_;
    };

    static constexpr int InvalidValue = -9999;
    static constexpr const char* FilterheadJar = "jar";
    static constexpr const char* FilterheadFile = "file";

    // The styles in force (ALL from the start).
    static inline UseReportType useReportType = UseReportType::ALL;
    // Level id of the last level start reported in the new style.
    static inline int mode_Level = 0;

    static bool isUseOldReport() { return useReportType != UseReportType::NewReport; }
    static bool isUseNewReport() { return useReportType != UseReportType::OldReport; }

    // ---- routing operations (no style check)
    static void OnEvent(const SdkText& event_id, const SdkText& label);
    static void OnEvent(const SdkText& event_id, const SdkText& label, int32_t count);
    static void OnEventDuration(const SdkText& event_id, int32_t ms);
    static void OnEventDuration(const SdkText& event_id, const SdkText& label, int32_t ms);
    static void OnEventOnlyOnce(const SdkText& event_id, const SdkText& label);
    static void OnEventOnlyOnce(const SdkText& event_id, const SdkText& label, int32_t count);
    static void TrackVideoStatic(int32_t type);
    static void OnEventHomeApp();
    static void OnNewEvent(const SdkText& event_id);
    static void OnNewEvent(const SdkText& event_id, const SdkText& json);
    static void OnNewEventOnlyOnce(const SdkText& event_id);
    static void OnNewEventOnlyOnce(const SdkText& event_id, const SdkText& json);

    // ---- label events (old style)
    void ReportEvent(const std::string& key, const std::string& label, int count);
    void OnEvenToOnlyOnce(const std::string& event_id, const std::string& label);
    void OnEvenToOnlyOnce(const std::string& event_id, const std::string& label, int n);
    void TrackVideo(int type) { TrackVideoStatic(type); }
    void StartLevel(int LevelId);
    void OverLevel(int LevelId, bool IsSuccess);
    // The labels of a rewarded video that played to the end; the flag as a VideFlag
    // member name or number.
    void ReportVideo(std::string_view videFlag);
    void ReportGameStartTimes();

    // ---- JSON events
    // The record to fill for T (see the header comment); game_name is set to the
    // report game name (AppSetting::GameCode) when not empty, else the mini-game
    // name. IsNew on a cached class gives a fresh record that is not cached.
    template <class T>
    std::shared_ptr<T> GetNewReportJsonData(bool ClearProperties, bool IsNew = false) {
        auto& slot = dicJsonData[T::EventId];
        std::shared_ptr<T> record;
        if (!slot) {
            record = std::make_shared<T>();
            slot = record;
        } else if (IsNew) {
            record = std::make_shared<T>();
        } else {
            record = std::static_pointer_cast<T>(slot);
        }
        const std::string& code = AppSetting::GameCode();
        record->game_name = code.empty() ? AppSetting::MineGameName() : code;
        if (ClearProperties) record->ClearProperties();
        return record;
    }
    template <class T>
        requires std::is_base_of_v<NewReportJsonProperties, T>
    void OnNewEvent(T* record) {
        SendJson(record, false);
    }
    template <class T>
        requires std::is_base_of_v<NewReportJsonProperties, T>
    void OnNewEventOnlyOnce(T* record) {
        SendJson(record, true);
    }
    // For a game's own record classes.
    template <class T>
    void NewReportCustomize(T* record) {
        SendJson(record, false);
    }
    // An attribution event over a record derived from AFReportBaseData, described
    // for the framework's JSON serializer and naming its class in T::EventId; sent
    // whatever the style.
    template <class T>
    void ReportAttEvent(T* record) {
        static_assert(std::is_base_of_v<AFReportBaseData, T>);
        if (!record) return;
        const std::string key = T::EventId;
        if (!record->att) {
            record->att = true;
            WarnAttFlag(key);
        }
        SendAtt(key, Json::ToJson(*record));
    }

    // ---- play time and levels
    void StartMineGame();
    void StartGameModel(MineGameModel model);
    void StartGameModel(const std::string& name);
    void ReportGamePlayTime(int) {}
    void NewReportGameStart(JsonProperties::game_start* record, int LevelId);
    void NewReportGameStart(JsonProperties::game_start* record, std::optional<int> LevelId);
    void NewReportGameComplete(JsonProperties::game_complete* record, int LevelId);
    void NewReportGameComplete(JsonProperties::game_complete* record, std::optional<int> LevelId);
    void NewReportGameFail(JsonProperties::game_fail* record, int LevelId);
    void NewReportGameFail(JsonProperties::game_fail* record, std::optional<int> LevelId);
    void NewReportGameRevive(JsonProperties::game_revive* record);
    void NewReportGamePause(JsonProperties::game_pause* record);
    void NewReportGameContinue(JsonProperties::game_continue* record);
    void NewReportGameQuit();
    void NewReportGameSkip(JsonProperties::game_skip* record);
    void NewReportGameProgress(JsonProperties::game_progress* record);
    void NewReportGameFoul(JsonProperties::game_foul* record);
    void NewReportGameDraw(JsonProperties::game_draw* record);
    void NewReportGameLevelTime(JsonProperties::level_gaming* record);
    void NewReport_game_foreground(JsonProperties::game_foreground*) {}
    void NewReport_game_background(JsonProperties::game_background*) {}
    int lvTimes() const { return m_levelReport.lvTimer.TotalTime(); }

    // ---- network outcome of a web request (time in milliseconds)
    void ReportGameNetInfo(int netType, const std::string& url, const std::string& result, int errorCode,
                           const std::string& errorMsg, int time);

    // ---- forwarders: NewReport_<record>(record) sends the filled record, setting
    // its mode_name first where the catalogue says so.
#define GF_REPORT_FORWARDER(Record, SetsMode) void NewReport_##Record(JsonProperties::Record* record);
#include "ads_analytics/report/ReportForwarders.inc"
#undef GF_REPORT_FORWARDER
    void NewReportSkinUnlock(JsonProperties::skin_unlock* record);
    void NewReportSkinUse(JsonProperties::skin_use* record);

    // ---- reporters: each fills its record (taken cleared) and sends it
    void NewReportOpenUI(const std::string& UIName, const std::string& UImode, const std::string& LastUIName,
                         const std::string& LastUIMode);
    void NewReportCloseUI(const std::string& UIName, float _duration, const std::string& UImode);
    void NewReportVideoUnable(const std::string& video_name);
    void NewReportVideoNoAds(const std::string& video_name);
    void NewReportVideoShow(const std::string& video_name, const std::string& video_param1,
                            const std::string& video_param2);
    void NewReportVideoClick(const std::string& video_name, const std::string& video_param1,
                             const std::string& video_param2);
    void NewReportVideoSuccess(const std::string& video_name, const std::string& video_param1,
                               const std::string& video_param2);
    void NewReportVideoFail(const std::string& video_name, const std::string& video_param1,
                            const std::string& video_param2);
    void NewReportVideoPlay(const std::string& video_name, const std::string& video_param1,
                            const std::string& video_param2);
    void ReportGMToolOpen();
    void ReportGMLogOpen();
    void ReportGetDType();
    // login_lastuid = preUserId, login_uid = userId, an empty id as "空"; nothing
    // when preUserId is not empty and equals userId.
    void ReportLoginUserIDChange(const std::string& preUserId, const std::string& userId);
    void Reportclient_error(int32_t errorId, const std::string& errorMsg);
    void ReportSaveUserData(const std::string& Info);
    void ReportOnlineConfigParams(const std::string& key, const std::string& result, const std::string& serial_num);

    // ---- set-up
    // Subscribes once to "MineGameExitLogic", "GF_GameFocus" and "GF_NewGamePause".
    void InitReportManager();
    bool ListenersSubscribed() const { return IsalreadyAddListener; }

    GameLevelReport& LevelReport() { return m_levelReport; }
    Timer* GameTimer() { return gameTimer.get(); }
    Timer* ModeTimer() { return modeTimer.get(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The styles and the last level back to their start values (tests).
    static void ResetForTests();

private:
    void SendJson(const NewReportJsonProperties* record, bool onlyOnce);
    static void WarnAttFlag(const std::string& key);
    static void SendAtt(const std::string& key, const std::string& json);
    void LevelLabels(bool start, int LevelId, bool levelLabels);
    template <bool SetsMode, class T>
    void Forward(T* record);
    template <class T>
    void ReportVideoEvent(const std::string& video_name, const std::string* param1, const std::string* param2);
    void RemoveListeners();
    void MineGameExitLogic(ObjectArray* args);
    void GameFocus(ObjectArray* args);
    void GamePause(ObjectArray* args);

    std::unordered_map<std::string_view, std::shared_ptr<NewReportJsonProperties>> dicJsonData;
    GameLevelReport m_levelReport{*this};
    std::unique_ptr<Timer> gameTimer;
    std::unique_ptr<Timer> modeTimer;
    bool IsalreadyAddListener = false;
};

}  // namespace GameFramework
