#include "core/util/Utility.h"

#include <chrono>
#include <stdexcept>
#include <system_error>

#include "core/base/GameFrameworkException.h"

namespace GameFramework {
namespace Utility {

// ---- Converter ----

float Converter::ScreenDpi = 0.0f;

namespace {
void CheckDpi() {
    if (Converter::ScreenDpi <= 0.0f) throw GameFrameworkException("You must set screen DPI first.");
}
}  // namespace

float Converter::GetCentimetersFromPixels(float pixels) {
    CheckDpi();
    return InchesToCentimeters * pixels / ScreenDpi;
}

float Converter::GetPixelsFromCentimeters(float centimeters) {
    CheckDpi();
    return CentimetersToInches * centimeters * ScreenDpi;
}

float Converter::GetInchesFromPixels(float pixels) {
    CheckDpi();
    return pixels / ScreenDpi;
}

float Converter::GetPixelsFromInches(float inches) {
    CheckDpi();
    return inches * ScreenDpi;
}

Bytes Converter::GetBytesFromInt(int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    return Bytes{static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
                 static_cast<uint8_t>(u >> 24)};
}

int32_t Converter::GetIntFromBytes(const Bytes& bytes) { return GetIntFromBytes(bytes, 0); }

int32_t Converter::GetIntFromBytes(const Bytes& bytes, int startIndex) {
    if (startIndex < 0 || static_cast<size_t>(startIndex) >= bytes.size())
        throw std::out_of_range("startIndex is outside the array.");
    if (bytes.size() - static_cast<size_t>(startIndex) < 4)
        throw std::out_of_range("Destination array is not long enough to copy all the items in the collection.");
    const uint8_t* p = bytes.data() + startIndex;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

std::string Converter::GetStringFromBytes(const Bytes* bytes) {
    if (!bytes) throw GameFrameworkException("Bytes is invalid.");
    return Encoding::SanitizeUtf8(bytes->data(), bytes->size());
}

Bytes Converter::GetBytesFromString(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string Converter::GetString(const Bytes& bytes) { return Encoding::SanitizeUtf8(bytes.data(), bytes.size()); }

namespace {
void CheckSlice(const Bytes& bytes, int startIndex, int length) {
    if (startIndex < 0) throw std::out_of_range("Non-negative number required. (Parameter 'index')");
    if (length < 0) throw std::out_of_range("Non-negative number required. (Parameter 'count')");
    if (static_cast<size_t>(startIndex) > bytes.size() || static_cast<size_t>(length) > bytes.size() - static_cast<size_t>(startIndex))
        throw std::out_of_range("Index and count must refer to a location within the buffer. (Parameter 'bytes')");
}
}  // namespace

std::string Converter::GetString(const Bytes& bytes, int startIndex, int length) {
    CheckSlice(bytes, startIndex, length);
    return Encoding::SanitizeUtf8(bytes.data() + startIndex, static_cast<size_t>(length));
}

std::string Converter::GetString(const Bytes* bytes, const Encoding* encoding) {
    if (!bytes) throw GameFrameworkException("Value is invalid.");
    if (!encoding) throw GameFrameworkException("Encoding is invalid.");
    return encoding->GetString(bytes->data(), bytes->size());
}

std::string Converter::GetString(const Bytes* bytes, int startIndex, int length, const Encoding* encoding) {
    if (!bytes) throw GameFrameworkException("Value is invalid.");
    if (!encoding) throw GameFrameworkException("Encoding is invalid.");
    CheckSlice(*bytes, startIndex, length);
    return encoding->GetString(bytes->data() + startIndex, static_cast<size_t>(length));
}

// ---- XorMask ----

std::optional<Bytes> XorMask::GetXorBytes(const Bytes* bytes, const Bytes* code, int length) {
    if (!bytes) return std::nullopt;
    if (!code) throw GameFrameworkException("Code is invalid.");
    if (code->empty()) throw GameFrameworkException("Code length is invalid.");
    Bytes result(*bytes);
    size_t count = result.size();
    if (length > 0 && static_cast<size_t>(length) <= result.size()) count = static_cast<size_t>(length);
    const size_t codeLength = code->size();
    for (size_t i = 0, c = 0; i < count; ++i) {
        result[i] ^= (*code)[c];
        if (++c == codeLength) c = 0;
    }
    return result;
}

Bytes XorMask::GetXorBytes(const Bytes& bytes, const Bytes& code, int length) { return *GetXorBytes(&bytes, &code, length); }

std::optional<Bytes> XorMask::GetQuickXorBytes(const Bytes* bytes, const Bytes* code) {
    return GetXorBytes(bytes, code, QuickEncryptLength);
}

Bytes XorMask::GetQuickXorBytes(const Bytes& bytes, const Bytes& code) { return GetXorBytes(bytes, code, QuickEncryptLength); }

// ---- Json ----

std::shared_ptr<Json::IJsonHelper>& Json::Helper() {
    static std::shared_ptr<IJsonHelper> helper;
    return helper;
}

void Json::SetJsonHelper(std::shared_ptr<IJsonHelper> helper) { Helper() = std::move(helper); }

std::string Json::ToJson(const void* object, const std::type_info& type) {
    const auto helper = Helper();
    if (!helper) throw GameFrameworkException("JSON helper is invalid.");
    return helper->ToJson(object, type);
}

std::any Json::ToObject(const std::type_info& type, std::string_view json) {
    const auto helper = Helper();
    if (!helper) throw GameFrameworkException("JSON helper is invalid.");
    return helper->ToObject(type, json);
}

// ---- Path ----

std::string Path::GetRegularPath(std::string_view path) {
    std::string s(path);
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

std::optional<std::string> Path::GetRegularPath(const char* path) {
    if (!path) return std::nullopt;
    return GetRegularPath(std::string_view(path));
}

std::optional<std::string> Path::Combine(std::span<const std::string_view> parts) {
    if (parts.empty()) return std::nullopt;
    std::string result;
    for (std::string_view part : parts) {
        if (part.empty()) continue;
        if (part.front() == '/' || result.empty()) {
            result.assign(part);
        } else {
            if (result.back() != '/') result.push_back('/');
            result.append(part);
        }
    }
    return GetRegularPath(result);
}

std::optional<std::string> Path::GetCombinePath(std::span<const std::string> parts) {
    std::vector<std::string_view> views(parts.begin(), parts.end());
    return Combine(views);
}

std::optional<std::string> Path::GetCombinePath(std::initializer_list<std::string_view> parts) {
    return Combine(std::span<const std::string_view>(parts.begin(), parts.size()));
}

std::optional<std::string> Path::Remote(std::optional<std::string> combined) {
    if (!combined) return std::nullopt;
    if (combined->find("://") != std::string::npos) return combined;
    return "file:///" + *combined;
}

std::optional<std::string> Path::GetRemotePath(std::span<const std::string> parts) { return Remote(GetCombinePath(parts)); }

std::optional<std::string> Path::GetRemotePath(std::initializer_list<std::string_view> parts) {
    return Remote(GetCombinePath(parts));
}

std::string Path::GetResourceNameWithSuffix(std::string_view name) {
    if (name.empty()) throw GameFrameworkException("Resource name is invalid.");
    return Text::Format("{0}.dat", name);
}

std::string Path::GetResourceNameWithCrc32AndSuffix(std::string_view name, int32_t hashCode) {
    if (name.empty()) throw GameFrameworkException("Resource name is invalid.");
    return Text::Format("{0}.{1:x8}.dat", name, hashCode);
}

namespace {

// Removes the folder tree when it holds no file; true when the folder is gone.
bool RemoveEmptyTree(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    if (!fs::is_directory(dir)) return false;
    size_t kept = 0;
    bool hasFile = false;
    std::vector<fs::path> subdirs;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_directory() && !entry.is_symlink())
            subdirs.push_back(entry.path());
        else
            hasFile = true;
    }
    for (const auto& sub : subdirs)
        if (!RemoveEmptyTree(sub)) ++kept;
    if (kept > 0 || hasFile) return false;
    fs::remove(dir);
    return true;
}

}  // namespace

bool Path::RemoveEmptyDirectory(std::string_view directoryName) {
    if (directoryName.empty()) throw GameFrameworkException("Directory name is invalid.");
    try {
        return RemoveEmptyTree(std::filesystem::path(std::string(directoryName)));
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Profiler ----

std::shared_ptr<Profiler::IProfilerHelper>& Profiler::Helper() {
    static std::shared_ptr<IProfilerHelper> helper;
    return helper;
}

void Profiler::SetProfilerHelper(std::shared_ptr<IProfilerHelper> helper) { Helper() = std::move(helper); }

void Profiler::BeginSample(std::string_view name) {
    const auto helper = Helper();
    if (!helper) throw GameFrameworkException("Profiler helper is invalid.");
    helper->BeginSample(name);
}

void Profiler::EndSample() {
    const auto helper = Helper();
    if (!helper) throw GameFrameworkException("Profiler helper is invalid.");
    helper->EndSample();
}

// ---- Random ----

std::mt19937& Random::Generator() {
    static std::mt19937 generator(
        static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

int Random::GetRandom() { return std::uniform_int_distribution<int>(0, 0x7FFFFFFE)(Generator()); }

int Random::GetRandom(int maxValue) {
    if (maxValue < 0) throw std::out_of_range("'maxValue' must be greater than or equal to zero.");
    if (maxValue == 0) return 0;
    return std::uniform_int_distribution<int>(0, maxValue - 1)(Generator());
}

int Random::GetRandom(int minValue, int maxValue) {
    if (minValue > maxValue) throw std::out_of_range("'minValue' cannot be greater than maxValue.");
    if (minValue == maxValue) return minValue;
    return std::uniform_int_distribution<int>(minValue, maxValue - 1)(Generator());
}

double Random::GetRandomDouble() { return std::uniform_real_distribution<double>(0.0, 1.0)(Generator()); }

void Random::GetRandomBytes(std::span<uint8_t> buffer) {
    std::uniform_int_distribution<int> byte(0, 255);
    for (auto& b : buffer) b = static_cast<uint8_t>(byte(Generator()));
}

// ---- Zip ----

std::shared_ptr<Zip::IZipHelper>& Zip::Helper() {
    static std::shared_ptr<IZipHelper> helper;
    return helper;
}

void Zip::SetZipHelper(std::shared_ptr<IZipHelper> helper) { Helper() = std::move(helper); }

Bytes Zip::Compress(const Bytes& bytes) {
    const auto helper = Helper();
    if (!helper) throw GameFrameworkException("Zip helper is invalid.");
    return helper->Compress(bytes);
}

Bytes Zip::Decompress(const Bytes& bytes) {
    const auto helper = Helper();
    if (!helper) throw GameFrameworkException("Zip helper is invalid.");
    return helper->Decompress(bytes);
}

// ---- Platform folder ----

const char* GetPlatformFolderName(Engine::RuntimePlatform platform) {
    switch (platform) {
        case Engine::RuntimePlatform::WeixinMiniGamePlayer: return "WebGL";
        case Engine::RuntimePlatform::Android: return "Android";
        case Engine::RuntimePlatform::IPhonePlayer: return "iOS";
        case Engine::RuntimePlatform::WebGLPlayer: return "WebGL";
        case Engine::RuntimePlatform::OSXPlayer: return "OSX";
        case Engine::RuntimePlatform::WindowsPlayer: return "Windows";
        default: return nullptr;
    }
}

const char* GetPlatformName() { return GetPlatformFolderName(Engine::Application::platform()); }

}  // namespace Utility
}  // namespace GameFramework
