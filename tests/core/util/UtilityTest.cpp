// Converter, XorMask, the helper hooks, Path, Random and Verifier of Utility.
#include "core/util/Utility.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "tests/support/TestSupport.h"

namespace GameFramework {
namespace {

using namespace Utility;
namespace fs = std::filesystem;

// Runs f and returns the message of the GameFrameworkException it raised ("" if none).
template <class F>
std::string FrameworkError(F&& f) {
    // Only GameFrameworkException is caught here. An exception of another type passes through and
    // fails the calling test, so a comparison with a message also checks the exception type.
    try {
        f();
    } catch (const GameFrameworkException& e) {
        return e.what();
    }
    return "";
}

// Converter::ScreenDpi is static state shared by the whole test program. The reset to 0 after each
// test of this fixture puts it back to the value that counts as "not set", so a DPI of 96 set in
// one test cannot reach the next.
class ConverterTest : public ::testing::Test {
protected:
    void TearDown() override { Converter::ScreenDpi = 0.0f; }
};

TEST_F(ConverterTest, ScreenUnitsNeedADpi) {
    Converter::ScreenDpi = 0.0f;
    EXPECT_EQ(FrameworkError([] { Converter::GetCentimetersFromPixels(96); }), "You must set screen DPI first.");
    EXPECT_EQ(FrameworkError([] { Converter::GetPixelsFromInches(1); }), "You must set screen DPI first.");
    // A negative DPI is refused with the same message as 0, so a usable value has to be above
    // zero.
    Converter::ScreenDpi = -5.0f;
    EXPECT_EQ(FrameworkError([] { Converter::GetInchesFromPixels(1); }), "You must set screen DPI first.");
    Converter::ScreenDpi = 96.0f;
    // At 96 DPI, 96 pixels are one inch and so 2.54 cm, and 48 pixels are half an inch. The
    // comparisons allow for float rounding.
    EXPECT_FLOAT_EQ(Converter::GetCentimetersFromPixels(96), 2.54f);
    EXPECT_FLOAT_EQ(Converter::GetPixelsFromCentimeters(2.54f), 96.0f);
    EXPECT_FLOAT_EQ(Converter::GetInchesFromPixels(48), 0.5f);
    EXPECT_FLOAT_EQ(Converter::GetPixelsFromInches(2), 192.0f);
}

TEST_F(ConverterTest, IntegersAndBytes) {
    // The lowest byte comes first: 0x01020304 becomes 4, 3, 2, 1.
    EXPECT_EQ(Converter::GetBytesFromInt(0x01020304), (Bytes{4, 3, 2, 1}));
    EXPECT_EQ(Converter::GetBytesFromInt(-1), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(Converter::GetIntFromBytes(Bytes{4, 3, 2, 1}), 0x01020304);
    // The second argument is the start index. Skipping the 9 leaves FE FF FF FF, which read lowest
    // byte first is 0xFFFFFFFE, or -2.
    EXPECT_EQ(Converter::GetIntFromBytes(Bytes{9, 0xFE, 0xFF, 0xFF, 0xFF}, 1), -2);
    EXPECT_THROW(Converter::GetIntFromBytes(Bytes{1, 2, 3}), std::out_of_range);
    // Four bytes have to remain from the start index on. Starting at 1 in a four-byte array would
    // need index 4, which does not exist, and a negative start is refused as well.
    EXPECT_THROW(Converter::GetIntFromBytes(Bytes{1, 2, 3, 4}, 1), std::out_of_range);
    EXPECT_THROW(Converter::GetIntFromBytes(Bytes{1, 2, 3, 4}, -1), std::out_of_range);
}

// Offsets and counts are in bytes, not characters. The accented letter takes two bytes, so "héllo"
// has six, and bytes 1 and 2 together give "é". The literal for the replacement character is split
// before the b because a hex escape takes in every hex digit that follows, and b is one.
TEST_F(ConverterTest, TextsAndBytes) {
    const Bytes hello = Converter::GetBytesFromString("héllo");
    EXPECT_EQ(hello.size(), 6u);  // UTF-8, no byte-order mark
    EXPECT_EQ(Converter::GetStringFromBytes(hello), "héllo");
    EXPECT_EQ(Converter::GetString(hello, 1, 2), "é");
    // Start 5 plus count 2 would end at 7, beyond the six bytes. The range is refused, not
    // shortened.
    EXPECT_THROW(Converter::GetString(hello, 5, 2), std::out_of_range);
    // Bytes that are not UTF-8 become U+FFFD.
    EXPECT_EQ(Converter::GetString(Bytes{'a', 0xFF, 'b'}), "a\xEF\xBF\xBD" "b");
    // The null pointer has a declared type so that the call picks the overload taking a pointer to
    // Bytes.
    const Bytes* none = nullptr;
    EXPECT_EQ(FrameworkError([&] { Converter::GetStringFromBytes(none); }), "Bytes is invalid.");
    // The bytes are checked before the encoding.
    EXPECT_EQ(FrameworkError([&] { Converter::GetString(none, nullptr); }), "Value is invalid.");
    EXPECT_EQ(FrameworkError([&] { Converter::GetString(&hello, nullptr); }), "Encoding is invalid.");
    EXPECT_EQ(FrameworkError([&] { Converter::GetString(&hello, 0, 1, nullptr); }), "Encoding is invalid.");
    // UTF-16 with the low byte first: 0x2C, 0x4E is U+4E2C, which is E4 B8 AC in UTF-8.
    const Bytes utf16 = {'H', 0, 'i', 0, 0x2C, 0x4E};  // "Hi丬"
    EXPECT_EQ(Converter::GetString(utf16, Encoding::Unicode()), "Hi\xE4\xB8\xAC");
    // The count of 2 means two bytes, which is a single UTF-16 character.
    EXPECT_EQ(Converter::GetString(utf16, 0, 2, Encoding::Unicode()), "H");
    // The ASCII decoder puts a question mark for a byte above 0x7F, unlike the UTF-8 path above,
    // which puts U+FFFD.
    EXPECT_EQ(Converter::GetString(Bytes{'o', 'k', 0xC3}, Encoding::ASCII()), "ok?");
}

TEST(XorMaskTest, MasksTheCountedBytes) {
    // The code is shorter than the data, so it repeats: bytes 0, 2 and 4 meet 0xFF, bytes 1 and 3
    // meet 0x0F. For example 3 ^ 0xFF is 0xFC and 4 ^ 0x0F is 0x0B.
    const Bytes data = {1, 2, 3, 4, 5};
    const Bytes code = {0xFF, 0x0F};
    struct Case {
        int length;
        Bytes expected;
    };
    const Case cases[] = {
        {0, {0xFE, 0x0D, 0xFC, 0x0B, 0xFA}},   // whole input
        {-3, {0xFE, 0x0D, 0xFC, 0x0B, 0xFA}},  // whole input
        {9, {0xFE, 0x0D, 0xFC, 0x0B, 0xFA}},   // longer than the input: whole input
        {2, {0xFE, 0x0D, 3, 4, 5}},            // only bytes 0 and 1
    };
    for (const auto& c : cases) {
        const Bytes masked = XorMask::GetXorBytes(data, code, c.length);
        EXPECT_EQ(masked, c.expected) << c.length;
        // XOR undoes itself, but only with the same code and the same length. With a different
        // length some bytes would be masked just once.
        EXPECT_EQ(XorMask::GetXorBytes(masked, code, c.length), data) << "twice restores, length " << c.length;
    }
    EXPECT_EQ(XorMask::GetXorBytes(data, Bytes{0x80}, 0), (Bytes{0x81, 0x82, 0x83, 0x84, 0x85}));
    EXPECT_EQ(data, (Bytes{1, 2, 3, 4, 5}));  // the input is never changed
}

TEST(XorMaskTest, QuickMaskCoversTheFirst220Bytes) {
    // With zero input the output shows the mask itself, so the edge is plain to see: index 219
    // still holds 0x5A and index 220 is untouched. The result must keep the full 300 bytes, since
    // the loop reads them all.
    const Bytes data(300, 0x00);
    const Bytes masked = XorMask::GetQuickXorBytes(data, Bytes{0x5A});
    for (size_t i = 0; i < data.size(); ++i) EXPECT_EQ(masked[i], i < 220 ? 0x5A : 0x00) << i;
}

TEST(XorMaskTest, MissingArguments) {
    const Bytes data = {1};
    const Bytes empty;
    // Null bytes are not an error and give an empty optional. A null code and an empty code both
    // raise, with different messages. The call with two nulls returns empty without raising, which
    // settles the order of the checks.
    EXPECT_FALSE(XorMask::GetXorBytes(nullptr, &data, 0).has_value());
    EXPECT_FALSE(XorMask::GetQuickXorBytes(nullptr, nullptr).has_value());  // bytes are checked first
    EXPECT_EQ(FrameworkError([&] { XorMask::GetXorBytes(&data, nullptr, 0); }), "Code is invalid.");
    EXPECT_EQ(FrameworkError([&] { XorMask::GetXorBytes(&data, &empty, 0); }), "Code length is invalid.");
}

struct JsonRecord {
    int value = 0;
};

// The helper interface is type-erased: the object arrives as a void pointer with its type_info,
// and results travel back in a std::any. The cast in ToJson is valid only for a JsonRecord, which
// is the type the expectations look for.
class FakeJsonHelper : public Json::IJsonHelper {
public:
    std::string ToJson(const void* object, const std::type_info& type) override {
        EXPECT_EQ(type, typeid(JsonRecord));
        return "{\"value\":" + std::to_string(static_cast<const JsonRecord*>(object)->value) + "}";
    }
    std::any ToObject(const std::type_info& type, std::string_view json) override {
        EXPECT_EQ(type, typeid(JsonRecord));
        // The value is the length of the JSON text, so the caller can tell that its text arrived
        // whole: "abcd" comes back as 4.
        return JsonRecord{static_cast<int>(json.size())};
    }
};

// One object serves two interfaces, so a single shared_ptr can be registered with both Profiler
// and Zip.
class RecordingHelpers : public Profiler::IProfilerHelper, public Zip::IZipHelper {
public:
    void BeginSample(std::string_view name) override { calls.push_back("begin " + std::string(name)); }
    void EndSample() override { calls.push_back("end"); }
    // Compress reverses its input and Decompress keeps just the first byte. The two results
    // differ, so a call sent to the wrong method would show. Decompress needs at least one byte of
    // input here.
    Bytes Compress(const Bytes& b) override { return Bytes(b.rbegin(), b.rend()); }
    Bytes Decompress(const Bytes& b) override { return Bytes(b.begin(), b.begin() + 1); }
    std::vector<std::string> calls;
};

TEST(HelperHooksTest, WithoutHelpersEveryCallFails) {
    // The helpers are kept between calls and shared by all tests, so they are cleared before the
    // missing-helper errors are checked.
    Json::SetJsonHelper(nullptr);
    Profiler::SetProfilerHelper(nullptr);
    Zip::SetZipHelper(nullptr);
    // The overloads for text and for bytes both appear for ToObject, as each has to report the
    // missing helper itself or through the other.
    const std::pair<std::string, std::function<void()>> calls[] = {
        {"JSON helper is invalid.", [] { Json::ToJson(JsonRecord{}); }},
        {"JSON helper is invalid.", [] { Json::ToJsonData(JsonRecord{}); }},
        {"JSON helper is invalid.", [] { Json::ToObject<JsonRecord>("{}"); }},
        {"JSON helper is invalid.", [] { Json::ToObject<JsonRecord>(Bytes{'{', '}'}); }},
        {"Profiler helper is invalid.", [] { Profiler::BeginSample("x"); }},
        {"Profiler helper is invalid.", [] { Profiler::EndSample(); }},
        {"Zip helper is invalid.", [] { Zip::Compress(Bytes{1}); }},
        {"Zip helper is invalid.", [] { Zip::Decompress(Bytes{1}); }},
    };
    for (const auto& [message, call] : calls) EXPECT_EQ(FrameworkError(call), message);
}

TEST(HelperHooksTest, CallsReachTheHelpers) {
    // Json is used through its typed front end: 12 is turned into text by the fake helper, and
    // ToJsonData must yield the UTF-8 bytes of the same text that ToJson would return.
    Json::SetJsonHelper(std::make_shared<FakeJsonHelper>());
    EXPECT_EQ(Json::ToJson(JsonRecord{12}), "{\"value\":12}");
    EXPECT_EQ(Json::ToJsonData(JsonRecord{3}), Converter::GetBytesFromString("{\"value\":3}"));
    EXPECT_EQ(Json::ToObject<JsonRecord>("abcd").value, 4);
    EXPECT_EQ(Json::ToObject<JsonRecord>(Bytes{'a', 'b'}).value, 2);
    // Clearing the helper keeps the fake from answering calls in later tests. The same is done for
    // Profiler and Zip below.
    Json::SetJsonHelper(nullptr);

    // The local shared_ptr is the test's own handle on the object, through which the recorded
    // calls are read after registration.
    auto helper = std::make_shared<RecordingHelpers>();
    Profiler::SetProfilerHelper(helper);
    Zip::SetZipHelper(helper);
    Profiler::BeginSample("frame");
    Profiler::EndSample();
    EXPECT_EQ(helper->calls, (std::vector<std::string>{"begin frame", "end"}));
    EXPECT_EQ(Zip::Compress(Bytes{1, 2, 3}), (Bytes{3, 2, 1}));
    EXPECT_EQ(Zip::Decompress(Bytes{7, 8}), (Bytes{7}));
    Profiler::SetProfilerHelper(nullptr);
    Zip::SetZipHelper(nullptr);
}

// The checks run at compile time and the body does nothing at run time. An empty and a filled
// optional give the same answer because the type decides, not the content.
TEST(NullableTest, ChosenFromTheDeclaredType) {
    static_assert(!Nullable::IsNullable(5));
    static_assert(Nullable::IsNullable(std::optional<int>{}));
    static_assert(Nullable::IsNullable(std::optional<int>{4}));
}

TEST(PathTest, RegularAndCombinedPaths) {
    EXPECT_EQ(Path::GetRegularPath("a\\b\\c.txt"), "a/b/c.txt");
    const char* nullPath = nullptr;
    // A null path gives an empty optional, not an exception.
    EXPECT_FALSE(Path::GetRegularPath(nullPath).has_value());
    struct Case {
        std::vector<std::string> parts;
        std::optional<std::string> combined;
        std::optional<std::string> remote;
    };
    const Case cases[] = {
        {{}, std::nullopt, std::nullopt},
        {{"a", "b", "c.txt"}, "a/b/c.txt", "file:///a/b/c.txt"},
        {{"a/", "b"}, "a/b", "file:///a/b"},
        {{"a", "", "b"}, "a/b", "file:///a/b"},
        {{"a", "/root", "x"}, "/root/x", "file:////root/x"},
        {{"dir\\sub", "f"}, "dir/sub/f", "file:///dir/sub/f"},
        {{"http://host/res", "a.bundle"}, "http://host/res/a.bundle", "http://host/res/a.bundle"},
        {{"jar:file:///data/app.apk!/assets"}, "jar:file:///data/app.apk!/assets", "jar:file:///data/app.apk!/assets"},
    };
    for (const auto& c : cases) {
        // The label reads parts[0] only when there is one, because the first case has no parts.
        EXPECT_EQ(Path::GetCombinePath(c.parts), c.combined) << (c.parts.empty() ? "<none>" : c.parts[0]);
        EXPECT_EQ(Path::GetRemotePath(c.parts), c.remote) << (c.parts.empty() ? "<none>" : c.parts[0]);
    }
    EXPECT_EQ(Path::GetCombinePath({"x", "y"}), "x/y");
}

TEST(PathTest, ResourceNames) {
    EXPECT_EQ(Path::GetResourceNameWithSuffix("ui/main"), "ui/main.dat");
    // The checksum stands between name and suffix as eight lowercase hex digits, padded with
    // zeros: 255 becomes 000000ff. A negative value is written as its 32-bit pattern, so -1
    // becomes ffffffff.
    EXPECT_EQ(Path::GetResourceNameWithCrc32AndSuffix("ui/main", 255), "ui/main.000000ff.dat");
    EXPECT_EQ(Path::GetResourceNameWithCrc32AndSuffix("ui/main", -1), "ui/main.ffffffff.dat");
    EXPECT_EQ(FrameworkError([] { Path::GetResourceNameWithSuffix(""); }), "Resource name is invalid.");
    EXPECT_EQ(FrameworkError([] { Path::GetResourceNameWithCrc32AndSuffix("", 1); }), "Resource name is invalid.");
}

TEST(PathTest, RemoveEmptyDirectory) {
    TestSupport::TempDir tmp;
    const fs::path root = tmp.path() / "root";
    // Folder a holds nothing but the empty folder b. It can only go if its subfolders are removed
    // before it is judged empty.
    fs::create_directories(root / "a" / "b");
    fs::create_directories(root / "c");
    EXPECT_TRUE(Path::RemoveEmptyDirectory((root).string()));
    EXPECT_FALSE(fs::exists(root));

    // One file keeps every folder on its path; empty side folders go.
    fs::create_directories(root / "keep" / "deep");
    fs::create_directories(root / "empty" / "x");
    TestSupport::WriteFile(root / "keep" / "deep" / "f.txt", "1");
    // The result tells whether the named folder itself is gone. It is false here although the
    // empty side folders were deleted on the way.
    EXPECT_FALSE(Path::RemoveEmptyDirectory(root.string()));
    EXPECT_TRUE(fs::exists(root / "keep" / "deep" / "f.txt"));
    EXPECT_FALSE(fs::exists(root / "empty"));

    // A folder that does not exist gives false, while an empty name raises.
    EXPECT_FALSE(Path::RemoveEmptyDirectory((tmp.path() / "missing").string()));
    EXPECT_EQ(FrameworkError([] { Path::RemoveEmptyDirectory(""); }), "Directory name is invalid.");
}

TEST(UtilityRandomTest, RangesAndErrors) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The lower bound is included and the upper bound is not, so 3 and 6 allow 3, 4 and 5.
        // With 2000 draws, missing one of the three is practically impossible, which lets the set
        // be compared exactly.
        const int v = Utility::Random::GetRandom(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        seen.insert(v);
        const int w = Utility::Random::GetRandom(4);
        ASSERT_GE(w, 0);
        ASSERT_LT(w, 4);
        const double d = Utility::Random::GetRandomDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        ASSERT_GE(Utility::Random::GetRandom(), 0);
    }
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    // Equal bounds are allowed and return that bound, even though the range is empty. Only a
    // maximum below the minimum raises.
    EXPECT_EQ(Utility::Random::GetRandom(7, 7), 7);
    EXPECT_EQ(Utility::Random::GetRandom(0), 0);
    EXPECT_THROW(Utility::Random::GetRandom(-1), std::out_of_range);
    EXPECT_THROW(Utility::Random::GetRandom(5, 4), std::out_of_range);
    Bytes buffer(64, 0);
    Utility::Random::GetRandomBytes(buffer);
    EXPECT_NE(buffer, Bytes(64, 0));
}

TEST(VerifierTest, Crc32CheckValueAndByteOrder) {
    const Bytes check = Converter::GetBytesFromString("123456789");
    // 0xCBF43926, most significant byte first.
    EXPECT_EQ(Verifier::GetCrc32(check), (std::array<uint8_t, 4>{0xCB, 0xF4, 0x39, 0x26}));
    EXPECT_EQ(Verifier::GetCrc32(nullptr), (std::array<uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Verifier::GetCrc32(Bytes{}), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST(VerifierTest, Crc32AgreesWithZlib) {
    std::vector<Bytes> inputs = {Bytes{}, Bytes{0}, Bytes{0xFF}, Converter::GetBytesFromString("The quick brown fox")};
    Bytes ramp(100000);
    // The term i * 31 alone would repeat every 256 bytes. The shifted term adds one more every 128
    // bytes, which stretches the pattern to 32768 bytes.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i * 31 + (i >> 7));
    inputs.push_back(ramp);
    for (const Bytes& in : inputs) {
        const uLong expected = crc32(0L, in.data(), static_cast<uInt>(in.size()));
        const auto got = Verifier::GetCrc32(in);
        // The four bytes are joined again, first byte highest. They are widened to uint32_t before
        // shifting, as a byte of 0x80 or more shifted by 24 would not fit a signed int.
        const uint32_t value = (uint32_t{got[0]} << 24) | (uint32_t{got[1]} << 16) | (uint32_t{got[2]} << 8) | got[3];
        EXPECT_EQ(value, static_cast<uint32_t>(expected)) << "size " << in.size();
    }
}

TEST(VerifierTest, Crc32ClassInPieces) {
    const Bytes data = Converter::GetBytesFromString("123456789");
    Verifier::Crc32 crc;
    // The arguments are start and count: bytes 0 to 3, then 4 to 8. The object carries its state
    // from one call to the next, so the pieces must be fed in order to match the hash of the
    // whole.
    crc.HashCore(data, 0, 4);
    crc.HashCore(data, 4, 5);
    EXPECT_EQ(crc.HashFinal(), (std::array<uint8_t, 4>{0xCB, 0xF4, 0x39, 0x26}));
    // ComputeHash starts afresh afterwards.
    crc.Initialize();
    EXPECT_EQ(crc.ComputeHash(data), (std::array<uint8_t, 4>{0xCB, 0xF4, 0x39, 0x26}));
    EXPECT_EQ(crc.ComputeHash(data), (std::array<uint8_t, 4>{0xCB, 0xF4, 0x39, 0x26}));
    // Start 5 plus count 5 is 10, one more than the nine bytes available.
    EXPECT_THROW(crc.HashCore(data, 5, 5), std::out_of_range);
    // The reflected Castagnoli polynomial gives the CRC-32C check value 0xE3069283.
    Verifier::Crc32 crc32c(0x82F63B78u, 0xFFFFFFFFu);
    EXPECT_EQ(crc32c.ComputeHash(data), (std::array<uint8_t, 4>{0xE3, 0x06, 0x92, 0x83}));
    // Another seed changes the result; seed 0 is the plain (non-inverted-start) CRC.
    Verifier::Crc32 seeded(Verifier::Crc32::DefaultPolynomial, 0);
    EXPECT_NE(seeded.ComputeHash(data), crc.ComputeHash(data));
}

TEST(VerifierTest, Crc32OfFiles) {
    TestSupport::TempDir tmp;
    const fs::path file = tmp.path() / "check.txt";
    TestSupport::WriteFile(file, "123456789");
    // An fs::path selects the overload that hashes the content of the file. A missing file raises
    // nothing and gives four zero bytes, the same result as for empty input, so the value alone
    // does not tell the two apart.
    EXPECT_EQ(Verifier::GetCrc32(file), (std::array<uint8_t, 4>{0xCB, 0xF4, 0x39, 0x26}));
    EXPECT_EQ(Verifier::GetCrc32(tmp.path() / "missing.txt"), (std::array<uint8_t, 4>{0, 0, 0, 0}));
}

TEST(VerifierTest, Md5) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
    };
    // The digest is returned as text of 32 lowercase hex digits, so the comparison is sensitive to
    // case.
    for (const auto& [in, digest] : cases) EXPECT_EQ(Verifier::GetMD5(Converter::GetBytesFromString(in)), digest) << in;
}

}  // namespace
}  // namespace GameFramework
