// The debugger's text cipher with the shipped key and vector: known vectors, round
// trips, lengths, and every failure an error rather than a partial text.
#include <gtest/gtest.h>

#include <string>

#include "core/base/GameFrameworkException.h"
#include "core/settings/FrameworkSettings.h"
#include "core/util/Base64.h"
#include "debugger/Encryption.h"
#include "platform/Log.h"
#include "tests/support/FrameworkTest.h"

namespace EncryptionTests {
namespace {

using namespace GameFramework;

// Encrypts and decrypts texts with the key and vector from the settings file, and checks the
// strict Base64 coding on its own. The fixture reloads the settings for each of its tests, because
// the cipher reads them from shared static state that one test changes. Failures of the cipher
// arrive as GameFrameworkException, while the Base64 decoder reports them through an empty result.
class EncryptionTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        FrameworkSettings::ResetForTests();
        // A fatal failure here makes gtest skip the test body, so nothing runs on settings that
        // did not load.
        ASSERT_TRUE(FrameworkSettings::Load(TestSupport::SourceDir() + "/content/FrameworkSettings.json"));
    }
    void TearDown() override {
        FrameworkSettings::ResetForTests();
        FrameworkTest::TearDown();
    }
};

TEST_F(EncryptionTest, KnownTextsAndRoundTrips) {
    const struct {
        const char* plain;
        const char* cipher;
    } vectors[] = {{"", "t0MBo1Mu49I="},
                   {"abcdefg", "prG+ERotsRM="},
                   {"abcdefgh", "MQA80BH+9uKUl5xfrw1STg=="},
                   {"日志", "1XoWIAxAOb0="},
                   {"hello world", "500TpEdtCSyXKeyoVpJb4g=="}};
    for (const auto& v : vectors) {
        EXPECT_EQ(Encryption::Encrypt(v.plain), v.cipher) << v.plain;
        EXPECT_EQ(Encryption::Decrypt(v.cipher), v.plain) << v.cipher;
    }
    // n bytes give 8 * (n / 8 + 1) bytes of ciphertext.
    for (const std::string& t : {std::string(), std::string(7, 'a'), std::string(8, 'a'), std::string("ünï cødé ✓ 🎲"),
                                std::string(1000, 'z')}) {
        const std::string c = Encryption::Encrypt(t);
        // Padding is added even to a text that fills its last block: 7 bytes give 8 and 12
        // characters, 8 bytes give 16 and 24 characters.
        EXPECT_EQ(c.size(), (8 * (t.size() / 8 + 1) + 2) / 3 * 4) << t;
        EXPECT_EQ(Encryption::Encrypt(t), c) << "no salt";
        EXPECT_EQ(Encryption::Decrypt(c), t);
    }
}

TEST_F(EncryptionTest, ALeadingByteOrderMarkOfThePlainTextIsDropped) {
    // The literal is split because a hex escape takes in as many hex digits as follow, and a, b
    // and c are such digits.
    EXPECT_EQ(Encryption::Decrypt(Encryption::Encrypt("\xEF\xBB\xBF" "abc")), "abc");
    EXPECT_EQ(Encryption::Decrypt(Encryption::Encrypt("a\xEF\xBB\xBF")), "a\xEF\xBB\xBF");
}

TEST_F(EncryptionTest, FailuresAreErrorsNeverPartialTexts) {
    const std::string good = Encryption::Encrypt("hello world");
    std::string badPadding = Base64::Encode(std::string(8, 'x'));  // one block that deciphers to no padding
    const struct {
        const char* name;
        // A std::string and not a pointer, since some cases are built at run time and must outlive
        // the initializer.
        std::string text;
    } cases[] = {
        {"not Base64", "not base64!"},
        {"a character outside the alphabet", "t0MB-1Mu49I="},
        {"a length that is no multiple of 4", "t0MBo1Mu49I"},
        {"padding inside", "t0MB=1Mu49I="},
        {"left-over bits", "t0MBo1Mu49J="},
        {"not whole blocks", Base64::Encode(std::string(7, 'x'))},
        {"bad padding", badPadding},
        {"one block cut off", good.substr(0, 12)},
    };
    for (const auto& c : cases) EXPECT_THROW(Encryption::Decrypt(c.text), GameFrameworkException) << c.name;
    // Null is an error and is not treated as an empty text.
    EXPECT_THROW(Encryption::Decrypt(static_cast<const char*>(nullptr)), GameFrameworkException);
    EXPECT_THROW(Encryption::Encrypt(static_cast<const char*>(nullptr)), GameFrameworkException);
}

TEST_F(EncryptionTest, AKeyOrVectorThatIsNotEightBytesFailsNamingTheSetting) {
    const struct {
        const char* setting;
        const char* value;
    } cases[] = {{Encryption::kKeySetting, "Rb7%Tq4"}, {Encryption::kIvSetting, ""}, {Encryption::kKeySetting, "Rb7%Tq4!x"}};
    for (const auto& c : cases) {
        // Reloading undoes the setting replaced by the case before, so one bad value is tested at
        // a time.
        FrameworkSettings::ResetForTests();
        ASSERT_TRUE(FrameworkSettings::Load(TestSupport::SourceDir() + "/content/FrameworkSettings.json"));
        FrameworkSettings::Set(c.setting, c.value);
        Engine::LogCapture log;
        try {
            Encryption::Encrypt("abc");
            // Non-fatal, so the remaining cases still run.
            ADD_FAILURE() << c.setting << " = '" << c.value << "' was taken";
        } catch (const GameFrameworkException& e) {
            EXPECT_NE(std::string(e.what()).find(c.setting), std::string::npos) << e.what();
        }
        // This text deciphers under the loaded settings, as the known vectors show, so the failure
        // comes from the replaced setting.
        EXPECT_THROW(Encryption::Decrypt("t0MBo1Mu49I="), GameFrameworkException);
        // The message names the setting, but the log must not carry the key's text; both bad keys
        // begin with this fragment.
        for (const auto& line : log.Lines()) EXPECT_EQ(line.find("Rb7%"), std::string::npos) << line;
    }
}

TEST(Base64Test, EncodesAndDecodesStrictly) {
    const struct {
        // The last case passes its length explicitly, because a plain literal would end at the
        // zero byte.
        std::string bytes;
        std::string text;
    } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {std::string("\xff\x00\xfe", 3), "/wD+"}};
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::Encode(c.bytes), c.text);
        const auto back = Base64::Decode(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(std::string(back->begin(), back->end()), c.bytes);
    }
    // Decoding accepts one spelling per value. In "Zh==" the h leaves a set bit among the four
    // unused ones, where "Zg==" leaves zeros. White space and padding before the end are refused
    // too.
    for (const char* bad : {"Zg=", "Zg", "Z===", "====", "Zh==", "Zm9=", "Zm 9v", "Zm9v\n", "Zg==Zg==", "Zm8=Zm9v"})
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
}

}  // namespace
}  // namespace EncryptionTests
