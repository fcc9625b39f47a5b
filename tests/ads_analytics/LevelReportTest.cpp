// The level report: one level through start, pause, fail, revive and end, its
// 30-second play-time steps, the app's pause and focus, and the refusals of steps
// out of order (sent as login_nethttperror), asserted on the call record.
#include <gtest/gtest.h>

#include "tests/ads_analytics/ReportFixture.h"

namespace {

using namespace GameFramework;
using namespace GameFramework::JsonProperties;
using Calls = std::vector<std::string>;
using State = LeveLReportState;

constexpr const char* kGame = R"("game_name":"PuzzleGame"})";

std::string Event(const std::string& id, const std::string& body) {
    return "onNewEvent(" + id + ",{" + body + (body.empty() ? "" : ",") + kGame + ")";
}
std::string Refusal(const std::string& rule) { return Event("login_nethttperror", "\"login_uid\":\"" + rule + "\""); }

class LevelReportTest : public ReportTest::ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        // The mode by name only: no mode timer runs beside the level.
        AppSetting::SetMineGameModelName("LevelModel");
        ReportManager::useReportType = UseReportType::NewReport;
    }

public:
    template <class T>
    std::shared_ptr<T> Rec(std::optional<int32_t> level = std::nullopt) {
        auto r = RM().GetNewReportJsonData<T>(true);
        if constexpr (requires { r->mode_level; }) r->mode_level = level;
        return r;
    }
    ReportManager& RM() { return ReportFixture::RM(); }
    void StartLevel(int level) { RM().NewReportGameStart(Rec<game_start>(level).get(), level); }
    State state() { return RM().LevelReport().m_LvReportState; }
};

TEST_F(LevelReportTest, StartSixtyFiveSecondsAndComplete) {
    StartLevel(3);
    Play(65);
    RM().NewReportGameComplete(Rec<game_complete>(3).get(), 3);
    const std::string lv = R"("mode_level":3,"mode_name":"LevelModel")";
    EXPECT_EQ(Take(), (Calls{Event("game_start", lv), Event("level_gaming", lv + R"(,"_duration":30)"),
                             Event("level_gaming", lv + R"(,"_duration":30)"),
                             Event("level_gaming", lv + R"(,"_duration":5)"),
                             Event("game_complete", lv + R"(,"_duration":65)")}));
    EXPECT_EQ(state(), State::LvNoStart);
    EXPECT_EQ(log.Count("上报关卡开始"), 1u);
    EXPECT_EQ(log.Count("上报关卡完成"), 1u);
}

TEST_F(LevelReportTest, StepsOutOfOrderAreRefused) {
    struct Case {
        const char* name;
        std::function<void(LevelReportTest&)> step;
        const char* rule;
    };
    const Case cases[] = {
        {"complete", [](LevelReportTest& t) { t.RM().NewReportGameComplete(t.Rec<game_complete>(1).get(), 1); },
         "上报不合规：关卡未开始LvNoStart"},
        {"draw", [](LevelReportTest& t) { t.RM().NewReportGameDraw(t.Rec<game_draw>(1).get()); },
         "上报不合规：关卡未开始LvNoStart"},
        {"fail", [](LevelReportTest& t) { t.RM().NewReportGameFail(t.Rec<game_fail>(1).get(), 1); },
         "上报不合规：关卡未开始LvNoStart"},
        {"progress", [](LevelReportTest& t) { t.RM().NewReportGameProgress(t.Rec<game_progress>(1).get()); },
         "上报不合规：关卡未开始LvNoStart"},
        {"foul", [](LevelReportTest& t) { t.RM().NewReportGameFoul(t.Rec<game_foul>(1).get()); },
         "上报不合规：关卡未开始LvNoStart"},
        {"pause", [](LevelReportTest& t) { t.RM().NewReportGamePause(t.Rec<game_pause>(1).get()); },
         "上报不合规：关卡未开始LvNoStart"},
        {"revive", [](LevelReportTest& t) { t.RM().NewReportGameRevive(t.Rec<game_revive>(1).get()); },
         "上报不合规：复活必须在失败上报后面"},
        {"continue", [](LevelReportTest& t) { t.RM().NewReportGameContinue(t.Rec<game_continue>(1).get()); },
         "上报不合规：继续上报 状态不对[LvNoStart]"},
    };
    for (const Case& c : cases) {
        c.step(*this);
        EXPECT_EQ(Take(), (Calls{Refusal(c.rule)})) << c.name;
        EXPECT_EQ(state(), State::LvNoStart) << c.name;
        EXPECT_FALSE(RM().LevelReport().DrivingPauseLv) << c.name;
    }
    // A missing record or the old style alone: nothing at all.
    RM().NewReportGameComplete(nullptr, 1);
    ReportManager::useReportType = UseReportType::OldReport;
    RM().NewReportGameRevive(Rec<game_revive>(1).get());
    EXPECT_TRUE(Take().empty());
}

TEST_F(LevelReportTest, AnInterruptedLevelCountsItsPlayTimeOnly) {
    struct Case {
        const char* name;
        std::function<void(LevelReportTest&)> interrupt;
        std::function<void(LevelReportTest&)> resume;
        const char* interruptEvent;
        const char* resumeEvent;
        State interrupted;
    };
    const Case cases[] = {
        {"fail then revive", [](LevelReportTest& t) { t.RM().NewReportGameFail(t.Rec<game_fail>(2).get(), 2); },
         [](LevelReportTest& t) { t.RM().NewReportGameRevive(t.Rec<game_revive>(2).get()); }, "game_fail", "game_revive",
         State::LvCanRevive},
        {"quit then continue", [](LevelReportTest& t) { t.RM().NewReportGameQuit(); },
         [](LevelReportTest& t) { t.RM().NewReportGameContinue(t.Rec<game_continue>(2).get()); }, "game_pause",
         "game_continue", State::LvQuit},
        {"game pause then continue", [](LevelReportTest& t) { t.RM().NewReportGamePause(t.Rec<game_pause>(2).get()); },
         [](LevelReportTest& t) { t.RM().NewReportGameContinue(t.Rec<game_continue>(2).get()); }, "game_pause",
         "game_continue", State::LvPause},
    };
    const std::string lv = R"("mode_level":2,"mode_name":"LevelModel")";
    const auto d = [&](int s) { return lv + R"(,"_duration":)" + std::to_string(s); };
    for (const Case& c : cases) {
        StartLevel(2);
        Play(10);
        c.interrupt(*this);
        EXPECT_EQ(state(), c.interrupted) << c.name;
        Play(20);  // the fail screen, the menu: no play time
        c.resume(*this);
        Play(5);
        RM().NewReportGameComplete(Rec<game_complete>(2).get(), 2);
        EXPECT_EQ(Take(), (Calls{Event("game_start", lv), Event("level_gaming", d(10)), Event(c.interruptEvent, d(10)),
                                 Event(c.resumeEvent, d(10)), Event("level_gaming", d(5)), Event("game_complete", d(15))}))
            << c.name;
    }
    // A revive after the level ran on is refused; no game_quit is ever sent and a
    // quit outside a level does nothing.
    RM().NewReportGameRevive(Rec<game_revive>(2).get());
    RM().NewReportGameQuit();
    EXPECT_EQ(Take(), (Calls{Refusal("上报不合规：复活必须在失败上报后面")}));
    EXPECT_EQ(log.Count("上报关卡离开"), 1u);
}

TEST_F(LevelReportTest, AGameDrivenPauseShieldsTheLevelFromTheAppsPause) {
    StartLevel(4);
    Play(6);
    RM().NewReportGamePause(Rec<game_pause>(4).get());
    Take();
    // The app goes to the background and comes back.
    Send("GF_NewGamePause", true);
    Send("GF_GameFocus", false);
    Play(3);
    Send("GF_GameFocus", true);
    Send("GF_NewGamePause", false);
    const std::string lv = R"("mode_level":4,"mode_name":"LevelModel","_duration":6)";
    const std::string fg = R"("mode_level":4,"mode_name":"LevelModel","_duration":6)";
    EXPECT_EQ(Take(), (Calls{Event("game_background", lv), Event("game_foreground", fg)}));
    EXPECT_EQ(log.Count("游戏主动暂停了关卡，暂时屏蔽通用暂停功能"), 2u);
    EXPECT_EQ(state(), State::LvPause);
    RM().NewReportGameContinue(Rec<game_continue>(4).get());
    EXPECT_EQ(Take(), (Calls{Event("game_continue", lv)}));
    EXPECT_EQ(state(), State::LvRunning);
}

TEST_F(LevelReportTest, TheAppsPauseAndResumeInEveryState) {
    StartLevel(5);
    Play(4);
    Take();
    Send("GF_NewGamePause", true);
    // The cached pause record for the running level.
    const std::string lv = R"("mode_level":5,"mode_name":"LevelModel")";
    EXPECT_EQ(Take(), (Calls{Event("level_gaming", lv + R"(,"_duration":4)"), Event("game_pause", lv + R"(,"_duration":4)")}));
    // A second pause while paused: the rule text for a level not running.
    Send("GF_NewGamePause", true);
    EXPECT_EQ(Take(), (Calls{Refusal("上报不合规：关卡未开始LvPause")}));
    Send("GF_NewGamePause", false);
    EXPECT_EQ(Take(), (Calls{Event("game_continue", lv + R"(,"_duration":4)")}));
    // A resume while running: the rule text of continue.
    Send("GF_NewGamePause", false);
    EXPECT_EQ(Take(), (Calls{Refusal("上报不合规：继续上报 状态不对[LvRunning]")}));
    // Outside a level the app's pause and focus reach nothing.
    RM().NewReportGameComplete(Rec<game_complete>(5).get(), 5);
    Take();
    Send("GF_NewGamePause", true);
    Send("GF_GameFocus", false);
    EXPECT_TRUE(Take().empty());
}

TEST_F(LevelReportTest, TwoStartsInARow) {
    StartLevel(1);
    Play(7);
    StartLevel(2);
    Play(3);
    RM().NewReportGameComplete(Rec<game_complete>(2).get(), 2);
    EXPECT_EQ(Take(), (Calls{Event("game_start", R"("mode_level":1,"mode_name":"LevelModel")"),
                             Event("level_gaming", R"("mode_level":1,"mode_name":"LevelModel","_duration":7)"),
                             Event("game_start", R"("mode_level":2,"mode_name":"LevelModel")"),
                             Event("level_gaming", R"("mode_level":2,"mode_name":"LevelModel","_duration":3)"),
                             Event("game_complete", R"("mode_level":2,"mode_name":"LevelModel","_duration":3)")}));
}

TEST_F(LevelReportTest, SkipProgressAndFoul) {
    RM().NewReportGameSkip(Rec<game_skip>(1).get());
    EXPECT_EQ(Take(), (Calls{Event("game_skip", R"("mode_level":1,"mode_name":"LevelModel","_duration":0)")}));
    StartLevel(1);
    Play(8);
    RM().NewReportGameProgress(Rec<game_progress>(1).get());
    RM().NewReportGameFoul(Rec<game_foul>(1).get());
    RM().NewReportGameSkip(Rec<game_skip>(1).get());
    const std::string lv = R"("mode_level":1,"mode_name":"LevelModel")";
    EXPECT_EQ(Take(), (Calls{Event("game_start", lv), Event("game_progress", lv + R"(,"_duration":8)"),
                             Event("game_foul", lv + R"(,"_duration":8)"), Event("level_gaming", lv + R"(,"_duration":8)"),
                             Event("game_skip", lv + R"(,"_duration":8)")}));
    EXPECT_EQ(state(), State::LvNoStart);
}

TEST_F(LevelReportTest, CachedRecordsKeepWhatTheLastCallerLeft) {
    StartLevel(8);
    Take();
    auto pause = RM().GetNewReportJsonData<game_pause>(false);
    pause->steps_cnt = 12;  // left by a game
    Send("GF_NewGamePause", true);
    const Calls calls = Take();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find(R"("steps_cnt":12)"), std::string::npos);
}

TEST_F(LevelReportTest, ExitStopsTheLevelAndLevelTimeRecordsGetTheModeName) {
    StartLevel(9);
    Play(12);
    Take();
    MsgDispatcher::SendMessage("MineGameExitLogic");
    EXPECT_EQ(Take(), (Calls{Event("level_gaming", R"("mode_level":9,"mode_name":"LevelModel","_duration":12)")}));
    EXPECT_EQ(state(), State::LvNoStart);
    auto lt = RM().GetNewReportJsonData<level_gaming>(true);
    lt->_duration = 3;
    RM().NewReportGameLevelTime(lt.get());
    RM().NewReport_game_foreground(RM().GetNewReportJsonData<game_foreground>(true).get());
    EXPECT_EQ(Take(), (Calls{Event("level_gaming", R"("mode_name":"LevelModel","_duration":3)")}));
    EXPECT_EQ(RM().lvTimes(), 0);
}

}  // namespace
