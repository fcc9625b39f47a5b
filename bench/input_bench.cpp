// The input manager's single-touch frame: a moved touch fired to 1, 10, 100 and
// 1,000 touch-move listeners, beside the same calls through a plain
// std::vector<std::function<void(float, float)>> loop and a Boost.Signals2 signal.
// The manager's runs count heap allocations per frame (expected 0 on the single
// touch and the mouse paths). Then one pointer ray cast through the event system
// over a canvas of 1,000 graphics (allocations counted after warm-up, expected 0).
#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <functional>
#include <vector>

#include "bench/BenchMain.h"
#include "core/log/CLog.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "tests/support/CountingAllocator.h"
#include "ui/input/InputManager.h"

namespace {

using GameFramework::InputManager;

struct Sink {
    float sum = 0;
    void Move(float x, float y) { sum += x + y; }
};

void Quiet() {
    Engine::Debug::SetStderrSink(false);
    GameFramework::CLog::SetIsShowLog(false);
}

// One input frame with a touch moved to (x, 2), handed to the listeners by fire.
template <class Fire>
void MovedTouchFrame(float x, Fire fire) {
    Engine::Input::InjectTouch(Engine::Touch{0, Engine::Vector2(x, 2), Engine::Vector2(1, 0), Engine::TouchPhase::Moved});
    Engine::Input::BeginFrame();
    const auto& t = Engine::Input::touches();
    if (t.size() == 1 && t[0].phase == Engine::TouchPhase::Moved) fire(t[0].position.x, t[0].position.y);
}

// What each of n listeners has received after one moved-touch frame through the
// plain function loop.
std::vector<float> PlainLoopSums(size_t n, float x) {
    std::vector<Sink> sinks(n);
    std::vector<std::function<void(float, float)>> list;
    for (auto& s : sinks) list.push_back([&s](float a, float b) { s.Move(a, b); });
    MovedTouchFrame(x, [&list](float a, float b) {
        for (const auto& f : list) f(a, b);
    });
    std::vector<float> sums;
    for (const auto& s : sinks) sums.push_back(s.sum);
    return sums;
}

// One frame's input step of the manager with n listeners (the frame loop's own
// cost kept out: the step is called as the engine calls it).
void RunManager(benchmark::State& state, bool mouse) {
    Quiet();
    Engine::EngineLoop::ResetForTests();
    InputManager::ResetForTests();
    Engine::Application::setPlatform(mouse ? Engine::RuntimePlatform::WindowsPlayer : Engine::RuntimePlatform::Android);
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    for (auto& s : sinks) {
        InputManager::AddTouchMoveListener({&s, &Sink::Move});
        InputManager::AddTouchBeginListener({&s, &Sink::Move});
    }
    InputManager& im = InputManager::Instance();
    if (mouse) {
        Engine::Input::InjectMouseButton(0, true);
        Engine::Input::BeginFrame();
        im.CheckTouch();
    } else {
        // One moved touch reaches every touch-move listener once with its position,
        // as the plain loop hands it on.
        const std::vector<float> peer = PlainLoopSums(sinks.size(), 0.5f);
        Engine::Input::InjectTouch(Engine::Touch{0, Engine::Vector2(0.5f, 2), Engine::Vector2(1, 0), Engine::TouchPhase::Moved});
        Engine::Input::BeginFrame();
        im.CheckTouch();
        std::vector<float> ours;
        for (auto& s : sinks) {
            ours.push_back(s.sum);
            s.sum = 0;
        }
        if (!BenchSupport::Check(state, ours == peer && peer.front() == 2.5f,
                                 "a moved touch reached the listeners otherwise than through the plain loop")) {
            InputManager::ResetForTests();
            Engine::EngineLoop::ResetForTests();
            return;
        }
        BenchSupport::Versus(state, {{BenchSupport::Arg("BM_PlainFunctionLoop", state)}, {BenchSupport::Arg("BM_Signals2", state)}});
    }
    size_t allocations = 0;
    float x = 0;
    for (auto _ : state) {
        x += 1;
        if (mouse)
            Engine::Input::InjectMousePosition(Engine::Vector2(x, 2));
        else
            Engine::Input::InjectTouch(Engine::Touch{0, Engine::Vector2(x, 2), Engine::Vector2(1, 0), Engine::TouchPhase::Moved});
        TestSupport::AllocationCounter counter;
        Engine::Input::BeginFrame();
        im.CheckTouch();
        allocations += counter.count();
    }
    float total = 0;
    for (auto& s : sinks) total += s.sum;
    benchmark::DoNotOptimize(total);
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    InputManager::ResetForTests();
    Engine::EngineLoop::ResetForTests();
}

void BM_InputManagerTouchMove(benchmark::State& state) { RunManager(state, false); }
void BM_InputManagerMouseMove(benchmark::State& state) { RunManager(state, true); }

// The same frame with the moved touch handed to fire(x, y) by a baseline.
template <class Connect, class Fire>
void RunBaseline(benchmark::State& state, Connect connect, Fire fire) {
    std::vector<Sink> sinks(static_cast<size_t>(state.range(0)));
    for (auto& s : sinks) connect([&s](float a, float b) { s.Move(a, b); });
    MovedTouchFrame(0.5f, fire);
    bool same = true;
    for (auto& s : sinks) {
        same = same && s.sum == 2.5f;
        s.sum = 0;
    }
    if (!BenchSupport::Check(state, same, "a moved touch did not reach every listener once")) return;
    float x = 0;
    for (auto _ : state) {
        x += 1;
        MovedTouchFrame(x, fire);
    }
    float total = 0;
    for (auto& s : sinks) total += s.sum;
    benchmark::DoNotOptimize(total);
    Engine::Input::ResetForTests();
}

// A plain vector of std::function.
void BM_PlainFunctionLoop(benchmark::State& state) {
    std::vector<std::function<void(float, float)>> list;
    RunBaseline(
        state, [&list](std::function<void(float, float)> f) { list.push_back(std::move(f)); },
        [&list](float x, float y) {
            for (const auto& f : list) f(x, y);
        });
}

void BM_Signals2(benchmark::State& state) {
    boost::signals2::signal<void(float, float)> signal;
    RunBaseline(
        state, [&signal](std::function<void(float, float)> f) { signal.connect(std::move(f)); },
        [&signal](float x, float y) { signal(x, y); });
}

// 1,000 images in a 40 x 25 grid of 20 px cells on one overlay canvas; the pointer
// over one of them.
void BM_PointerRaycast(benchmark::State& state) {
    Quiet();
    Engine::EngineLoop::ResetForTests();
    Engine::GameObject* canvasGo = Engine::GameObject::CreateWith<Engine::RectTransform>("Canvas");
    canvasGo->AddComponent<Engine::Canvas>();
    canvasGo->AddComponent<Engine::GraphicRaycaster>();
    auto* es = Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::RectTransform>("g");
        go->transform()->SetParent(canvasGo->transform(), false);
        auto* rt = static_cast<Engine::RectTransform*>(go->transform());
        rt->sizeDelta = {20, 20};
        rt->anchoredPosition = {static_cast<float>(i % 40) * 20 - 400, static_cast<float>(i / 40) * 20 - 250};
        go->AddComponent<Engine::Image>();
    }
    Engine::PointerEventData data(es);
    data.position = {Engine::Screen::width() * 0.5f + 5, Engine::Screen::height() * 0.5f + 5};
    std::vector<Engine::RaycastResult> hits;
    es->RaycastAll(data, hits);  // warm-up
    size_t allocations = 0;
    for (auto _ : state) {
        TestSupport::AllocationCounter counter;
        es->RaycastAll(data, hits);
        allocations += counter.count();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(hits.size());
    state.counters["allocs/cast"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    Engine::EngineLoop::ResetForTests();
}

BENCHMARK(BM_InputManagerTouchMove)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_PlainFunctionLoop)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_Signals2)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_InputManagerMouseMove)->Arg(1)->Arg(1000);
BENCHMARK(BM_PointerRaycast)->Arg(1000);

}  // namespace

GF_BENCHMARK_MAIN();
