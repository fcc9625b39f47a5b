#include "net/LoginUserData.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/log/CLog.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "core/settings/GamePath.h"
#include "platform/Log.h"
#include "serialization/crypto/XXTEAHelper.h"
#include "tests/support/TestSupport.h"

using namespace GameFramework;

namespace {

class LoginUserDataTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GamePath::ResetForTests();
        FrameworkSettings::Set(GameConst::FileKeySetting, "fileKeyT");
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
    }
    void TearDown() override {
        GamePath::ResetForTests();
        EngineTest::TearDown();
    }
};

TEST_F(LoginUserDataTest, ResolveUserInfo) {
    Engine::LogCapture log;
    EXPECT_FALSE(Util::ResolveUserInfo(std::nullopt).has_value());
    EXPECT_FALSE(Util::ResolveUserInfo("").has_value());
    EXPECT_TRUE(log.Contains("Login:用户数据解析失败，用户数据为空"));
    const auto none = Util::ResolveUserInfo("no pairs here");
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->userId, SdkText(""));
    EXPECT_EQ(none->deviceId, SdkText(""));
    const auto some = Util::ResolveUserInfo("{userId=12, nickName=Ann, extra=1}");
    ASSERT_TRUE(some.has_value());
    EXPECT_EQ(some->userId, SdkText("12"));
    EXPECT_EQ(some->nickName, SdkText("Ann"));
    EXPECT_EQ(some->email, SdkText(""));
}

TEST_F(LoginUserDataTest, RoundTripWithoutPassword) {
    EXPECT_FALSE(Util::ReadLoginUserInfo().has_value());  // no file
    LoginUserData data;
    data.userId = "u1";
    data.password = "secret";
    data.nickName = "";
    data.deviceId = "dev";
    ASSERT_TRUE(Util::SaveLoginUserInfo(data));
    const auto bytes = TestSupport::ReadFile(Util::LoginUserInfoPath());
    EXPECT_EQ(bytes.find("u1"), std::string::npos);  // enciphered
    const auto back = Util::ReadLoginUserInfo();
    ASSERT_TRUE(back.has_value());
    LoginUserData expected = data;
    expected.password = std::nullopt;
    EXPECT_EQ(*back, expected);
    EXPECT_FALSE(std::filesystem::exists(Util::LoginUserInfoPath() + ".temp"));
    EXPECT_NE(Util::LoginUserJson(data).find(R"("password":null)"), std::string::npos);
    Util::DeleteSDKCashInfo();
    EXPECT_FALSE(std::filesystem::exists(Util::LoginUserInfoPath()));
    Util::DeleteLoginInfo();  // nothing there: nothing happens
}

TEST_F(LoginUserDataTest, UnreadableFileReadsAsNoneAndStays) {
    const std::string path = Util::LoginUserInfoPath();
    struct Case {
        const char* name;
        std::string plain;
        bool errorLine;
    };
    for (const Case& c : {Case{"not json", "garbage", true}, Case{"an array", "[1]", true}, Case{"empty", "", false}}) {
        const auto enc = XXTEAHelper::Encrypt(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(c.plain.data()), c.plain.size()), "fileKeyT");
        TestSupport::WriteFile(path, std::string(enc.begin(), enc.end()));
        Engine::LogCapture log;
        EXPECT_FALSE(Util::ReadLoginUserInfo().has_value()) << c.name;
        EXPECT_EQ(log.Contains("读取登陆用户数据失败"), c.errorLine) << c.name;
        EXPECT_TRUE(std::filesystem::exists(path)) << c.name;
    }
}

TEST_F(LoginUserDataTest, WithoutTheFileKeyNothingIsWritten) {
    FrameworkSettings::Set(GameConst::FileKeySetting, "");
    LoginUserData data;
    data.userId = "u1";
    EXPECT_FALSE(Util::SaveLoginUserInfo(data));
    EXPECT_FALSE(std::filesystem::exists(Util::LoginUserInfoPath()));
}

}  // namespace
