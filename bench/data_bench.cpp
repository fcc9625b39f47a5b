// The user store's save when nothing changed (serialise + MD5, no write) with 20
// and 200 records, and a keyed configuration table read of 10,000 rows from a
// config bundle beside Boost.JSON value_to of the same rows.
#include <benchmark/benchmark.h>

#include <boost/json.hpp>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "core/settings/GamePath.h"
#include "core/startup/FrameworkTypes.h"
#include "data/config/ConfigRead.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/Application.h"
#include "platform/AssetBundle.h"
#include "platform/Log.h"
#include "resources/queued/ResourcesInfo.h"

namespace BenchRows {
// Times repeated saves of a preference store whose records stay the same, and the reading of one
// generated JSON table by two routes: the keyed reader over an in-memory bundle, and Boost.JSON.
// LevelTable supplies the text for both routes, and SameRows compares their rows before the keyed
// read is timed. The store and the reader hold process-wide state, so the benchmarks that set it
// up also reset it at the end.
struct LevelConfig : GameFramework::BaseConfig {
    int32_t id = 0;
    std::string picture;
    std::vector<int32_t> pieces;
    float speed = 0;
    GameFramework::ConfigKey UniqueID() const override { return id; }
};
BOOST_DESCRIBE_STRUCT(LevelConfig, (GameFramework::BaseConfig), (id, picture, pieces, speed))

// The row for boost::json::value_to (a polymorphic row is not mapped by its
// description there).
LevelConfig tag_invoke(boost::json::value_to_tag<LevelConfig>, const boost::json::value& v) {
    // A value that is not an object, or a missing field, throws here instead of leaving a default
    // in the row.
    const boost::json::object& o = v.as_object();
    LevelConfig row;
    row.id = boost::json::value_to<int32_t>(o.at("id"));
    row.picture = boost::json::value_to<std::string>(o.at("picture"));
    row.pieces = boost::json::value_to<std::vector<int32_t>>(o.at("pieces"));
    row.speed = static_cast<float>(o.at("speed").to_number<double>());
    return row;
}
}  // namespace BenchRows

namespace {

using namespace GameFramework;
using BenchRows::LevelConfig;

void BM_UserDataOnSaveUnchanged(benchmark::State& state) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "gf_data_bench";
    std::filesystem::create_directories(dir);
    Engine::Debug::SetStderrSink(false);
    Engine::Application::setPersistentDataPath(dir.string());
    GamePath::ResetForTests();
    UserDataPrefs::ResetForTests(true);
    // The remainder picks the type: 20 records give 7 strings, 7 ints and 6 floats, for example
    // record 4 is the int 148 and record 5 the float 1.25.
    for (int i = 0; i < state.range(0); ++i) {
        const std::string key = "GF_Key_" + std::to_string(i);
        if (i % 3 == 0) UserDataPrefs::SetString(key, "value text " + std::to_string(i));
        else if (i % 3 == 1) UserDataPrefs::SetInt(key, i * 37);
        else UserDataPrefs::SetFloat(key, static_cast<float>(i) * 0.25f);
    }
    // Kept outside the timed loop, or the first iteration would include that write.
    UserDataPrefs::OnSave();  // the first save writes
    for (auto _ : state) UserDataPrefs::OnSave();
    UserDataPrefs::ResetForTests();
    GamePath::ResetForTests();
    // With an error code the removal does not throw, so a failed clean-up cannot end the run.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_UserDataOnSaveUnchanged)->Arg(20)->Arg(200);

// Row 9 has id 9, picture "picture_9" and speed 3.5, since 1 + 9 % 7 is 3. Speeds run from 1.5 to
// 7.5 in whole steps, all exact in a float, so SameRows can compare them with !=. Zero rows give
// "[]".
std::string LevelTable(int rows) {
    std::string text = "[";
    for (int i = 0; i < rows; ++i) {
        if (i) text += ',';
        text += R"({"id":)" + std::to_string(i) + R"(,"picture":"picture_)" + std::to_string(i) +
                R"(","pieces":[1,2,3,4,5,6],"speed":)" + std::to_string(1 + i % 7) + ".5}";
    }
    return text + "]";
}

std::vector<LevelConfig> BoostRows(const std::string& text) {
    const boost::json::value v = boost::json::parse(text);
    return boost::json::value_to<std::vector<LevelConfig>>(v);
}

// The keyed table holds Boost.JSON's rows, in table order, each under its id.
bool SameRows(const ConfigRead::Table<LevelConfig>& dict, const std::vector<LevelConfig>& rows) {
    // Equal sizes keep rows[i++] in range below.
    if (dict.size() != rows.size()) return false;
    size_t i = 0;
    for (const auto& [key, row] : dict) {
        const LevelConfig& peer = rows[i++];
        if (key != ConfigKey(peer.id) || row.id != peer.id || row.picture != peer.picture || row.pieces != peer.pieces ||
            row.speed != peer.speed)
            return false;
    }
    return true;
}

void BM_ConfigKeyedRead10k(benchmark::State& state) {
    Engine::Debug::SetStderrSink(false);
    const std::string text = LevelTable(10000);
    Engine::BundleWriter writer("data/config_bench");
    writer.AddText("assets/data/config/LevelConfig.json", text);
    auto bundle = Engine::AssetBundle::LoadFromMemory(writer.Build());
    ConfigRead::configRes = std::make_shared<ResourcesInfo>(bundle);
    bool same = false;
    {
        // The block frees both sets of rows before timing starts.
        ConfigRead::Table<LevelConfig> dict;
        ConfigRead::readConfig(dict);
        same = SameRows(dict, BoostRows(text));
    }
    // A failed check skips the timing but still reaches the clean-up below.
    if (BenchSupport::Check(state, same, "the keyed table's rows differ from Boost.JSON value_to's")) {
        BenchSupport::Versus(state, "BM_BoostJsonValueTo10k");
        for (auto _ : state) {
            // A new table each time means its destruction is timed too, as it is for the vector in
            // the Boost.JSON loop.
            ConfigRead::Table<LevelConfig> dict;
            ConfigRead::readConfig(dict);
            if (dict.size() != 10000) BenchSupport::Fail(state, "the table did not read");
            benchmark::DoNotOptimize(dict.size());
        }
    }
    ConfigRead::ResetForTests();
    bundle->Unload(true);
}
BENCHMARK(BM_ConfigKeyedRead10k)->Unit(benchmark::kMillisecond);

void BM_BoostJsonValueTo10k(benchmark::State& state) {
    // Built before the loop, so only parsing, conversion and freeing are timed.
    const std::string text = LevelTable(10000);
    for (auto _ : state) {
        std::vector<LevelConfig> rows = BoostRows(text);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_BoostJsonValueTo10k)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out because registration must come before any benchmark calls readConfig.
int main(int argc, char** argv) {
    // The config reader reaches the bundle handle through the hook the bundle
    // folder installs when the framework registers.
    GameFramework::RegisterAllTypes();
    return BenchSupport::RunBenchmarks(argc, argv);
}
