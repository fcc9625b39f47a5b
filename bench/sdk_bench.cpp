// Cost of the SDK bridge: a routed call into the stand-in Android library, recorded,
// with logging off (target: at most 100 times a direct std::function call with the
// same arguments), the same with logging on (for scale), and a round trip whose
// callback is delivered by name in the next message phase (target: at most 1000
// times the direct call).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bench/BenchMain.h"
#include "core/log/CLog.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "sdk/SdkBridge.h"
#include "sdk/SdkRoute.h"

namespace {

using namespace GameFramework;

const SdkText kGame("level_end");
const SdkText kName("interstitial_main");
const SdkText kType("0");

void Fresh(bool logging) {
    Engine::EngineLoop::ResetForTests();
    SdkBridge::ResetForTests();
    Engine::AndroidLibrary::ResetForTests();
    Engine::Debug::SetStderrSink(false);
    if (CLog::IsShowLog() != logging) CLog::SetIsShowLog(logging);
}

void BM_DirectFunction(benchmark::State& state) {
    std::function<bool(const SdkText&, const SdkText&, const SdkText&)> f =
        [](const SdkText& a, const SdkText& b, const SdkText& c) { return a->size() + b->size() > c->size(); };
    for (auto _ : state) benchmark::DoNotOptimize(f(kGame, kName, kType));
}
BENCHMARK(BM_DirectFunction);

// One routed call reaches the library as one recorded call of its method with the
// arguments the direct function is given.
bool RecordedOnceWithTheArguments() {
    Engine::AndroidLibrary::ClearCalls();
    SdkRoute::ShowInterstitialResult(kGame, kName, kType);
    const auto calls = Engine::AndroidLibrary::CallsOf("showInterstitialResult");
    const std::vector<Engine::AndroidValue> expected = {Engine::AndroidText(kGame), Engine::AndroidText(kName),
                                                        Engine::AndroidText(kType)};
    const bool ok = calls.size() == 1 && calls[0]->args == expected;
    Engine::AndroidLibrary::ClearCalls();
    return ok;
}

void RoutedCall(benchmark::State& state, bool logging) {
    Fresh(logging);
    if (!BenchSupport::Check(state, RecordedOnceWithTheArguments(),
                             "the routed call did not reach the library once with the direct call's arguments"))
        return Fresh(false);
    BenchSupport::Versus(state, "BM_DirectFunction", logging ? 0 : 100);
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(SdkRoute::ShowInterstitialResult(kGame, kName, kType));
        if (++n == 4096) {  // keep the record from growing without bound
            state.PauseTiming();
            Engine::AndroidLibrary::ClearCalls();
            n = 0;
            state.ResumeTiming();
        }
    }
    Fresh(false);
}
void BM_RoutedRecordedCallLoggingOff(benchmark::State& state) { RoutedCall(state, false); }
void BM_RoutedRecordedCallLoggingOn(benchmark::State& state) { RoutedCall(state, true); }
BENCHMARK(BM_RoutedRecordedCallLoggingOff);
BENCHMARK(BM_RoutedRecordedCallLoggingOn);

struct Receiver : Engine::Behaviour {
    int received = 0;
    bool OnMessage(const std::string& method, const std::string&) override {
        if (method != "showInterstitialClose") return false;
        ++received;
        return true;
    }
};

void BM_RoundTripWithCallbackByName(benchmark::State& state) {
    Fresh(false);
    auto* r = Engine::GameObject::Create("ZelSDKManager")->AddComponent<Receiver>();
    Engine::AndroidLibrary::AfterCall("showInterstitialResult", "ZelSDKManager", "showInterstitialClose", "{}", 1);
    const bool recorded = RecordedOnceWithTheArguments();
    Engine::EngineLoop::Step();
    if (!BenchSupport::Check(state, recorded && r->received == 1,
                             "one routed call did not bring exactly one callback by the next frame"))
        return Fresh(false);
    BenchSupport::Versus(state, "BM_DirectFunction", 1000);
    int n = 0;
    for (auto _ : state) {
        SdkRoute::ShowInterstitialResult(kGame, kName, kType);
        Engine::EngineLoop::Step();
        if (++n == 4096) {
            state.PauseTiming();
            Engine::AndroidLibrary::ClearCalls();
            n = 0;
            state.ResumeTiming();
        }
    }
    if (r->received < 2) BenchSupport::Fail(state, "no callback arrived");
    Fresh(false);
}
BENCHMARK(BM_RoundTripWithCallbackByName);

}  // namespace

GF_BENCHMARK_MAIN();
