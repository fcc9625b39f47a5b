#pragma once
// A snapshot of the bundle core's loaded bundles for debugging tools, turned into
// UTF-8 JSON by the engine's record JSON utility and back. Dependency rows are not
// marked serializable, so the JSON text leaves them out.
#include <boost/describe.hpp>
#include <cstdint>
#include <string>
#include <vector>

namespace GameFramework {

enum class EStatus : int { None = 0, CheckBundle = 1, Loading = 2, Checking = 3, Success = 4, Fail = 5 };

struct DependBundle {
    static constexpr bool kSerializable = false;
    std::string BundleName;
    int RefCount = 0;
    // 5 (Fail) when the dependency is not loaded.
    int Status = 0;
};
BOOST_DESCRIBE_STRUCT(DependBundle, (), (BundleName, RefCount, Status))

struct DebugProviderInfo {
    std::string BundleName;
    int DependCount = 0;
    std::string SpawnTime;
    int RefCount = 0;
    int Status = 0;
    std::vector<DependBundle> DependBundleInfos;

    // Ordinal order of the bundle names.
    int CompareTo(const DebugProviderInfo& other) const { return Compare(*this, other); }
    static int Compare(const DebugProviderInfo& a, const DebugProviderInfo& b);
};
BOOST_DESCRIBE_STRUCT(DebugProviderInfo, (), (BundleName, DependCount, SpawnTime, RefCount, Status, DependBundleInfos))

struct DebugReport {
    DebugReport() { ProviderInfos.reserve(1000); }
    std::vector<DebugProviderInfo> ProviderInfos;
    int FrameCount = 0;
    int BundleCount = 0;
    int AssetCount = 0;

    static std::vector<uint8_t> Serialize(const DebugReport& report);
    // A report from the bytes; an empty report when they are no JSON object.
    static DebugReport Deserialize(const std::vector<uint8_t>& bytes);
    // Seconds as the shortest text that reads back as the same single-precision number.
    static std::string SpawnTimeText(float seconds);
};
BOOST_DESCRIBE_STRUCT(DebugReport, (), (ProviderInfos, FrameCount, BundleCount, AssetCount))

}  // namespace GameFramework
