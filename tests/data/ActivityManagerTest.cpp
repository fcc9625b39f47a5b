// ActivityManager: the current activity and its progress.
#include "data/models/ActivityManager.h"

#include <gtest/gtest.h>

#include "core/log/CLog.h"
#include "platform/Log.h"

namespace GameFramework {
namespace {

class ActivityManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrSink(false);
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
    }
};

TEST_F(ActivityManagerTest, ChangeProgressWithoutAnActivityLogs) {
    ActivityManager manager;
    Engine::LogCapture capture;
    manager.ChangeProgress(1, 2);
    EXPECT_EQ(manager.CurrentActivity(), nullptr);
    const auto lines = capture.Lines(Engine::LogType::Log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[GameTAG1:]"), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("Activity:请先进入某个活动")) << lines[0];
}

TEST_F(ActivityManagerTest, TheCallersRecordIsChangedInPlace) {
    ActivityManager manager;
    auto record = std::make_shared<Activity>();
    record->text1 = "spring";
    manager.EnterActivity(record);
    manager.ChangeProgress(3, 7);
    EXPECT_EQ(manager.CurrentActivity(), record);
    EXPECT_EQ(record->progress1, 3);
    EXPECT_EQ(record->progress2, 7);
    EXPECT_EQ(record->text1, "spring");
    manager.EnterActivity(nullptr);  // clears it
    EXPECT_EQ(manager.CurrentActivity(), nullptr);
}

TEST_F(ActivityManagerTest, ANewRecordReplacesThePrevious) {
    ActivityManager manager;
    manager.EnterActivity("a", "b", "c", 1, 2);
    const auto first = manager.CurrentActivity();
    manager.EnterActivity("x", "y", "z", 5, 6);
    const auto second = manager.CurrentActivity();
    ASSERT_NE(first, second);
    manager.ChangeProgress(9, 9);
    EXPECT_EQ(first->text1, "a");
    EXPECT_EQ(first->text3, "c");
    EXPECT_EQ(first->progress1, 1);  // the first keeps its values
    EXPECT_EQ(first->progress2, 2);
    EXPECT_EQ(second->text2, "y");
    EXPECT_EQ(second->progress1, 9);
    EXPECT_EQ(second->progress2, 9);
}

}  // namespace
}  // namespace GameFramework
