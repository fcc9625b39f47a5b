#include "resources/bundles/PatchManifest.h"

#include <gtest/gtest.h>

#include "tests/resources/BundleFixture.h"

using namespace GameFramework;

namespace {
class PatchManifestTest : public BundleFixture {};
}  // namespace

TEST_F(PatchManifestTest, HeaderAndLineForms) {
    struct Case {
        const char* text;
        bool encrypted;
        std::optional<std::string> seed;
        int32_t version;   // of entry "a"
        uint64_t size;
    } cases[] = {
        {"5|1.0.5\na|x1|m|10", false, std::nullopt, 5, 10},
        {"5|1.0.5|0\na|x1|m|10|7", false, std::nullopt, 7, 10},
        {"5|1.0.5|0|\na|x1|m|10", true, std::string(), 5, 10},
        {"5|1.0.5|0|s33d|extra\na|x1|m|10", true, std::string("s33d"), 5, 10},
        {"5|1.0.5\na|x1|m|10|7|9", false, std::nullopt, 5, 10},  // six fields: the list's version
        {" 5 |v\na|x1|m| 10 | 7 ", false, std::nullopt, 7, 10},  // white space around numbers
        {"5|v\na|x1|m|10\n", false, std::nullopt, 5, 10},        // trailing line feed
        {"5|v|0|s33d\r\na|x1|m|10|7\r\n", true, std::string("s33d"), 7, 10},  // CRLF
    };
    for (const auto& c : cases) {
        auto m = PatchManifest::Parse(c.text);
        ASSERT_TRUE(m) << c.text;
        EXPECT_EQ(m->ResourceVersion, 5) << c.text;
        EXPECT_EQ(m->IsEncrypAB, c.encrypted) << c.text;
        EXPECT_EQ(m->RandomSeed(), c.seed) << c.text;
        ASSERT_EQ(m->DicPatchInfo().size(), 1u) << c.text;
        const PatchElement* e = m->TryGetValue("a");
        ASSERT_TRUE(e) << c.text;
        EXPECT_EQ(e->ObfuscatorName, "x1");
        EXPECT_EQ(e->MD5, "m");
        EXPECT_EQ(e->Size, c.size);
        EXPECT_EQ(e->Version, c.version) << c.text;
        EXPECT_FALSE(e->IsEncrypAB);
    }
}

TEST_F(PatchManifestTest, ShortLinesAreSkippedAndOrderKept) {
    auto m = PatchManifest::Parse("1|v\n\nb|x2|m|1\nshort|line|only\na|x1|m|2");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->DicPatchInfo().size(), 2u);
    EXPECT_TRUE(m->ContainsByBundleName("a"));
    EXPECT_FALSE(m->ContainsByBundleName("short"));
}

TEST_F(PatchManifestTest, EmptyListIsEmpty) {
    Engine::LogCapture log;
    auto m = PatchManifest::Parse("");
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->DicPatchInfo().empty());
    EXPECT_EQ(m->ResourceVersion, 0);
    EXPECT_FALSE(m->RandomSeed());
    EXPECT_TRUE(log.Contains("清单文件为空"));
}

TEST_F(PatchManifestTest, MalformedListsGiveNoManifestAndNameTheLine) {
    struct Case {
        const char* text;
        const char* line;
    } cases[] = {
        {"5", "第1行"},
        {"five|v", "第1行"},
        {"5|v\na|x|m|ten", "第2行"},
        {"5|v\na|x|m|-1", "第2行"},
        {"5|v\na|x|m|1|seven", "第2行"},
        {"5|v\na|x|m|1\nb|y|m|2\na|z|m|3", "第4行"},
    };
    for (const auto& c : cases) {
        Engine::LogCapture log;
        EXPECT_FALSE(PatchManifest::Parse(c.text)) << c.text;
        const auto errors = log.Lines(Engine::LogType::Error);
        ASSERT_EQ(errors.size(), 1u) << c.text;
        EXPECT_NE(errors[0].find(c.line), std::string::npos) << errors[0];
    }
}

TEST_F(PatchManifestTest, StoredNamesOutsideTheFolderAreDropped) {
    for (const char* name : {"../x", "/abs", "a//b", "a/../b", "a\\b", "c:x", ""}) {
        Engine::LogCapture log;
        auto m = PatchManifest::Parse("1|v\nbad|" + std::string(name) + "|m|1\ngood|ok/name|m|1");
        ASSERT_TRUE(m) << name;
        EXPECT_FALSE(m->ContainsByBundleName("bad")) << name;
        EXPECT_TRUE(m->ContainsByBundleName("good")) << name;
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 1u) << name;
    }
    auto nul = PatchManifest::Parse(std::string("1|v\nbad|a\0b|m|1", 15));
    ASSERT_TRUE(nul);
    EXPECT_FALSE(nul->ContainsByBundleName("bad"));
}

TEST_F(PatchManifestTest, LineWriterAndComparisons) {
    auto m = PatchManifest::Parse("4|v\nui/a.prefab.vantor3d|f00|abc|12|6\nb|x|m|1");
    ASSERT_TRUE(m);
    const PatchElement& a = *m->TryGetValue("ui/a.prefab.vantor3d");
    EXPECT_EQ(a.GetFileString(), "ui/a.prefab.vantor3d|f00|abc|12|6");
    auto again = PatchManifest::Parse("4|v\n" + a.GetFileString());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->TryGetValue(a.EName)->GetFileString(), a.GetFileString());

    PatchElement e = a;
    EXPECT_EQ(m->CheckVer(e), 0);
    e.Version = 7;
    EXPECT_EQ(m->CheckVer(e), 1);
    e.Version = 5;
    EXPECT_EQ(m->CheckVer(e), 2);
    e.EName = "unlisted";
    EXPECT_EQ(m->CheckVer(e), 1);
    EXPECT_TRUE(m->ContainsByMD5(a));
    e = a;
    e.MD5 = "ABC";
    EXPECT_FALSE(m->ContainsByMD5(e));
}
