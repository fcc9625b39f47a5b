// The game scene's entry over the packed game in the frame loop: the modules
// started one per frame, the lines of the start-up in their order and frames, only
// the resource module ticked until the game logic starts, the layer table, the
// start settings, focus and quit saves, and the exit chain from "ReadyExitGame".
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/events/UpdateManager.h"
#include "core/fsm/ProcedureManager.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/GamePath.h"
#include "data/models/DataManagerPool.h"
#include "serialization/files/FileCryptoHelper.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "game/config/ConfigMgr.h"
#include "game/level/LevelController.h"
#include "game/procedure/GameProcedures.h"
#include "game/process/ProcessControl.h"
#include "media/time/TimeModule.h"
#include "ads_analytics/ReportManager.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "tests/game/GameRoadFixture.h"

namespace GameTests {
namespace {

// A module of the test's own, counting its ticks.
class CountingModule : public GameFrameModule {
public:
    int Priority() const override { return 1; }
    void Init(const ObjectArray&) override { CompleteInit(); }
    void Start() override {}
    void Update(float, float) override {
        if (!firstTick) firstTick = Engine::Time::frameCount();
        ++ticks;
    }
    void Shutdown() override { IsInitialized = false; }
    int64_t firstTick = 0;
    int ticks = 0;
};

class MineGameRoadTest : public GameRoadFixture {
protected:
    // Runs until the home screen was first shown.
    bool RunToHome() { return RunUntil([] { return MineGameMain::EnterGame; }); }
};

TEST_F(MineGameRoadTest, ModulesStartOnePerFrameAndTheLinesComeInOrder) {
    MineGameMain* entry = BootToEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(AppSetting::MineGameName(), GameFramework::MineGame::kGameName);
    EXPECT_EQ(AppSetting::CultureName(), "en-US");
    EXPECT_EQ(GameFrameEntry::GetAllModule().size(), 12u);
    // Per frame, after the behaviours' updates: the modules still queued.
    struct Sample {
        int64_t frame;
        size_t queued;
        bool running;
    };
    std::vector<Sample> samples;
    Engine::Ref<MineGameMain> ref(entry);
    const int hook = Engine::EngineLoop::AddPhaseHook(Engine::Phase::Render, [&] {
        if (MineGameMain* e = ref.get()) samples.push_back({Engine::Time::frameCount(), e->moduleQueue.size(), e->isModuleInitRunning});
    });
    ASSERT_TRUE(RunToHome()) << ::testing::PrintToString(Texts());
    Engine::EngineLoop::RemovePhaseHook(hook);
    ASSERT_FALSE(samples.empty());
    // The first frame started the first module (and the second when the first was
    // done at once); after that at most one start per frame.
    EXPECT_GE(samples[0].queued, 10u);
    for (size_t i = 1; i < samples.size(); ++i)
        EXPECT_LE(samples[i - 1].queued - samples[i].queued, 1u) << "frame " << samples[i].frame;
    // Twelve updates at least (the first frame's counts as the first); the end
    // step runs in the update after the last module was done, as the queue ran dry.
    const int64_t first = samples[0].frame;
    const long registered = Find("模块注册完成");
    ASSERT_GE(registered, 0);
    const int64_t ended = FrameOf("模块Initialize完成", registered);
    EXPECT_GE(ended, first + 11);
    for (const Sample& s : samples)
        if (s.frame >= ended) EXPECT_FALSE(s.running) << s.frame;
        else EXPECT_TRUE(s.running) << s.frame;

    // The start-up's lines in their order; no window at the loading frame, whose
    // end comes one frame later.
    long at = 0;
    for (const char* line : {"进入到小游戏场景:PuzzleGame", "模块注册完成", "模块Initialize完成", "OpenLoadingUI",
                             "LoadingUIOpen", "ConfigLoadOver", "开始游戏", "预加载完成", "开始非框架内容加载--------------",
                             "显示主UI"}) {
        const long next = Find(line, at);
        ASSERT_GE(next, at) << line << "\n" << ::testing::PrintToString(Texts());
        at = next;
    }
    EXPECT_EQ(FrameOf("LoadingUIOpen"), FrameOf("OpenLoadingUI") + 1);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());

    // The game's start: nine tables, procedure row 1, the three procedures, the
    // settings of the start.
    EXPECT_TRUE(ConfigMgr::Instance().IsInitialize);
    ASSERT_TRUE(ProcessControl::I()->procedureConfig);
    EXPECT_EQ(ProcessControl::I()->procedureConfig->id, 1);
    auto procedures = GameFrameEntry::HaveModule<ProcedureManager>();
    ASSERT_TRUE(procedures);
    EXPECT_TRUE(procedures->HasProcedure<ProcedurePreLoad>());
    EXPECT_TRUE(procedures->HasProcedure<ProcedureExitGame>());
    EXPECT_EQ(procedures->CurrentProcedure(), procedures->GetProcedure<ProcedureStarGame>());
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
    EXPECT_FALSE(Engine::Input::multiTouchEnabled());
    EXPECT_EQ(Engine::QualitySettings::qualityLevel(), 5);
    EXPECT_FLOAT_EQ(Engine::Time::fixedDeltaTime(), 0.02f);
    EXPECT_EQ(ReportManager::useReportType, UseReportType::ALL);
}

TEST_F(MineGameRoadTest, OnlyTheResourceModuleTicksUntilTheLogicStarts) {
    MineGameMain* entry = BootToEntry();
    ASSERT_NE(entry, nullptr);
    Engine::TypeRegistry::Register<CountingModule, GameFrameModule>("GameFramework.Tests.CountingModule");
    auto module = GameFrameEntry::GetModule<CountingModule>();
    GameFrameEntry::Initialize(module, nullptr);
    ASSERT_TRUE(RunToHome());
    Engine::EngineLoop::RunFrames(2);
    const int64_t started = FrameOf("开始游戏");
    ASSERT_GT(started, 0);
    // In the frame the logic starts only the resource module is ticked; every
    // module from the next frame on.
    EXPECT_EQ(module->firstTick, started + 1);
}

TEST_F(MineGameRoadTest, VibrationIsOnAgainAtEveryStart) {
    MineGameMain* entry = BootToEntry();
    ASSERT_NE(entry, nullptr);
    GlobalData::SetVibration(0);  // the player's stored choice
    ASSERT_TRUE(RunToHome());
    EXPECT_EQ(GlobalData::Vibration(), 1);
}

TEST_F(MineGameRoadTest, TheGamesLayerTableAfterEveryPairWasEnabled) {
    // A pair switched off before the start is on again; the game's table "8,9_8,10".
    Engine::PhysicsSettings::IgnoreLayerCollision(3, 5, true);
    ASSERT_NE(BootToEntry(), nullptr);
    ASSERT_TRUE(RunToHome());
    EXPECT_FALSE(Engine::PhysicsSettings::GetIgnoreLayerCollision(3, 5));
    EXPECT_TRUE(Engine::PhysicsSettings::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Engine::PhysicsSettings::GetIgnoreLayerCollision(10, 8));
    EXPECT_FALSE(Engine::PhysicsSettings::GetIgnoreLayerCollision(9, 10));
    EXPECT_GE(Find("8,9_8,10"), 0);
}

TEST(MineGameLayerTableTest, ItemsPairsAndSkips) {
    struct Case {
        const char* text;
        std::vector<std::pair<int, int>> off;
        size_t warnings;
    };
    const std::vector<Case> cases = {
        {"8,9__x,4_7", {{8, 9}, {0, 4}}, 0},
        {"40,1", {}, 1},
        {"-1,3_2,31", {{2, 31}}, 1},
        {"", {}, 0},
        {"_,_1,2,3_ 5 , 6 ", {{0, 0}, {1, 2}, {5, 6}}, 0},  // "," is two fields that read as 0
        {"99999999999,1", {{0, 1}}, 0},  // out of the integer range: does not parse
    };
    for (const Case& c : cases) {
        Engine::PhysicsSettings::ResetForTests();
        Engine::LogCapture log;
        MineGameMain::ApplyLayerCollisionPairs(c.text);
        std::vector<std::pair<int, int>> off;
        for (int a = 0; a < Engine::PhysicsSettings::kLayerCount; ++a)
            for (int b = a; b < Engine::PhysicsSettings::kLayerCount; ++b)
                if (Engine::PhysicsSettings::GetIgnoreLayerCollision(a, b)) off.emplace_back(a, b);
        auto expected = c.off;
        for (auto& p : expected)
            if (p.first > p.second) std::swap(p.first, p.second);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(off, expected) << c.text;
        EXPECT_EQ(log.Lines(Engine::LogType::Warning).size(), c.warnings) << c.text;
        EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty()) << c.text;
        if (c.warnings) {
            EXPECT_TRUE(log.Contains("层碰撞表中的层超出0..31，已跳过：")) << c.text;
        }
    }
    Engine::PhysicsSettings::ResetForTests();
}

TEST_F(MineGameRoadTest, FocusLossSavesOnlyOnceTheHomeScreenWasShown) {
    MineGameMain* entry = BootToEntry();
    ASSERT_NE(entry, nullptr);
    std::vector<bool> pauses;
    MsgDispatcher::AddEventListener(GameFramework::GlobalEventType::GamePause,
                                    MsgDispatcher::EventHandler([&](ObjectArray* args) {
                                        pauses.push_back(args && !args->empty() && std::any_cast<bool>(args->front()));
                                    }));
    const std::filesystem::path store = GamePath::Instance().UserDataPath() + "/UserData.txt";
    // Before the home screen: no message, no save.
    entry->OnApplicationFocus(false);
    EXPECT_TRUE(pauses.empty());
    EXPECT_FALSE(std::filesystem::exists(store));
    ASSERT_TRUE(RunToHome());
    // Again after the listener table was rebuilt by nobody: the test's listener stays.
    struct Case {
        bool video;
        bool focus;
        std::vector<bool> pauses;
        bool saves;
    };
    const std::vector<Case> cases = {
        {true, false, {}, true},       // a rewarded video plays: saved, no message
        {false, false, {true}, true},  // lost
        {false, true, {false}, false}, // back
    };
    for (const Case& c : cases) {
        pauses.clear();
        std::filesystem::remove(store);
        GlobalData::SetIsLookVideo(c.video);
        UserDataPrefs::SetInt("FocusCase", UserDataPrefs::GetInt("FocusCase") + 1);  // a change to write
        entry->OnApplicationFocus(c.focus);
        EXPECT_EQ(pauses, c.pauses) << c.video << c.focus;
        EXPECT_EQ(std::filesystem::exists(store), c.saves) << c.video << c.focus;
    }
    GlobalData::SetIsLookVideo(false);
}

TEST_F(MineGameRoadTest, TheExitChainFromReadyExitGame) {
    MineGameMain* entry = BootToEntry();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(RunToHome());
    auto time = GameFrameEntry::HaveModule<TimeModule>();
    ASSERT_TRUE(time);
    RunUntil([&] { return time->ActiveLoopTimerCount() > 0; }, 5);
    EXPECT_EQ(time->ActiveLoopTimerCount(), 1u);  // the play-time timer
    Engine::GameObject* entryObject = entry->gameObject();
    Engine::Ref<Engine::GameObject> entryRef(entryObject), updateRef(UpdateManager::Instance().gameObject());
    int exitLogic = 0;
    MsgDispatcher::AddEventListener(GameFramework::GlobalEventType::MineGameExitLogic,
                                    MsgDispatcher::EventHandler([&](ObjectArray*) { ++exitLogic; }));
    // Progress the save must keep.
    LevelController::I()->levelManager->levelUserData.levelId = 3;
    const std::filesystem::path store = GamePath::Instance().UserDataPath() + "/UserData.txt";
    std::filesystem::remove(store);

    MsgDispatcher::SendMessage(GameFramework::GlobalEventType::ReadyExitGame);
    EXPECT_EQ(exitLogic, 1);
    EXPECT_GE(Find("客户端逻辑退出完成，开始释放资源"), 0);
    EXPECT_FALSE(MineGameMain::EnterGame);
    EXPECT_TRUE(std::filesystem::exists(store));
    EXPECT_TRUE(MsgDispatcher::Instance().EventTable().empty());
    Engine::EngineLoop::RunFrames(2);
    EXPECT_FALSE(entryRef.alive());
    EXPECT_FALSE(updateRef.alive());
    // The progress is on disk.
    EXPECT_EQ(FileCryptoHelper::ReadModelFile("LevelManager", true), R"({"levelId":3})");
    // A second request finds nobody; no play-time report after the exit.
    MsgDispatcher::SendMessage(GameFramework::GlobalEventType::ReadyExitGame);
    EXPECT_EQ(exitLogic, 1);
    time->Update(0.02f, 0.02f);
    EXPECT_EQ(time->ActiveLoopTimerCount(), 0u);
}

}  // namespace
}  // namespace GameTests
