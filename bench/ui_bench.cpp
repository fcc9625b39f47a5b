// Windows and tweens.
// - One window open/close cycle through the UI module (no animation, template kept
//   loaded) beside a bare instantiate and destroy of the same template over the
//   same frames (seven per cycle); allocations per cycle for the first and the last
//   100 of 10,000 cycles.
// - One late-phase pass of 1,000 and 10,000 running tweens beside a plain loop
//   computing the same eased values; allocations per pass.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchMain.h"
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

// What the window node shows: each active child with its children's names.
std::string Shown(Engine::Transform* node) {
    std::string shown;
    for (int i = 0; i < node->childCount(); ++i) {
        GameObject* window = node->GetChild(i)->gameObject();
        if (!window->activeSelf()) continue;
        shown += "[";
        for (int k = 0; k < window->transform()->childCount(); ++k)
            shown += " " + window->transform()->GetChild(k)->gameObject()->name();
        shown += " ]";
    }
    return shown;
}

// The window node after the open frames and after the close frames of one cycle.
template <class Open, class Close>
std::pair<std::string, std::string> OneCycle(Engine::Transform* node, Open open, Close close) {
    open();
    EngineLoop::RunFrames(kOpenFrames);
    const std::string opened = Shown(node);
    close();
    EngineLoop::RunFrames(kCloseFrames);
    return {opened, Shown(node)};
}

// The two ways of showing the window.
void OpenWindow(const std::shared_ptr<UIModule>& m) { m->Show<BenchUI>(); }
void CloseWindow(const std::shared_ptr<UIModule>& m) { m->Close<BenchUI>(); }
struct BareCopy {
    explicit BareCopy(const std::shared_ptr<UIModule>& m)
        : templ(Engine::Resources::LoadTemplate("UI/Windows/BenchUI")), node(m->_GetUINode("UIWindow")) {}
    void Open() {
        copy = GameObject::Instantiate(templ, node);
        copy->SetActive(true);
    }
    void Close() { Engine::Object::Destroy(copy); }
    GameObject* templ;
    Engine::Transform* node;
    GameObject* copy = nullptr;
};

// A window cycle through the module shows and hides what a bare copy shows and
// hides over the same frames.
bool SameWindowCycle(benchmark::State& state) {
    std::pair<std::string, std::string> ours, peer;
    {
        auto m = Stage();
        ours = OneCycle(m->_GetUINode("UIWindow"), [&] { OpenWindow(m); }, [&] { CloseWindow(m); });
    }
    {
        auto m = Stage();
        BareCopy bare(m);
        peer = OneCycle(bare.node, [&] { bare.Open(); }, [&] { bare.Close(); });
    }
    EngineLoop::ResetForTests();
    return BenchSupport::Check(state, !peer.first.empty(), "the bare copy showed nothing") &&
           BenchSupport::Same(state, "the window node after the open frames", ours.first, peer.first) &&
           BenchSupport::Same(state, "the window node after the close frames", ours.second, peer.second);
}

void BM_WindowOpenClose(benchmark::State& state) {
    if (!SameWindowCycle(state)) return;
    BenchSupport::Versus(state, "BM_InstantiateDestroy/iterations:10000");
    auto m = Stage();
    Cycles(state, [&] { OpenWindow(m); }, [&] { CloseWindow(m); });
}
BENCHMARK(BM_WindowOpenClose)->Iterations(10000);

void BM_InstantiateDestroy(benchmark::State& state) {
    auto m = Stage();
    BareCopy bare(m);
    Cycles(state, [&] { bare.Open(); }, [&] { bare.Close(); });
}
BENCHMARK(BM_InstantiateDestroy)->Iterations(10000);

// The plain loop's items: per value its own time, duration, ease, start and end,
// written to a float elsewhere, as a tween writes its target.
struct PlainItem {
    double elapsed = 0, duration = 1e6;
    float start = 0, end = 1;
    Engine::Ease ease = Engine::kDefaultEase;
    float* target = nullptr;
};
void PlainPass(std::vector<PlainItem>& items, double dt) {
    for (auto& it : items) {
        it.elapsed += dt;
        const float k = Engine::Evaluate(it.ease, static_cast<float>(std::min(it.elapsed / it.duration, 1.0)));
        *it.target = it.start + (it.end - it.start) * k;
    }
}

// Tweens of one second eased through the start frame and three passes hold the
// values the plain loop computes over the same four frame steps.
bool SameEasedValues(benchmark::State& state) {
    Quiet();
    EngineLoop::ResetForTests();
    const std::vector<float> durations = {1.0f, 0.5f, 2.0f, 4.0f};
    std::vector<float> ours(durations.size(), 0.0f), peer(durations.size(), 0.0f);
    std::vector<PlainItem> items(durations.size());
    for (size_t i = 0; i < durations.size(); ++i) {
        Engine::Tweens::To(nullptr, &ours[i], 1.0f, durations[i]);
        items[i].duration = durations[i];
        items[i].target = &peer[i];
    }
    EngineLoop::Step();  // the start frame eases once
    for (int pass = 0; pass < 3; ++pass) Engine::Tweens::Advance();
    for (int pass = 0; pass < 4; ++pass) PlainPass(items, EngineLoop::kDefaultStep);
    EngineLoop::ResetForTests();
    bool same = true;
    std::string values;
    for (size_t i = 0; i < ours.size(); ++i) {
        same = same && std::abs(ours[i] - peer[i]) <= 1e-6f && peer[i] > 0;
        values += " " + std::to_string(ours[i]) + "/" + std::to_string(peer[i]);
    }
    return BenchSupport::Check(state, same, "tweened values differ from the plain loop's (ours/peer):" + values);
}

// n tweens of n floats that run far longer than the benchmark.
void BM_TweenPass(benchmark::State& state) {
    if (!SameEasedValues(state)) return;
    BenchSupport::Versus(state, BenchSupport::Arg("BM_PlainEasedLoop", state), 1.5);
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

// The same eased values in a plain loop.
void BM_PlainEasedLoop(benchmark::State& state) {
    const auto n = static_cast<size_t>(state.range(0));
    std::vector<float> values(n, 0.0f);
    std::vector<PlainItem> items(n);
    for (size_t i = 0; i < n; ++i) items[i].target = &values[i];
    const double dt = 1.0 / 60;
    for (auto _ : state) {
        PlainPass(items, dt);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_PlainEasedLoop)->Arg(1000)->Arg(10000);

}  // namespace

GF_BENCHMARK_MAIN();
