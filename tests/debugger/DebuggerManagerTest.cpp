// The framework's interface-only debugger: nested groups from paths split at the
// first "/", the four misuse messages, a trailing "/", selection along the chain
// and what Update reaches, removal and shutdown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "debugger/manager/DebuggerManager.h"

namespace DebuggerManagerTests {
namespace {

using namespace GameFramework;

// Drives a DebuggerManager with windows that do nothing but write down their calls, so each rule
// is checked as an exact sequence of strings. The fixture's W makes such a window around the
// shared log, the manager calls it, and the test compares the log. Registering already writes an
// "init" entry with the number of arguments, so the test that looks at updates and shutdowns
// clears the log first. Misuse is checked through Thrown, which turns an exception into its
// message.
class Journal : public IDebuggerWindow {
public:
    Journal(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void Initialize(const ObjectArray& args) override { log_.push_back(name_ + " init " + std::to_string(args.size())); }
    void Shutdown() override { log_.push_back(name_ + " shutdown"); }
    void OnEnter() override { log_.push_back(name_ + " enter"); }
    void OnLeave() override { log_.push_back(name_ + " leave"); }
    void OnUpdate(float, float) override { log_.push_back(name_ + " update"); }
    void OnDraw() override {}

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class DebuggerManagerTest : public ::testing::Test {
protected:
    std::shared_ptr<Journal> W(const std::string& name) { return std::make_shared<Journal>(log, name); }
    // Gives "" when nothing is thrown, so a call that wrongly succeeds fails the comparison with
    // its message. An exception of another type passes through to the test framework.
    static std::string Thrown(const std::function<void()>& f) {
        try {
            f();
        } catch (const GameFrameworkException& e) {
            return e.what();
        }
        return "";
    }
    // Declared before the manager, so it is destroyed after it: the windows hold a reference to
    // this vector.
    std::vector<std::string> log;
    DebuggerManager m;
};

TEST_F(DebuggerManagerTest, PathsMakeNestedGroupsAndATrailingSlashBelongsToTheName) {
    m.RegisterDebuggerWindow("Other/Information/System", W("System"), {1, 2});
    m.RegisterDebuggerWindow("Other/Information/Screen", W("Screen"));
    // The only "/" is the last character, so no child name follows it and no group "Log" is made.
    // The window is found as "Log/" and not as "Log".
    m.RegisterDebuggerWindow("Log/", W("Log/"));
    EXPECT_EQ(log, (std::vector<std::string>{"System init 2", "Screen init 0", "Log/ init 0"}));
    auto& root = m.DebuggerWindowRoot();
    EXPECT_EQ(root.GetDebuggerWindowNames(), (std::vector<std::string>{"Other", "Log/"}));
    auto* other = dynamic_cast<DebuggerManager::DebuggerWindowGroup*>(root.GetDebuggerWindow("Other"));
    ASSERT_NE(other, nullptr);
    auto* info = dynamic_cast<DebuggerManager::DebuggerWindowGroup*>(other->GetDebuggerWindow("Information"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetDebuggerWindowNames(), (std::vector<std::string>{"System", "Screen"}));
    EXPECT_NE(m.GetDebuggerWindow("Log/"), nullptr);
    EXPECT_EQ(m.GetDebuggerWindow("Log"), nullptr);
    EXPECT_EQ(m.GetDebuggerWindow("Other/Missing/System"), nullptr);
    EXPECT_EQ(m.GetDebuggerWindow(""), nullptr);
}

TEST_F(DebuggerManagerTest, MisuseThrowsItsFourMessagesAndRegistersNothing) {
    m.RegisterDebuggerWindow("Other", W("Other"));
    struct Case {
        std::string path;
        bool window;
        std::string message;
    };
    // The last two cases build on the "Other" window registered above: the same path is taken, and
    // a window cannot serve as the group that "Other/Setting" needs.
    const std::vector<Case> cases = {
        {"", true, "Path is invalid."},
        {"GM", false, "Debugger window is invalid."},
        {"Other", true, "Debugger window has been registered."},
        {"Other/Setting", true, "Debugger window has been registered, can not create debugger window group."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Thrown([&] { m.RegisterDebuggerWindow(c.path, c.window ? W("x") : nullptr); }), c.message) << c.path;
    EXPECT_EQ(m.DebuggerWindowRoot().DebuggerWindowCount(), 1);
    EXPECT_EQ(log, std::vector<std::string>{"Other init 0"});
}

TEST_F(DebuggerManagerTest, SelectionMovesEachLevelsIndexAndUpdateReachesOnlyThatWindow) {
    m.RegisterDebuggerWindow("GM", W("GM"));
    m.RegisterDebuggerWindow("Other/Information/System", W("System"));
    m.RegisterDebuggerWindow("Other/Information/Screen", W("Screen"));
    log.clear();
    m.Update(0.1f, 0.1f);
    EXPECT_TRUE(log.empty()) << "inactive";
    m.SetActiveWindow(true);
    m.Update(0.1f, 0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"GM update"});
    log.clear();
    EXPECT_TRUE(m.SelectDebuggerWindow("Other/Information/Screen"));
    EXPECT_TRUE(log.empty()) << "selection calls no enter or leave";
    // "GM" has index 0 and "Other" index 1 at the root; inside "Information", "Screen" is index 1
    // after "System".
    EXPECT_EQ(m.DebuggerWindowRoot().SelectedIndex(), 1);
    m.Update(0.1f, 0.1f);
    EXPECT_EQ(log, std::vector<std::string>{"Screen update"});
    EXPECT_FALSE(m.SelectDebuggerWindow("Other/Information/None"));
    EXPECT_FALSE(m.SelectDebuggerWindow("GM/Sub")) << "GM is no group";
    EXPECT_FALSE(m.SelectDebuggerWindow(""));
    // Removing keeps the index: pointing beyond the list, nothing is selected.
    log.clear();
    EXPECT_TRUE(m.UnregisterDebuggerWindow("Other/Information/Screen"));
    EXPECT_EQ(log, std::vector<std::string>{"Screen shutdown"});
    auto* info = dynamic_cast<DebuggerManager::DebuggerWindowGroup*>(m.GetDebuggerWindow("Other/Information"));
    // One window is left, at index 0, while the index still says 1, so SelectedWindow gives null
    // instead of falling back to "System".
    EXPECT_EQ(info->SelectedIndex(), 1);
    EXPECT_EQ(info->SelectedWindow(), nullptr);
    EXPECT_FALSE(m.UnregisterDebuggerWindow("Other/Information/Screen"));
    EXPECT_FALSE(m.UnregisterDebuggerWindow("GM/x"));
    log.clear();
    m.Shutdown();
    EXPECT_FALSE(m.ActiveWindow());
    // The windows go in the order of registering, through the nested groups. "Screen" is absent
    // because it was shut down when it was unregistered.
    EXPECT_EQ(log, (std::vector<std::string>{"GM shutdown", "System shutdown"}));
    EXPECT_EQ(m.DebuggerWindowRoot().DebuggerWindowCount(), 0);
}

}  // namespace
}  // namespace DebuggerManagerTests
