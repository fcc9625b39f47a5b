// The log upload's entry: the group id taken at set-up and the guard of both sends.
#include <gtest/gtest.h>

#include <string>

#include "core/log/CLog.h"
#include "debugger/feishu/FeiShuTools.h"
#include "platform/Log.h"
#include "tests/support/FrameworkTest.h"

namespace FeiShuToolsTests {
namespace {

using namespace GameFramework;

class FeiShuToolsTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
        CLog::ActiveLogTag(static_cast<LogTAG>(-1));
    }
};

TEST_F(FeiShuToolsTest, BothSendsStopAtTheGuardWhileNoGroupIdIsSet) {
    struct Case {
        std::string chatId;
        const char* initLine;
        size_t guarded;
    } cases[] = {{"", "初始化飞书群ID: isNullOrEmpty=True", 2}, {"c2VjcmV0", "初始化飞书群ID: isNullOrEmpty=False", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chatId);
        Engine::LogCapture log;
        FeiShuTools::Init(c.chatId);
        EXPECT_EQ(log.Count(c.initLine), 1u);
        EXPECT_EQ(FeiShuTools::encipheredChatId(), c.chatId);
        FeiShuTools::SendLogsFileToFeishu("/data/Logs.txt", "Log\nline\n\n");
        FeiShuTools::SendLogsTextToFeishu("line");
        EXPECT_EQ(log.Count("飞书群ID未设置，无法推送"), c.guarded);
    }
}

TEST_F(FeiShuToolsTest, BeforeInitEverySendIsGuarded) {
    Engine::LogCapture log;
    FeiShuTools::SendLogsTextToFeishu("early");
    EXPECT_EQ(log.Count("飞书群ID未设置，无法推送"), 1u);
}

}  // namespace
}  // namespace FeiShuToolsTests
