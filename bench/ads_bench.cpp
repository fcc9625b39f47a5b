// The rewarded-video buttons' idle frame: the per-frame step of 100 video buttons
// (50 UI buttons, 50 scene buttons, each with its click cool-down and its class's
// play cool-down running) as the engine calls it, the frame loop's own cost kept
// out, beside a plain loop of 100 std::function calls that make the same clock
// comparisons (target: within 3x). Before timing, one frame at a clock where every
// other cool-down has ended must leave the same buttons cooling down in both. The
// "allocs" counter is the heap allocations of one frame before timing (expected 0).
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "ads_analytics/ModelVideoBtn.h"
#include "ads_analytics/UIVideoBtn.h"
#include "ads_analytics/VideoBtnManager.h"
#include "bench/BenchMain.h"
#include "core/log/CLog.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "sdk/ZelSDKManager.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace GameFramework;

constexpr int kButtons = 100;
constexpr float kFar = 1e9f;

void Quiet() {
    Engine::Debug::SetStderrSink(false);
    CLog::SetIsShowLog(false);
}

// What a game would write for the same duty: a click cool-down per button and one
// play cool-down for all, each ended once the unscaled clock passes its end.
struct PlainCoolDown {
    bool clicking = false;
    float clickEnd = 0;
};
struct PlainButtons {
    std::vector<PlainCoolDown> buttons{kButtons};
    bool playing = false;
    float playEnd = 0;
    std::vector<std::function<void()>> steps;
    PlainButtons() {
        for (auto& b : buttons)
            steps.push_back([this, &b] {
                const float now = static_cast<float>(Engine::Time::unscaledTime());
                if (b.clicking && now >= b.clickEnd) b.clicking = false;
                if (playing && now >= playEnd) playing = false;
            });
    }
    void Frame() const {
        for (const auto& f : steps) f();
    }
    std::vector<bool> Clicking() const {
        std::vector<bool> out;
        for (const auto& b : buttons) out.push_back(b.clicking);
        return out;
    }
};

// 50 UI and 50 scene buttons of a shown row, past their first frames, with rewarded
// video open.
struct VideoButtons {
    std::vector<Engine::Behaviour*> all;
    VideoButtons() {
        Engine::EngineLoop::ResetForTests();
        VideoBtnManager::ResetForTests();
        ZelSDKManager::Instance()->SetSDKFunctionState(SDKOpenFunction::AdsVideo, true);
        auto table = std::make_shared<VideoBtnManager::VideoBtnTable>();
        auto row = std::make_shared<VideoBtnData>();
        row->id = 1;
        row->showType = BtnShowType::SingleShow;
        table->TryAdd(1, row);
        VideoBtnManager::SetVideoBtnData(table);
        for (int i = 0; i < kButtons / 2; ++i) {
            all.push_back(Make<UIVideoBtn>());
            all.push_back(Make<ModelVideoBtn>());
        }
        Engine::EngineLoop::RunFrames(90);  // first frames and delayed reports done
    }
    ~VideoButtons() {
        UIVideoBtn::ResetForTests();
        ModelVideoBtn::ResetForTests();
        VideoBtnManager::ResetForTests();
        ZelSDKManager::ResetForTests();
        Engine::EngineLoop::ResetForTests();
    }
    template <class T>
    static T* Make() {
        Engine::GameObject* go = Engine::GameObject::Create("video");
        go->SetActive(false);
        T* b = go->AddComponent<T>();
        b->videoID = 1;
        go->SetActive(true);
        return b;
    }
    template <class F>
    void ForEach(F&& f) const {
        for (Engine::Behaviour* b : all) {
            if (auto* u = dynamic_cast<UIVideoBtn*>(b)) f(*u);
            if (auto* m = dynamic_cast<ModelVideoBtn*>(b)) f(*m);
        }
    }
    void Frame() const {
        for (Engine::Behaviour* b : all) b->Update();
    }
    std::vector<bool> Clicking() const {
        std::vector<bool> out;
        ForEach([&out](const auto& b) { out.push_back(b.m_isClickVideo); });
        return out;
    }
};

// Every cool-down running; every other button's click cool-down ending at `now`.
void CoolDowns(VideoButtons& ours, PlainButtons& peer, float now, bool half) {
    int i = 0;
    ours.ForEach([&](auto& b) {
        b.m_isClickVideo = true;
        b.m_ClickVideoTimer = half && i % 2 == 0 ? now : kFar;
        ++i;
    });
    for (size_t k = 0; k < peer.buttons.size(); ++k)
        peer.buttons[k] = {true, half && k % 2 == 0 ? now : kFar};
    UIVideoBtn::m_isPlayVideo = ModelVideoBtn::m_isPlayVideo = peer.playing = true;
    UIVideoBtn::m_PlayVideoTimer = ModelVideoBtn::m_PlayVideoTimer = peer.playEnd = kFar;
}

void BM_IdleVideoButtonsFrame(benchmark::State& state) {
    Quiet();
    VideoButtons ours;
    PlainButtons peer;
    const float now = static_cast<float>(Engine::Time::unscaledTime());
    CoolDowns(ours, peer, now, true);
    ours.Frame();
    peer.Frame();
    if (!BenchSupport::Same(state, "the buttons cooling down after one frame", ours.Clicking(), peer.Clicking())) return;
    if (!BenchSupport::Check(state, !ours.Clicking()[0] && ours.Clicking()[1] && UIVideoBtn::PlayCoolDownRuns(),
                             "the cool-downs did not end as set"))
        return;
    BenchSupport::Versus(state, "BM_PlainFunctionLoop100", 3.0);
    CoolDowns(ours, peer, now, false);
    size_t allocs = 0;
    {
        TestSupport::AllocationCounter counter;
        ours.Frame();
        allocs = counter.count();
    }
    for (auto _ : state) ours.Frame();
    state.counters["allocs"] = static_cast<double>(allocs);
}

void BM_PlainFunctionLoop100(benchmark::State& state) {
    Quiet();
    Engine::EngineLoop::ResetForTests();
    PlainButtons peer;
    for (auto& b : peer.buttons) b = {true, kFar};
    peer.playing = true;
    peer.playEnd = kFar;
    for (auto _ : state) peer.Frame();
    benchmark::DoNotOptimize(peer.buttons.data());
}

BENCHMARK(BM_IdleVideoButtonsFrame);
BENCHMARK(BM_PlainFunctionLoop100);

}  // namespace

GF_BENCHMARK_MAIN();
