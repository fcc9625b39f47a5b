// The package build's bundle encryption services and the readers of their stored
// forms: which form each service picks, the exact stored bytes, and every form
// read back to the plain bundle.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "resources/package/BundleEncryption.h"
#include "tests/support/FrameworkTest.h"

namespace BundleEncryptionTests {
namespace {

using namespace GameFramework;
using Bytes = std::vector<uint8_t>;

Bytes PlainBundle(size_t n) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 13 + 5) & 0xff);
    return b;
}

class BundleEncryptionTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        FrameworkSettings::Set(GameConst::FileKeySetting, "fileKeyT");
        FrameworkSettings::Set(BundleStoredForm::kStreamKeySetting, "165");
        std::filesystem::create_directories(persistentDir());
    }
    void TearDown() override {
        FrameworkSettings::ResetForTests();
        FrameworkTest::TearDown();
    }
    std::string Bundle(const std::string& name, const Bytes& bytes) {
        const std::string path = persistentDir() + "/" + name + ".bundle";
        TestSupport::WriteFile(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
    std::string Stored(const std::string& name, const Bytes& bytes) {
        const std::string path = persistentDir() + "/" + name + ".stored";
        TestSupport::WriteFile(path, std::string(bytes.begin(), bytes.end()));
        return path;
    }
    static Bytes ReadStream(const std::string& path, size_t step) {
        BundleStoredForm::XorReadStream stream(path);
        Bytes out, buffer(step);
        while (const size_t n = stream.Read(buffer.data(), step)) out.insert(out.end(), buffer.begin(), buffer.begin() + n);
        return out;
    }
};

TEST_F(BundleEncryptionTest, EachServicePicksItsFormAndTheReaderGivesThePlainBundleBack) {
    ZelEncryption zel;
    FileStreamEncryption stream;
    MemoryEncryption memory;
    const struct {
        const char* name;
        IBundleEncryptionServices* service;
        std::string bundle;
        size_t size;
        BundleLoadMethod method;
    } cases[] = {
        {"zel, config data", &zel, "data_config_main", 3000, BundleLoadMethod::FromMemory},
        {"zel, level data", &zel, "x_data_level_3", 17, BundleLoadMethod::FromMemory},
        {"zel, a window bundle", &zel, "ui_main", 3000, BundleLoadMethod::FromFileOffset},
        {"zel, other case", &zel, "Data_Level", 100, BundleLoadMethod::FromFileOffset},
        {"zel, a Chinese name", &zel, "界面_主", 100, BundleLoadMethod::FromFileOffset},
        {"zel, empty", &zel, "ui_empty", 0, BundleLoadMethod::FromFileOffset},
        {"stream", &stream, "ui_main", 5000, BundleLoadMethod::FromStream},
        {"stream, empty", &stream, "ui_empty", 0, BundleLoadMethod::FromStream},
        {"memory", &memory, "ui_main", 4097, BundleLoadMethod::FromMemory},
        {"memory, empty", &memory, "ui_empty", 0, BundleLoadMethod::FromMemory},
    };
    for (const auto& c : cases) {
        const Bytes plain = PlainBundle(c.size);
        const BundleEncryptResult r = c.service->Encrypt({c.bundle, Bundle(c.bundle, plain)});
        EXPECT_EQ(r.LoadMethod, c.method) << c.name;
        const std::string stored = Stored(c.bundle, r.EncryptedData);
        switch (c.method) {
            case BundleLoadMethod::FromFileOffset: {
                const uint64_t n = BundleStoredForm::NameOffset(c.bundle);
                ASSERT_EQ(r.EncryptedData.size(), n + plain.size()) << c.name;
                EXPECT_EQ(Bytes(r.EncryptedData.begin(), r.EncryptedData.begin() + static_cast<long>(n)), Bytes(n, 0));
                EXPECT_EQ(Bytes(r.EncryptedData.begin() + static_cast<long>(n), r.EncryptedData.end()), plain) << c.name;
                break;
            }
            case BundleLoadMethod::FromMemory:
                EXPECT_EQ(r.EncryptedData.size(), plain.empty() ? 0u : 4 * ((plain.size() + 3) / 4 + 1)) << c.name;
                EXPECT_EQ(BundleStoredForm::ReadMemoryForm(stored), plain) << c.name;
                break;
            case BundleLoadMethod::FromStream:
                ASSERT_EQ(r.EncryptedData.size(), plain.size());
                for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(r.EncryptedData[i], plain[i] ^ 165) << c.name;
                for (size_t step : {1u, 7u, 1024u, 4096u}) EXPECT_EQ(ReadStream(stored, step), plain) << c.name << " " << step;
                break;
        }
    }
    EXPECT_EQ(BundleStoredForm::NameOffset("ui_main"), 7u);
    EXPECT_EQ(BundleStoredForm::NameOffset("界面_主"), 4u);
    EXPECT_EQ(BundleStoredForm::NameOffset("😀"), 2u);
}

TEST_F(BundleEncryptionTest, AMissingFileOrABadStreamKeyRaises) {
    ZelEncryption zel;
    FileStreamEncryption stream;
    MemoryEncryption memory;
    const std::string missing = persistentDir() + "/none.bundle";
    EXPECT_ANY_THROW(zel.Encrypt({"ui_main", missing}));
    EXPECT_ANY_THROW(zel.Encrypt({"data_config_main", missing}));
    EXPECT_ANY_THROW(stream.Encrypt({"ui_main", missing}));
    EXPECT_ANY_THROW(memory.Encrypt({"ui_main", missing}));
    EXPECT_THROW(BundleStoredForm::XorReadStream{missing}, GameFrameworkException);
    const std::string path = Bundle("ui_main", PlainBundle(10));
    for (const char* bad : {"", "256", "-1", "0x5A", "12a"}) {
        FrameworkSettings::Set(BundleStoredForm::kStreamKeySetting, bad);
        try {
            stream.Encrypt({"ui_main", path});
            ADD_FAILURE() << "'" << bad << "' was taken";
        } catch (const GameFrameworkException& e) {
            EXPECT_NE(std::string(e.what()).find("Package.StreamKey"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace BundleEncryptionTests
