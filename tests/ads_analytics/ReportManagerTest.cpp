// The analytics facade hands each report to its sink; without one nothing is sent
// and nothing is kept.
#include <gtest/gtest.h>

#include "ads_analytics/ReportManager.h"
#include "serialization/files/FileErrors.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

TEST(ReportManagerTest, ReportsReachOnlyTheSinkInstalledAtTheTime) {
    ReportManager::Instance().Reportclient_error(1005, "before");
    ReportManager::Instance().ReportSaveUserData("before");
    TestSupport::RecordingReports reports;
    EXPECT_TRUE(reports.clientErrors.empty());
    EXPECT_TRUE(reports.jsonEvents.empty());

    // The file stores' client-error report arrives through the installed route.
    FileErrors::ReportClientError(1005, "path=x");
    ASSERT_EQ(reports.clientErrors.size(), 1u);
    EXPECT_EQ(reports.clientErrors[0].eventName, "vantor_error");
    EXPECT_EQ(reports.clientErrors[0].errorId, 1005);
    EXPECT_EQ(reports.clientErrors[0].message, "path=x");

    {
        TestSupport::RecordingReports inner;
        ReportManager::Instance().ReportSaveUserData("u1");
        ASSERT_EQ(inner.jsonEvents.size(), 1u);
        EXPECT_EQ(inner.jsonEvents[0].eventName, "vantor_save_userdata");
    }
    // The inner fake gave the outer one back.
    ReportManager::Instance().ReportLoginUserIDChange("", "u2");
    ASSERT_EQ(reports.jsonEvents.size(), 1u);
    EXPECT_EQ(reports.jsonEvents[0].eventName, "login_userid_change");
}

}  // namespace
