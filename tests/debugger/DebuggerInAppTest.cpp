// The debugger in the packed app: the load scene places it, it stays across the
// load of the game's scene, and a click on its icon through the stand-in's pointer
// opens the "GM" window holding the game's command "跳关".
#include <gtest/gtest.h>

#include <string>

#include "debugger/DebuggerSystemKalm.h"
#include "debugger/DebuggerWindowIcon.h"
#include "debugger/gm/GMWindowKalm.h"
#include "debugger/window/DebuggerWindowFull.h"
#include "game/MineGameMain.h"
#include "platform/Input.h"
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

}  // namespace
}  // namespace DebuggerTests
