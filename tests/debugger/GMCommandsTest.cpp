// The GM command registry and the debugger root's facade over it: registration
// rules, renaming and removal by name or callback, running a command with its text,
// and the static facade that adds only while the root exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "debugger/DebuggerSystemKalm.h"
#include "debugger/gm/GMWindowKalm.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "tests/support/FrameworkTest.h"

namespace GMCommandsTests {
namespace {

using namespace GameFramework;
using Callback = GMWindowKalm::Callback;

struct Target {
    std::vector<std::string> heard;
    void Jump(const std::string& text) { heard.push_back("jump:" + text); }
    void Skip(const std::string& text) { heard.push_back("skip:" + text); }
};

class GMCommandsTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
        CLog::ActiveLogTag(static_cast<LogTAG>(-1));
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& item : GMWindowKalm::pendingItems()) out.push_back(item.name);
        return out;
    }
};

TEST_F(GMCommandsTest, RegistrationRules) {
    Target t;
    Engine::LogCapture log;
    GMWindowKalm::RegistGM("跳关", Callback(&t, &Target::Jump));
    EXPECT_TRUE(GMWindowKalm::isDirty());
    GMWindowKalm::RegistGM("跳关", Callback(&t, &Target::Skip));  // the first of a name stays
    GMWindowKalm::RegistGM("", Callback(&t, &Target::Skip));
    GMWindowKalm::RegistGM("空", Callback());
    EXPECT_EQ(Names(), std::vector<std::string>{"跳关"});
    EXPECT_EQ(log.Count("重复注册GM"), 1u);
    EXPECT_EQ(log.Count("注册GM参数异常"), 2u);
    EXPECT_TRUE(GMWindowKalm::InvokeGM("跳关", "7"));
    EXPECT_EQ(t.heard, std::vector<std::string>{"jump:7"});
    EXPECT_TRUE(log.Contains("GM action:跳关"));
    EXPECT_FALSE(GMWindowKalm::InvokeGM("没有", "1"));
}

TEST_F(GMCommandsTest, RenameAndRemoveByCallbackOrName) {
    Target t;
    GMWindowKalm::RegistGM("a", Callback(&t, &Target::Jump));
    GMWindowKalm::RegistGM("b", Callback(&t, &Target::Skip));
    GMWindowKalm::RegistGM("c", Callback(&t, &Target::Skip));
    // A delegate made anew for the same method on the same object is the same callback.
    GMWindowKalm::RenameGM("skip", Callback(&t, &Target::Skip));
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "skip", "skip"}));
    GMWindowKalm::UnregistGMByName("skip");
    EXPECT_EQ(Names(), std::vector<std::string>{"a"});
    GMWindowKalm::UnregistGMByCallback(Callback(&t, &Target::Jump));
    EXPECT_TRUE(Names().empty());
    GMWindowKalm::UnregistGMByName("none");  // nothing to remove: nothing happens
}

TEST_F(GMCommandsTest, TheRootsFacadeAndTheStaticOne) {
    Target t;
    EXPECT_EQ(DebuggerSystemKalm::I(), nullptr);
    DebugCostomControl::AddFunction("early", Callback(&t, &Target::Jump));
    EXPECT_TRUE(Names().empty()) << "no root: the static facade adds nothing";
    DebuggerSystemKalm* root = DebuggerSystemKalm::Create();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(DebuggerSystemKalm::I(), root);
    EXPECT_EQ(DebuggerSystemKalm::Create(), root);
    DebugCostomControl::AddFunction("late", Callback(&t, &Target::Jump));
    root->AddFunction("other", Callback(&t, &Target::Skip));
    DebugCostomControl::SetFunName(Callback(&t, &Target::Skip), "renamed");
    EXPECT_EQ(Names(), (std::vector<std::string>{"late", "renamed"}));
    root->RemoveFunctionByCallback(Callback(&t, &Target::Skip));
    root->RemoveFunctionByName("late");
    EXPECT_TRUE(Names().empty());
    Engine::Object::Destroy(root->gameObject());
    Engine::EngineLoop::Step();
    EXPECT_EQ(DebuggerSystemKalm::I(), nullptr);
}

}  // namespace
}  // namespace GMCommandsTests
