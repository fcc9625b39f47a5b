/*
 * Builds small zip archives in memory, some with records that are wrong on purpose, and checks
 * what Zip::Archive and Zip::ReadEntry make of them. Tests describe entries as RawEntry values,
 * may alter their fields, and let RawZip turn them into bytes that are opened from memory or from
 * a file. Too many entries or a repeated name stop an archive from opening, while an entry that
 * disagrees with its own record fails only when it is read. The size limits are shared by the
 * whole process, so the fixture puts them back after each test.
 */
#include "platform/ZipArchive.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/Log.h"
#include "tests/platform/RawZip.h"
#include "tests/support/TestSupport.h"

using namespace Engine;
using PlatformTest::DeflatedEntry;
using PlatformTest::RawEntry;
using PlatformTest::RawZip;
using PlatformTest::StoredEntry;

namespace {
class ZipArchiveTest : public TestSupport::EngineTest {
protected:
    void TearDown() override {
        // An empty setting brings back the defaults, so a limit lowered in one test cannot make a
        // later one fail.
        Zip::SetLimits({});
        TestSupport::EngineTest::TearDown();
    }
    // For archives that must open. A function returning a value cannot use a fatal assertion, so
    // it may return null and callers assert on the result.
    static std::unique_ptr<Zip::Archive> Open(const std::vector<RawEntry>& entries) {
        std::string error;
        auto archive = Zip::Archive::FromMemory(RawZip(entries), error);
        EXPECT_TRUE(archive) << error;
        return archive;
    }
    // Built from the byte range and not from a C string, so zero bytes survive, as the entry of
    // 100000 zeros needs.
    static std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
};

// 39 bytes long. The byte at index 17 is the 2 of the first speed, which the changed-byte case
// below relies on.
const std::string kText = R"([{"id":1,"speed":2},{"id":2,"speed":3}])";
}  // namespace

TEST_F(ZipArchiveTest, ReadsStoredAndDeflatedEntries) {
    // Long runs compress extremely well, so this also checks that an honest entry with a high
    // ratio is not refused as one that cannot inflate to its recorded size.
    const std::string zeros(100000, '\0');
    auto archive = Open({StoredEntry("a.txt", kText), DeflatedEntry("dir/b.txt", kText), DeflatedEntry("z", zeros),
                         StoredEntry("empty", "")});
    ASSERT_TRUE(archive);
    // Names come in the order the entries were written, not sorted: z stands before empty.
    EXPECT_EQ(archive->Names(), (std::vector<std::string>{"a.txt", "dir/b.txt", "z", "empty"}));
    // Counts sizes after inflating: 2 * 39 + 100000 = 100078, with the empty entry adding nothing.
    EXPECT_EQ(archive->RecordedBytes(), 2 * kText.size() + zeros.size());
    EXPECT_TRUE(archive->Has("dir/b.txt"));
    // A lookup needs the whole path; the last part of dir/b.txt alone does not match.
    EXPECT_FALSE(archive->Has("b.txt"));
    std::vector<uint8_t> out;
    std::string error;
    for (const char* name : {"a.txt", "dir/b.txt"}) {
        ASSERT_TRUE(archive->Read(name, out, error)) << name << ": " << error;
        EXPECT_EQ(AsText(out), kText);
    }
    ASSERT_TRUE(archive->Read("z", out, error)) << error;
    EXPECT_EQ(AsText(out), zeros);
    ASSERT_TRUE(archive->Read("empty", out, error)) << error;
    // The same vector held 100000 bytes from the read before, so an empty entry has to clear it.
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(archive->Read("missing", out, error));
    EXPECT_FALSE(error.empty());
}

// Each archive records facts its entry's bytes do not bear out: the read fails
// with a reason before (or instead of) handing out changed bytes.
TEST_F(ZipArchiveTest, EntriesThatDisagreeWithTheirRecordsAreErrors) {
    struct Case {
        const char* what;
        bool deflated;
        // Changes the entry after its data is prepared and before RawZip writes it, so record and
        // bytes disagree in just one respect.
        std::function<void(RawEntry&)> damage;
        // A part of the expected message. An empty string is found in any text, so for that case
        // only the check for a non-empty error counts.
        const char* reason;
    };
    const Case cases[] = {
        {"a small archive recording 4 GiB", true, [](RawEntry& e) { e.size = uint64_t{4} << 30; }, "can inflate to"},
        {"a stored entry recording more than it holds", false, [](RawEntry& e) { e.size += 1; }, "stored as"},
        {"a deflated entry recording fewer bytes than it inflates to", true, [](RawEntry& e) { e.size -= 1; },
         "longer than"},
        {"a deflated entry recording more bytes than it inflates to", true, [](RawEntry& e) { e.size += 1; }, ""},
        {"a deflated entry with another checksum", true, [](RawEntry& e) { e.crc ^= 1; }, "CRC"},
        {"a stored entry with another checksum", false, [](RawEntry& e) { e.crc ^= 0x80000000u; }, "CRC"},
        // "speed":2 becomes "speed":6.
        {"a changed stored byte", false, [](RawEntry& e) { e.stored[17] = '6'; }, "CRC"},
        {"a method other than store and deflate", true, [](RawEntry& e) { e.method = 12; }, "not supported"},
    };
    for (const Case& c : cases) {
        RawEntry entry = c.deflated ? DeflatedEntry("a", kText) : StoredEntry("a", kText);
        c.damage(entry);
        const std::vector<uint8_t> bytes = RawZip({entry});
        // Only the first case. It confirms that the archive claiming 4 GiB really is tiny, so the
        // claim has to be refused from the number of stored bytes.
        if (&c == &cases[0]) {
            EXPECT_LT(bytes.size(), 400u);
        }
        std::string error;
        auto archive = Zip::Archive::FromMemory(bytes, error);
        // Opening must succeed: these faults belong to one entry and must not make the rest of an
        // archive unreachable.
        ASSERT_TRUE(archive) << c.what << ": " << error;
        std::vector<uint8_t> out;
        EXPECT_FALSE(archive->Read("a", out, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_FALSE(error.empty()) << c.what;
        // A failed read leaves no partial output, even where the fault shows only after inflating,
        // as with a wrong checksum.
        EXPECT_TRUE(out.empty()) << c.what;
    }
}

TEST_F(ZipArchiveTest, TheEntryLimitIsASetting) {
    auto archive = Open({DeflatedEntry("a", std::string(5000, 'x'))});
    ASSERT_TRUE(archive);
    std::vector<uint8_t> out;
    std::string error;
    // Set after the archive was opened, so the limit is looked up at each read and not fixed at
    // opening.
    Zip::SetLimits({.maxEntryBytes = 4999});
    EXPECT_FALSE(archive->Read("a", out, error));
    EXPECT_NE(error.find("5000 bytes, beyond the limit of 4999"), std::string::npos) << error;
    // The limit itself is still allowed: 5000 bytes pass at 5000 and fail at 4999. The earlier
    // refusal leaves the archive usable.
    Zip::SetLimits({.maxEntryBytes = 5000});
    EXPECT_TRUE(archive->Read("a", out, error)) << error;
    // Zero keeps the default.
    Zip::SetLimits({.maxEntryBytes = 0, .maxBundleBytes = 7, .maxEntries = 0});
    // Each field is treated alone: the two zeros fall back to their defaults while the 7 between
    // them is taken.
    EXPECT_EQ(Zip::GetLimits().maxEntryBytes, Zip::Limits{}.maxEntryBytes);
    EXPECT_EQ(Zip::GetLimits().maxBundleBytes, 7u);
    EXPECT_EQ(Zip::GetLimits().maxEntries, 65536u);
}

// An archive holding more entries than the entry-count limit is refused at open,
// from memory and from a file alike.
TEST_F(ZipArchiveTest, TheEntryCountLimitIsCheckedAtOpen) {
    const struct {
        uint64_t limit;
        size_t entries;
        const char* reason;  // "" when it opens
    } cases[] = {
        {3, 3, ""},
        {3, 4, "the archive has 4 entries, beyond the limit of 3"},
        {1, 1, ""},
        {1, 2, "the archive has 2 entries, beyond the limit of 1"},
        {0, 200, ""},  // zero: the default of 65536
    };
    const std::string path = root_.str() + "/many.zip";
    for (const auto& c : cases) {
        std::vector<RawEntry> entries;
        // The names e0, e1 and so on must differ, or the archive would be refused for repeating a
        // name before the count could be judged.
        for (size_t i = 0; i < c.entries; ++i) entries.push_back(StoredEntry("e" + std::to_string(i), "x"));
        const std::vector<uint8_t> bytes = RawZip(entries);
        TestSupport::WriteFile(path, std::string(bytes.begin(), bytes.end()));
        // Has to come before the archive is opened, since the count is checked there.
        Zip::SetLimits({.maxEntries = c.limit});
        for (const bool fromFile : {false, true}) {
            std::string error;
            auto archive = fromFile ? Zip::Archive::FromFile(path, error) : Zip::Archive::FromMemory(bytes, error);
            EXPECT_EQ(static_cast<bool>(archive), *c.reason == '\0') << c.limit << " " << c.entries << " " << error;
            // Compares the whole text, so a successful open must also leave the error empty.
            EXPECT_EQ(error, c.reason) << c.limit << " " << c.entries;
        }
    }
}

// Entry names carry no checksum: a name that repeats (a damaged directory) would
// make one entry's lookup find the other's bytes. Such an archive is refused.
TEST_F(ZipArchiveTest, AnArchiveWhoseEntryNamesRepeatIsRefused) {
    // Repeats are tried both side by side and with another entry between them. A trailing slash
    // makes a different name, so a and a/ may stand together.
    const struct {
        std::vector<std::string> names;
        const char* reason;  // "" when it opens
    } cases[] = {
        {{"a", "b", "a"}, "the entry name 'a' repeats"},
        {{"dir/a", "dir/a"}, "the entry name 'dir/a' repeats"},
        {{"a/1", "a/2", "a/2"}, "the entry name 'a/2' repeats"},
        {{"a", "A"}, ""},  // names are case-sensitive
        {{"a", "a/", "dir/a"}, ""},
    };
    for (const auto& c : cases) {
        std::vector<RawEntry> entries;
        // Each entry gets its own text, so entries sharing a name still differ in content.
        for (size_t i = 0; i < c.names.size(); ++i) entries.push_back(StoredEntry(c.names[i], "text " + std::to_string(i)));
        std::string error;
        auto archive = Zip::Archive::FromMemory(RawZip(entries), error);
        EXPECT_EQ(static_cast<bool>(archive), *c.reason == '\0') << c.names[0] << ": " << error;
        EXPECT_EQ(error, c.reason) << c.names[0];
    }
}

TEST_F(ZipArchiveTest, UnreadableArchives) {
    std::string error;
    EXPECT_FALSE(Zip::Archive::FromMemory({}, error));
    EXPECT_FALSE(error.empty());
    // Cleared between the attempts, so that each failure has to give its own reason.
    error.clear();
    // Six bytes are too few for the record that closes a zip file, which takes at least 22.
    EXPECT_FALSE(Zip::Archive::FromMemory({'P', 'K', 5, 6, 0, 0}, error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(Zip::Archive::FromFile(root_.str() + "/missing.zip", error));
    EXPECT_FALSE(error.empty());
}

// The packaged app's archive file: a missing entry is an ordinary miss, a damaged
// one an error line.
TEST_F(ZipArchiveTest, EntriesOfAnArchiveFile) {
    RawEntry damaged = StoredEntry("bad.txt", kText);
    // Only this entry's checksum is wrong; good.txt in the same file must still be readable.
    damaged.crc ^= 1;
    const std::vector<uint8_t> bytes = RawZip({StoredEntry("good.txt", kText), damaged});
    const std::string path = root_.str() + "/app.apk";
    TestSupport::WriteFile(path, std::string(bytes.begin(), bytes.end()));
    TestSupport::WriteFile(root_.str() + "/plain.txt", "no archive");

    LogCapture log;
    std::vector<uint8_t> out;
    ASSERT_TRUE(Zip::ReadEntry(path, "good.txt", out));
    EXPECT_EQ(AsText(out), kText);
    // The log is checked right after this call, before the failing reads, so an error line for a
    // plain miss would be noticed.
    EXPECT_FALSE(Zip::ReadEntry(path, "missing.txt", out));
    EXPECT_TRUE(log.Lines(LogType::Error).empty());
    EXPECT_FALSE(Zip::ReadEntry(path, "bad.txt", out));
    EXPECT_FALSE(Zip::ReadEntry(root_.str() + "/plain.txt", "good.txt", out));
    const auto errors = log.Lines(LogType::Error);
    // Fatal because both lines are indexed below. They stand in the order of the two failing
    // reads.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("bad.txt"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("plain.txt"), std::string::npos) << errors[1];
}
