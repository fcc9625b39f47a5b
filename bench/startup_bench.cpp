// Benchmarks of the start-up pieces (none is on a per-frame path): the init
// event's dispatch with 1 and 10 subscribers beside a Boost.Signals2 signal of the
// same shape (the guard: at most 1x of it); the road from the start-up hooks to
// "MineGameMain" loaded from its scene bundle of a small packed game, in frames and
// ms, beside booting the same scene content built in code (the guard: the road
// within kRoadFrameBound frames).
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include <boost/json.hpp>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "bench/BenchMain.h"
#include "core/startup/AppStartup.h"
#include "core/startup/FrameworkTypes.h"
#include "core/startup/GameFrameworkLoad.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Scene.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "sdk/ZelSDKManager.h"
#include "tools/packer/GamePacker.h"

namespace {

using GameFramework::EventBridgeForInit;

// An exact count catches both faults a dispatcher can have: 0 means a subscriber was missed, 2
// means it was called twice. An empty vector passes.
bool EachOnce(const std::vector<int64_t>& counts) {
    for (int64_t c : counts)
        if (c != 1) return false;
    return true;
}

// The subscribers sit behind static calls rather than in a local object, while their handlers
// refer to the local counts. ResetForTests therefore runs on entry, so that nothing left by an
// earlier run is counted, and again on both ways out, while counts still exists.
void BM_EventBridgeForInitDisPatch(benchmark::State& state) {
    EventBridgeForInit::ResetForTests();
    // Sized once and never grown afterwards: a reallocation would leave the references captured by
    // the handlers dangling.
    std::vector<int64_t> counts(static_cast<size_t>(state.range(0)));
    for (auto& c : counts) EventBridgeForInit::Subscribe([&c] { ++c; });
    {
        // The peer's answer: one emission calls each subscriber once.
        boost::signals2::signal<void()> signal;
        std::vector<int64_t> peer(counts.size());
        for (auto& c : peer) signal.connect([&c] { ++c; });
        signal();
        EventBridgeForInit::DisPatch();
        // This has to come after exactly one emission of each kind and before the timed loop,
        // which raises counts far beyond 1.
        if (!BenchSupport::Check(state, EachOnce(peer) && EachOnce(counts),
                                 "one dispatch does not call every subscriber once, as the signal does")) {
            EventBridgeForInit::ResetForTests();
            return;
        }
    }
    BenchSupport::Versus(state, BenchSupport::Arg("BM_Signals2Init", state), 1.0);
    for (auto _ : state) EventBridgeForInit::DisPatch();
    benchmark::DoNotOptimize(counts.front());
    // One item is one handler call, not one dispatch: 1,000 iterations with 10 subscribers report
    // 10,000 items, so the rates of the two arguments can be compared per subscriber.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    EventBridgeForInit::ResetForTests();
}
BENCHMARK(BM_EventBridgeForInitDisPatch)->Arg(1)->Arg(10);

// The handler body and the item count are the same as in the benchmark above, so the difference in
// time is the dispatch alone. The signal is local and takes its connections with it, so no reset
// is needed.
void BM_Signals2Init(benchmark::State& state) {
    boost::signals2::signal<void()> signal;
    std::vector<int64_t> counts(static_cast<size_t>(state.range(0)));
    for (auto& c : counts) signal.connect([&c] { ++c; });
    for (auto _ : state) signal();
    benchmark::DoNotOptimize(counts.front());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Signals2Init)->Arg(1)->Arg(10);

// ----- the road to "MineGameMain" -----

namespace fs = std::filesystem;
// Used in two ways: the mean frames per run may not exceed it, and Road gives up only after ten
// times as many. A road of 100 frames is thus still measured and reported as over the bound, not
// as failing to arrive.
constexpr int kRoadFrameBound = 60;
// SceneInCode builds this same tree by hand, and the two are compared by name and order, so a
// change here needs the same change there.
constexpr const char* kScene = R"([{"name":"GameMarker","children":[{"name":"Board"},{"name":"Hud"}]}])";

// The packed game on disk, built in the constructor and deleted in the destructor. The process id
// in root keeps benchmarks running at the same time out of each other's files.
struct RoadData {
    fs::path root = fs::temp_directory_path() / ("gf_road_bench_" + std::to_string(::getpid()));
    // Despite its file-like name, base.apk is created as a directory here, and the packer's output
    // goes into it.
    fs::path data() const { return root / "app" / "com.vantor.puzzle" / "base.apk"; }
    fs::path persistent() const { return root / "persistent"; }
    // The result of PackGame. A failed pack does not throw away the object; the road benchmark
    // looks at this flag first and reports error.
    bool packed = false;
    std::string error;

    RoadData() {
        const fs::path source = root / "content";
        const std::map<std::string, std::string> files = {{"Data/Config/LevelConfig.json", R"([{"id":1}])"},
                                                          {"Scene/MineGameMain.vantor/MineGameMain.scene", kScene}};
        for (const auto& [path, text] : files) {
            // An ofstream creates no directories, so the parent has to exist before the file is
            // opened.
            fs::create_directories((source / "assets" / path).parent_path());
            // The stream is a temporary, closed at the end of this statement, so the text is on
            // disk before PackGame runs.
            std::ofstream(source / "assets" / path) << text;
        }
        boost::json::object d{{"game", "abc"},       {"platform", "Android"}, {"version", 1},
                              {"versionData", "1.0.0"}, {"encrypted", true},  {"seed", "Road1234"},
                              {"cipherList", true},  {"source", "assets"}};
        // These are the folders of the two entries in files, relative to assets; keep the two
        // lists in step.
        d["bundles"] = boost::json::array{boost::json::object{{"path", "Data/Config"}},
                                          boost::json::object{{"path", "Scene/MineGameMain.vantor"}}};
        std::ofstream(source / "build.json") << boost::json::serialize(d);
        fs::create_directories(data());
        fs::create_directories(persistent());
        const std::string settings = std::string(GF_SOURCE_DIR) + "/content/FrameworkSettings.json";
        // Without overwrite_existing, copy_file would throw if a directory left by an earlier
        // process with the same id still held the file.
        fs::copy_file(settings, data() / "FrameworkSettings.json", fs::copy_options::overwrite_existing);
        packed = GameFramework::Packer::PackGame((source / "build.json").string(), settings, data().string(), error);
    }
    ~RoadData() {
        // The error_code overload keeps a failed removal from throwing out of a destructor, which
        // would end the program.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

// Packing happens once, on the first call, and the result is shared until exit. A run of only the
// dispatch benchmarks never packs anything.
RoadData& Data() {
    static RoadData data;
    return data;
}

// A fresh engine and framework over the packed data.
void FreshEngine() {
    // The resets come before the setters, so the platform and paths below are applied to fresh
    // state; PlayerPrefs is reloaded once the persistent path is set.
    Engine::EngineLoop::ResetForTests();
    Engine::Application::ResetForTests();
    GameFramework::FrameworkTypes::ResetForTests();
    Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
    Engine::Application::setPersistentDataPath(Data().persistent().string());
    Engine::Application::setDataPath(Data().data().string());
    Engine::PlayerPrefs::Reload();
    Engine::Thread::RecordMainThread();
}

bool GameSceneActive() { return Engine::SceneManager::GetActiveScene()->name() == "MineGameMain"; }

// The road from the start-up hooks on a fresh engine; false when it does not reach
// the game scene.
bool Road() {
    // Hooks and scene are registered on each call, so every Road needs a FreshEngine before it,
    // and both must be in place before Boot.
    Engine::EngineLoop::AddStartupHook(Engine::StartupHook::BeforeSceneLoad, [] {
        GameFramework::APPInfo::InitializeApp();
    });
    Engine::EngineLoop::AddStartupHook(Engine::StartupHook::AfterSceneLoad, [] {
        GameFramework::AppBuildVersion::ShowAppBuildVersion();
    });
    GameFramework::GameFrameworkLoad::RegisterScene();
    Engine::EngineLoop::Boot(GameFramework::GameFrameworkLoad::kSceneName);
    Engine::EngineLoop::Step();  // the driver's first frame: it waits for the platform
    // Sent only after the first step, when the driver is already waiting. The game name is the one
    // given to the packer in build.json.
    Engine::AndroidLibrary::SendCallback(GameFramework::ZelSDKManager::adsObjName, "showVantorGame",
                                         R"({"gameName":"abc"})");
    return Engine::EngineLoop::RunUntil(GameSceneActive, 10 * kRoadFrameBound);
}

// The peer: the same scene content booted as a scene built in code, as the app did
// before the road.
void SceneInCode() {
    Engine::SceneManager::RegisterScene("MineGameMain", [](Engine::Scene&) {
        Engine::GameObject* marker = Engine::GameObject::Create("GameMarker");
        for (const char* child : {"Board", "Hud"})
            Engine::GameObject::Create(child)->transform()->SetParent(marker->transform(), false);
    });
    Engine::EngineLoop::Boot("MineGameMain");
    Engine::EngineLoop::RunFrames(1);
}

// The game scene's marker and the names of its children, in order ("" without it).
std::string MarkerTree() {
    Engine::GameObject* marker = Engine::GameObject::Find("GameMarker");
    // For kScene the result is "GameMarker: Board Hud". A missing marker gives "", which cannot
    // equal the peer's tree.
    if (!marker || !GameSceneActive()) return "";
    std::string tree = marker->name() + ":";
    for (int i = 0; i < marker->transform()->childCount(); ++i)
        tree += " " + marker->transform()->GetChild(i)->gameObject()->name();
    return tree;
}

void BM_RoadToMineGameMain(benchmark::State& state) {
    if (!Data().packed) return BenchSupport::Fail(state, "packing failed: " + Data().error);
    FreshEngine();
    const bool reached = Road();
    // Taken now because the next FreshEngine resets the engine these objects live in.
    const std::string ours = MarkerTree();
    FreshEngine();
    SceneInCode();
    if (!BenchSupport::Check(state, reached, "the road did not reach MineGameMain") ||
        !BenchSupport::Same(state, "the game scene's objects", ours, MarkerTree()))
        return;
    BenchSupport::Versus(state, "BM_SceneBuiltInCode");
    int64_t frames = 0;
    double ms = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshEngine();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (!Road()) return BenchSupport::Fail(state, "the road did not reach MineGameMain");
        // The frame count starts over with each FreshEngine, so this adds one run's frames: three
        // runs of 20 give 60, a mean of 20.
        frames += Engine::Time::frameCount();
        ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["frames"] = static_cast<double>(frames) / runs;
    state.counters["ms"] = ms / runs;
    // The mean is compared unrounded: 60.0 passes, 60.5 fails.
    if (static_cast<double>(frames) / runs > kRoadFrameBound) BenchSupport::Fail(state, "the road took more frames than its bound");
}
BENCHMARK(BM_RoadToMineGameMain)->Unit(benchmark::kMillisecond);

void BM_SceneBuiltInCode(benchmark::State& state) {
    int64_t frames = 0;
    for (auto _ : state) {
        // Resetting the engine is left out of the time here as in the road benchmark, so both
        // measure from boot to scene.
        state.PauseTiming();
        FreshEngine();
        state.ResumeTiming();
        SceneInCode();
        frames += Engine::Time::frameCount();
        benchmark::DoNotOptimize(Engine::GameObject::Find("GameMarker"));
    }
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_SceneBuiltInCode)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Only the variable's presence counts, so even an empty GF_BENCH_LOG turns the log on.
    Engine::Debug::SetStderrSink(std::getenv("GF_BENCH_LOG") != nullptr);
    GameFramework::RegisterAllTypes();
    return BenchSupport::RunBenchmarks(argc, argv);
}
