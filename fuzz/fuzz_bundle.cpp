// Fuzz target: the bundle container from arbitrary bytes. Each input is opened as
// a bundle (the index, then every listed asset) and as a plain archive (every
// entry), and is also laid over a well-formed bundle (XOR at an offset given by
// its first two bytes), so that damaged real entries reach the inflate and CRC
// paths. The archive limits are set low here and libFuzzer stops at any single
// allocation beyond -malloc_limit_mb (set below unless given): nothing an archive
// records may make the reader allocate beyond its limits.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/AssetBundle.h"
#include "platform/Log.h"
#include "platform/ZipArchive.h"

namespace {
constexpr uint64_t kEntryLimit = uint64_t{16} << 20;

std::vector<uint8_t>& WellFormed() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

void OpenAsBundle(std::vector<uint8_t> bytes) {
    auto bundle = Engine::AssetBundle::LoadFromMemory(std::move(bytes));
    if (!bundle) return;
    for (const std::string& name : bundle->GetAllAssetNames()) bundle->LoadTextAsset(name);
    bundle->mainAsset();
    bundle->Unload(true);
}

void OpenAsArchive(std::vector<uint8_t> bytes) {
    std::string error;
    auto archive = Engine::Zip::Archive::FromMemory(std::move(bytes), error);
    if (!archive) return;
    archive->RecordedBytes();
    std::vector<uint8_t> out;
    for (const std::string& name : archive->Names()) {
        if (archive->Read(name, out, error) && out.size() > kEntryLimit) __builtin_trap();
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The cap on single allocations goes first, so that one given on the command
    // line wins.
    static std::vector<char*> args;
    static char cap[] = "-malloc_limit_mb=64";
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + (args.empty() ? 0 : 1), cap);
    args.push_back(nullptr);
    *argv = args.data();
    *argc = static_cast<int>(args.size() - 1);

    Engine::Debug::SetStderrSink(false);
    Engine::Zip::SetLimits({.maxEntryBytes = kEntryLimit, .maxBundleBytes = 2 * kEntryLimit});
    Engine::BundleWriter writer("data/fuzz");
    writer.AddText("assets/data/config/LevelConfig.json", R"([{"id":1,"speed":2,"pieces":[1,2,3]}])");
    writer.Add("assets/data/raw.bytes", "bytes", std::vector<uint8_t>(300, 7));
    writer.AddText("assets/data/config/AudioConfig.json", std::string(2000, 'a'));
    WellFormed() = writer.Build();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> input(data, data + size);
    OpenAsBundle(input);
    OpenAsArchive(input);
    if (size >= 2) {
        std::vector<uint8_t> patched = WellFormed();
        const size_t offset = (static_cast<size_t>(data[0]) << 8 | data[1]) % patched.size();
        for (size_t i = 2; i < size && offset + i - 2 < patched.size(); ++i) patched[offset + i - 2] ^= data[i];
        OpenAsBundle(patched);
        OpenAsArchive(std::move(patched));
    }
    return 0;
}
