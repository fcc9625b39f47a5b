// Windows and tweens.
// - One window open/close cycle through the UI module (no animation, template kept
//   loaded) beside a bare instantiate and destroy of the same template over the
//   same frames (seven per cycle); allocations per cycle for the first and the last
//   100 of 10,000 cycles.
// - One late-phase pass of 1,000 and 10,000 running tweens beside a plain loop
//   computing the same eased values; allocations per pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "core/log/CLog.h"
#include "core/startup/FrameworkTypes.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "tests/support/CountingAllocator.h"
#include "ui/window/UIModule.h"
#include "ui/window/UITemplateLoader.h"

namespace {

using namespace GameFramework;
using Engine::EngineLoop;
using Engine::GameObject;

class BenchUI : public BaseUI {};

constexpr int kOpenFrames = 4;   // template next frame, bound two frames later, open routine
constexpr int kCloseFrames = 3;  // two end-of-frame waits

void Quiet() {
    Engine::Debug::SetStderrSink(false);
    CLog::SetIsShowLog(false);
}

GameObject* Node(const std::string& name, GameObject* parent) {
    GameObject* go = GameObject::CreateWith<Engine::RectTransform>(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    return go;
}

// The canvas, the root and the window template; the module started.
std::shared_ptr<UIModule> Stage() {
    Quiet();
    EngineLoop::ResetForTests();
    FrameworkTypes::ResetForTests();
    RegisterAllTypes();
    Engine::TypeRegistry::Register<BenchUI, BaseUI>("Bench.Windows.BenchUI");
    UITemplateLoader::loadFn = UITemplateLoader::LoadPlaced;  // templates kept loaded, as placed
    GameObject* canvas = Node("UICanvas", nullptr);
    canvas->setTag(UIModule::kCanvasTag);
    canvas->AddComponent<Engine::Canvas>();
    canvas->AddComponent<Engine::CanvasScaler>();
    GameObject* root = Node("UIRoot", nullptr);
    for (const char* n : {"UIMain", "UIWindow", "UIPopup", "UITip", "UIAlert", "UIStory", "UIMessage", "Loading"})
        Node(n, root);
    Engine::Resources::PlaceTemplate("UI/UIRoot", root);
    GameObject* window = Node("BenchUI", nullptr);
    for (int i = 0; i < 8; ++i) Node("item" + std::to_string(i), window)->AddComponent<Engine::Image>();
    Engine::Resources::PlaceTemplate("UI/Windows/BenchUI", window);
    auto m = UIModule::Get();
    m->Init({});
    EngineLoop::RunUntil([m] { return m->IsInitialized; }, 10);
    return m;
}

void Report(benchmark::State& state, const std::vector<size_t>& perCycle) {
    auto mean = [&](size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) sum += static_cast<double>(perCycle[i]);
        return to > from ? sum / static_cast<double>(to - from) : 0.0;
    };
    const size_t n = perCycle.size(), k = std::min<size_t>(100, n);
    state.counters["allocs_first100"] = mean(0, k);
    state.counters["allocs_last100"] = mean(n - k, n);
}

// Cycles of open, the open frames, close, the close frames; allocations per cycle.
template <class Open, class Close>
void Cycles(benchmark::State& state, Open open, Close close) {
    std::vector<size_t> perCycle;
    perCycle.reserve(20000);
    for (auto _ : state) {
        TestSupport::AllocationCounter allocs;
        open();
        EngineLoop::RunFrames(kOpenFrames);
        close();
        EngineLoop::RunFrames(kCloseFrames);
        perCycle.push_back(allocs.count());
    }
    Report(state, perCycle);
    EngineLoop::ResetForTests();
}

void BM_WindowOpenClose(benchmark::State& state) {
    auto m = Stage();
    Cycles(state, [&] { m->Show<BenchUI>(); }, [&] { m->Close<BenchUI>(); });
}
BENCHMARK(BM_WindowOpenClose)->Iterations(10000);

void BM_InstantiateDestroy(benchmark::State& state) {
    auto m = Stage();
    GameObject* templ = Engine::Resources::LoadTemplate("UI/Windows/BenchUI");
    Engine::Transform* node = m->_GetUINode("UIWindow");
    GameObject* copy = nullptr;
    Cycles(
        state,
        [&] {
            copy = GameObject::Instantiate(templ, node);
            copy->SetActive(true);
        },
        [&] { Engine::Object::Destroy(copy); });
}
BENCHMARK(BM_InstantiateDestroy)->Iterations(10000);

// n tweens of n floats that run far longer than the benchmark.
void BM_TweenPass(benchmark::State& state) {
    Quiet();
    EngineLoop::ResetForTests();
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<float> values(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        Engine::Tweens::To(nullptr, &values[i], 1.0f, 1e6f);
    }
    EngineLoop::Step();  // sets the frame's delta and starts every tween
    size_t passes = 0;
    TestSupport::AllocationCounter allocs;
    for (auto _ : state) {
        Engine::Tweens::Advance();
        ++passes;
    }
    const size_t allocations = allocs.count();
    benchmark::DoNotOptimize(values.data());
    state.counters["allocs_per_pass"] = passes ? static_cast<double>(allocations) / static_cast<double>(passes) : 0;
    EngineLoop::ResetForTests();
}
BENCHMARK(BM_TweenPass)->Arg(1000)->Arg(10000);

// The same eased values in a plain loop: per value its own time, duration, ease,
// start and end, written to a float elsewhere, as a tween writes its target.
void BM_PlainEasedLoop(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    struct Item {
        double elapsed = 0, duration = 1e6;
        float start = 0, end = 1;
        Engine::Ease ease = Engine::kDefaultEase;
        float* target = nullptr;
    };
    std::vector<float> values(n, 0.0f);
    std::vector<Item> items(n);
    for (size_t i = 0; i < n; ++i) items[i].target = &values[i];
    const double dt = 1.0 / 60;
    for (auto _ : state) {
        for (auto& it : items) {
            it.elapsed += dt;
            const float k = Engine::Evaluate(it.ease, static_cast<float>(std::min(it.elapsed / it.duration, 1.0)));
            *it.target = it.start + (it.end - it.start) * k;
        }
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_PlainEasedLoop)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
