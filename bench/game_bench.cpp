// The game's start-up read of its nine configuration tables (ConfigMgr.Initialize
// from a config bundle: the game's own tables with 10,000 "LevelConfig" rows)
// beside Boost.JSON value_to of the same nine texts into the same rows; and one
// idle frame of the packed game on its home screen beside a frame of the bare
// engine over as many objects.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <boost/describe.hpp>
#include <boost/json.hpp>
#include <boost/mp11.hpp>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "bench/BenchGame.h"
#include "bench/BenchMain.h"
#include "core/settings/BundleLimits.h"
#include "core/startup/AppStartup.h"
#include "core/startup/FrameworkTypes.h"
#include "core/startup/GameFrameworkLoad.h"
#include "core/registry/GameFrameEntry.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/Thread.h"
#include "tests/support/PackedApp.h"
#include "ui/window/BaseUI.h"
#include "ui/window/UIModule.h"
#include "game/GameTypes.h"
#include "data/config/ConfigRead.h"
#include "game/config/ConfigMgr.h"
#include "platform/AssetBundle.h"
#include "platform/Log.h"
#include "resources/queued/ResourcesInfo.h"

namespace GameFramework::MineGame {
// A game row for boost::json::value_to: every described field present in the
// object is converted (a polymorphic row is not mapped by its description there).
template <class T, std::enable_if_t<std::is_base_of_v<BaseConfig, T>, int> = 0>
T tag_invoke(boost::json::value_to_tag<T>, const boost::json::value& v) {
    const boost::json::object& o = v.as_object();
    T row;
    boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>([&](auto d) {
        if (const boost::json::value* field = o.if_contains(d.name))
            row.*d.pointer = boost::json::value_to<std::remove_cvref_t<decltype(row.*d.pointer)>>(*field);
    });
    return row;
}
}  // namespace GameFramework::MineGame

namespace {

using namespace GameFramework;
using namespace GameFramework::MineGame;

constexpr int kLevels = 10000;

// The game's nine tables by name, "LevelConfig" with kLevels rows.
std::map<std::string, std::string> Tables() {
    std::map<std::string, std::string> tables;
    const std::filesystem::path dir = std::filesystem::path(GF_SOURCE_DIR) / "content/puzzle/assets/Data/Config";
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        tables[entry.path().stem().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string levels = "[";
    for (int i = 1; i <= kLevels; ++i) {
        if (i > 1) levels += ',';
        levels += R"({"levelId":)" + std::to_string(i) + R"(,"levelName":"Level)" + std::to_string(i) + "\"}";
    }
    tables["LevelConfig"] = levels + "]";
    return tables;
}

// Boost.JSON's rows of the nine tables.
struct PeerTables {
    std::vector<ChannelConfig> channel;
    std::vector<ChannelProcedureConfig> channelProcedure;
    std::vector<LevelConfig> level;
    std::vector<VideoBtnConfig> videoBtn;
    std::vector<MLanguageImageConfig> languageImage;
    std::vector<EffectConfig> effect;
    std::vector<LanguageConfig> language;
    std::vector<AudioConfig> audio;
    std::vector<SettingConfig> setting;
};

template <class T>
std::vector<T> PeerRows(const std::string& text) {
    return boost::json::value_to<std::vector<T>>(boost::json::parse(text));
}

PeerTables PeerRead(const std::map<std::string, std::string>& t) {
    PeerTables p;
    p.channel = PeerRows<ChannelConfig>(t.at("ChannelConfig"));
    p.channelProcedure = PeerRows<ChannelProcedureConfig>(t.at("ChannelProcedureConfig"));
    p.level = PeerRows<LevelConfig>(t.at("LevelConfig"));
    p.videoBtn = PeerRows<VideoBtnConfig>(t.at("VideoBtnConfig"));
    p.languageImage = PeerRows<MLanguageImageConfig>(t.at("MLanguageImageConfig"));
    p.effect = PeerRows<EffectConfig>(t.at("EffectConfig"));
    p.language = PeerRows<LanguageConfig>(t.at("LanguageConfig"));
    p.audio = PeerRows<AudioConfig>(t.at("AudioConfig"));
    p.setting = PeerRows<SettingConfig>(t.at("SettingConfig"));
    return p;
}

template <class T>
bool SameRow(const T& a, const T& b) {
    bool same = true;
    boost::mp11::mp_for_each<boost::describe::describe_members<T, boost::describe::mod_public>>(
        [&](auto d) { same = same && a.*d.pointer == b.*d.pointer; });
    return same;
}

// The keyed table holds the peer's rows, in order, each under its key.
template <class T>
bool SameTable(const ConfigMgr::Table<T>& ours, const std::vector<T>& peer) {
    if (ours.size() != peer.size()) return false;
    size_t i = 0;
    for (const auto& [key, row] : ours) {
        const T& other = peer[i++];
        if (key != other.UniqueID() || !SameRow(row, other)) return false;
    }
    return true;
}

bool SameTables(const ConfigMgr& m, const PeerTables& p) {
    return SameTable(m.dicChannel, p.channel) && SameTable(m.dicChannelProcedure, p.channelProcedure) &&
           SameTable(m.dicLevel, p.level) && SameTable(m.dicVideoBtn, p.videoBtn) &&
           SameTable(m.dicMLanguageImage, p.languageImage) && SameTable(m.dicEffect, p.effect) &&
           SameTable(m.dicLanguage, p.language) && SameTable(m.dicAudio, p.audio) && !p.setting.empty() &&
           m.settingConfig && SameRow(*m.settingConfig, p.setting.front());
}

void BM_ConfigMgrInitialize9Tables10kLevels(benchmark::State& state) {
    Engine::Debug::SetStderrSink(false);
    const std::map<std::string, std::string> tables = Tables();
    Engine::BundleWriter writer("data/config");
    for (const auto& [name, text] : tables) writer.AddText("assets/data/config/" + name + ".json", text);
    auto bundle = Engine::AssetBundle::LoadFromMemory(writer.Build());
    auto handle = std::make_shared<ResourcesInfo>(bundle);
    bool same = false;
    {
        ConfigMgr::ResetForTests();
        ConfigMgr& mgr = ConfigMgr::Instance();
        mgr.SetConfigABRes(handle);
        mgr.Initialize();
        same = tables.size() == 9 && mgr.dicLevel.size() == static_cast<size_t>(kLevels) &&
               SameTables(mgr, PeerRead(tables));
    }
    if (BenchSupport::Check(state, same, "the nine tables differ from Boost.JSON value_to's rows")) {
        BenchSupport::Versus(state, "BM_BoostJsonValueTo9Tables10kLevels", 1.5);
        for (auto _ : state) {
            ConfigMgr::ResetForTests();
            ConfigMgr& mgr = ConfigMgr::Instance();
            mgr.SetConfigABRes(handle);
            mgr.Initialize();
            if (mgr.dicLevel.size() != static_cast<size_t>(kLevels)) BenchSupport::Fail(state, "the tables did not read");
            benchmark::DoNotOptimize(mgr.dicLevel.size());
        }
    }
    ConfigMgr::ResetForTests();
    ConfigRead::ResetForTests();
    bundle->Unload(true);
}
BENCHMARK(BM_ConfigMgrInitialize9Tables10kLevels)->Unit(benchmark::kMillisecond);

void BM_BoostJsonValueTo9Tables10kLevels(benchmark::State& state) {
    const std::map<std::string, std::string> tables = Tables();
    for (auto _ : state) {
        PeerTables p = PeerRead(tables);
        benchmark::DoNotOptimize(p.level.size());
    }
}
BENCHMARK(BM_BoostJsonValueTo9Tables10kLevels)->Unit(benchmark::kMillisecond);

// ----- an idle frame on the home screen -----

namespace fs = std::filesystem;

// The packaged app data as the app's build lays it out, the game packed into it.
using PackedApp = TestSupport::PackedAppFolder;

PackedApp& App() {
    static PackedApp app(GF_SOURCE_DIR, "gf_game_bench");
    return app;
}

void FreshEngine() { BenchSupport::FreshEngine(App().data(), App().persistent(), false); }

bool BootToHome() { return BenchSupport::BootToHome(App().data()); }
using BenchSupport::HomeScreenOpen;

size_t ObjectCount() { return Engine::GameObject::FindObjectsOfType<Engine::Transform>(true).size(); }

void BM_IdleHomeScreenFrame(benchmark::State& state) {
    if (!App().packed) return BenchSupport::Fail(state, "packing failed: " + App().error);
    FreshEngine();
    if (!BenchSupport::Check(state, BootToHome(), "the packed game did not reach its home screen")) return;
    // Past the home screen's opening animation.
    Engine::EngineLoop::RunFrames(60);
    const size_t objects = ObjectCount();
    state.counters["objects"] = static_cast<double>(objects);
    BenchSupport::Versus(state, "BM_BareEngineFrame");
    for (auto _ : state) Engine::EngineLoop::Step();
    if (!HomeScreenOpen()) BenchSupport::Fail(state, "the home screen closed while idle");
    if (ObjectCount() != objects) BenchSupport::Fail(state, "the idle home screen made or lost objects");
}
BENCHMARK(BM_IdleHomeScreenFrame)->Unit(benchmark::kMicrosecond);

// The peer: a frame of the engine alone over as many plain objects as the home
// screen holds, with no framework module or behaviour.
void BM_BareEngineFrame(benchmark::State& state) {
    if (!App().packed) return BenchSupport::Fail(state, "packing failed: " + App().error);
    FreshEngine();
    if (!BootToHome()) return BenchSupport::Fail(state, "the packed game did not reach its home screen");
    Engine::EngineLoop::RunFrames(60);
    const size_t objects = ObjectCount();
    FreshEngine();
    Engine::SceneManager::RegisterScene("Bare", [objects](Engine::Scene&) {
        Engine::GameObject* root = Engine::GameObject::Create("Root");
        for (size_t i = 1; i < objects; ++i)
            Engine::GameObject::Create("Item")->transform()->SetParent(root->transform(), false);
    });
    Engine::EngineLoop::Boot("Bare");
    Engine::EngineLoop::RunFrames(1);
    if (!BenchSupport::Check(state, ObjectCount() >= objects, "the bare scene holds fewer objects")) return;
    state.counters["objects"] = static_cast<double>(ObjectCount());
    for (auto _ : state) Engine::EngineLoop::Step();
}
BENCHMARK(BM_BareEngineFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The config reader reaches the bundle handle through the hook the bundle
    // folder installs when the framework registers.
    GameFramework::RegisterAllTypes();
    return BenchSupport::RunBenchmarks(argc, argv);
}
