// Queued loading of 1,000 small bundles (one text asset each): 1,000 LoadAsset
// requests made in one frame, timed from the first request to the last callback in
// a headless frame loop, with the frames used and the heap allocations per request
// as counters, and the allocations of a tick that starts no loader, idle and with a
// load in flight (target: none).
// Beside it the stand-in's own async opens of the same bundle files with no queue
// (AssetBundle::LoadFromFileAsync for each, frames until all are done), with the
// allocations per open that the stand-in itself makes. Target: the queued form
// within 1.5x of the plain opens. The queued form uses more frames: at most 100
// loads are in flight at once.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "core/log/CLog.h"
#include "platform/AsciiText.h"
#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "resources/bundles/AssetBundleManager.h"
#include "resources/queued/ResourcesModule.h"
#include "tests/support/CountingAllocator.h"

namespace {

using GameFramework::AssetBundleManager;
using GameFramework::ResourcesInfo;
using GameFramework::ResourcesModule;

constexpr int kBundles = 1000;

std::string Folder() { return (std::filesystem::temp_directory_path() / "gf_queued_bench").string(); }
std::string PathOf(int i) { return "Bench/B" + std::to_string(i) + ".txt"; }
std::string BundleOf(int i) { return "bench/b" + std::to_string(i) + ".txt.vantor3d"; }
std::string FileOf(int i) { return Folder() + "/b" + std::to_string(i) + ".bundle"; }

// Every bundle lives in the bench folder; nothing is encrypted.
class BenchServices : public GameFramework::IBundleServices {
public:
    bool CheckContentIntegrity(const std::string&) override { return true; }
    GameFramework::BundleAssetInfo GetAssetBundleInfo(const std::string& name) override {
        const std::string prefix = "bench/b";
        if (name.compare(0, prefix.size(), prefix) != 0) return GameFramework::BundleAssetInfo(name, "");
        return GameFramework::BundleAssetInfo(name, Folder() + "/b" + name.substr(prefix.size(), name.find('.') - prefix.size()) + ".bundle");
    }
    GameFramework::RawAssetInfo GetRawAssetInfo(const std::string& name) override {
        return GameFramework::RawAssetInfo(name, "");
    }
    bool CheckHaveLocalAsset(const std::string&) override { return true; }
};

// Writes the bundles, starts the engine, the bundle core (with a manifest listing
// them) and the queued module, once for the process.
ResourcesModule& Setup() {
    static std::shared_ptr<ResourcesModule> module = [] {
        Engine::Debug::SetStderrSink(false);
        GameFramework::CLog::SetIsShowLog(false);
        std::filesystem::create_directories(Folder());
        auto manifest = std::make_shared<Engine::AssetBundleManifest>();
        for (int i = 0; i < kBundles; ++i) {
            Engine::BundleWriter writer(BundleOf(i));
            writer.AddText("assets/" + Engine::AsciiLower(PathOf(i)), std::to_string(i));
            writer.WriteTo(FileOf(i));
            manifest->entries.push_back({BundleOf(i), {}, {}});
        }
        ResourcesModule::bundleServices = std::make_shared<BenchServices>();
        AssetBundleManager::Initialize();
        AssetBundleManager::AssetBundleManifestObject = manifest;
        auto m = std::make_shared<ResourcesModule>();
        m->Init({});
        Engine::EngineLoop::AddPhaseHook(Engine::Phase::Update, [raw = m.get()] { raw->Update(0, 0); });
        return m;
    }();
    return *module;
}

// Each bundle's text through the queued module (one request per path, the handle's
// main object) and through the plain opens (the bundle's text asset); "" where
// one did not load.
std::vector<std::string> QueuedTexts(ResourcesModule& module) {
    std::vector<std::string> texts(kBundles);
    int answered = 0;
    for (int i = 0; i < kBundles; ++i)
        module.LoadAsset(PathOf(i), [&texts, &answered, i](const std::shared_ptr<ResourcesInfo>& h) {
            ++answered;
            if (!h) return;
            if (auto text = std::dynamic_pointer_cast<Engine::TextAsset>(h->mainObject())) texts[i] = text->text();
        });
    for (int used = 0; answered < kBundles && used < 1000; ++used) Engine::EngineLoop::Step();
    module.UnloadAllAssetBundle(std::vector<std::string>{});
    Engine::EngineLoop::Step();
    return texts;
}
std::vector<std::string> PlainTexts() {
    std::vector<std::shared_ptr<Engine::AssetBundle::CreateRequest>> requests;
    for (int i = 0; i < kBundles; ++i) requests.push_back(Engine::AssetBundle::LoadFromFileAsync(FileOf(i)));
    for (int used = 0; used < 1000; ++used) {
        bool done = true;
        for (const auto& r : requests) done = done && r->isDone();
        if (done) break;
        Engine::EngineLoop::Step();
    }
    std::vector<std::string> texts(kBundles);
    for (int i = 0; i < kBundles; ++i) {
        const auto& bundle = requests[static_cast<size_t>(i)]->assetBundle;
        if (!bundle) continue;
        if (auto text = bundle->LoadTextAsset("b" + std::to_string(i))) texts[static_cast<size_t>(i)] = text->text();
        bundle->Unload(true);
    }
    return texts;
}

void BM_QueuedLoadAsset1000(benchmark::State& state) {
    ResourcesModule& module = Setup();
    {
        const std::vector<std::string> ours = QueuedTexts(module), peer = PlainTexts();
        if (!BenchSupport::Check(state, ours == peer && peer.front() == "0" && peer.back() == std::to_string(kBundles - 1),
                                 "the queued loads gave other texts than the plain opens of the same bundles"))
            return;
    }
    BenchSupport::Versus(state, "BM_PlainAsyncOpens1000", 1.5);
    std::vector<std::string> paths;
    for (int i = 0; i < kBundles; ++i) paths.push_back(PathOf(i));
    int answered = 0;
    const GameFramework::LoadAssetCompleteHandler onComplete = [&answered](const std::shared_ptr<ResourcesInfo>& h) {
        if (h) ++answered;
    };
    double frames = 0, allocations = 0;
    for (auto _ : state) {
        answered = 0;
        int used = 0;
        {
            TestSupport::AllocationCounter counter;
            for (const auto& path : paths) module.LoadAsset(path, onComplete);
            while (answered < kBundles && used < 1000) {
                Engine::EngineLoop::Step();
                ++used;
            }
            allocations += static_cast<double>(counter.count());
        }
        frames += used;
        state.PauseTiming();
        if (answered != kBundles) BenchSupport::Fail(state, "not every request was answered");
        module.UnloadAllAssetBundle(std::vector<std::string>{});
        Engine::EngineLoop::Step();
        state.ResumeTiming();
    }
    // A tick with nothing requested or running, and one while loads are in flight
    // but no loader starts.
    size_t idle = 0, busy = 0;
    {
        TestSupport::AllocationCounter counter;
        module.Update(0, 0);
        idle = counter.count();
    }
    answered = 0;
    module.LoadAsset(paths[0], onComplete);
    Engine::EngineLoop::Step();
    if (module.isBusy() && module.runningCount() == 1) {
        TestSupport::AllocationCounter counter;
        module.Update(0, 0);
        busy = counter.count();
    }
    while (answered == 0) Engine::EngineLoop::Step();
    module.UnloadAllAssetBundle(std::vector<std::string>{});
    const double n = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / n;
    state.counters["allocs_per_request"] = allocations / n / kBundles;
    state.counters["idle_tick_allocs"] = static_cast<double>(idle);
    state.counters["busy_tick_allocs"] = static_cast<double>(busy);
}
BENCHMARK(BM_QueuedLoadAsset1000)->Unit(benchmark::kMillisecond);

void BM_PlainAsyncOpens1000(benchmark::State& state) {
    Setup();
    std::vector<std::string> files;
    for (int i = 0; i < kBundles; ++i) files.push_back(FileOf(i));
    double frames = 0, allocations = 0;
    for (auto _ : state) {
        std::vector<std::shared_ptr<Engine::AssetBundle::CreateRequest>> requests;
        requests.reserve(files.size());
        int used = 0;
        {
            TestSupport::AllocationCounter counter;
            for (const auto& file : files) requests.push_back(Engine::AssetBundle::LoadFromFileAsync(file));
            auto allDone = [&] {
                for (const auto& r : requests)
                    if (!r->isDone()) return false;
                return true;
            };
            while (!allDone() && used < 1000) {
                Engine::EngineLoop::Step();
                ++used;
            }
            allocations += static_cast<double>(counter.count());
        }
        frames += used;
        state.PauseTiming();
        for (const auto& r : requests)
            if (r->assetBundle) r->assetBundle->Unload(true);
        state.ResumeTiming();
    }
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["allocs_per_open"] = allocations / static_cast<double>(state.iterations()) / kBundles;
}
BENCHMARK(BM_PlainAsyncOpens1000)->Unit(benchmark::kMillisecond);

}  // namespace

GF_BENCHMARK_MAIN();
