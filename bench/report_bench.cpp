// Cost of the analytics record writer and of the SDK cache files' text.
//  - ToJson of game_complete with 4 and with all 75 properties set (some texts to
//    escape) and of login_nethttperror with 2, beside nlohmann-json's
//    ordered_json::dump of an object holding the same properties (target: at most
//    1.0 times), and Boost.JSON's serialize of the same object for scale. The
//    "allocs" counter is the heap allocations of one warm ToJson: its result only.
//  - CacheData and GlobalCacheData from record to text beside building an
//    nlohmann-json ordered_json of the same record and dumping it (target: at most
//    1.0 times); a whole save of the per-game file for scale.
#include <benchmark/benchmark.h>
#include <boost/json.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "ads_analytics/report/JsonProperties.h"
#include "bench/BenchMain.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "sdk/cache/CacheData.h"
#include "tests/support/CountingAllocator.h"

namespace {

using namespace GameFramework;
using namespace GameFramework::JsonProperties;
using ordered = nlohmann::ordered_json;

// The record's values as an nlohmann object and a Boost.JSON object, in order.
template <class T>
void Mirror(const T& r, ordered& n, boost::json::object& b) {
    for (const auto& p : T::Properties()) {
        if (p.kind == ReportPropertyKind::Text && !(r.*p.text).empty()) {
            n[p.name] = r.*p.text;
            b[p.name] = r.*p.text;
        }
        if (p.kind == ReportPropertyKind::Int && r.*p.number) {
            n[p.name] = *(r.*p.number);
            b[p.name] = *(r.*p.number);
        }
    }
    if (!r.game_name.empty()) {
        n["game_name"] = r.game_name;
        b["game_name"] = r.game_name;
    }
}

game_complete Complete4() {
    game_complete r;
    r.mode_level = 12;
    r.mode_name = "LevelModel";
    r._duration = 95;
    r.game_name = "PuzzleGame";
    return r;
}

game_complete CompleteAll() {
    game_complete r;
    int i = 0;
    for (const auto& p : game_complete::Properties()) {
        if (p.kind == ReportPropertyKind::Text)
            r.*p.text = (i % 5 == 0) ? "quote \" and \\ line\nbreak " + std::to_string(i) : "value_" + std::to_string(i);
        else
            r.*p.number = 1000 + i;
        ++i;
    }
    r.game_name = "PuzzleGame";
    return r;
}

login_nethttperror NetError2() {
    login_nethttperror r;
    r.login_errorcode = -9999;
    r.login_uid = "Request timed out: https://example.invalid/api/v1/login";
    r.game_name = "PuzzleGame";
    return r;
}

// The record's text from ToJson is nlohmann-json's and Boost.JSON's text of the same
// object.
template <class T>
bool SameText(benchmark::State& state, const T& record) {
    ordered n;
    boost::json::object b;
    Mirror(record, n, b);
    return BenchSupport::Same(state, "the record's text (nlohmann-json)", record.ToJson(), n.dump()) &&
           BenchSupport::Same(state, "the record's text (Boost.JSON)", record.ToJson(), boost::json::serialize(b));
}

// The peers' runs of the same record: "Nlohmann/<name>" beside "Ours/<name>".
void VersusPeers(benchmark::State& state, const std::string& name) {
    BenchSupport::Versus(state, {{"Nlohmann/" + name, 1.0}, {"Boost/" + name}});
}

template <class T>
void Ours(benchmark::State& state, T record, const char* name) {
    if (!SameText(state, record)) return;
    VersusPeers(state, name);
    (void)record.ToJson();
    size_t allocs = 0;
    for (auto _ : state) {
        TestSupport::AllocationCounter counter;
        std::string s = record.ToJson();
        allocs = counter.count();
        benchmark::DoNotOptimize(s);
    }
    state.counters["allocs"] = static_cast<double>(allocs);
}
template <class T>
void Nlohmann(benchmark::State& state, T record) {
    ordered n;
    boost::json::object b;
    Mirror(record, n, b);
    for (auto _ : state) benchmark::DoNotOptimize(n.dump());
}
template <class T>
void Boost(benchmark::State& state, T record) {
    ordered n;
    boost::json::object b;
    Mirror(record, n, b);
    for (auto _ : state) benchmark::DoNotOptimize(boost::json::serialize(b));
}

BENCHMARK_CAPTURE(Ours, game_complete_4, Complete4(), "game_complete_4");
BENCHMARK_CAPTURE(Nlohmann, game_complete_4, Complete4());
BENCHMARK_CAPTURE(Boost, game_complete_4, Complete4());
BENCHMARK_CAPTURE(Ours, game_complete_75, CompleteAll(), "game_complete_75");
BENCHMARK_CAPTURE(Nlohmann, game_complete_75, CompleteAll());
BENCHMARK_CAPTURE(Boost, game_complete_75, CompleteAll());
BENCHMARK_CAPTURE(Ours, login_nethttperror_2, NetError2(), "login_nethttperror_2");
BENCHMARK_CAPTURE(Nlohmann, login_nethttperror_2, NetError2());
BENCHMARK_CAPTURE(Boost, login_nethttperror_2, NetError2());

// ---- the SDK cache files

CacheData SampleCache() {
    CacheData d;
    d.StartguideCount = {{1, 3}, {2, 1}};
    d.OnceReportKeys = {"start_first", "levelFirststarttimes_PuzzleGame", "first_purchase"};
    d.RemoveAdsState = 1;
    return d;
}
GlobalCacheData SampleGlobal() {
    GlobalCacheData g;
    g.GameIsplayed = {"PuzzleGame", "OtherGame"};
    g.lastGameName = "PuzzleGame";
    g.dev_id = "0123456789abcdef0123456789abcdef1767052800000";
    return g;
}
ordered Guides(const std::vector<GuideCacheData>& list) {
    ordered a = ordered::array();
    for (const auto& g : list) a.push_back(ordered{{"guideId", g.guideId}, {"count", g.count}});
    return a;
}

std::string NlohmannText(const CacheData& d) {
    ordered o;
    o["StartguideCount"] = Guides(d.StartguideCount);
    o["CompleteguideCount"] = Guides(d.CompleteguideCount);
    o["OnceReportKeys"] = d.OnceReportKeys;
    o["RemoveAdsState"] = d.RemoveAdsState;
    o["OnceReportEvent"] = d.OnceReportEvent;
    o["EventReportQueue"] = d.EventReportQueue;
    o["EventReportFailQueue"] = d.EventReportFailQueue;
    return o.dump();
}
std::string NlohmannText(const GlobalCacheData& g) {
    ordered o;
    o["GameIsplayed"] = g.GameIsplayed;
    o["lastGameName"] = g.lastGameName;
    o["dev_id"] = g.dev_id ? ordered(*g.dev_id) : ordered(nullptr);
    return o.dump();
}

void CacheToText(benchmark::State& state) {
    const CacheData d = SampleCache();
    if (!BenchSupport::Same(state, "the cache file's text", CacheDataUtility::ToText(d), NlohmannText(d))) return;
    BenchSupport::Versus(state, "CacheNlohmann", 1.0);
    for (auto _ : state) benchmark::DoNotOptimize(CacheDataUtility::ToText(d));
}
void CacheNlohmann(benchmark::State& state) {
    const CacheData d = SampleCache();
    for (auto _ : state) benchmark::DoNotOptimize(NlohmannText(d));
}
void GlobalToText(benchmark::State& state) {
    const GlobalCacheData g = SampleGlobal();
    if (!BenchSupport::Same(state, "the global cache file's text", CacheDataUtility::ToText(g), NlohmannText(g))) return;
    BenchSupport::Versus(state, "GlobalNlohmann", 1.0);
    for (auto _ : state) benchmark::DoNotOptimize(CacheDataUtility::ToText(g));
}
void GlobalNlohmann(benchmark::State& state) {
    const GlobalCacheData g = SampleGlobal();
    for (auto _ : state) benchmark::DoNotOptimize(NlohmannText(g));
}
void CacheWholeSave(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "gf_report_bench";
    fs::create_directories(dir);
    Engine::Debug::SetStderrSink(false);
    Engine::Application::setPersistentDataPath(dir.string());
    AppSetting::SetMineGameName("PuzzleGame");
    if (CLog::IsShowLog()) CLog::SetIsShowLog(false);
    CacheDataUtility::SDKCacheData() = SampleCache();
    for (auto _ : state) CacheDataUtility::SaveSDKCacheData();
    fs::remove_all(dir);
}

BENCHMARK(CacheToText);
BENCHMARK(CacheNlohmann);
BENCHMARK(GlobalToText);
BENCHMARK(GlobalNlohmann);
BENCHMARK(CacheWholeSave);

}  // namespace

GF_BENCHMARK_MAIN();
