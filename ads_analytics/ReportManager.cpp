/*
 * Passes the game's analytics to SdkRoute in two styles: label events, whose reporters check
 * isUseOldReport, and JSON records, which SendJson drops unless isUseNewReport holds. A reporter
 * or forwarder fills a record, and SendJson serialises it, logs it with ids held back and sends
 * key and text. StartMineGame and StartGameModel set up the play-time timers, Update drives them
 * together with the level report, and the pause, focus and exit messages subscribed in
 * InitReportManager steer all three. The current mode name is shared through AppSetting, so the
 * order of stopping timers and changing the name matters.
 */
#include "ads_analytics/ReportManager.h"

#include <algorithm>
#include <charconv>
#include <vector>

#include "ads_analytics/AdsManager.h"
#include "core/events/MsgDispatcher.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/log/CLog.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/Time.h"
#include "sdk/SdkRoute.h"
#include "sdk/Util.h"
#include "sdk/cache/CacheData.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {

using namespace JsonProperties;

const char* ToString(LeveLReportState state) {
    switch (state) {
        case LeveLReportState::LvNoStart: return "LvNoStart";
        case LeveLReportState::LvCanRevive: return "LvCanRevive";
        case LeveLReportState::LvQuit: return "LvQuit";
        case LeveLReportState::TempNone: return "TempNone";
        case LeveLReportState::LvRunning: return "LvRunning";
        case LeveLReportState::LvPause: return "LvPause";
    }
    // A value that matches no case gives empty text, not null, because callers append the result
    // to a std::string.
    return "";
}

namespace {

std::string GameName() { return AppSetting::MineGameName(); }
const std::string& ModeName() { return AppSetting::mineGameModelName(); }
// The name "None" means that no mode is active. An empty name would count as a mode here;
// StartGameModel refuses one.
bool HasMode() { return ModeName() != "None"; }
bool EndsWith(std::string_view text, std::string_view tail) {
    // The size check has to come first: for a shorter text the unsigned subtraction would wrap and
    // substr would throw.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// A whole number written in decimal digits (with an optional minus sign).
std::optional<int> ParseWhole(std::string_view text) {
    int v = 0;
    if (text.empty()) return std::nullopt;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    // Both tests are needed. from_chars stops at the first character that is no digit without an
    // error, so "12a" yields 12 with r.ptr at the "a"; a number too large for int sets r.ec
    // instead.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

std::optional<MineGameModel> ParseModel(std::string_view name) {
    static constexpr MineGameModel kAll[] = {MineGameModel::None, MineGameModel::LevelModel,
                                             MineGameModel::InterminableModel, MineGameModel::PVPModel,
                                             MineGameModel::Customize};
    for (MineGameModel m : kAll)
        if (name == ToString(m)) return m;
    // A model may also be given by its number: "4" is cast to the enumerator with that value,
    // while "5" and "-1" give no model and make StartGameModel fall back to Customize.
    if (auto n = ParseWhole(name); n && *n >= 0 && *n <= 4) return static_cast<MineGameModel>(*n);
    return std::nullopt;
}

std::optional<VideFlag> ParseVideFlag(std::string_view text) {
    if (text == "Flag1") return VideFlag::Flag1;
    if (text == "Flag2") return VideFlag::Flag2;
    if (text == "Flag3") return VideFlag::Flag3;
    // The number is the enumerator's underlying value, not the digit in its name: "Flag3" is
    // accepted above, but a bare "3" is refused here.
    if (auto n = ParseWhole(text); n && *n >= 0 && *n <= 2) return static_cast<VideFlag>(*n);
    return std::nullopt;
}

// Events whose properties hold the player's ids or stored data: the user store's
// saves and every record with a login id property (id changes, logins, the
// cloud-save synchronisation). Their log lines carry the JSON's length alone.
bool CarriesIds(std::string_view key) {
    // Built on the first call and kept. The list holds views into the catalogue's strings, so
    // those have to stay in place for the rest of the run.
    static const std::vector<std::string_view> keys = [] {
        std::vector<std::string_view> out = {"vantor_save_userdata"};
        for (const CatalogueEntry& e : Catalogue())
            for (std::string_view p : e.properties)
                if (p == "login_uid" || p == "login_lastuid" || p == "login_usreid") {
                    out.push_back(e.record);
                    // One id property is enough; without the break a record with two of them would
                    // be listed twice.
                    break;
                }
        // binary_search below relies on this order.
        std::sort(out.begin(), out.end());
        return out;
    }();
    return std::binary_search(keys.begin(), keys.end(), key);
}

// What a JSON event's log line writes for its properties: the length alone for the
// events above; the net-info event's address without user information and query
// values (the event itself carries the whole address).
std::string LoggedProperties(const NewReportJsonProperties& record, const std::string& json) {
    if (CarriesIds(record.GetEventKey())) return FileErrors::TextSummary(json);
    if (const auto* net = dynamic_cast<const login_ReportGameNetInfo*>(&record); net && !net->login_url.empty()) {
        // Works on a copy, since the record belongs to the caller and must keep its full address.
        login_ReportGameNetInfo shown = *net;
        shown.login_url = Util::RedactedUrl(net->login_url);
        return shown.ToJson();
    }
    return json;
}

}  // namespace

// ---- routing

void ReportManager::OnEvent(const SdkText& event_id, const SdkText& label) { SdkRoute::OnEvent(event_id, label); }
// These routing wrappers test no report style themselves; the label and JSON reporters further
// down do that before calling them.
void ReportManager::OnEvent(const SdkText& event_id, const SdkText& label, int32_t count) {
    SdkRoute::OnEvent(event_id, label, count);
}
void ReportManager::OnEventDuration(const SdkText& event_id, int32_t ms) { SdkRoute::OnEventDuration(event_id, ms); }
void ReportManager::OnEventDuration(const SdkText& event_id, const SdkText& label, int32_t ms) {
    SdkRoute::OnEventDuration(event_id, label, ms);
}
void ReportManager::OnEventOnlyOnce(const SdkText& event_id, const SdkText& label) {
    SdkRoute::OnEventOnlyOnce(event_id, label);
}
void ReportManager::OnEventOnlyOnce(const SdkText& event_id, const SdkText& label, int32_t count) {
    SdkRoute::OnEventOnlyOnce(event_id, label, count);
}
void ReportManager::TrackVideoStatic(int32_t type) { SdkRoute::TrackVideoStatic(type); }
void ReportManager::OnEventHomeApp() { SdkRoute::OnEventHomeApp(); }
void ReportManager::OnNewEvent(const SdkText& event_id) { SdkRoute::OnNewEvent(event_id); }
void ReportManager::OnNewEvent(const SdkText& event_id, const SdkText& json) { SdkRoute::OnNewEvent(event_id, json); }
void ReportManager::OnNewEventOnlyOnce(const SdkText& event_id) { SdkRoute::OnNewEventOnlyOnce(event_id); }
void ReportManager::OnNewEventOnlyOnce(const SdkText& event_id, const SdkText& json) {
    SdkRoute::OnNewEventOnlyOnce(event_id, json);
}

// ---- label events

void ReportManager::ReportEvent(const std::string& key, const std::string& label, int count) {
    if (!isUseOldReport()) return;
    // A count of 0 means no count: it selects the overload without a number rather than sending a
    // zero.
    if (count != 0)
        OnEvent(key, label, count);
    else
        OnEvent(key, label);
}

void ReportManager::OnEvenToOnlyOnce(const std::string& event_id, const std::string& label) {
    // Goes straight to the router with a count of 1, so it skips the log line that the overload
    // with n writes.
    if (isUseOldReport()) OnEventOnlyOnce(event_id, label, 1);
}

void ReportManager::OnEvenToOnlyOnce(const std::string& event_id, const std::string& label, int n) {
    if (!isUseOldReport()) return;
    CLog::ReportLog("上报：OnEvenToOnlyOnce:key[<b>" + event_id + "</b>]--label[" + label + "]--count[" +
                    std::to_string(n) + "]");
    OnEventOnlyOnce(event_id, label, n);
}

// Sends the label events of a level's start or end: one for the game, one for the mode if there is
// one, and, when levelLabels is set, a count and a first-time event for the level number. A failed
// level passes levelLabels as false, so it adds to the game and mode totals but not to the level's
// own.
void ReportManager::LevelLabels(bool start, int LevelId, bool levelLabels) {
    if (!isUseOldReport()) return;
    const std::string G = GameName();
    OnEvent(start ? ReportDefine::starttimes : ReportDefine::overtimes, G);
    if (HasMode())
        OnEvent(std::string(start ? ReportDefine::starttimesGameModel : ReportDefine::overtimesGameModel) + G,
                ModeName());
    // A suffix test, so a custom mode called "HardLevelModel" gets level labels as well.
    if (levelLabels && EndsWith(ModeName(), "LevelModel")) {
        const std::string L = std::to_string(LevelId);
        OnEvent(std::string(start ? ReportDefine::levelstarttimes : ReportDefine::levelovertimes) + G, L);
        OnEvenToOnlyOnce(std::string(start ? ReportDefine::levelFirsstarttimes : ReportDefine::levelFirstovertimes) + G,
                         L);
    }
}

void ReportManager::StartLevel(int LevelId) { LevelLabels(true, LevelId, true); }
void ReportManager::OverLevel(int LevelId, bool IsSuccess) { LevelLabels(false, LevelId, IsSuccess); }

void ReportManager::ReportVideo(std::string_view videFlag) {
    if (!isUseOldReport()) return;
    const std::optional<VideFlag> flag = ParseVideFlag(videFlag);
    // Text that is neither a flag's name nor a number from 0 to 2 sends nothing.
    if (!flag) return;
    const char* word = *flag == VideFlag::Flag1   ? ReportDefine::Videoreward
                       : *flag == VideFlag::Flag2 ? ReportDefine::Videoalive
                                                  : ReportDefine::VideoUnlock;
    const std::string G = GameName();
    OnEvent(word, G);
    // In the per-mode event the game's name moves into the event id and the mode becomes the
    // label.
    if (HasMode()) OnEvent(std::string(word) + "_" + G, ModeName());
}

void ReportManager::ReportGameStartTimes() {
    if (!isUseOldReport()) return;
    // The cast drops the fraction, so 3.9 seconds after start-up is reported as 3.
    const std::string S = std::to_string(static_cast<int64_t>(Engine::Time::realtimeSinceStartup()));
    // The flag reads the other way round from its name: 0 means no first start has been recorded
    // yet, and any other value means it has.
    if (GlobalData::IsFirstStart() != 0) {
        OnEvent("OpenTime", ReportDefine::StartGametimes + S);
        return;
    }
    OnEvent("OpenTime", ReportDefine::FirsStartGametimes + S);
    GlobalData::SetIsFirstStart(1);
    // Stores the flag just set, so that the next run takes the branch above.
    UserDataPrefs::OnSave();
}

// ---- JSON events

void ReportManager::SendJson(const NewReportJsonProperties* record, bool onlyOnce) {
    if (!record || !isUseNewReport()) return;
    const std::string key(record->GetEventKey());
    // Serialised once for both uses. LoggedProperties may shorten what the log shows, but this
    // string is what gets sent.
    const std::string json = record->ToJson();
    // Asked before the line is built, so that the id check and the redaction cost nothing when
    // this log category is off.
    if (CLog::Passes(LogTAG::Report))
        CLog::ReportLog(std::string(onlyOnce ? "上报：OnNewEventOnlyOnce:key[<b>" : "上报：OnNewEvent:key[<b>") + key +
                        "</b>]--JsonProperties[" + LoggedProperties(*record, json) + "]");
    if (onlyOnce)
        OnNewEventOnlyOnce(key, json);
    else
        OnNewEvent(key, json);
}

void ReportManager::WarnAttFlag(const std::string& key) { CLog::Warning("AF归因上报[" + key + "],att属性设置错误"); }

void ReportManager::SendAtt(const std::string& key, const std::string& json) {
    CLog::ReportLog("AF归因上报：key[" + key + "]--JsonProperties[" + json + "]");
    // Uses the overload for key and text directly, so the isUseNewReport check in SendJson does
    // not apply to these events.
    OnNewEvent(key, json);
}

// ---- play time

void ReportManager::StartMineGame() {
    // Must come before the cache is used: lastGameName and GameIsplayed are read from it and
    // changed below, and saving them without loading first would lose the earlier games.
    CacheDataUtility::LoadSDKCacheData();
    if (isUseOldReport()) OnEvenToOnlyOnce(ReportDefine::playpeople, GameName());
    if (isUseNewReport()) {
        auto first = GetNewReportJsonData<start_first>(true);
        auto begin = GetNewReportJsonData<start>(true);
        GlobalCacheData& global = CacheDataUtility::SDKGlobalCacheData();
        // The old name has to be read before the next line replaces it. If A was played last and B
        // starts now, the record carries A as game_name_last and the cache then holds B.
        begin->game_name_last = global.lastGameName;
        global.lastGameName = begin->game_name;
        auto& played = global.GameIsplayed;
        // Each game name is added once, so the list's size counts different games: with A and B
        // stored, starting B again gives a game_total of 2, and starting C gives 3.
        if (std::find(played.begin(), played.end(), first->game_name) == played.end())
            played.push_back(first->game_name);
        first->game_total = static_cast<int32_t>(played.size());
        OnNewEventOnlyOnce(first.get());
        OnNewEvent(begin.get());
        CacheDataUtility::SaveSDKGlobalCacheData();
    }
    gameTimer = std::make_unique<Timer>([this](int step, int) {
        // Tested at each firing rather than when the timer is made, so a change of report style
        // takes effect while the game is running.
        if (!isUseNewReport()) return;
        auto record = GetNewReportJsonData<gaming>(true);
        record->_duration = step;
        OnNewEvent(record.get());
    });
    gameTimer->Start();
}

void ReportManager::StartGameModel(MineGameModel model) { StartGameModel(std::string(ToString(model))); }

void ReportManager::StartGameModel(const std::string& name) {
    if (name.empty()) {
        CLog::Error("切换模式失败，模式名称为空字符串");
        return;
    }
    // Made on the first mode change and reused afterwards. The callback asks for ModeName() when
    // it fires, so one timer serves whichever mode is current.
    if (!modeTimer) {
        modeTimer = std::make_unique<Timer>([this](int step, int) {
            if (!isUseNewReport()) return;
            auto record = GetNewReportJsonData<mode_gaming>(true);
            record->mode_name = ModeName();
            record->_duration = step;
            OnNewEvent(record.get());
        });
    }
    if (HasMode()) {
        CLog::ReportLog("离开模式[" + ModeName() + "]");
        // Stopped while AppSetting still holds the old name. The callback reads that name, so a
        // step sent on stopping is credited to the mode being left; after SetMineGameModelName it
        // would go to the new one.
        modeTimer->Stop();
    }
    // An unknown name is not an error. For "Boss" the model becomes Customize, while "Boss" itself
    // is kept as the mode name and appears in the reports.
    if (std::optional<MineGameModel> model = ParseModel(name)) {
        AppSetting::SetMineGameModel(*model);
    } else {
        AppSetting::SetMineGameModel(MineGameModel::Customize);
        CLog::ReportLog("不属于正常模式：[" + name + "]");
    }
    AppSetting::SetMineGameModelName(name);
    if (isUseOldReport()) OnEvenToOnlyOnce(ReportDefine::playpeopleGameModel + GameName(), name);
    if (isUseNewReport()) {
        auto record = GetNewReportJsonData<mode_start>(true);
        record->mode_name = name;
        OnNewEvent(record.get());
    }
    if (AdsManager* ads = AdsManager::Instance()) ads->GameName = GameName() + "," + name;
    CLog::ReportLog("开始模式[" + name + "]");
    // Has to follow SetMineGameModelName, because HasMode reads the new name. Switching to "None"
    // therefore leaves the timer stopped.
    if (HasMode()) modeTimer->Start();
}

// ---- levels

namespace {
// The level id of the labels: the record's mode_level when both styles are on and
// it is set, else the argument.
template <class T>
int LabelLevel(const T* record, int LevelId) {
    // With a mode_level of 12 and a LevelId of 3, style ALL labels the level 12; with another
    // style, or with mode_level unset, it is 3.
    if (ReportManager::useReportType == UseReportType::ALL && record && record->mode_level) return *record->mode_level;
    return LevelId;
}
}  // namespace

void ReportManager::NewReportGameStart(game_start* record, int LevelId) {
    // The labels go out before the record is checked, so a null record still produces them when
    // the old style is on.
    LevelLabels(true, LabelLevel(record, LevelId), true);
    if (!isUseNewReport() || !record) return;
    // Remembered for ReportVideoEvent, which writes it into later video records.
    mode_Level = record->mode_level.value_or(LevelId);
    m_levelReport.Start(record);
}

void ReportManager::NewReportGameComplete(game_complete* record, int LevelId) {
    LevelLabels(false, LabelLevel(record, LevelId), true);
    if (isUseNewReport() && record) m_levelReport.Complete(record);
}

void ReportManager::NewReportGameFail(game_fail* record, int LevelId) {
    // With levelLabels false no level number is sent, so there is no need for LabelLevel here.
    LevelLabels(false, LevelId, false);
    if (isUseNewReport() && record) m_levelReport.Fail(record);
}

namespace {
// A missing level number drops the whole report, labels included, and leaves only an error in the
// log.
bool HoldsLevel(const std::optional<int>& LevelId) {
    if (LevelId) return true;
    CLog::Error("上报关卡：关卡编号没有值");
    return false;
}
}  // namespace

void ReportManager::NewReportGameStart(game_start* record, std::optional<int> LevelId) {
    // The dereference selects the int overload; passing the optional itself would call this same
    // method again without end.
    if (HoldsLevel(LevelId)) NewReportGameStart(record, *LevelId);
}
void ReportManager::NewReportGameComplete(game_complete* record, std::optional<int> LevelId) {
    if (HoldsLevel(LevelId)) NewReportGameComplete(record, *LevelId);
}
void ReportManager::NewReportGameFail(game_fail* record, std::optional<int> LevelId) {
    if (HoldsLevel(LevelId)) NewReportGameFail(record, *LevelId);
}

void ReportManager::NewReportGameRevive(game_revive* record) {
    if (isUseNewReport() && record) m_levelReport.Revive(record);
}
void ReportManager::NewReportGamePause(game_pause* record) {
    if (!isUseNewReport() || !record) return;
    // Set before Pause, because Level::Pause clears it again when no level is running. While it is
    // set, GamePause leaves the level alone.
    m_levelReport.DrivingPauseLv = true;
    m_levelReport.Pause(record);
}
void ReportManager::NewReportGameContinue(game_continue* record) {
    if (!isUseNewReport() || !record) return;
    // Cleared even if Level::Continue then refuses the step, so general pauses reach the level
    // again.
    m_levelReport.DrivingPauseLv = false;
    m_levelReport.Continue(record);
}
// There is no record to check: Level::Quit builds its own game_pause when the level is still
// running.
void ReportManager::NewReportGameQuit() { m_levelReport.Quit(); }
void ReportManager::NewReportGameSkip(game_skip* record) {
    if (isUseNewReport() && record) m_levelReport.Skip(record);
}
void ReportManager::NewReportGameProgress(game_progress* record) {
    if (isUseNewReport() && record) m_levelReport.Progress(record);
}
void ReportManager::NewReportGameFoul(game_foul* record) {
    if (isUseNewReport() && record) m_levelReport.Foul(record);
}
void ReportManager::NewReportGameDraw(game_draw* record) {
    if (isUseNewReport() && record) m_levelReport.GameDraw(record);
}
// Sends the caller's record past the level's state check and timer; mode_name is the one property
// filled in here.
void ReportManager::NewReportGameLevelTime(level_gaming* record) {
    if (!isUseNewReport() || !record) return;
    record->mode_name = ModeName();
    OnNewEvent(record);
}

// ---- network outcome

void ReportManager::ReportGameNetInfo(int netType, const std::string& url, const std::string& result, int errorCode,
                                      const std::string& errorMsg, int time) {
    if (url.empty()) return;
    if (url.starts_with(FilterheadJar) || url.starts_with(FilterheadFile)) {
        if (CLog::IsShowLog()) CLog::ReportLog("上报URL地址不合法：" + Util::RedactedUrl(url));
        return;
    }
    // Tested after the prefix check, so a refused address is still logged while net reports are
    // switched off.
    if (GameFrameWorkQorv::IsSkipNetReport) return;
    auto record = GetNewReportJsonData<login_ReportGameNetInfo>(true);
    record->result = result;
    record->login_nettype = netType;
    record->login_url = url;
    record->login_errormsg = errorMsg;
    record->login_errorcode = errorCode;
    record->login_time = time;
    OnNewEvent(record.get());
}

// ---- forwarders

template <bool SetsMode, class T>
void ReportManager::Forward(T* record) {
    if (!record) return;
    // This must be if constexpr: with a plain if, a record type without a mode_name member would
    // not compile even when SetsMode is false.
    if constexpr (SetsMode) record->mode_name = ModeName();
    OnNewEvent(record);
}

// Each use in the included list defines one method. The entry for login_nethttperror, for example,
// gives NewReport_login_nethttperror, which the level report calls for its errors.
#define GF_REPORT_FORWARDER(Record, SetsMode) \
    void ReportManager::NewReport_##Record(Record* record) { Forward<SetsMode>(record); }
#include "ads_analytics/report/ReportForwarders.inc"
#undef GF_REPORT_FORWARDER

void ReportManager::NewReportSkinUnlock(skin_unlock* record) { OnNewEvent(record); }
void ReportManager::NewReportSkinUse(skin_use* record) { OnNewEvent(record); }

// ---- reporters

void ReportManager::NewReportOpenUI(const std::string& UIName, const std::string&, const std::string& LastUIName,
                                    const std::string&) {
    if (!isUseNewReport()) return;
    auto record = GetNewReportJsonData<ui_open>(true);
    record->ui_name = UIName;
    // Without a previous screen the property is left alone rather than set to an empty name.
    if (!LastUIName.empty()) record->ui_name_last = LastUIName;
    OnNewEvent(record.get());
}

// The unnamed arguments are accepted but not reported.
void ReportManager::NewReportCloseUI(const std::string& UIName, float, const std::string&) {
    if (!isUseNewReport()) return;
    auto record = GetNewReportJsonData<ui_close>(true);
    record->ui_name = UIName;
    OnNewEvent(record.get());
}

template <class T>
void ReportManager::ReportVideoEvent(const std::string& video_name, const std::string* param1,
                                     const std::string* param2) {
    if (!isUseNewReport()) return;
    auto record = GetNewReportJsonData<T>(true);
    record->video_name = video_name;
    record->mode_level = mode_Level;
    record->mode_name = ModeName();
    // A null pointer leaves the property unset, as for video_unable and video_noAds. The reporters
    // that pass strings set it even when the string is empty.
    if (param1) record->video_param1 = *param1;
    if (param2) record->video_param2 = *param2;
    OnNewEvent(record.get());
}

void ReportManager::NewReportVideoUnable(const std::string& video_name) {
    ReportVideoEvent<video_unable>(video_name, nullptr, nullptr);
}
void ReportManager::NewReportVideoNoAds(const std::string& video_name) {
    ReportVideoEvent<video_noAds>(video_name, nullptr, nullptr);
}
void ReportManager::NewReportVideoShow(const std::string& n, const std::string& p1, const std::string& p2) {
    ReportVideoEvent<video_show>(n, &p1, &p2);
}
void ReportManager::NewReportVideoClick(const std::string& n, const std::string& p1, const std::string& p2) {
    ReportVideoEvent<video_click>(n, &p1, &p2);
}
void ReportManager::NewReportVideoSuccess(const std::string& n, const std::string& p1, const std::string& p2) {
    ReportVideoEvent<video_success>(n, &p1, &p2);
}
void ReportManager::NewReportVideoFail(const std::string& n, const std::string& p1, const std::string& p2) {
    ReportVideoEvent<video_fail>(n, &p1, &p2);
}
void ReportManager::NewReportVideoPlay(const std::string& n, const std::string& p1, const std::string& p2) {
    ReportVideoEvent<video_play>(n, &p1, &p2);
}

namespace {
void ActivityStart(ReportManager& manager, const char* name) {
    auto record = manager.GetNewReportJsonData<activity_start>(true);
    record->activity_name = name;
    manager.OnNewEvent(record.get());
}
}  // namespace

void ReportManager::ReportGMToolOpen() { ActivityStart(*this, "gmtool_open"); }
void ReportManager::ReportGMLogOpen() { ActivityStart(*this, "gmtool_showlog"); }
void ReportManager::ReportGetDType() { ActivityStart(*this, "GetDomain_illegal"); }

void ReportManager::ReportLoginUserIDChange(const std::string& preUserId, const std::string& userId) {
    // Two equal ids are no change and send nothing, but two empty ones pass this test and go out
    // as "空" for both the old and the new id.
    if (!preUserId.empty() && preUserId == userId) return;
    const auto orEmpty = [](const std::string& id) { return id.empty() ? std::string("空") : id; };
    auto record = GetNewReportJsonData<login_userid_change>(true);
    record->login_lastuid = orEmpty(preUserId);
    record->login_uid = orEmpty(userId);
    OnNewEvent(record.get());
}

void ReportManager::Reportclient_error(int32_t errorId, const std::string& errorMsg) {
    auto record = GetNewReportJsonData<vantor_error>(true);
    record->vantor_errorid = errorId;
    record->vantor_errormsg = errorMsg;
    OnNewEvent(record.get());
}

// Info is sent whole; CarriesIds names this event, so the log shows just the length of the JSON.
void ReportManager::ReportSaveUserData(const std::string& Info) {
    auto record = GetNewReportJsonData<vantor_save_userdata>(true);
    record->vantor_data_info = Info;
    OnNewEvent(record.get());
}

void ReportManager::ReportOnlineConfigParams(const std::string& key, const std::string& result,
                                             const std::string& serial_num) {
    auto record = GetNewReportJsonData<vantor_online_config_params>(true);
    record->parameter_name = key;
    record->result = result;
    record->serial_num = serial_num;
    OnNewEvent(record.get());
}

// ---- set-up and handlers

void ReportManager::Awake() {
    SdkFacade<ReportManager>::Awake();
    InitReportManager();
}

void ReportManager::InitReportManager() {
    // Makes a repeated call harmless. Without the flag a second call would register the handlers
    // again, and one pause message would then be handled twice.
    if (IsalreadyAddListener) return;
    IsalreadyAddListener = true;
    MsgDispatcher::AddEventListener("MineGameExitLogic", MsgDispatcher::EventHandler(this, &ReportManager::MineGameExitLogic));
    MsgDispatcher::AddEventListener("GF_GameFocus", MsgDispatcher::EventHandler(this, &ReportManager::GameFocus));
    MsgDispatcher::AddEventListener("GF_NewGamePause", MsgDispatcher::EventHandler(this, &ReportManager::GamePause));
}

// Has to mirror InitReportManager: a listener added there but not removed here would still point
// at this object after it is destroyed. Clearing the flag allows a later subscription.
void ReportManager::RemoveListeners() {
    if (!IsalreadyAddListener) return;
    IsalreadyAddListener = false;
    MsgDispatcher::RemoveEventListener("MineGameExitLogic", MsgDispatcher::EventHandler(this, &ReportManager::MineGameExitLogic));
    MsgDispatcher::RemoveEventListener("GF_GameFocus", MsgDispatcher::EventHandler(this, &ReportManager::GameFocus));
    MsgDispatcher::RemoveEventListener("GF_NewGamePause", MsgDispatcher::EventHandler(this, &ReportManager::GamePause));
}

void ReportManager::Update() {
    // Either timer may be absent: gameTimer is made by StartMineGame and modeTimer by the first
    // StartGameModel.
    if (gameTimer) gameTimer->Update();
    if (modeTimer) modeTimer->Update();
    m_levelReport.Update();
}

void ReportManager::OnDestroy() {
    // The registrations refer to this object, so they are removed before the base class tears it
    // down.
    RemoveListeners();
    SdkFacade<ReportManager>::OnDestroy();
}

namespace {
// The first argument as a bool; false when missing or of another type.
bool FirstFlag(ObjectArray* args) {
    if (!args || args->empty()) return false;
    if (const bool* b = std::any_cast<bool>(&(*args)[0])) return *b;
    return false;
}
}  // namespace

void ReportManager::GamePause(ObjectArray* args) {
    // A message without a usable flag counts as false and so resumes the timers.
    const bool paused = FirstFlag(args);
    for (Timer* t : {gameTimer.get(), modeTimer.get()}) {
        if (!t) continue;
        if (paused)
            t->Pause();
        else
            t->Continue();
    }
    // The game and mode timers follow every general pause; the level does so only when the game
    // has not paused it itself. If the player pauses a level and then leaves the application and
    // returns, the two timers stop and go on, but the level stays paused until
    // NewReportGameContinue.
    if (!m_levelReport.DrivingPauseLv)
        m_levelReport.GamePause(paused);
    else
        CLog::ReportLog("游戏主动暂停了关卡，暂时屏蔽通用暂停功能");
}

// A missing or wrongly typed argument counts as a loss of focus.
void ReportManager::GameFocus(ObjectArray* args) { m_levelReport.GameFocus(FirstFlag(args)); }

// Stops the timers without destroying them, so Update may still call them. The next StartMineGame
// replaces gameTimer, while StartGameModel reuses modeTimer. The mode name and mode_Level are not
// reset here.
void ReportManager::MineGameExitLogic(ObjectArray*) {
    if (gameTimer) gameTimer->Stop();
    if (modeTimer) modeTimer->Stop();
    m_levelReport.Stop();
    // The next InitReportManager subscribes again: these registrations go now, so
    // that no handler runs twice.
    RemoveListeners();
}

// Puts back these two values alone; timers, listeners and the level's state stay as they are.
void ReportManager::ResetForTests() {
    useReportType = UseReportType::ALL;
    mode_Level = 0;
}

}  // namespace GameFramework
