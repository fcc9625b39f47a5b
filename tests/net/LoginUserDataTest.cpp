#include "net/LoginUserData.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/log/CLog.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "core/settings/GamePath.h"
#include "platform/Log.h"
#include "serialization/crypto/XXTEAHelper.h"
#include "serialization/files/FileManager.h"
#include "tests/support/FileFaults.h"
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
        Tools::FileManager::ResetForTests();  // files kept from being replaced
        EngineTest::TearDown();
    }
    static std::string Enciphered(const std::string& plain, const char* key = "fileKeyT") {
        const auto enc = XXTEAHelper::Encrypt(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), key);
        return std::string(enc.begin(), enc.end());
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

// A file that cannot be read or deciphered reads as none with an error line and is
// kept aside as ".bad" with its bytes, so the next save (a new login) does not
// replace the stored login. An empty file is no login and stays.
TEST_F(LoginUserDataTest, AnUnreadableFileIsKeptAsideNotOverwritten) {
    using Engine::FileIO::Op;
    const std::string path = Util::LoginUserInfoPath();
    LoginUserData stored;
    stored.userId = "u1";
    const std::string storedBytes = Enciphered(Util::LoginUserJson(stored));
    struct Case {
        std::string name;
        std::string bytes;  // the file
        std::function<std::unique_ptr<TestSupport::ScopedFileFault>()> fault;
        const char* readKey;  // the file key of the start that reads it
    };
    const auto none = [] { return std::unique_ptr<TestSupport::ScopedFileFault>(); };
    const auto fault = [](Op op, int err) {
        return [op, err] { return std::make_unique<TestSupport::ScopedFileFault>(op, err, Util::SaveFileName); };
    };
    const std::vector<Case> cases = {
        {"not json", Enciphered("garbage"), none, "fileKeyT"},
        {"an array", Enciphered("[1]"), none, "fileKeyT"},
        {"not enciphered", "plain bytes, not enciphered", none, "fileKeyT"},
        {"wrong file key", storedBytes, none, "otherKey"},
        {"read EIO", storedBytes, fault(Op::Read, EIO), "fileKeyT"},
        {"read EACCES", storedBytes, fault(Op::Read, EACCES), "fileKeyT"},
        {"read ENOMEM", storedBytes, fault(Op::Read, ENOMEM), "fileKeyT"},
        {"open EIO", storedBytes, fault(Op::Open, EIO), "fileKeyT"},
        {"open EMFILE", storedBytes, fault(Op::Open, EMFILE), "fileKeyT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path + ".bad");
        TestSupport::WriteFile(path, c.bytes);
        FrameworkSettings::Set(GameConst::FileKeySetting, c.readKey);
        {
            Engine::LogCapture log;
            const auto injected = c.fault();
            EXPECT_FALSE(Util::ReadLoginUserInfo().has_value());
            EXPECT_TRUE(log.Contains("读取登陆用户数据失败"));
            if (injected) {
                EXPECT_GT(injected->injected(), 0);
            }
        }
        EXPECT_FALSE(std::filesystem::exists(path));
        EXPECT_EQ(TestSupport::ReadFile(path + ".bad"), c.bytes);
        // The login of this start is saved; the stored one stays in the kept copy.
        LoginUserData next;
        next.userId = "u2";
        EXPECT_TRUE(Util::SaveLoginUserInfo(next));
        EXPECT_EQ(TestSupport::ReadFile(path + ".bad"), c.bytes);
    }
    // With the right key again, the kept copy holds the stored login.
    FrameworkSettings::Set(GameConst::FileKeySetting, "fileKeyT");
    const std::string kept = TestSupport::ReadFile(path + ".bad");
    EXPECT_EQ(kept, storedBytes);
    const auto plain = XXTEAHelper::Decrypt(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(kept.data()), kept.size()), "fileKeyT");
    EXPECT_EQ(Util::LoginUserFromJson(std::string(plain.begin(), plain.end())), stored);
}

// An empty file, and a file read without the file key: none, and the file stays.
TEST_F(LoginUserDataTest, AnEmptyFileOrNoKeyReadsAsNoneAndTheFileStays) {
    const std::string path = Util::LoginUserInfoPath();
    for (const char* key : {"fileKeyT", ""}) {
        SCOPED_TRACE(key);
        const std::string bytes = *key ? std::string() : Enciphered("{\"userId\":\"u1\"}");
        TestSupport::WriteFile(path, bytes);
        FrameworkSettings::Set(GameConst::FileKeySetting, key);
        Engine::LogCapture log;
        EXPECT_FALSE(Util::ReadLoginUserInfo().has_value());
        if (*key) {
            EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
        }
        EXPECT_EQ(TestSupport::ReadFile(path), bytes);
        EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
    }
}

// When the unreadable file cannot be moved aside (every ".bad" name holds another
// content), no save replaces it in this run.
TEST_F(LoginUserDataTest, AnUnreadableFileThatCannotBeMovedIsNotReplaced) {
    const std::string path = Util::LoginUserInfoPath();
    for (int i = 0; i < Tools::FileManager::MaxBadCopies; ++i)
        TestSupport::WriteFile(path + (i == 0 ? std::string(".bad") : ".bad." + std::to_string(i)), "older " + std::to_string(i));
    const std::string bytes = Enciphered("garbage");
    TestSupport::WriteFile(path, bytes);
    EXPECT_FALSE(Util::ReadLoginUserInfo().has_value());
    LoginUserData next;
    next.userId = "u2";
    EXPECT_FALSE(Util::SaveLoginUserInfo(next));
    EXPECT_EQ(TestSupport::ReadFile(path), bytes);
}

TEST_F(LoginUserDataTest, WithoutTheFileKeyNothingIsWritten) {
    FrameworkSettings::Set(GameConst::FileKeySetting, "");
    LoginUserData data;
    data.userId = "u1";
    EXPECT_FALSE(Util::SaveLoginUserInfo(data));
    EXPECT_FALSE(std::filesystem::exists(Util::LoginUserInfoPath()));
}

}  // namespace
