// The keyword folder map read from its enciphered file.
#include <gtest/gtest.h>

#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "core/settings/KeywordEncryption.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WebRequest.h"
#include "serialization/crypto/XXTEAHelper.h"
#include "tests/support/FrameworkTest.h"

using namespace GameFramework;

namespace {

// Puts an enciphered map where the loader looks for it and drives the loading routine to its end.
// The key set in SetUp has to be the one WriteMap enciphers with, otherwise the map counts as
// damaged.
class KeywordMap : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        FrameworkSettings::Set(GameConst::FileKeySetting, "mapKey01");
    }
    // Enciphers the text as the packaging tool does and puts it where the map is read.
    void WriteMap(const std::string& text) {
        const auto file = Engine::WebRequest::ResolveLocal(KeywordEncryption::MapFileAddress());
        ASSERT_TRUE(file);
        const auto cipher = XXTEAHelper::Encrypt(std::vector<uint8_t>(text.begin(), text.end()), "mapKey01");
        TestSupport::WriteFile(*file, std::string(cipher.begin(), cipher.end()));
    }
    void Load() {
        auto c = Engine::StartRoutine(KeywordEncryption::LoadKeywordTable());
        // The routine advances only while the engine loop runs. The limit turns a load that never
        // ends into a failure instead of a hang.
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([&] { return !c.running(); }, 30));
    }
};

TEST_F(KeywordMap, FixtureLinesMapAsWritten) {
    // The first "a" wins, so a|c is dropped. The carriage return and the blank after WinFolder go,
    // while blanks before a key stay part of it. "x|y|z" has two bars and "nobar" has none, so
    // both are skipped, which leaves three entries.
    WriteMap("a|b\na|c\r\nwin|WinFolder \r\n  spaced|x\nx|y|z\nnobar\n\n");
    EXPECT_EQ(KeywordEncryption::GetValue("win"), "win");  // before the map is read
    Load();
    EXPECT_EQ(KeywordEncryption::GetValue("a"), "b");
    EXPECT_EQ(KeywordEncryption::GetValue("win"), "WinFolder");
    EXPECT_EQ(KeywordEncryption::GetValue("  spaced"), "x");
    EXPECT_EQ(KeywordEncryption::GetValue("spaced"), "spaced");
    EXPECT_EQ(KeywordEncryption::GetValue("x"), "x");
    EXPECT_EQ(KeywordEncryption::GetValue("unknown"), "unknown");
    EXPECT_EQ(KeywordEncryption::KeywordTable.size(), 3u);
    // Reading again only adds keys not yet present.
    WriteMap("a|changed\nnew|n");
    Load();
    EXPECT_EQ(KeywordEncryption::GetValue("a"), "b");
    EXPECT_EQ(KeywordEncryption::GetValue("new"), "n");
}

TEST_F(KeywordMap, MissingOrDamagedFileLeavesTheTableEmpty) {
    Engine::LogCapture capture;
    Load();
    EXPECT_TRUE(KeywordEncryption::KeywordTable.empty());
    EXPECT_EQ(capture.Count("关键字："), 1u);
    const auto file = Engine::WebRequest::ResolveLocal(KeywordEncryption::MapFileAddress());
    TestSupport::WriteFile(*file, "not enciphered with the file key");
    Load();
    EXPECT_TRUE(KeywordEncryption::KeywordTable.empty());
    // The capture covers both loads, so the second failure raises the count from 1 to 2.
    EXPECT_EQ(capture.Count("关键字："), 2u);
}

TEST_F(KeywordMap, WithoutTheFileStoresDecipherEveryMapIsUnreadable) {
    WriteMap("a|b");
    Engine::LogCapture capture;
    {
        // With the hook empty even a well-formed file gives no entries. When the block ends the
        // hook is back, and the same file loads.
        TestSupport::WithoutHook noDecipher(KeywordEncryption::Decipher);
        Load();
    }
    EXPECT_TRUE(KeywordEncryption::KeywordTable.empty());
    EXPECT_EQ(capture.Count("关键字："), 1u);
    Load();
    EXPECT_EQ(KeywordEncryption::GetValue("a"), "b");
}

}  // namespace
