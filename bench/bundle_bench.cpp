// Opening a bundle and loading one asset, from a file at offset 512 (the header
// form) and from memory, for a small bundle (3 assets, 4 KB) and a large one (200
// entries, 20 MB, loading a 100 KB asset), beside libzip reading the same entry
// from the same bytes (zip_source_file_create at 512 or zip_source_buffer_create,
// zip_fopen, zip_fread). Targets: within 1.5x of libzip on the large bundle, 2x on
// the small one.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/AssetBundle.h"
#include "platform/Log.h"

namespace {

struct Fixture {
    std::vector<uint8_t> bytes;  // the bundle archive
    std::string file;            // 512 header bytes, then the archive
    std::string asset;           // the asset to load
    std::string entry;           // its archive entry
};

// Bytes that do not compress (a fixed pseudo-random sequence).
std::vector<uint8_t> Noise(size_t n, uint32_t seed) {
    std::vector<uint8_t> out(n);
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<uint8_t>(x);
    }
    return out;
}

Fixture Make(const std::string& name, int entries, size_t entrySize, size_t assetSize) {
    Engine::BundleWriter w(name);
    for (int i = 0; i < entries; ++i) {
        const bool target = i == entries / 2;
        w.Add("assets/bench/" + name + "/a" + std::to_string(i) + ".bytes", "bytes",
              Noise(target ? assetSize : entrySize, static_cast<uint32_t>(i + 1)));
    }
    Fixture f;
    f.bytes = w.Build();
    f.asset = "a" + std::to_string(entries / 2);
    f.entry = "a/" + std::to_string(entries / 2);
    f.file = (std::filesystem::temp_directory_path() / ("gf_bundle_bench_" + name)).string();
    std::ofstream out(f.file, std::ios::binary | std::ios::trunc);
    const std::vector<uint8_t> header(512, 0x5a);
    out.write(reinterpret_cast<const char*>(header.data()), 512);
    out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
    return f;
}

const Fixture& Small() {
    static const Fixture f = Make("small", 3, 1365, 1366);
    return f;
}
const Fixture& Large() {
    static const Fixture f = Make("large", 200, 100 * 1024, 100 * 1024);
    return f;
}
const Fixture& Of(const benchmark::State& state) { return state.range(0) ? Large() : Small(); }

void Quiet() { Engine::Debug::SetStderrSink(false); }

// Timed by hand: the open and the asset load; making the bytes to hand over and
// unloading (freeing them) are not part of it.
void BM_BundleFromFileAt512(benchmark::State& state) {
    Quiet();
    const Fixture& f = Of(state);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        auto bundle = Engine::AssetBundle::LoadFromFile(f.file, 512);
        auto asset = bundle->LoadTextAsset(f.asset);
        benchmark::DoNotOptimize(asset->bytes().data());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        bundle->Unload(true);
    }
}

void BM_BundleFromMemory(benchmark::State& state) {
    Quiet();
    const Fixture& f = Of(state);
    for (auto _ : state) {
        std::vector<uint8_t> copy = f.bytes;
        const auto t0 = std::chrono::steady_clock::now();
        auto bundle = Engine::AssetBundle::LoadFromMemory(std::move(copy));
        auto asset = bundle->LoadTextAsset(f.asset);
        benchmark::DoNotOptimize(asset->bytes().data());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        bundle->Unload(true);
    }
}

// libzip alone: open the source, read the one entry.
void ReadWithLibzip(zip_source_t* src, const std::string& entry, std::vector<uint8_t>& out) {
    zip_error_t err;
    zip_error_init(&err);
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &err);
    zip_stat_t st;
    zip_stat(za, entry.c_str(), 0, &st);
    out.resize(st.size);
    zip_file_t* zf = zip_fopen(za, entry.c_str(), 0);
    zip_fread(zf, out.data(), st.size);
    zip_fclose(zf);
    zip_close(za);
    zip_error_fini(&err);
}

// The libzip loop over a source made by makeSource(fixture, error).
template <class MakeSource>
void LibzipLoop(benchmark::State& state, MakeSource makeSource) {
    const Fixture& f = Of(state);
    std::vector<uint8_t> out;
    for (auto _ : state) {
        zip_error_t err;
        zip_error_init(&err);
        ReadWithLibzip(makeSource(f, err), f.entry, out);
        benchmark::DoNotOptimize(out.data());
        zip_error_fini(&err);
    }
}

void BM_LibzipFromFileAt512(benchmark::State& state) {
    LibzipLoop(state, [](const Fixture& f, zip_error_t& err) {
        return zip_source_file_create(f.file.c_str(), 512, static_cast<zip_int64_t>(f.bytes.size()), &err);
    });
}

void BM_LibzipFromMemory(benchmark::State& state) {
    LibzipLoop(state, [](const Fixture& f, zip_error_t& err) {
        return zip_source_buffer_create(f.bytes.data(), f.bytes.size(), 0, &err);
    });
}

}  // namespace

// Argument 0: the small bundle, 1: the large one.
BENCHMARK(BM_BundleFromFileAt512)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibzipFromFileAt512)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BundleFromMemory)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibzipFromMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
