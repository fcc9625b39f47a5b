// The packed GM window: pending commands become buttons in order at the window's
// next shown frame, taps run their commands with the typed text, renames reach the
// labels at once, removals take the buttons, and the cells follow the window area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/gm/GMWindowKalm.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "tests/debugger/DebuggerFixture.h"

namespace DebuggerTests {
namespace {

using namespace GameFramework;
using Callback = GMWindowKalm::Callback;

struct Target {
    std::vector<std::string> heard;
    void A(const std::string& text) { heard.push_back("A:" + text); }
    void B(const std::string& text) { heard.push_back("B:" + text); }
    void Shared(const std::string& text) { heard.push_back("shared:" + text); }
};

class GMWindowTest : public DebuggerFixture {
protected:
    GMWindowKalm* Gm() { return dynamic_cast<GMWindowKalm*>(Root()->GetDebuggerWindow("GM")); }
    // The labels of the GM window's buttons under its content, in sibling order.
    std::vector<std::string> Buttons() {
        std::vector<std::string> out;
        for (Engine::Transform* child : Gm()->m_ContentTf->children()) {
            if (!child->gameObject()->activeSelf()) continue;
            out.push_back(child->Find("Text")->gameObject()->GetComponent<Engine::Text>()->text);
        }
        return out;
    }
    static Engine::Button* ButtonOf(const std::string& name) {
        for (const auto& item : GMWindowKalm::createdItems())
            if (item.name == name) return item.btn.get();
        return nullptr;
    }
    Target t;
};

TEST_F(GMWindowTest, PendingCommandsBecomeButtonsInOrderWhenTheWindowShows) {
    Place();
    GMWindowKalm::RegistGM("one", Callback(&t, &Target::A));
    GMWindowKalm::RegistGM("two", Callback(&t, &Target::B));
    GMWindowKalm::RegistGM("gone", Callback(&t, &Target::B));
    GMWindowKalm::RegistGM("three", Callback(&t, &Target::Shared));
    GMWindowKalm::UnregistGMByName("gone");  // before its button: it never gets one
    Engine::EngineLoop::RunFrames(2);
    EXPECT_TRUE(Buttons().empty()) << "the window is not shown";
    EXPECT_EQ(GMWindowKalm::pendingItems().size(), 3u);
    Root()->SetShowFullWindow(true);
    Engine::EngineLoop::Step();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_TRUE(GMWindowKalm::pendingItems().empty());
    EXPECT_FALSE(GMWindowKalm::isDirty());
    // Added while the window shows: at the next frame, after the others.
    GMWindowKalm::RegistGM("four", Callback(&t, &Target::A));
    Root()->SetShowFullWindow(false);
    Engine::EngineLoop::Step();
    EXPECT_EQ(Buttons().size(), 3u);
    Root()->SetShowFullWindow(true);
    Engine::EngineLoop::Step();
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"one", "two", "three", "four"}));
}

TEST_F(GMWindowTest, ATapRunsTheCommandWithTheTypedText) {
    Place();
    GMWindowKalm::RegistGM("A", Callback(&t, &Target::A));
    Root()->SetShowFullWindow(true);
    Engine::EngineLoop::RunFrames(2);  // the buttons, then their places
    Engine::LogCapture log;
    Click(ButtonOf("A"));
    EXPECT_EQ(t.heard, std::vector<std::string>{"A:"}) << "an empty input gives the empty text";
    EXPECT_EQ(log.Count("GM action:A"), 1u);
    Gm()->m_InputField->setText("12");
    Click(ButtonOf("A"));
    EXPECT_EQ(t.heard, (std::vector<std::string>{"A:", "A:12"}));
}

TEST_F(GMWindowTest, ASecondAIsRefusedBeforeAndAfterItsButtonAndTheFirstCallbackStays) {
    Place();
    Engine::LogCapture log;
    GMWindowKalm::RegistGM("A", Callback(&t, &Target::A));
    GMWindowKalm::RegistGM("A", Callback(&t, &Target::B));
    EXPECT_EQ(log.Count("重复注册GM"), 1u);
    Root()->SetShowFullWindow(true);
    Engine::EngineLoop::Step();
    ASSERT_NE(ButtonOf("A"), nullptr);
    GMWindowKalm::RegistGM("A", Callback(&t, &Target::B));
    EXPECT_EQ(log.Count("重复注册GM"), 2u);
    EXPECT_TRUE(GMWindowKalm::InvokeGM("A", "x"));
    EXPECT_EQ(t.heard, std::vector<std::string>{"A:x"});
    EXPECT_EQ(Buttons(), std::vector<std::string>{"A"});
    // Bad arguments add nothing, before or after the buttons.
    GMWindowKalm::RegistGM("", Callback(&t, &Target::B));
    GMWindowKalm::RegistGM("B", Callback());
    EXPECT_EQ(log.Count("注册GM参数异常"), 2u);
    EXPECT_TRUE(GMWindowKalm::pendingItems().empty());
}

TEST_F(GMWindowTest, RenamingASharedCallbackRenamesBothButtonsAtOnceAndRemovalTakesThem) {
    Place();
    GMWindowKalm::RegistGM("x", Callback(&t, &Target::Shared));
    GMWindowKalm::RegistGM("y", Callback(&t, &Target::Shared));
    GMWindowKalm::RegistGM("z", Callback(&t, &Target::A));
    Root()->SetShowFullWindow(true);
    Engine::EngineLoop::Step();
    Root()->RenameFunction("renamed", Callback(&t, &Target::Shared));
    EXPECT_EQ(Buttons(), (std::vector<std::string>{"renamed", "renamed", "z"}));
    Engine::Button* z = ButtonOf("z");
    Root()->RemoveFunctionByName("renamed");
    Engine::EngineLoop::Step();
    EXPECT_EQ(Buttons(), std::vector<std::string>{"z"});
    Root()->RemoveFunctionByCallback(Callback(&t, &Target::A));
    EXPECT_TRUE(z->destroyed());
    EXPECT_TRUE(GMWindowKalm::createdItems().empty());
}

TEST_F(GMWindowTest, CellsFillTheWidthInPortraitAndAre200WideInLandscape) {
    Place();
    GMWindowKalm* gm = Gm();
    auto* grid = gm->m_ContentTf->gameObject()->GetComponent<Engine::GridLayoutGroup>();
    ASSERT_NE(grid, nullptr);
    const float cellHeight = grid->cellSize.y;
    // The packed window: paddings of 2 in its layout, 10 in the grid.
    gm->RefreshSize({720, 1000}, true);
    EXPECT_FLOAT_EQ(grid->cellSize.x, 679);  // 720 - 4 - 17 - 20
    EXPECT_FLOAT_EQ(grid->cellSize.y, cellHeight) << "the height stays as authored";
    // The scroll view takes the height the input row and the paddings leave.
    const float input = dynamic_cast<Engine::RectTransform*>(gm->m_InputField->transform())->rect().height;
    const float spacing = gm->gameObject()->GetComponent<Engine::VerticalLayoutGroup>()->spacing;
    EXPECT_FLOAT_EQ(gm->m_ScrollViewTf->sizeDelta.y, 1000 - 4 - input - spacing);
    gm->RefreshSize({1600, 700}, false);
    EXPECT_FLOAT_EQ(grid->cellSize.x, 200);
    // Shown full screen, the window area decides.
    Root()->SetShowFullWindow(true);
    EXPECT_FLOAT_EQ(grid->cellSize.x, Full()->m_ChildCanvas->sizeDelta.x - 4 - 17 - 20);
    // One column of buttons: the list's content is as tall as they need, so it scrolls over them.
    for (const char* name : {"a", "b", "c"}) GMWindowKalm::RegistGM(name, Callback(&t, &Target::A));
    Engine::EngineLoop::Step();
    EXPECT_FLOAT_EQ(gm->m_ContentTf->rect().height, 10 + 3 * cellHeight + 2 * grid->spacing.y + 10);
}

}  // namespace
}  // namespace DebuggerTests
