// Opening a bundle and loading one asset, from a file at offset 512 (the header
// form) and from memory, for a small bundle (3 assets, 4 KB) and a large one (200
// entries, 20 MB, loading a 100 KB asset), beside libzip reading the same entry
// from the same bytes (zip_source_file_create at 512 or zip_source_buffer_create,
// zip_fopen, zip_fread). Targets: within 1.5x of libzip on the large bundle, 2x on
// the small one.
//
// Loading every asset of bundles of 100, 1,000 and 10,000 tiny entries from a file
// (open, then each asset by its bare name), beside libzip opening the same file and
// reading every entry (zip_name_locate, zip_fopen_index, zip_fread):
// BM_BundleLoadAll/N against BM_LibzipLoadAll/N, within 1.5x at every size. Before
// any timing both are checked to read the same bytes for every entry; the program
// exits with status 1 and a message when they do not.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "platform/AssetBundle.h"
#include "platform/Log.h"
#include "tests/support/CountingAllocator.h"

namespace {

struct Fixture {
    std::vector<uint8_t> bytes;  // the bundle archive
    std::string file;            // 512 header bytes, then the archive
    std::string asset;           // the asset to load
    std::string entry;           // its archive entry
};

Fixture Make(const std::string& name, int entries, size_t entrySize, size_t assetSize) {
    Engine::BundleWriter w(name);
    for (int i = 0; i < entries; ++i) {
        const bool target = i == entries / 2;
        w.Add("assets/bench/" + name + "/a" + std::to_string(i) + ".bytes", "bytes",
              BenchSupport::Noise(target ? assetSize : entrySize, static_cast<uint32_t>(i + 1)));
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

std::vector<uint8_t> LibzipEntry(const Fixture& f);

// The asset ours loads is the entry libzip reads.
bool SameAsLibzip(benchmark::State& state, const Fixture& f, const std::shared_ptr<Engine::TextAsset>& asset) {
    return BenchSupport::Check(state, asset && asset->bytes() == LibzipEntry(f),
                               "asset " + f.asset + " differs from libzip's entry " + f.entry);
}

// Timed by hand: the open and the asset load; making the bytes to hand over and
// unloading (freeing them) are not part of it.
void BM_BundleFromFileAt512(benchmark::State& state) {
    Quiet();
    const Fixture& f = Of(state);
    BenchSupport::Versus(state, BenchSupport::Arg("BM_LibzipFromFileAt512", state), state.range(0) ? 1.5 : 2);
    {
        auto bundle = Engine::AssetBundle::LoadFromFile(f.file, 512);
        const bool same = bundle && SameAsLibzip(state, f, bundle->LoadTextAsset(f.asset));
        if (bundle) bundle->Unload(true);
        if (!BenchSupport::Check(state, same, "the bundle at offset 512 gives libzip's entry")) return;
    }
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
    BenchSupport::Versus(state, BenchSupport::Arg("BM_LibzipFromMemory", state), state.range(0) ? 1.5 : 2);
    {
        auto bundle = Engine::AssetBundle::LoadFromMemory(std::vector<uint8_t>(f.bytes));
        const bool same = bundle && SameAsLibzip(state, f, bundle->LoadTextAsset(f.asset));
        if (bundle) bundle->Unload(true);
        if (!BenchSupport::Check(state, same, "the bundle from memory gives libzip's entry")) return;
    }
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

std::vector<uint8_t> LibzipEntry(const Fixture& f) {
    zip_error_t err;
    zip_error_init(&err);
    std::vector<uint8_t> out;
    ReadWithLibzip(zip_source_buffer_create(f.bytes.data(), f.bytes.size(), 0, &err), f.entry, out);
    zip_error_fini(&err);
    return out;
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

// ---- every asset of a bundle of many tiny entries

struct ManyFixture {
    std::string file;                 // the bundle file
    std::vector<std::string> assets;  // bare asset names, in index order
    std::vector<std::string> entries; // their archive entries
};

// N tiny texts of 20 to 40 bytes (a text per asset that names it).
const ManyFixture& Many(int n) {
    static std::map<int, ManyFixture> made;
    auto [it, added] = made.try_emplace(n);
    ManyFixture& f = it->second;
    if (!added) return f;
    Engine::BundleWriter w("many" + std::to_string(n));
    for (int i = 0; i < n; ++i) {
        const std::string name = "t" + std::to_string(i);
        const std::string text = "{\"id\":" + std::to_string(i) + ",\"text\":\"" + std::string(static_cast<size_t>(i % 21), 'x') + "\"}";
        w.AddText("assets/many/" + name + ".txt", text);
        f.assets.push_back(name);
        f.entries.push_back("a/" + std::to_string(i));
    }
    f.file = (std::filesystem::temp_directory_path() / ("gf_bundle_bench_many" + std::to_string(n))).string();
    if (!w.WriteTo(f.file)) {
        std::fprintf(stderr, "bundle_bench: cannot write %s\n", f.file.c_str());
        std::exit(1);
    }
    return f;
}

// Every entry's bytes through libzip, in index order; za stays open.
bool LibzipReadAll(zip_t* za, const ManyFixture& f, std::vector<std::vector<uint8_t>>& out) {
    out.resize(f.entries.size());
    for (size_t i = 0; i < f.entries.size(); ++i) {
        const zip_int64_t index = zip_name_locate(za, f.entries[i].c_str(), 0);
        zip_stat_t st;
        if (index < 0 || zip_stat_index(za, static_cast<zip_uint64_t>(index), 0, &st) != 0) return false;
        out[i].resize(st.size);
        zip_file_t* zf = zip_fopen_index(za, static_cast<zip_uint64_t>(index), 0);
        if (!zf) return false;
        const zip_int64_t got = zip_fread(zf, out[i].data(), st.size);
        zip_fclose(zf);
        if (got != static_cast<zip_int64_t>(st.size)) return false;
    }
    return true;
}

zip_t* LibzipOpen(const ManyFixture& f) {
    int err = 0;
    return zip_open(f.file.c_str(), ZIP_RDONLY, &err);
}

// Both read the same bytes for every entry of every size, or the program ends.
void CheckLoadAllAgree() {
    for (const int n : {100, 1000, 10000}) {
        const ManyFixture& f = Many(n);
        zip_t* za = LibzipOpen(f);
        std::vector<std::vector<uint8_t>> peer;
        const bool peerRead = za && LibzipReadAll(za, f, peer);
        if (za) zip_discard(za);
        auto bundle = Engine::AssetBundle::LoadFromFile(f.file);
        size_t same = 0;
        for (size_t i = 0; bundle && peerRead && i < f.assets.size(); ++i) {
            const auto asset = bundle->LoadTextAsset(f.assets[i]);
            if (!asset || asset->bytes() != peer[i]) {
                std::fprintf(stderr, "bundle_bench: asset %s of the %d-entry bundle differs from libzip's entry %s\n",
                             f.assets[i].c_str(), n, f.entries[i].c_str());
                std::exit(1);
            }
            ++same;
        }
        if (same != f.assets.size()) {
            std::fprintf(stderr, "bundle_bench: the %d-entry bundle could not be read (%s)\n", n,
                         bundle ? "libzip failed" : "the bundle did not open");
            std::exit(1);
        }
        bundle->Unload(true);
    }
}

// Timed by hand: the open and every load; unloading (freeing the assets) is not
// part of it. Peak heap bytes of one round as a counter.
void BM_BundleLoadAll(benchmark::State& state) {
    Quiet();
    const ManyFixture& f = Many(static_cast<int>(state.range(0)));
    BenchSupport::Versus(state, BenchSupport::Arg("BM_LibzipLoadAll", state) + "/manual_time", 1.5);
    long long peak = 0;
    for (auto _ : state) {
        TestSupport::ByteMeter meter;
        const auto t0 = std::chrono::steady_clock::now();
        auto bundle = Engine::AssetBundle::LoadFromFile(f.file);
        for (const std::string& name : f.assets) {
            auto asset = bundle->LoadTextAsset(name);
            benchmark::DoNotOptimize(asset->bytes().data());
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        peak = meter.peak();
        bundle->Unload(true);
    }
    state.counters["peakBytes"] = static_cast<double>(peak);
}

// libzip alone: open the file, locate and read every entry (kept, as the bundle
// keeps its assets); closing is not timed either.
void BM_LibzipLoadAll(benchmark::State& state) {
    const ManyFixture& f = Many(static_cast<int>(state.range(0)));
    long long peak = 0;
    for (auto _ : state) {
        TestSupport::ByteMeter meter;
        std::vector<std::vector<uint8_t>> out;
        const auto t0 = std::chrono::steady_clock::now();
        zip_t* za = LibzipOpen(f);
        LibzipReadAll(za, f, out);
        benchmark::DoNotOptimize(out.data());
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        peak = meter.peak();
        zip_discard(za);
    }
    state.counters["peakBytes"] = static_cast<double>(peak);
}

}  // namespace

// Argument 0: the small bundle, 1: the large one.
BENCHMARK(BM_BundleFromFileAt512)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibzipFromFileAt512)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BundleFromMemory)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibzipFromMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BundleLoadAll)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibzipLoadAll)->Arg(100)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    Quiet();
    CheckLoadAllAgree();
    return BenchSupport::RunBenchmarks(argc, argv);
}
