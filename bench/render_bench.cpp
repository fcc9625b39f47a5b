// Frames of the packed game while the scripted player plays its first level, drawn
// off-screen at 540 x 1170 by the scene renderer every frame, beside the same run
// without drawing: the ratio is what drawing costs. Both runs must play the level
// alike (the renderer only reads the scene). A won level starts the game again
// from a fresh data folder, outside the timing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/ScriptedPlayer.h"
#include "bench/BenchGame.h"
#include "bench/BenchMain.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/BundleLimits.h"
#include "core/startup/AppStartup.h"
#include "core/startup/FrameworkTypes.h"
#include "core/startup/GameFrameworkLoad.h"
#include "game/GameTypes.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneRenderer.h"
#include "platform/Thread.h"
#include "tests/support/PackedApp.h"
#include "ui/window/BaseUI.h"
#include "ui/window/UIModule.h"

namespace {

using namespace GameFramework;
namespace fs = std::filesystem;

constexpr int kWidth = 540;
constexpr int kHeight = 1170;

using PackedApp = TestSupport::PackedAppFolder;

PackedApp& App() {
    static PackedApp app(GF_SOURCE_DIR, "gf_render_bench");
    return app;
}

// The packed game booted as the app boots it, from an empty data folder, on the
// phone's screen; true once its home screen is open.
bool BootToHome() {
    std::error_code ec;
    fs::remove_all(App().persistent(), ec);
    fs::create_directories(App().persistent(), ec);
    BenchSupport::FreshEngine(App().data(), App().persistent());
    return BenchSupport::BootToHome(App().data());
}

// One game from the home screen: the player, and the renderer when drawing.
struct Game {
    std::string won;  // the player's line of the win
    std::unique_ptr<VantorApp::ScriptedPlayer> player;
    std::unique_ptr<Engine::OffscreenTarget> target;
    std::unique_ptr<Engine::SceneRenderer> renderer;
    int frames = 0;

    bool Start(bool draw) {
        renderer.reset();
        if (!BootToHome()) return false;
        won.clear();
        player = std::make_unique<VantorApp::ScriptedPlayer>(1, [this](const std::string& line) {
            if (line.rfind("level", 0) == 0) won = line;
        });
        if (draw) {
            if (!target) target = std::make_unique<Engine::OffscreenTarget>(kWidth, kHeight);
            renderer = std::make_unique<Engine::SceneRenderer>(target->renderer());
            renderer->Attach();
        }
        return true;
    }
    // One frame of play; false once the level is won.
    bool Frame() {
        player->BeforeFrame();
        if (player->Done()) return false;
        Engine::EngineLoop::Step();
        ++frames;
        return true;
    }
    // Plays the whole level; the win's line (empty when not won within the frames).
    std::string PlayThrough() {
        for (int i = 0; i < 3600 && Frame();) ++i;
        return player->Done() ? won : std::string();
    }
};

// The won level's line played through drawn and not drawn, once for the process
// (the benchmark runs several times while it sizes its iterations).
struct PlayedThrough {
    bool booted = false;
    std::string drawn, notDrawn;
};
const PlayedThrough& BothWays() {
    static const PlayedThrough played = [] {
        PlayedThrough p;
        Game notDrawn;
        if (!notDrawn.Start(false)) return p;
        p.notDrawn = notDrawn.PlayThrough();
        Game drawn;
        if (!drawn.Start(true)) return p;
        p.drawn = drawn.PlayThrough();
        drawn.renderer.reset();
        p.booted = true;
        return p;
    }();
    return played;
}

void PlayFrames(benchmark::State& state, bool draw) {
    if (!App().packed) return BenchSupport::Fail(state, "packing failed: " + App().error);
    // Both ways play the level alike, frame for frame.
    const PlayedThrough& played = BothWays();
    if (!BenchSupport::Check(state, played.booted, "the packed game did not reach its home screen")) return;
    if (!BenchSupport::Check(state, !played.drawn.empty(), "the scripted player did not win the level")) return;
    if (!BenchSupport::Same(state, "the won level drawn and not drawn", played.drawn, played.notDrawn)) return;
    // A drawn frame within a millisecond: a thousand frames a second.
    if (draw) BenchSupport::Versus(state, {BenchSupport::Peer{"BM_PlayLevelNotDrawn", 0}}, 1e6);
    Game game;
    if (!BenchSupport::Check(state, game.Start(draw), "the packed game did not reach its home screen")) return;
    int64_t frames = 0;
    for (auto _ : state) {
        if (!game.Frame()) {
            state.PauseTiming();
            if (!game.Start(draw)) {
                state.ResumeTiming();
                return BenchSupport::Fail(state, "the packed game did not reach its home screen again");
            }
            state.ResumeTiming();
            game.Frame();
        }
        ++frames;
    }
    state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    game.renderer.reset();
}

void BM_PlayLevelDrawn(benchmark::State& state) { PlayFrames(state, true); }
BENCHMARK(BM_PlayLevelDrawn)->Unit(benchmark::kMicrosecond);

// The peer: the same play with nothing drawn.
void BM_PlayLevelNotDrawn(benchmark::State& state) { PlayFrames(state, false); }
BENCHMARK(BM_PlayLevelNotDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RegisterAllTypes();
    return BenchSupport::RunBenchmarks(argc, argv);
}
