// The stored forms of package loading read through the module's decryption hook.
//
// A 50 MB bundle in the stream form read to its end through the hook's deciphering
// stream in buffers of the hook's managed read size (1024 bytes), beside plain fread
// of the same plain bytes with a buffer of that size. Target: within 1.3x.
//
// A 100 KB asset of an offset-form bundle of 200 entries (20 MB): the hook's offset
// for the bundle's name, the bundle opened from its file at that offset and the
// asset loaded, beside libzip reading the same entry (zip_source_file_create at the
// offset, zip_fopen, zip_fread). Target: within 1.5x.
//
// Before any timing both sides are checked to give the same bytes. The files are
// made in a temporary folder when the program starts and removed when it ends.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "core/settings/FrameworkSettings.h"
#include "platform/AssetBundle.h"
#include "platform/Log.h"
#include "resources/package/BundleEncryption.h"
#include "resources/package/YOResourcesModule.h"

namespace PackageBench {

namespace fs = std::filesystem;
using GameFramework::YOResourcesModule;

void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "package_bench: cannot write %s\n", path.c_str());
        std::exit(1);
    }
}

struct Files {
    fs::path folder;
    std::string plain;        // the 50 MB of plain bytes
    std::string streamForm;   // the same bytes in the stream form
    std::string offsetForm;   // the 20 MB bundle behind its name's offset
    std::string bundleName = "Data_Level_main";
    uint64_t offset = 0;
    uint64_t archiveSize = 0;
    std::string asset = "a100";   // the asset loaded
    std::string entry = "a/100";  // its archive entry

    Files() {
        Engine::Debug::SetStderrSink(false);
        GameFramework::FrameworkSettings::Set(GameFramework::BundleStoredForm::kStreamKeySetting, "165");
        folder = fs::temp_directory_path() / ("gf_package_bench_" + std::to_string(::getpid()));
        fs::create_directories(folder);
        plain = (folder / "plain.bin").string();
        Write(plain, BenchSupport::Noise(50u * 1024u * 1024u, 7));
        streamForm = (folder / "stream.bundle").string();
        Write(streamForm, GameFramework::FileStreamEncryption::XorEncrypt({"stream", plain}).EncryptedData);

        Engine::BundleWriter w(bundleName);
        for (int i = 0; i < 200; ++i)
            w.Add("assets/bench/level/a" + std::to_string(i) + ".bytes", "bytes",
                  BenchSupport::Noise(100u * 1024u, static_cast<uint32_t>(i + 1)));
        const std::string archive = (folder / "plain.bundle").string();
        const std::vector<uint8_t> built = w.Build();
        archiveSize = built.size();
        Write(archive, built);
        offsetForm = (folder / "offset.bundle").string();
        Write(offsetForm, GameFramework::ZelEncryption::EncryptWithNameOffset({bundleName, archive}).EncryptedData);
        fs::remove(archive);
        offset = YOResourcesModule::DecryptionServices().LoadFromFileOffset({bundleName, offsetForm});
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

const Files& TheFiles() {
    static const Files files;
    return files;
}

// ---- the stream form

// Every byte through the hook's stream in buffers of its managed size; the bytes
// read go to sink when it is given.
uint64_t ReadStreamForm(const Files& f, std::vector<uint8_t>* sink) {
    YOResourcesModule::DecryptionServices hook;
    auto stream = hook.LoadFromStream({"stream", f.streamForm});
    std::vector<uint8_t> buffer(hook.GetManagedReadBufferSize());
    uint64_t total = 0;
    while (const size_t n = stream->Read(buffer.data(), buffer.size())) {
        if (sink) sink->insert(sink->end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
        benchmark::DoNotOptimize(buffer.data());
        total += n;
    }
    return total;
}

uint64_t FreadPlain(const Files& f, std::vector<uint8_t>* sink) {
    std::FILE* file = std::fopen(f.plain.c_str(), "rb");
    if (!file) return 0;
    std::vector<uint8_t> buffer(1024);
    uint64_t total = 0;
    while (const size_t n = std::fread(buffer.data(), 1, buffer.size(), file)) {
        if (sink) sink->insert(sink->end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n));
        benchmark::DoNotOptimize(buffer.data());
        total += n;
    }
    std::fclose(file);
    return total;
}

void BM_PackageStreamForm(benchmark::State& state) {
    const Files& f = TheFiles();
    BenchSupport::Versus(state, "BM_FreadPlain", 1.3);
    {
        std::vector<uint8_t> ours, peer;
        ReadStreamForm(f, &ours);
        FreadPlain(f, &peer);
        if (!BenchSupport::Check(state, !ours.empty() && ours == peer,
                                 "the stream form through the hook gives the plain bytes fread reads"))
            return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(ReadStreamForm(f, nullptr));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 50 * 1024 * 1024);
}

void BM_FreadPlain(benchmark::State& state) {
    const Files& f = TheFiles();
    for (auto _ : state) benchmark::DoNotOptimize(FreadPlain(f, nullptr));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 50 * 1024 * 1024);
}

// ---- the offset form

std::vector<uint8_t> LibzipEntry(const Files& f) {
    zip_error_t err;
    zip_error_init(&err);
    std::vector<uint8_t> out;
    zip_source_t* src = zip_source_file_create(f.offsetForm.c_str(), f.offset, static_cast<zip_int64_t>(f.archiveSize), &err);
    zip_t* za = src ? zip_open_from_source(src, ZIP_RDONLY, &err) : nullptr;
    zip_stat_t st;
    if (za && zip_stat(za, f.entry.c_str(), 0, &st) == 0) {
        out.resize(st.size);
        if (zip_file_t* zf = zip_fopen(za, f.entry.c_str(), 0)) {
            if (zip_fread(zf, out.data(), st.size) != static_cast<zip_int64_t>(st.size)) out.clear();
            zip_fclose(zf);
        }
    }
    if (za) zip_close(za);
    else if (src) zip_source_free(src);
    zip_error_fini(&err);
    return out;
}

// Timed by hand: the hook's offset, the open and the asset load; the unload (freeing
// the bundle) is not part of it.
void BM_PackageOffsetForm(benchmark::State& state) {
    const Files& f = TheFiles();
    BenchSupport::Versus(state, "BM_LibzipAtOffset", 1.5);
    YOResourcesModule::DecryptionServices hook;
    {
        auto bundle = Engine::AssetBundle::LoadFromFile(f.offsetForm, hook.LoadFromFileOffset({f.bundleName, f.offsetForm}));
        auto asset = bundle ? bundle->LoadTextAsset(f.asset) : nullptr;
        const bool same = asset && !asset->bytes().empty() && asset->bytes() == LibzipEntry(f);
        if (bundle) bundle->Unload(true);
        if (!BenchSupport::Check(state, same, "the offset-form asset through the hook is libzip's entry")) return;
    }
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const uint64_t offset = hook.LoadFromFileOffset({f.bundleName, f.offsetForm});
        auto bundle = Engine::AssetBundle::LoadFromFile(f.offsetForm, offset);
        auto asset = bundle->LoadTextAsset(f.asset);
        benchmark::DoNotOptimize(asset->bytes().data());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        bundle->Unload(true);
    }
}

void BM_LibzipAtOffset(benchmark::State& state) {
    const Files& f = TheFiles();
    for (auto _ : state) {
        std::vector<uint8_t> out = LibzipEntry(f);
        benchmark::DoNotOptimize(out.data());
    }
}

BENCHMARK(BM_PackageStreamForm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreadPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PackageOffsetForm)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibzipAtOffset)->Unit(benchmark::kMicrosecond);

}  // namespace PackageBench

GF_BENCHMARK_MAIN()
