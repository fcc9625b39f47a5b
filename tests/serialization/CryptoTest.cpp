// XXTEA and MD5.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "platform/Log.h"
#include "serialization/crypto/MD5Utils.h"
#include "serialization/crypto/XXTEAHelper.h"
#include "tests/support/TestSupport.h"

using namespace GameFramework;
using Bytes = std::vector<uint8_t>;

namespace {

using TestSupport::BytesOf;

// Pins the XXTEA and MD5 helpers to known results, then checks the round trips, the padding and
// the bad inputs around them. The XXTEA tests go from bytes to ciphertext and back, mostly under
// kKey, and use Hex where a result is compared with fixed text. DefaultKeys repeats some of those
// ciphertexts with the keys that the settings give, so a changed default key shows up as a changed
// ciphertext. The MD5 tests hold the text, byte and file forms against the same digests.
std::string Hex(const Bytes& b) {
    static const char* d = "0123456789abcdef";
    std::string s;
    for (uint8_t c : b) {
        // High half first: 0x2f gives d[2] and then d[15], so "2f".
        s.push_back(d[c >> 4]);
        s.push_back(d[c & 15]);
    }
    return s;
}

constexpr const char* kKey = "TestKey1";

TEST(XXTEA, CiphertextLengthsAndRoundTrips) {
    // Pairs of plain and cipher sizes. The text is rounded up to whole words and one length word
    // is added: 5 bytes take 2 words, plus 1, so 12 bytes.
    const std::pair<size_t, size_t> lengths[] = {{1, 8}, {4, 8}, {5, 12}, {8, 12}, {9, 16}, {1000, 1004}};
    for (auto [plain, cipher] : lengths) {
        Bytes data(plain);
        // The pattern wraps at 256. At i = 73 it gives 512, stored as 0, so the 1000-byte case
        // also has zero bytes inside, which must not end the data.
        for (size_t i = 0; i < plain; ++i) data[i] = static_cast<uint8_t>(i * 7 + 1);
        const Bytes c = XXTEAHelper::Encrypt(data, kKey);
        EXPECT_EQ(c.size(), cipher) << plain;
        // Compares just the first `plain` bytes. Whole vectors would differ by their sizes alone,
        // and the check would then say nothing about the content.
        EXPECT_NE(Bytes(c.begin(), c.begin() + static_cast<long>(std::min(plain, c.size()))), data);
        EXPECT_EQ(XXTEAHelper::Decrypt(c, kKey), data) << plain;
    }
    // Empty input gets no length word: it stays empty in both directions.
    EXPECT_TRUE(XXTEAHelper::Encrypt(Bytes(), kKey).empty());
    EXPECT_TRUE(XXTEAHelper::Decrypt(Bytes(), kKey).empty());
    // A missing key (no settings file) still enciphers and deciphers, as an all-zero key.
    const Bytes data = BytesOf("abcdef");
    EXPECT_EQ(XXTEAHelper::Decrypt(XXTEAHelper::Encrypt(data, ""), ""), data);
}

// A round trip can't notice a change made alike to both directions; these fixed ciphertexts can.
TEST(XXTEA, KnownCiphertextsOfTheStandardAlgorithm) {
    // Computed with an independent implementation of XXTEA (UTF-16LE key, length word).
    EXPECT_EQ(Hex(XXTEAHelper::Encrypt(BytesOf("hello world"), "LuvaMerk")), "89b451372fa54ce90cdd126ffe6fc945");
    EXPECT_EQ(Hex(XXTEAHelper::Encrypt(BytesOf("{\"a\":1}"), "pexRun")), "2fc2d8c8659373c0513c508b");
    EXPECT_EQ(Hex(XXTEAHelper::Encrypt(Bytes(4, 0), "MorKelSa")), "a728fef00cc79851");
}

TEST(XXTEA, KeysCountByTheirFirstEightCharacters) {
    const Bytes data = BytesOf("some plain text");
    // Two bytes per character, so eight characters fill the 16-byte key and the "nt" of
    // "MorKelSant" has no effect. "MorKelS" lacks the eighth character and gives another key.
    EXPECT_EQ(XXTEAHelper::Encrypt(data, "MorKelSant"), XXTEAHelper::Encrypt(data, "MorKelSa"));
    EXPECT_NE(XXTEAHelper::Encrypt(data, "MorKelSant"), XXTEAHelper::Encrypt(data, "MorKelS"));
    // The explicit length 8 keeps the two zero characters, which a plain literal would lose. They
    // equal the padding of the six-character key.
    EXPECT_EQ(XXTEAHelper::Encrypt(data, "pexRun"), XXTEAHelper::Encrypt(data, std::string("pexRun\0\0", 8)));
    EXPECT_EQ(XXTEAHelper::Encrypt(data, "pexRun"), XXTEAHelper::Encrypt(data, XXTEAHelper::KeyBytes("pexRun")));
    // Little-endian UTF-16: U+4E2D is stored as 2D 4E.
    EXPECT_EQ(XXTEAHelper::KeyBytes("a中"), (Bytes{'a', 0, 0x2D, 0x4E}));
}

TEST(XXTEA, WrongKeyOrDamagedDataFails) {
    int failures = 0;
    for (int i = 0; i < 50; ++i) {
        const Bytes c = XXTEAHelper::Encrypt(BytesOf("payload " + std::to_string(i)), kKey);
        try {
            XXTEAHelper::Decrypt(c, "OtherKey");
        } catch (const XXTEADecryptError&) {
            ++failures;
        }
    }
    // Garbage from a wrong key may happen to end in a plausible length word, so a few of the 50
    // may pass unnoticed.
    EXPECT_GE(failures, 45);
    // One to four bytes are one word: the length word itself.
    EXPECT_EQ(XXTEAHelper::Decrypt(Bytes{3, 0, 0, 0}, kKey), (Bytes{3, 0, 0}));
    // The byte 2 is padded to the word 2, which asks for two bytes of that same word: 2 and 0.
    EXPECT_EQ(XXTEAHelper::Decrypt(Bytes{2}, kKey), (Bytes{2, 0}));
    // A length of 5 can't fit in the four bytes there are.
    EXPECT_THROW(XXTEAHelper::Decrypt(Bytes{5, 0, 0, 0}, kKey), XXTEADecryptError);
}

TEST(XXTEA, LengthNotAMultipleOfFourReadsAsZeroPadded) {
    Bytes c = XXTEAHelper::Encrypt(BytesOf("abcdefgh"), kKey);
    Bytes padded = c;
    padded.push_back(0);
    padded.push_back(0);
    padded.push_back(0);
    padded.push_back(0);
    // The ciphertext has 12 bytes; cutting two leaves 10, which still count as three words.
    Bytes shortened(c.begin(), c.end() - 2);
    Bytes zeroTail(c.begin(), c.end() - 2);
    zeroTail.push_back(0);
    zeroTail.push_back(0);
    // Turns a result or an error into text, since the test asks only that both inputs end alike,
    // whichever way that is.
    auto outcome = [](const Bytes& in) {
        try {
            return Hex(XXTEAHelper::Decrypt(in, kKey));
        } catch (const XXTEADecryptError&) {
            return std::string("error");
        }
    };
    EXPECT_EQ(outcome(shortened), outcome(zeroTail));
}

TEST(XXTEA, WordFormsWorkInPlace) {
    std::vector<uint32_t> v{1, 2, 3};
    const std::vector<uint32_t> k{9, 8};  // zero-extended
    XXTEAHelper::Encrypt(v, k);
    EXPECT_NE(v, (std::vector<uint32_t>{1, 2, 3}));
    // The key {9, 8} was padded to {9, 8, 0, 0}, so this longer key deciphers what it enciphered.
    XXTEAHelper::Decrypt(v, std::vector<uint32_t>{9, 8, 0, 0, 77});  // the fifth word is ignored
    EXPECT_EQ(v, (std::vector<uint32_t>{1, 2, 3}));
    std::vector<uint32_t> one{42};
    // XXTEA mixes neighbouring words and needs two of them, so a single word comes back unchanged.
    EXPECT_EQ(XXTEAHelper::Encrypt(one, k), (std::vector<uint32_t>{42}));
}

class DefaultKeys : public TestSupport::EngineTest {};

TEST_F(DefaultKeys, SettingsFileCarriesTheCompatibleDefaults) {
    FrameworkSettings::ResetForTests();
    // The app's files were enciphered under these keys; changing them loses the data.
    EXPECT_EQ(XXTEAHelper::Encrypt(BytesOf("hello world"), GameConst::FileKey()),
              XXTEAHelper::Encrypt(BytesOf("hello world"), "LuvaMerk"));
    EXPECT_EQ(Hex(XXTEAHelper::Encrypt(BytesOf("{\"a\":1}"), GameConst::GameDataKey())), "2fc2d8c8659373c0513c508b");
    // Equal ciphertexts prove only that the first eight characters of the keys agree.
    EXPECT_EQ(XXTEAHelper::Encrypt(Bytes(4, 0), GameConst::DefaultConfigKey()),
              XXTEAHelper::Encrypt(Bytes(4, 0), "MorKelSant"));
    FrameworkSettings::ResetForTests();
}

TEST(MD5, Rfc1321Vectors) {
    // The 62-character text leaves no room for the padding in its 64-byte block, and the 80 digits
    // fill more than one block.
    const std::pair<const char*, const char*> vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (auto [text, digest] : vectors) {
        EXPECT_EQ(MD5Utils::MD5(text), digest);
        EXPECT_EQ(MD5Utils::MD5ByteFile(BytesOf(text)), digest);
    }
    EXPECT_EQ(MD5Utils::MD5("中"), MD5Utils::MD5ByteFile(Bytes{0xE4, 0xB8, 0xAD}));
    // The cast picks the pointer form. Null bytes raise, while null text gives an empty string.
    EXPECT_THROW(MD5Utils::MD5ByteFile(static_cast<const Bytes*>(nullptr)), std::invalid_argument);
}

TEST(MD5, NullTextLogsOneErrorAndGivesEmpty) {
    Engine::LogCapture capture;
    EXPECT_EQ(MD5Utils::MD5(static_cast<const char*>(nullptr)), "");
    EXPECT_EQ(capture.Count("MD5计算发生异常[] ["), 1u);
    EXPECT_EQ(capture.Lines(Engine::LogType::Error).size(), 1u);
}

TEST(MD5, Files) {
    TestSupport::TempDir dir;
    const std::string empty = dir.str() + "/empty", big = dir.str() + "/big";
    TestSupport::WriteFile(empty, "");
    // 200000 is 3125 blocks of 64 bytes, so the padding needs a block of its own.
    const std::string content(200000, 'x');
    TestSupport::WriteFile(big, content);
    // No file has the length -1, so the 0 below shows that the call sets it.
    int64_t length = -1;
    EXPECT_EQ(MD5Utils::MD5File(empty, length), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(length, 0);
    EXPECT_EQ(MD5Utils::MD5File(big, length), MD5Utils::MD5(content));
    EXPECT_EQ(length, 200000);
    EXPECT_THROW(MD5Utils::MD5File(dir.str() + "/missing", length), std::filesystem::filesystem_error);
    EXPECT_THROW(MD5Utils::MD5File(dir.str(), length), std::filesystem::filesystem_error);
}

}  // namespace
