// The remote log's start line, and the lines the remote log collects: no path that
// handles a secret, a token or a player id writes it, nor a digest of it.
#include "net/RemoteLogManager.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "net/LoginUserData.h"
#include "sdk/Util.h"
#include "sdk/cache/CacheData.h"
#include "serialization/crypto/XXTEAHelper.h"
#include "tests/ads_analytics/ReportFixture.h"

namespace {

using namespace GameFramework;
using namespace GameFramework::JsonProperties;
using Engine::AndroidLibrary;

class RemoteLogManagerTest : public ReportTest::ReportFixture {
protected:
    void SetUp() override {
        ReportFixture::SetUp();
        UserDataPrefs::ResetForTests(true);  // the user store is loaded: the login id is kept
        FrameworkSettings::Set(GameConst::FileKeySetting, "fileKeyT");
    }
    // Writes the text, enciphered under the test's file key, as the login file.
    static void WriteLoginFile(const std::string& plain) {
        const auto enc = XXTEAHelper::Encrypt(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), "fileKeyT");
        TestSupport::WriteFile(Util::LoginUserInfoPath(), std::string(enc.begin(), enc.end()));
    }
};

TEST_F(RemoteLogManagerTest, TheStartLineWritesTheUserIdsLengthAlone) {
    struct Case {
        std::string id;
        const char* uid;
    };
    // A digest of a short number is undone by trying every number: only the length.
    for (const Case& c : {Case{"48213", "] uid len=5"}, Case{"", "] uid len=0"},
                          Case{"a1b2c3d4e5f6a7b8c9d0", "] uid len=20"}}) {
        SCOPED_TRACE(c.id);
        GlobalData::SetLoginUserID(c.id);
        // Unreadable login data holding the id: its length too.
        WriteLoginFile(c.id + " not json");
        log.Clear();
        RemoteLogManager::Instance()->LogInitInfo();
        EXPECT_FALSE(Util::ReadLoginUserInfo().has_value());
        const auto lines = log.Lines();
        ASSERT_EQ(log.Count("RemoteLog version["), 1u);
        EXPECT_EQ(log.Count(c.uid), 1u);
        EXPECT_EQ(log.Count("读取登陆用户数据失败：文件不是加密的JSON对象 len=" + std::to_string(c.id.size() + 9)), 1u);
        EXPECT_EQ(log.Count("md5="), 0u);
        if (!c.id.empty()) {
            for (const std::string& line : lines) EXPECT_EQ(line.find(c.id), std::string::npos) << line;
        }
    }
}

TEST_F(RemoteLogManagerTest, NoPathWritesAMarkerToAnyLine) {
    GameFrameWorkQorv::IsSkipNetReport = false;
    log.Clear();
    // The callbacks that log their payloads, each read as "get callback data: ".
    const char* object = ZelSDKManager::adsObjName;
    AndroidLibrary::SendCallback(object, "OnlineIsoCountryCodeCallback", R"({"result":"CN","token":"MARK-t"})");
    AndroidLibrary::SendCallback(object, "onlineParamLoadStateCallBack", R"({"code":"0","userId":"MARK-u"})");
    AndroidLibrary::SendCallback(object, "notifyScreenSizeChanged", R"({"token":"MARK-t","userId":"MARK-u"})");
    AndroidLibrary::SendCallback(object, "notifyScreenSizeChanged", "MARK-raw");
    Engine::EngineLoop::Step();
    (void)Util::DataParse(R"({"token":"MARK-t2","userId":"MARK-u2","gameName":"G"})");
    // Both lines of the net-info report.
    RM().ReportGameNetInfo(1, "https://user:MARK-PASSWD@h/x?token=MARK-TOKEN1", "ok", 0, "", 1);
    RM().ReportGameNetInfo(1, "file://user:MARK-PASSWD@h/x?token=MARK-TOKEN1", "ok", 0, "", 1);
    // The login id: its change events and the remote log's start line.
    GlobalData::SetLoginUserID("MARK-48213");
    GlobalData::SetLoginUserID("MARK-48214");
    ASSERT_EQ(GlobalData::LoginUserID(), "MARK-48214");
    RemoteLogManager::Instance()->LogInitInfo();
    // Other events that carry ids or stored data.
    RM().ReportSaveUserData("MARK-save");
    auto login = RM().GetNewReportJsonData<login_success>(true);
    login->login_uid = "MARK-uid";
    RM().NewReport_login_success(login.get());
    // The shared SDK cache with the device id, saved and read back.
    CacheDataUtility::LoadSDKCacheData();
    CacheDataUtility::SDKGlobalCacheData().dev_id = "MARK-dev";
    CacheDataUtility::SaveSDKGlobalCacheData();
    ASSERT_NE(TestSupport::ReadFile(CacheDataUtility::GlobalCacheFilePath()).find("MARK-dev"), std::string::npos);
    CacheDataUtility::ResetForTests();
    CacheDataUtility::LoadSDKCacheData();
    // Unreadable login data.
    WriteLoginFile(R"(["MARK-login"])");
    EXPECT_FALSE(Util::ReadLoginUserInfo().has_value());

    // Every path wrote its line ...
    for (const char* head : {"AppInfo:收到设备地区回调：{", "onlineParamLoadStateCallBack：{", "notifyScreenSizeChanged:{",
                             "notifyScreenSizeChanged:len=8", "get callback data: {",
                             "上报：OnNewEvent:key[<b>login_ReportGameNetInfo</b>]", "上报URL地址不合法：file://h/x?token=",
                             "上报：OnNewEvent:key[<b>login_userid_change</b>]--JsonProperties[len=", "RemoteLog version[",
                             "上报：OnNewEvent:key[<b>vantor_save_userdata</b>]--JsonProperties[len=",
                             "上报：OnNewEvent:key[<b>login_success</b>]--JsonProperties[len=", "缓存SDK全局数据:len=",
                             "读取SDK全局数据:len=", "读取登陆用户数据失败：文件不是加密的JSON对象 len="})
        EXPECT_GE(log.Count(head), 1u) << head;
    // ... and none wrote a marker, or a digest in its place.
    const auto lines = log.Lines();
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find("MARK"), std::string::npos) << line;
        EXPECT_EQ(line.find("md5="), std::string::npos) << line;
    }
}

}  // namespace
