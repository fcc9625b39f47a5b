#pragma once
// Utility: the framework's small general-purpose helpers, one class per theme.
// Argument checks raise GameFrameworkException with a fixed English message;
// failures of the standard library (an index out of range, a bad format) pass to
// the caller as the standard exceptions.
//
// Byte arrays are std::vector<uint8_t>. Where a missing array has its own outcome
// (an error text or a null result), the member takes a pointer (null = missing)
// and a reference overload serves the common case.
#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/util/Encoding.h"
#include "core/util/UtilityText.h"
#include "platform/Application.h"

namespace GameFramework {

// Marks code that should not be profiled; nothing reads it.
struct DontProfileAttribute {};

namespace Utility {

using Bytes = std::vector<uint8_t>;

// Screen units and conversions between numbers, texts and bytes.
class Converter {
public:
    static constexpr float InchesToCentimeters = 2.54f;
    static constexpr float CentimetersToInches = 0.39370078f;

    // Screen dots per inch; 0 until somebody sets it.
    static float ScreenDpi;

    // The four unit conversions raise "You must set screen DPI first." while
    // ScreenDpi is not above 0.
    static float GetCentimetersFromPixels(float pixels);
    static float GetPixelsFromCentimeters(float centimeters);
    static float GetInchesFromPixels(float pixels);
    static float GetPixelsFromInches(float inches);

    // The 4 bytes of the integer, least significant first.
    static Bytes GetBytesFromInt(int32_t value);
    // The integer read least significant byte first; fewer than 4 bytes from
    // startIndex raise std::out_of_range.
    static int32_t GetIntFromBytes(const Bytes& bytes);
    static int32_t GetIntFromBytes(const Bytes& bytes, int startIndex);

    // The UTF-8 text of the bytes; null bytes raise "Bytes is invalid.".
    static std::string GetStringFromBytes(const Bytes* bytes);
    static std::string GetStringFromBytes(const Bytes& bytes) { return GetStringFromBytes(&bytes); }
    // The UTF-8 bytes of the text (no byte-order mark).
    static Bytes GetBytesFromString(std::string_view text);

    static std::string GetString(const Bytes& bytes);
    // A slice; a slice outside the array raises std::out_of_range.
    static std::string GetString(const Bytes& bytes, int startIndex, int length);
    // In the given encoding: null bytes raise "Value is invalid." (tested first), a
    // null encoding "Encoding is invalid.".
    static std::string GetString(const Bytes* bytes, const Encoding* encoding);
    static std::string GetString(const Bytes* bytes, int startIndex, int length, const Encoding* encoding);
    static std::string GetString(const Bytes& bytes, const Encoding& encoding) { return GetString(&bytes, &encoding); }
    static std::string GetString(const Bytes& bytes, int startIndex, int length, const Encoding& encoding) {
        return GetString(&bytes, startIndex, length, &encoding);
    }
};

// XOR masking of bytes with a repeating code.
class XorMask {
public:
    static constexpr int QuickEncryptLength = 220;

    // A copy of the bytes with the first `length` bytes (all of them when length is
    // 0 or less or above the size) XORed with the code, repeated. Applying it twice
    // restores the input. Null bytes give null; a null code raises "Code is
    // invalid.", an empty code "Code length is invalid.".
    static std::optional<Bytes> GetXorBytes(const Bytes* bytes, const Bytes* code, int length);
    static Bytes GetXorBytes(const Bytes& bytes, const Bytes& code, int length);
    static std::optional<Bytes> GetQuickXorBytes(const Bytes* bytes, const Bytes* code);
    static Bytes GetQuickXorBytes(const Bytes& bytes, const Bytes& code);
};

// A replaceable JSON helper. Objects travel as a pointer with their type; a helper
// that reads JSON returns the object in a std::any holding the requested type.
class Json {
public:
    class IJsonHelper {
    public:
        virtual ~IJsonHelper() = default;
        virtual std::string ToJson(const void* object, const std::type_info& type) = 0;
        virtual std::any ToObject(const std::type_info& type, std::string_view json) = 0;
    };

    static void SetJsonHelper(std::shared_ptr<IJsonHelper> helper);

    // Without a helper each raises "JSON helper is invalid.".
    template <class T>
    static std::string ToJson(const T& object) {
        return ToJson(static_cast<const void*>(&object), typeid(T));
    }
    template <class T>
    static Bytes ToJsonData(const T& object) {
        return Converter::GetBytesFromString(ToJson(object));
    }
    template <class T>
    static T ToObject(std::string_view json) {
        return std::any_cast<T>(ToObject(typeid(T), json));
    }
    template <class T>
    static T ToObject(const Bytes& jsonData) {
        return ToObject<T>(Converter::GetStringFromBytes(jsonData));
    }

    static std::string ToJson(const void* object, const std::type_info& type);
    static std::any ToObject(const std::type_info& type, std::string_view json);

private:
    static std::shared_ptr<IJsonHelper>& Helper();
};

// Whether a declared type can hold a null value: chosen from the declared type at
// compile time, never from the value.
class Nullable {
public:
    template <class T>
    static constexpr bool IsNullable(const T&) {
        return false;
    }
    template <class T>
    static constexpr bool IsNullable(const std::optional<T>&) {
        return true;
    }
};

// Path texts and empty-folder removal.
class Path {
public:
    // Every backslash becomes "/"; a null path stays null.
    static std::string GetRegularPath(std::string_view path);
    static std::optional<std::string> GetRegularPath(const char* path);
    // The parts combined from left to right (a "/" is added between two parts when
    // the first does not end with one, an empty part adds nothing, a part that
    // begins with "/" starts the path afresh), then made regular; null for no parts.
    static std::optional<std::string> GetCombinePath(std::span<const std::string> parts);
    static std::optional<std::string> GetCombinePath(std::initializer_list<std::string_view> parts);
    // GetCombinePath, with "file:///" in front unless the result holds "://".
    static std::optional<std::string> GetRemotePath(std::span<const std::string> parts);
    static std::optional<std::string> GetRemotePath(std::initializer_list<std::string_view> parts);
    // "{name}.dat"; an empty name raises "Resource name is invalid.".
    static std::string GetResourceNameWithSuffix(std::string_view name);
    // "{name}.{hashCode:x8}.dat"; same check.
    static std::string GetResourceNameWithCrc32AndSuffix(std::string_view name, int32_t hashCode);
    // Removes the folder when its whole tree holds no file; false when the folder
    // is missing, keeps a file, or the file system fails. An empty name raises
    // "Directory name is invalid.".
    static bool RemoveEmptyDirectory(std::string_view directoryName);

private:
    static std::optional<std::string> Combine(std::span<const std::string_view> parts);
    static std::optional<std::string> Remote(std::optional<std::string> combined);
};

// A replaceable profiler.
class Profiler {
public:
    class IProfilerHelper {
    public:
        virtual ~IProfilerHelper() = default;
        virtual void BeginSample(std::string_view name) = 0;
        virtual void EndSample() = 0;
    };
    static void SetProfilerHelper(std::shared_ptr<IProfilerHelper> helper);
    // Without a helper each raises "Profiler helper is invalid.".
    static void BeginSample(std::string_view name);
    static void EndSample();

private:
    static std::shared_ptr<IProfilerHelper>& Helper();
};

// One shared generator seeded from the clock at first use (main thread).
class Random {
public:
    // [0, 2^31 - 1).
    static int GetRandom();
    // [0, maxValue); a negative maxValue raises std::out_of_range.
    static int GetRandom(int maxValue);
    // [minValue, maxValue) (minValue when they are equal); minValue above maxValue
    // raises std::out_of_range.
    static int GetRandom(int minValue, int maxValue);
    // [0.0, 1.0).
    static double GetRandomDouble();
    static void GetRandomBytes(std::span<uint8_t> buffer);

private:
    static std::mt19937& Generator();
};

// CRC-32 and MD5.
class Verifier {
public:
    // The CRC-32 hash with a table per polynomial (the default table is built once
    // and shared). Feed bytes with HashCore, read the 4 bytes (most significant
    // first) with HashFinal, start again with Initialize; ComputeHash does all three.
    class Crc32 {
    public:
        static constexpr uint32_t DefaultPolynomial = 0xEDB88320u;
        static constexpr uint32_t DefaultSeed = 0xFFFFFFFFu;
        static constexpr int HashSize = 32;

        Crc32();
        Crc32(uint32_t polynomial, uint32_t seed);

        void Initialize();
        void HashCore(const uint8_t* bytes, size_t start, size_t count);
        void HashCore(const Bytes& bytes, int start, int count);
        std::array<uint8_t, 4> HashFinal();
        std::array<uint8_t, 4> ComputeHash(const uint8_t* bytes, size_t count);
        std::array<uint8_t, 4> ComputeHash(const Bytes& bytes) { return ComputeHash(bytes.data(), bytes.size()); }
        // The running CRC value (complemented state) of the bytes fed so far.
        uint32_t Value() const { return ~hash_; }

    private:
        static std::vector<uint32_t> BuildTable(uint32_t polynomial);
        std::shared_ptr<const std::vector<uint32_t>> table_;
        uint32_t seed_;
        uint32_t hash_;
    };

    // The CRC-32 of the bytes, most significant byte first; null bytes give 4 zeros.
    static std::array<uint8_t, 4> GetCrc32(const Bytes* bytes);
    static std::array<uint8_t, 4> GetCrc32(const Bytes& bytes) { return GetCrc32(&bytes); }
    // The same over a file's content; a path with no file gives 4 zeros.
    static std::array<uint8_t, 4> GetCrc32(const std::filesystem::path& filePath);
    // MD5 as 32 lower-case hexadecimal digits.
    static std::string GetMD5(const Bytes& bytes);
    static std::string GetMD5(const uint8_t* bytes, size_t count);
};

// A replaceable compressor.
class Zip {
public:
    class IZipHelper {
    public:
        virtual ~IZipHelper() = default;
        virtual Bytes Compress(const Bytes& bytes) = 0;
        virtual Bytes Decompress(const Bytes& bytes) = 0;
    };
    static void SetZipHelper(std::shared_ptr<IZipHelper> helper);
    // Without a helper each raises "Zip helper is invalid.".
    static Bytes Compress(const Bytes& bytes);
    static Bytes Decompress(const Bytes& bytes);

private:
    static std::shared_ptr<IZipHelper>& Helper();
};

// The platform folder name of a platform, the folder of the bundle layout: "Android",
// "iOS", "WebGL" (also the mini-game player), "OSX", "Windows"; null for any other
// platform (the editors too).
const char* GetPlatformFolderName(Engine::RuntimePlatform platform);
// The platform folder name of the running platform.
const char* GetPlatformName();

}  // namespace Utility
}  // namespace GameFramework
