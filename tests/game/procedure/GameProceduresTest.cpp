// The game's procedures over the packed game: the level jump of the debugger
// (absent in release builds), the play-time timer and the exit request while the
// game runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/fsm/ProcedureManager.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataHooks.h"
#include "debugger/DebuggerSystemKalm.h"
#include "debugger/gm/GMWindowKalm.h"
#include "game/level/LevelController.h"
#include "game/procedure/GameProcedures.h"
#include "media/time/TimeModule.h"
#include "sdk/AppUserManager.h"
#include "tests/game/GameRoadFixture.h"

namespace GameTests {
namespace {

class GameProceduresTest : public GameRoadFixture {
protected:
    void TearDown() override {
        AppSetting::IsVersionPackage = false;
        GameRoadFixture::TearDown();
    }
    // Boots the game to its home screen, a debugger present, as a release build or not.
    bool StartGame(bool release) {
        if (!BootToEntry()) return false;
        UserDataHooks::IsDebugVer = [] { return true; };
        AppSetting::IsVersionPackage = release;
        DebuggerSystemKalm::Create();
        return RunUntil([] { return MineGameMain::EnterGame; });
    }
    static bool HasCommand(const std::string& name) {
        for (const auto* list : {&GMWindowKalm::createdItems(), &GMWindowKalm::pendingItems()})
            for (const auto& item : *list)
                if (item.name == name) return true;
        return false;
    }
};

TEST_F(GameProceduresTest, TheLevelJumpIsNoCommandOfAReleaseBuild) {
    ASSERT_TRUE(StartGame(true));
    EXPECT_TRUE(GlobalData::IsReleaseVersion());
    EXPECT_FALSE(HasCommand(ProcedureStarGame::kJumpLevelCommand));
}

TEST_F(GameProceduresTest, TheLevelJumpTakesADecimalLevelOnly) {
    ASSERT_TRUE(StartGame(false));
    ASSERT_TRUE(HasCommand(ProcedureStarGame::kJumpLevelCommand));
    LevelController* levels = LevelController::I();
    ASSERT_TRUE(levels->levelManager);
    const int progress = levels->levelManager->levelUserData.levelId;
    struct Case {
        const char* text;
        int level;     // the current level after the command
        bool restart;  // a restart was asked for
    };
    const std::vector<Case> cases = {{"7", 7, true}, {"abc", 7, false}, {"", 7, false}, {"3x", 7, false}, {" 12 ", 12, true}};
    for (const Case& c : cases) {
        Engine::LogCapture log;
        EXPECT_TRUE(GMWindowKalm::InvokeGM(ProcedureStarGame::kJumpLevelCommand, c.text));
        EXPECT_EQ(levels->CurLevelId, c.level) << c.text;
        EXPECT_EQ(log.Contains("重新开始关卡失败"), c.restart) << c.text;
        EXPECT_EQ(levels->levelManager->levelUserData.levelId, progress) << c.text;
    }
}

TEST_F(GameProceduresTest, HomeScreenStepsAndTheExitRequest) {
    ASSERT_TRUE(StartGame(false));
    EXPECT_FLOAT_EQ(AppUserManager::Instance()->FirstEvaluateTimes, 1);
    EXPECT_GE(Find("开始非框架内容加载--------------"), 0);
    auto procedures = GameFrameEntry::HaveModule<ProcedureManager>();
    ASSERT_TRUE(procedures);
    EXPECT_EQ(procedures->CurrentProcedure(), procedures->GetProcedure<ProcedureStarGame>());
    auto time = GameFrameEntry::HaveModule<TimeModule>();
    ASSERT_TRUE(time);
    Engine::EngineLoop::RunFrames(2);
    EXPECT_EQ(time->ActiveLoopTimerCount(), 1u);
    EXPECT_TRUE(MsgDispatcher::HasEventListener(GameFramework::GlobalEventType::ReadyExitGame));

    std::vector<std::string> sent;
    for (const char* name : {GameFramework::GlobalEventType::MineGameExitLogic, GameFramework::GlobalEventType::ExitGame})
        MsgDispatcher::AddEventListener(name, MsgDispatcher::EventHandler([&sent, name](ObjectArray*) { sent.push_back(name); }));
    MsgDispatcher::SendMessage(GameFramework::GlobalEventType::ReadyExitGame);
    // The exit logic ends first, then the exit; the entry's exit handler clears every
    // listener, so a second request finds nobody.
    EXPECT_EQ(sent, (std::vector<std::string>{"MineGameExitLogic", "ExitGame"}));
    EXPECT_FALSE(MsgDispatcher::HasEventListener(GameFramework::GlobalEventType::ReadyExitGame));
    MsgDispatcher::SendMessage(GameFramework::GlobalEventType::ReadyExitGame);
    EXPECT_EQ(sent.size(), 2u);
    // Nothing ticks the modules after the exit; the timer's removal was asked for.
    time->Update(0.02f, 0.02f);
    EXPECT_EQ(time->ActiveLoopTimerCount(), 0u);
}

}  // namespace
}  // namespace GameTests
