// The debugger in the packed app: the load scene places it, it stays across the
// load of the game's scene, and a click on its icon through the stand-in's pointer
// opens the "GM" window holding the game's command "跳关"; its "Log" window lists
// the run's lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "debugger/DebuggerSystemKalm.h"
#include "debugger/DebuggerWindowIcon.h"
#include "debugger/console/ConsoleItemKalm.h"
#include "debugger/console/ConsoleWindowKalm.h"
#include "debugger/gm/GMWindowKalm.h"
#include "debugger/window/DebuggerWindowFull.h"
#include "game/MineGameMain.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "tests/game/GameRoadFixture.h"

namespace DebuggerTests {
namespace {

using namespace GameFramework;

class DebuggerInAppTest : public GameTests::GameRoadFixture {};

TEST_F(DebuggerInAppTest, TheIconOfTheRunningGameOpensTheGmWindow) {
    ASSERT_NE(BootToEntry(), nullptr);
    ASSERT_TRUE(RunUntil([] { return MineGame::MineGameMain::EnterGame; }));
    DebuggerSystemKalm* root = DebuggerSystemKalm::I();
    ASSERT_NE(root, nullptr) << "placed by the load scene";
    EXPECT_TRUE(root->ActiveWindow());
    const auto* button = dynamic_cast<const Engine::RectTransform*>(root->m_WindowIcon->m_Btn->transform());
    const Engine::Rect r = button->worldRect();
    const Engine::Vector2 at{r.x + r.width / 2, r.y + r.height / 2};
    Engine::Input::InjectMousePosition(at);
    Engine::Input::InjectMouseButton(0, true);
    Engine::EngineLoop::Step();
    Engine::Input::InjectMouseButton(0, false);
    Engine::EngineLoop::RunFrames(2);
    ASSERT_TRUE(root->ShowFullWindow());
    auto* gm = dynamic_cast<GMWindowKalm*>(root->m_WindowFull->currentWindow());
    ASSERT_NE(gm, nullptr);
    EXPECT_TRUE(gm->gameObject()->activeInHierarchy());
    bool jump = false;
    for (const auto& item : GMWindowKalm::createdItems()) jump |= item.name == "跳关" && item.btn;
    EXPECT_TRUE(jump) << "the game's command has its button";
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

TEST_F(DebuggerInAppTest, TheLogWindowListsTheLinesOfTheRunInOrder) {
    Engine::LogCapture log;
    ASSERT_NE(BootToEntry(), nullptr);
    ASSERT_TRUE(RunUntil([] { return MineGame::MineGameMain::EnterGame; }));
    DebuggerSystemKalm* root = DebuggerSystemKalm::I();
    ASSERT_NE(root, nullptr);
    root->SetShowFullWindow(true);
    root->SelectDebuggerWindow("Log");
    Engine::EngineLoop::RunFrames(2);
    auto* console = dynamic_cast<ConsoleWindowKalm*>(root->m_WindowFull->currentWindow());
    ASSERT_NE(console, nullptr);
    const ConsoleLogHandler& store = *ConsoleWindowKalm::logHandler();
    // The store holds every line since the debugger came up, in the order logged.
    const std::vector<std::string> lines = log.Lines();
    ASSERT_GT(store.logs.size(), 5u);
    const auto first = std::find(lines.begin(), lines.end(), std::string(store.logs[0]->Condition()));
    ASSERT_NE(first, lines.end());
    const size_t from = static_cast<size_t>(first - lines.begin());
    for (size_t i = 0; i < store.logs.size() && from + i < lines.size(); ++i)
        ASSERT_EQ(store.logs[i]->Condition(), lines[from + i]) << i;
    // The list shows the view, its last lines in rows.
    ASSERT_EQ(console->listData()->size(), store.currentLog.size());
    const std::vector<ConsoleItemKalm*> rows = console->activeRows();
    ASSERT_FALSE(rows.empty());
    for (const ConsoleItemKalm* row : rows) EXPECT_EQ(row->log(), store.currentLog[static_cast<size_t>(row->Index())]);
    EXPECT_TRUE(Errors().empty()) << ::testing::PrintToString(Errors());
}

}  // namespace
}  // namespace DebuggerTests
