// The analytics facade: routing, label events, JSON events and their record cache,
// play-time timers, the net-info report and the named reporters, asserted on the
// stand-in Android library's call record.
#include <gtest/gtest.h>

#include <regex>

#include "ads_analytics/AdsManager.h"
#include "core/lifecycle/GameFrameWorkQorv.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/Time.h"
#include "sdk/cache/CacheData.h"
#include "serialization/files/FileErrors.h"
#include "serialization/files/FileManager.h"
#include "tests/ads_analytics/ReportFixture.h"

namespace {

using namespace GameFramework;
using namespace GameFramework::JsonProperties;
using Calls = std::vector<std::string>;

// An attribution record of a game.
struct af_purchase : AFReportBaseData {
    // The id becomes the first argument of the recorded onNewEvent call, as in
    // onNewEvent(af_purchase,{...}).
    static constexpr const char* EventId = "af_purchase";
    std::string item;
};
// The description names the base as well as the record's own member, and the JSON takes both: att
// comes from the base and is written before item.
BOOST_DESCRIBE_STRUCT(af_purchase, (AFReportBaseData), (item))

class ReportManagerTest : public ReportTest::ReportFixture {};

// The client-error report is the probe for the facade's whole life: with the component in place it
// ends in one vantor_error event, and after the shutdown the same call leaves no trace.
TEST_F(ReportManagerTest, TheFacadeIsAComponentOfTheSdkObjectAndReportsOnlyOnceStarted) {
    ASSERT_NE(ReportManager::Instance(), nullptr);
    EXPECT_EQ(ReportManager::Instance()->gameObject()->name(), "ZelSDKManager");
    EXPECT_TRUE(RM().ListenersSubscribed());
    // The file stores' client-error report arrives through the routing rule.
    FileErrors::ReportClientError(1005, "path=x");
    // Read the recording before Take, because Take empties the library's call record that it is
    // built from.
    ASSERT_EQ(reports.ClientErrors().size(), 1u);
    EXPECT_EQ(reports.ClientErrors()[0].errorId, 1005);
    EXPECT_EQ(reports.ClientErrors()[0].message, "path=x");
    EXPECT_EQ(Take(), (Calls{R"(onNewEvent(vantor_error,{"vantor_errorid":1005,"vantor_errormsg":"path=x","game_name":"PuzzleGame"}))"}));
    // Before an SDK start (no component) nothing is sent and nothing is kept.
    ZelSDKManager::Instance()->Shutdown();
    // One frame is run after the shutdown before the instance is expected to be null.
    Engine::EngineLoop::Step();
    EXPECT_EQ(ReportManager::Instance(), nullptr);
    FileErrors::ReportClientError(1005, "after");
    EXPECT_TRUE(Take().empty());
}

// The static operations here go straight to the library. The OldReport style does not hold back
// their JSON events; that filter applies to the instance reporters, which
// TheOldStyleSilencesEveryJsonEventButAttribution covers.
TEST_F(ReportManagerTest, RoutingOperationsReachTheirAndroidCallsWhateverTheStyle) {
    ReportManager::useReportType = UseReportType::OldReport;
    ReportManager::OnEvent("e", "l");
    ReportManager::OnEvent("e", "l", 3);
    ReportManager::OnEventDuration("e", 40);
    ReportManager::OnEventDuration("e", "l", 40);
    ReportManager::OnEventOnlyOnce("e", "l");
    ReportManager::OnEventOnlyOnce("e", "l", 2);
    ReportManager::TrackVideoStatic(4);
    ReportManager::OnEventHomeApp();
    // The JSON text is a real argument only when it is given: OnNewEvent("n") is recorded with one
    // argument, while OnNewEventOnlyOnce with nullopt still passes a second one, recorded as null.
    ReportManager::OnNewEvent("n");
    ReportManager::OnNewEvent("n", "{}");
    ReportManager::OnNewEventOnlyOnce("n", std::nullopt);
    ReportManager::OnNewEventOnlyOnce("n", "{}");
    EXPECT_EQ(Take(), (Calls{"onEvent(e,l)", "onEvent(e,l,3)", "onEventDuration(e,40)", "onEventDuration(e,l,40)",
                             "onEventOnlyOnce(e,l)", "onEventOnlyOnce(e,l,2)", "trackVideoStatic(4)", "onEventHomeApp()",
                             "onNewEvent(n)", "onNewEvent(n,{})", "onNewEventOnlyOnce(n,null)",
                             "onNewEventOnlyOnce(n,{})"}));
}

// One reporter call feeds both styles: first the label events, from the game down to the mode and
// the level, then the JSON event built from the record. The fixture's style is left as it is, so
// both are expected.
TEST_F(ReportManagerTest, ALevelSevenStartInLevelModel) {
    AppSetting::SetMineGameModelName("LevelModel");
    auto record = RM().GetNewReportJsonData<game_start>(true);
    record->mode_level = 7;
    RM().NewReportGameStart(record.get(), 7);
    EXPECT_EQ(Take(), (Calls{"onEvent(starttimes,PuzzleGame)", "onEvent(starttimes_PuzzleGame,LevelModel)",
                             "onEvent(levelstarttimes_PuzzleGame,7)", "onEventOnlyOnce(levelFirststarttimes_PuzzleGame,7,1)",
                             R"(onNewEvent(game_start,{"mode_level":7,"mode_name":"LevelModel","game_name":"PuzzleGame"}))"}));
    // The level of the last start is kept in a static. The video reporters read it later, so a
    // start that did not store it would leave them with an old level.
    EXPECT_EQ(ReportManager::mode_Level, 7);
}

// The labels widen step by step: the game label is sent for each mode, the mode label for a mode
// other than None, and the level labels only for a level mode.
TEST_F(ReportManagerTest, LevelLabelsByModeAndStyle) {
    struct Case {
        const char* mode;
        UseReportType style;
        Calls calls;
    };
    // MyLevelModel is not LevelModel itself and still gets the level labels, whereas PVPModel
    // stops at the mode label. NewReport sends no labels even in a level mode, hence the empty
    // list.
    const Case cases[] = {
        {"MyLevelModel", UseReportType::OldReport,
         {"onEvent(starttimes,PuzzleGame)", "onEvent(starttimes_PuzzleGame,MyLevelModel)",
          "onEvent(levelstarttimes_PuzzleGame,3)", "onEventOnlyOnce(levelFirststarttimes_PuzzleGame,3,1)"}},
        {"None", UseReportType::ALL, {"onEvent(starttimes,PuzzleGame)"}},
        {"PVPModel", UseReportType::ALL, {"onEvent(starttimes,PuzzleGame)", "onEvent(starttimes_PuzzleGame,PVPModel)"}},
        {"LevelModel", UseReportType::NewReport, {}},
    };
    for (const Case& c : cases) {
        AppSetting::SetMineGameModelName(c.mode);
        ReportManager::useReportType = c.style;
        RM().StartLevel(3);
        // Comparing the whole list also fixes the order of the calls and shows that no further one
        // was made.
        EXPECT_EQ(Take(), c.calls) << c.mode;
    }
    ReportManager::useReportType = UseReportType::ALL;
    AppSetting::SetMineGameModelName("LevelModel");
    // A lost level is counted for the game and the mode only. A won one sends two more calls, four
    // in all.
    RM().OverLevel(3, false);
    EXPECT_EQ(Take(), (Calls{"onEvent(overtimes,PuzzleGame)", "onEvent(overtimes_PuzzleGame,LevelModel)"}));
    RM().OverLevel(3, true);
    EXPECT_EQ(Take().size(), 4u);
}

// The third call is the one looked at, since the game and mode labels come before the level label.
// The argument is 4 and the record's level 9, so the label tells which of them was used.
TEST_F(ReportManagerTest, TheLevelIdOfTheLabels) {
    AppSetting::SetMineGameModelName("LevelModel");
    struct Case {
        UseReportType style;
        std::optional<int32_t> recordLevel;
        bool withRecord;
        const char* label;
    };
    // Both styles: the record's mode_level; without a record or with it unset,
    // the argument. The old style alone: the argument.
    const Case cases[] = {
        {UseReportType::ALL, 9, true, "onEvent(levelovertimes_PuzzleGame,9)"},
        {UseReportType::ALL, std::nullopt, true, "onEvent(levelovertimes_PuzzleGame,4)"},
        {UseReportType::ALL, 9, false, "onEvent(levelovertimes_PuzzleGame,4)"},
        {UseReportType::OldReport, 9, true, "onEvent(levelovertimes_PuzzleGame,4)"},
    };
    for (const Case& c : cases) {
        ReportManager::useReportType = c.style;
        // Passing true resets the cached record, so nothing set in the previous case is carried
        // into this one.
        auto record = RM().GetNewReportJsonData<game_complete>(true);
        record->mode_level = c.recordLevel;
        RM().NewReportGameComplete(c.withRecord ? record.get() : nullptr, 4);
        const Calls calls = Take();
        // This has to be a fatal check, as the next line indexes the third call.
        ASSERT_GE(calls.size(), 3u);
        EXPECT_EQ(calls[2], c.label);
    }
    // An optional level id without a value sends nothing.
    RM().NewReportGameFail(nullptr, std::optional<int>());
    EXPECT_TRUE(Take().empty());
    RM().NewReportGameFail(nullptr, std::optional<int>(2));
    EXPECT_EQ(Take(), (Calls{"onEvent(overtimes,PuzzleGame)", "onEvent(overtimes_PuzzleGame,LevelModel)"}));
}

TEST_F(ReportManagerTest, TheOldStyleSilencesEveryJsonEventButAttribution) {
    ReportManager::useReportType = UseReportType::OldReport;
    // The skip flag is lifted so that the silence of ReportGameNetInfo below comes from the style
    // and not from the flag.
    GameFrameWorkQorv::IsSkipNetReport = false;
    RM().OnNewEvent(RM().GetNewReportJsonData<item_get>(true).get());
    RM().NewReport_item_get(RM().GetNewReportJsonData<item_get>(true).get());
    RM().NewReport_login_bind(RM().GetNewReportJsonData<login_bind>(true).get());
    RM().NewReportSkinUse(RM().GetNewReportJsonData<skin_use>(true).get());
    RM().NewReportOpenUI("Main", "", "", "");
    RM().NewReportVideoShow("v", "1", "2");
    RM().Reportclient_error(1, "x");
    RM().ReportGMToolOpen();
    RM().ReportGameNetInfo(1, "https://a", "ok", 0, "", 5);
    RM().NewReportGameStart(RM().GetNewReportJsonData<game_start>(true).get(), 1);
    // The game start is the only call above that also has a label. No mode is set by the test, so
    // just the game label is left.
    EXPECT_EQ(Take(), (Calls{"onEvent(starttimes,PuzzleGame)"}));

    // Attribution events ignore the style. The record starts with att false, and ReportAttEvent
    // logs an error, sets the caller's own record to true and sends it anyway. That is why the
    // second call with the same record adds no further error line.
    af_purchase purchase;
    purchase.item = "gem";
    RM().ReportAttEvent(&purchase);
    EXPECT_EQ(Take(), (Calls{R"(onNewEvent(af_purchase,{"att":true,"item":"gem"}))"}));
    EXPECT_TRUE(purchase.att);
    EXPECT_EQ(log.Count("AF归因上报[af_purchase],att属性设置错误"), 1u);
    RM().ReportAttEvent(&purchase);
    EXPECT_EQ(log.Count("att属性设置错误"), 1u);
}

// The cache keeps one record for each type. With false the caller gets it as it was left, with
// true the same object is cleared first, and with the second flag a new object is made that does
// not replace the cached one.
TEST_F(ReportManagerTest, TheRecordCache) {
    auto cached = RM().GetNewReportJsonData<item_get>(false);
    cached->item_id = 5;
    auto fresh = RM().GetNewReportJsonData<item_get>(false, true);
    EXPECT_NE(fresh, cached);
    EXPECT_FALSE(fresh->item_id);
    EXPECT_EQ(fresh->game_name, "PuzzleGame");
    auto again = RM().GetNewReportJsonData<item_get>(false);
    // The cached record survived the request for a fresh one, with its item_id of 5 still in
    // place.
    EXPECT_EQ(again, cached);
    EXPECT_EQ(again->item_id, 5);
    // The report game name replaces the mini-game name.
    AppSetting::SetGameCode("pz01");
    EXPECT_EQ(RM().GetNewReportJsonData<item_get>(true)->game_name, "pz01");
    // The clearing happens in place, so a pointer taken earlier sees its fields vanish. A caller
    // must fill and send a record before the same type is requested again with true.
    EXPECT_FALSE(cached->item_id);
    // A forwarder that adds the mode name, and one that sends the record as it is.
    AppSetting::SetMineGameModelName("LevelModel");
    // The cached record already carries pz01 from the request above, so only the item id has to be
    // set again.
    cached->item_id = 3;
    RM().NewReport_item_get(cached.get());
    auto share = RM().GetNewReportJsonData<game_share>(true);
    share->_vr_screen_rate = "1.5";
    RM().NewReport_game_share(share.get());
    // A null record is ignored: the expected calls hold a single game_share.
    RM().NewReport_game_share(nullptr);
    EXPECT_EQ(Take(), (Calls{R"(onNewEvent(item_get,{"mode_name":"LevelModel","item_id":3,"game_name":"pz01"}))",
                             R"(onNewEvent(game_share,{"_vr_screen_rate":"1.5","game_name":"pz01"}))"}));
    EXPECT_EQ(log.Count(R"(上报：OnNewEvent:key[<b>game_share</b>]--JsonProperties[{"_vr_screen_rate":"1.5","game_name":"pz01"}])"),
              1u);
}

// The first start writes the game into the global cache file, and the second start, for another
// game, depends on what was saved there.
TEST_F(ReportManagerTest, StartMineGame) {
    RM().StartMineGame();
    EXPECT_EQ(Take(), (Calls{"onEventOnlyOnce(playpeople,PuzzleGame,1)",
                             R"(onNewEventOnlyOnce(start_first,{"game_total":1,"game_name":"PuzzleGame"}))",
                             R"(onNewEvent(start,{"game_name":"PuzzleGame"}))"}));
    // The saved file is read back rather than the state in memory, so the test fails if the start
    // only updates memory.
    const std::string saved = Tools::FileManager::Instance().ReadFileText(CacheDataUtility::GlobalCacheFilePath(), true);
    EXPECT_EQ(CacheDataUtility::ReadGlobalCacheData(saved)->GameIsplayed, (std::vector<std::string>{"PuzzleGame"}));
    EXPECT_EQ(CacheDataUtility::ReadGlobalCacheData(saved)->lastGameName, "PuzzleGame");

    // Another game of the app, in a later run.
    CacheDataUtility::ResetForTests();
    AppSetting::SetMineGameName("OtherGame");
    RM().StartMineGame();
    EXPECT_EQ(Take(), (Calls{"onEventOnlyOnce(playpeople,OtherGame,1)",
                             R"(onNewEventOnlyOnce(start_first,{"game_total":2,"game_name":"OtherGame"}))",
                             R"(onNewEvent(start,{"game_name_last":"PuzzleGame","game_name":"OtherGame"}))"}));
}

// Play time is reported each 30 seconds, and a pause sends whatever has been gathered so far and
// begins a new count.
TEST_F(ReportManagerTest, PlayTimeOfTheGameAndAPause) {
    RM().StartMineGame();
    Take();
    // Ten seconds stay below the 30-second interval, so the pause is what triggers the event with
    // a duration of 10.
    Play(10);
    Send("GF_NewGamePause", true);
    EXPECT_EQ(Take(), (Calls{R"(onNewEvent(gaming,{"_duration":10,"game_name":"PuzzleGame"}))"}));
    Play(10);  // paused
    Send("GF_NewGamePause", false);
    // The count after the pause starts at zero: 29.5 seconds give nothing and the next half second
    // completes 30. If the 10 reported or the 10 paused seconds were still counted, an event would
    // come too early.
    Play(29.5f);
    EXPECT_TRUE(Take().empty());
    Play(0.5f);
    EXPECT_EQ(Take(), (Calls{R"(onNewEvent(gaming,{"_duration":30,"game_name":"PuzzleGame"}))"}));
    // A frame of the app coming back from the background counts nowhere.
    Engine::EngineLoop::Step(20.0f);
    Play(29.5f);
    EXPECT_TRUE(Take().empty());
}

// Starting a mode first closes the running one, with its time so far, and then announces the new
// one. The game's own timer is never started in this test, so the only durations to expect are
// those of modes.
TEST_F(ReportManagerTest, PlayModes) {
    RM().StartGameModel("A");
    // A name that belongs to no known mode is played as Customize. The name itself is kept for the
    // reports and appended to the game name of the ads manager.
    EXPECT_EQ(AppSetting::mineGameModel(), MineGameModel::Customize);
    ASSERT_NE(AdsManager::Instance(), nullptr);
    EXPECT_EQ(AdsManager::Instance()->GameName, "PuzzleGame,A");
    Play(10);
    // The start events of mode A are dropped here. No duration is lost, as 10 seconds are too few
    // for a periodic event.
    Take();
    RM().StartGameModel(MineGameModel::LevelModel);
    EXPECT_EQ(Take(), (Calls{R"(onNewEvent(mode_gaming,{"mode_name":"A","_duration":10,"game_name":"PuzzleGame"}))",
                             "onEventOnlyOnce(playpeople_PuzzleGame,LevelModel,1)",
                             R"(onNewEvent(mode_start,{"mode_name":"LevelModel","game_name":"PuzzleGame"}))"}));
    EXPECT_EQ(AppSetting::mineGameModel(), MineGameModel::LevelModel);
    EXPECT_EQ(log.Count("离开模式[A]"), 1u);
    EXPECT_EQ(log.Count("不属于正常模式：[A]"), 1u);
    Play(30);
    EXPECT_EQ(Take(), (Calls{R"(onNewEvent(mode_gaming,{"mode_name":"LevelModel","_duration":30,"game_name":"PuzzleGame"}))"}));

    // "None" runs no mode timer; a number names its member.
    RM().StartGameModel("None");
    Take();
    // Forty seconds would be enough for one periodic event if a timer were running.
    Play(40);
    EXPECT_TRUE(Take().empty());
    RM().StartGameModel("3");
    EXPECT_EQ(AppSetting::mineGameModel(), MineGameModel::PVPModel);
    // The number selects the enum value, but the stored name stays the text that was passed in.
    EXPECT_EQ(AppSetting::mineGameModelName(), "3");

    // An empty name is refused.
    Take();
    RM().StartGameModel("");
    EXPECT_TRUE(Take().empty());
    // The refusal leaves the former mode in force instead of falling back to None.
    EXPECT_EQ(AppSetting::mineGameModelName(), "3");
    EXPECT_EQ(log.Count("切换模式失败，模式名称为空字符串"), 1u);
}

TEST_F(ReportManagerTest, StartTimeLabelsFirstAndLater) {
    UserDataPrefs::ResetForTests(true);
    // The label ends in the whole seconds since the start, cut off and not rounded. The expected
    // text is built from the same clock right after the call, with no frame run in between.
    const auto seconds = [] { return std::to_string(static_cast<int64_t>(Engine::Time::realtimeSinceStartup())); };
    RM().ReportGameStartTimes();
    // The user store is saved, which reports its save.
    EXPECT_EQ(Take(), (Calls{"onEvent(OpenTime,firstOpentimes_" + seconds() + ")",
                             R"(onNewEvent(vantor_save_userdata,{"vantor_data_info":"空","game_name":"PuzzleGame"}))"}));
    // The first report moves the start marker, and the next one therefore uses the Opentimes_
    // label. It also saves nothing, so no vantor_save_userdata event follows it.
    EXPECT_EQ(GlobalData::IsFirstStart(), 1);
    RM().ReportGameStartTimes();
    EXPECT_EQ(Take(), (Calls{"onEvent(OpenTime,Opentimes_" + seconds() + ")"}));
}

TEST_F(ReportManagerTest, RewardedVideoLabels) {
    AppSetting::SetMineGameModelName("LevelModel");
    // A flag is accepted by name or by its number, and the numbers count from 0: "Flag1" and "0"
    // are the same. The fourth flag has no label, and names are case-sensitive, so "flag1" matches
    // nothing.
    const std::pair<const char*, const char*> cases[] = {
        {"Flag1", "videoreward"}, {"0", "videoreward"}, {"Flag2", "videoalive"}, {"1", "videoalive"},
        {"Flag3", "videounlock"}, {"2", "videounlock"}, {"Flag4", nullptr}, {"3", nullptr}, {"", nullptr},
        {"flag1", nullptr},
    };
    for (const auto& [flag, word] : cases) {
        RM().ReportVideo(flag);
        if (word)
            EXPECT_EQ(Take(), (Calls{std::string("onEvent(") + word + ",PuzzleGame)",
                                     std::string("onEvent(") + word + "_PuzzleGame,LevelModel)"}))
                << flag;
        else
            EXPECT_TRUE(Take().empty()) << flag;
    }
}

TEST_F(ReportManagerTest, NetInfo) {
    log.Clear();
    // Local addresses are refused with a log line, and an empty one is dropped without any. That
    // is why three calls give a count of 2 for the common prefix below.
    for (const char* url : {"jar:file:///a", "file:///sdcard/x", ""}) RM().ReportGameNetInfo(1, url, "ok", 0, "", 5);
    EXPECT_EQ(log.Count("上报URL地址不合法：jar:file:///a"), 1u);
    EXPECT_EQ(log.Count("上报URL地址不合法：file:///sdcard/x"), 1u);
    EXPECT_EQ(log.Count("上报URL地址不合法："), 2u);
    // The refusal line belongs to the switchable log, so with logging off the refused address must
    // not show up. Logging is turned on again for the rest of the test.
    CLog::SetIsShowLog(false);
    RM().ReportGameNetInfo(1, "file:///b", "ok", 0, "", 5);
    CLog::SetIsShowLog(true);
    EXPECT_EQ(log.Count("file:///b"), 0u);
    // Silent while the skip flag is set, as it is from the start in this game.
    RM().ReportGameNetInfo(1, "https://a/b", "ok", 0, "", 5);
    EXPECT_TRUE(Take().empty());
    GameFrameWorkQorv::IsSkipNetReport = false;
    // An unset error code travels as the number -9999 and is not left out of the JSON.
    RM().ReportGameNetInfo(2, "https://a/b", "fail", ReportManager::InvalidValue, "time out", 1500);
    EXPECT_EQ(Take(), (Calls{R"(onNewEvent(login_ReportGameNetInfo,{"result":"fail","login_errormsg":"time out",)"
                             R"("login_errorcode":-9999,"login_time":1500,"login_nettype":2,"login_url":"https://a/b",)"
                             R"("game_name":"PuzzleGame"}))"}));
}

// The log line and the event differ on purpose: the log gets a reduced address, and the event the
// full one.
TEST_F(ReportManagerTest, NetInfoLinesWriteTheAddressWithoutCredentialsOrQueryValues) {
    GameFrameWorkQorv::IsSkipNetReport = false;
    const std::string head = "上报：OnNewEvent:key[<b>login_ReportGameNetInfo</b>]--JsonProperties[";
    // Builds the complete expected log line around the reduced address, so a change in the other
    // fields or their order also fails the comparison.
    const auto sent = [&](const std::string& url) {
        return head + R"({"result":"ok","login_errorcode":0,"login_time":1,"login_nettype":1,"login_url":")" + url +
               R"(","game_name":"PuzzleGame"}])";
    };
    struct Case {
        const char* url;
        std::string line;
        bool reported;
    };
    // The part before the @ is removed even when the address has no scheme. Parameter names stay
    // and their values go, in the query as well as after the #: code=1#access_token=TOKEN1 becomes
    // code=#access_token=. A query without an equals sign has no name to keep, so x?TOKEN1 becomes
    // x?. Refused addresses are reduced in the same way.
    const Case cases[] = {
        {"https://user:PASSWD@h/x?token=TOKEN1", sent("https://h/x?token="), true},
        {"https://h/cb?code=1#access_token=TOKEN1", sent("https://h/cb?code=#access_token="), true},
        {"user:PASSWD@h/x?TOKEN1", sent("h/x?"), true},
        {"https://h/x", sent("https://h/x"), true},
        {"file://user:PASSWD@h/x?token=TOKEN1", "上报URL地址不合法：file://h/x?token=", false},
        {"jar:file://user:PASSWD@h/base.apk!/a?token=TOKEN1", "上报URL地址不合法：jar:file://h/base.apk!/a?token=", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Each case starts with an empty log, otherwise the count of one and the search through
        // the lines would also see earlier cases.
        log.Clear();
        RM().ReportGameNetInfo(1, c.url, "ok", 0, "", 1);
        const Calls calls = Take();
        if (c.reported) {
            // The event keeps the whole address.
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_NE(calls[0].find(std::string("\"login_url\":\"") + c.url + "\""), std::string::npos) << calls[0];
        } else {
            EXPECT_TRUE(calls.empty());
        }
        EXPECT_EQ(log.Count(c.line), 1u);
        // The search covers each line written during the case, not just the expected one.
        for (const std::string& line : log.Lines()) {
            EXPECT_EQ(line.find("PASSWD"), std::string::npos) << line;
            EXPECT_EQ(line.find("TOKEN1"), std::string::npos) << line;
        }
    }
}

// The skip flag is lifted and a level mode is set, so that neither of them can be the reason for
// the silence. The SDK switch alone has to stop labels, JSON events and timers.
TEST_F(ReportManagerTest, WithTheSdkOffNothingReachesTheLibrary) {
    AppSetting::IsIgnoreSDK = true;
    GameFrameWorkQorv::IsSkipNetReport = false;
    AppSetting::SetMineGameModelName("LevelModel");
    RM().StartMineGame();
    RM().StartGameModel("LevelModel");
    RM().StartLevel(1);
    RM().NewReportGameStart(RM().GetNewReportJsonData<game_start>(true).get(), 1);
    RM().Reportclient_error(1, "x");
    RM().ReportGameNetInfo(1, "https://a", "ok", 0, "", 5);
    RM().ReportVideo("Flag1");
    RM().OnEventHomeApp();
    // Longer than the 30-second interval, so running game and mode timers would each have had an
    // event to send.
    Play(40);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(Engine::AndroidLibrary::Calls().empty());
}

// Equal ids count as no change and send nothing, except when both are empty. An empty id is
// written as a placeholder text, so the property is present in each event that is sent.
TEST_F(ReportManagerTest, LoginIdChanges) {
    struct Case {
        const char* pre;
        const char* now;
        const char* json;  // none: nothing sent
    };
    const Case cases[] = {
        {"", "", R"({"login_uid":"空","login_lastuid":"空","game_name":"PuzzleGame"})"},
        {"a1", "a1", nullptr},
        {"a1", "", R"({"login_uid":"空","login_lastuid":"a1","game_name":"PuzzleGame"})"},
        {"", "b2", R"({"login_uid":"b2","login_lastuid":"空","game_name":"PuzzleGame"})"},
        {"a1", "b2", R"({"login_uid":"b2","login_lastuid":"a1","game_name":"PuzzleGame"})"},
    };
    for (const Case& c : cases) {
        RM().ReportLoginUserIDChange(c.pre, c.now);
        if (c.json)
            EXPECT_EQ(Take(), (Calls{std::string("onNewEvent(login_userid_change,") + c.json + ")"})) << c.pre << c.now;
        else
            EXPECT_TRUE(Take().empty()) << c.pre;
    }
    // Its log line carries no id.
    EXPECT_EQ(log.Count("\"b2\""), 0u);
    // Four of the five cases send an event. Each leaves one line, with the length of the JSON in
    // place of its text.
    EXPECT_EQ(log.Count("上报：OnNewEvent:key[<b>login_userid_change</b>]--JsonProperties[len="), 4u);
}

TEST_F(ReportManagerTest, LogLinesOfEventsWithStoredIdsCarryNoId) {
    // The marker is distinctive enough that finding it in a log line can only mean that an id was
    // written there.
    const std::string marker = "uid_7f3a9c";
    // The saved user data goes out as vantor_data_info, not under a login id property, and its log
    // line is shortened all the same.
    RM().ReportSaveUserData(marker);
    auto change = RM().GetNewReportJsonData<login_SynDatachangeuser>(true);
    change->login_uid = marker;
    change->login_lastuid = marker;
    RM().NewReport_login_SynDatachangeuser(change.get());
    auto start = RM().GetNewReportJsonData<login_startsyndata>(true);
    start->login_uid = marker;
    RM().NewReport_login_startsyndata(start.get());
    // Every record with a login id property, also outside the cloud save.
    auto login = RM().GetNewReportJsonData<login_success>(true);
    login->login_uid = marker;
    RM().NewReport_login_success(login.get());
    auto server = RM().GetNewReportJsonData<login_startserver>(true);
    // This record has its id under login_usreid, a different property name from login_uid, and it
    // must be covered too.
    server->login_usreid = marker;
    RM().NewReport_login_startserver(server.get());
    // The events carry the ids; no log line does, nor a digest of one.
    const Calls calls = Take();
    ASSERT_EQ(calls.size(), 5u);
    for (const std::string& call : calls) EXPECT_NE(call.find(marker), std::string::npos) << call;
    EXPECT_EQ(log.Count(marker), 0u);
    // One shortened line for each of the five events shows that the lines were written without the
    // id and not simply left out.
    EXPECT_EQ(log.Count("JsonProperties[len="), 5u);
    EXPECT_EQ(log.Count("md5="), 0u);
    // Other events log their JSON.
    RM().NewReportOpenUI("Shop", "", "", "");
    EXPECT_EQ(log.Count(R"(JsonProperties[{"ui_name":"Shop")"), 1u);
}

TEST_F(ReportManagerTest, Reporters) {
    // A stale ui_name_last is dropped: the record is cleared first.
    RM().NewReportOpenUI("Shop", "m", "Main", "m0");
    RM().NewReportOpenUI("Bag", "m", "", "m0");
    RM().NewReportCloseUI("Bag", 3.5f, "m");
    // A video reporter before any level: mode_level 0.
    AppSetting::SetMineGameModelName("LevelModel");
    // A level of 0 is a set value and is written, while an empty text such as the second parameter
    // of the success event is left out.
    RM().NewReportVideoUnable("revive");
    RM().NewReportVideoSuccess("revive", "p1", "");
    RM().ReportGMLogOpen();
    RM().ReportGetDType();
    RM().ReportOnlineConfigParams("gm_tool_param", "1", "3");
    RM().ReportSaveUserData("777");
    // The quote in the message must arrive escaped, or the event's JSON would end early.
    RM().Reportclient_error(1006, "a\"b");
    EXPECT_EQ(Take(),
              (Calls{R"(onNewEvent(ui_open,{"ui_name":"Shop","ui_name_last":"Main","game_name":"PuzzleGame"}))",
                     R"(onNewEvent(ui_open,{"ui_name":"Bag","game_name":"PuzzleGame"}))",
                     R"(onNewEvent(ui_close,{"ui_name":"Bag","game_name":"PuzzleGame"}))",
                     R"(onNewEvent(video_unable,{"mode_level":0,"mode_name":"LevelModel","video_name":"revive","game_name":"PuzzleGame"}))",
                     R"(onNewEvent(video_success,{"mode_level":0,"mode_name":"LevelModel","video_name":"revive","video_param1":"p1","game_name":"PuzzleGame"}))",
                     R"(onNewEvent(activity_start,{"activity_name":"gmtool_showlog","game_name":"PuzzleGame"}))",
                     R"(onNewEvent(activity_start,{"activity_name":"GetDomain_illegal","game_name":"PuzzleGame"}))",
                     R"(onNewEvent(vantor_online_config_params,{"result":"1","parameter_name":"gm_tool_param","serial_num":"3","game_name":"PuzzleGame"}))",
                     R"(onNewEvent(vantor_save_userdata,{"vantor_data_info":"777","game_name":"PuzzleGame"}))",
                     R"(onNewEvent(vantor_error,{"vantor_errorid":1006,"vantor_errormsg":"a\"b","game_name":"PuzzleGame"}))"}));
    // After a level start the video events carry its id.
    auto start = RM().GetNewReportJsonData<game_start>(true);
    start->mode_level = 12;
    RM().NewReportGameStart(start.get(), 12);
    Take();
    // The video call takes no level itself: the 12 comes from the static that the game start has
    // just set.
    RM().NewReportVideoNoAds("x");
    EXPECT_EQ(Take(), (Calls{R"(onNewEvent(video_noAds,{"mode_level":12,"mode_name":"LevelModel","video_name":"x","game_name":"PuzzleGame"}))"}));
}

// Leaving the game sends the unreported time of both timers and removes the facade's listeners. A
// new SDK start has to add them again, exactly once.
TEST_F(ReportManagerTest, ExitStopsTheTimersAndARepeatedStartSubscribesOnce) {
    RM().StartMineGame();
    RM().StartGameModel("LevelModel");
    Take();
    Play(5);
    MsgDispatcher::SendMessage("MineGameExitLogic");
    EXPECT_EQ(Take(), (Calls{R"(onNewEvent(gaming,{"_duration":5,"game_name":"PuzzleGame"}))",
                             R"(onNewEvent(mode_gaming,{"mode_name":"LevelModel","_duration":5,"game_name":"PuzzleGame"}))"}));
    EXPECT_FALSE(RM().ListenersSubscribed());
    // If the facade still listened, this message would act on timers that have already been
    // stopped.
    Send("GF_NewGamePause", true);  // no listener now
    ZelSDKManager::InitSDK();
    EXPECT_TRUE(RM().ListenersSubscribed());
    // The second start without an exit between them is the case that could subscribe the handlers
    // twice.
    ZelSDKManager::InitSDK();
    // Each message reaches the facade once.
    RM().StartMineGame();
    Take();
    // The new game start counts from zero, so the pause reports 4 seconds and not 9. The mode
    // timer ended with the exit and has no event here.
    Play(4);
    // Cleared here so that the count below sees only the lines caused by this one pause message.
    log.Clear();
    Send("GF_NewGamePause", true);
    EXPECT_EQ(Take(), (Calls{R"(onNewEvent(gaming,{"_duration":4,"game_name":"PuzzleGame"}))"}));
    // A second run of the handler would pause the paused timer: a step of 0.
    EXPECT_EQ(log.Count("计时器步长为0"), 0u);
}

}  // namespace
