// The audio mixer's frame: one 60 Hz advance (800 stereo frames at 48 kHz) of 32
// looping sources.
// - At the mixer's own rate and pitch 1, beside SDL2's SDL_MixAudioFormat
//   (AUDIO_F32SYS) mixing the same clips' blocks at the same volumes into a cleared
//   buffer (volumes k/128, which both represent exactly; the clips' sum stays within
//   -1..1, where neither clamps). Both first give the same block over three frames.
// - The same sources at 44.1 kHz and pitch 1.1 (resampled), against the same peer
//   run, with no target.
// Allocations per frame are a counter of each run of ours.
#define SDL_MAIN_HANDLED
#include <SDL_audio.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchMain.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "tests/platform/AudioFiles.h"
#include "tests/support/CountingAllocator.h"

namespace {

using Engine::AudioMixer;
using Engine::EngineLoop;

constexpr int kSources = 32;
constexpr int kBlock = 800;  // frames of one 60 Hz advance

int VolumeOf(int source) { return 64 + 2 * source; }  // of 128

// A stereo sine per source, a little under a second long (so that the loops wrap at
// other places), low enough that the 32 of them add up within -1..1.
std::vector<std::vector<float>> Signals(int rate) {
    std::vector<std::vector<float>> out;
    for (int i = 0; i < kSources; ++i) out.push_back(AudioFiles::Sine(rate - 97 * i, 2, rate, 220 + 20 * i, 0.03f));
    return out;
}

// The 32 sources playing, looping, at their volumes.
void StageOurs(int rate, float pitch) {
    Engine::Debug::SetStderrSink(false);
    EngineLoop::ResetForTests();
    const auto signals = Signals(rate);
    for (int i = 0; i < kSources; ++i) {
        std::string error;
        auto clip = Engine::AudioClip::Create("Clip" + std::to_string(i), 2, rate, signals[i], error);
        auto* s = Engine::GameObject::Create("Source" + std::to_string(i))->AddComponent<Engine::AudioSource>();
        s->setClip(clip);
        s->setLoop(true);
        s->setPitch(pitch);
        s->setVolume(static_cast<float>(VolumeOf(i)) / 128.0f);
        s->Play();
    }
}

// SDL's mixing of the same looping clips, block by block.
struct SdlMix {
    SdlMix() : signals(Signals(AudioMixer::kSampleRate)), positions(kSources, 0), block(2 * kBlock) {}
    void Frame() {
        std::fill(block.begin(), block.end(), 0.0f);
        for (int i = 0; i < kSources; ++i) {
            const auto& clip = signals[i];
            const size_t frames = clip.size() / 2;
            size_t& at = positions[i];
            for (size_t done = 0; done < kBlock;) {
                const size_t run = std::min(kBlock - done, frames - at);
                SDL_MixAudioFormat(reinterpret_cast<Uint8*>(block.data() + 2 * done),
                                   reinterpret_cast<const Uint8*>(clip.data() + 2 * at), AUDIO_F32SYS,
                                   static_cast<Uint32>(run * 2 * sizeof(float)), VolumeOf(i));
                done += run;
                at = (at + run) % frames;
            }
        }
    }
    std::vector<std::vector<float>> signals;
    std::vector<size_t> positions;
    std::vector<float> block;
};

// Three frames of ours and of SDL's hold the same samples (within rounding: SDL
// multiplies in double).
bool SameBlocks(benchmark::State& state) {
    StageOurs(AudioMixer::kSampleRate, 1.0f);
    SdlMix sdl;
    double worst = 0, peak = 0;
    for (int frame = 0; frame < 3; ++frame) {
        AudioMixer::Advance(EngineLoop::kDefaultStep);
        sdl.Frame();
        const auto ours = AudioMixer::block();
        if (!BenchSupport::Check(state, ours.size() == sdl.block.size(),
                                 "ours mixed " + std::to_string(ours.size() / 2) + " frames, not 800"))
            return false;
        for (size_t i = 0; i < ours.size(); ++i) {
            worst = std::max(worst, static_cast<double>(std::abs(ours[i] - sdl.block[i])));
            peak = std::max(peak, static_cast<double>(std::abs(sdl.block[i])));
        }
    }
    EngineLoop::ResetForTests();
    return BenchSupport::Check(state, peak > 0.05, "the peer's mix is silent") &&
           BenchSupport::Check(state, worst <= 1e-6,
                               "ours and SDL's blocks differ by up to " + std::to_string(worst));
}

void Advance(benchmark::State& state, int rate, float pitch) {
    StageOurs(rate, pitch);
    AudioMixer::Advance(EngineLoop::kDefaultStep);  // the block is made once
    size_t frames = 0;
    TestSupport::AllocationCounter allocs;
    for (auto _ : state) {
        AudioMixer::Advance(EngineLoop::kDefaultStep);
        benchmark::DoNotOptimize(AudioMixer::block().data());
        ++frames;
    }
    const size_t allocations = allocs.count();
    state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
    if (AudioMixer::voiceCount() != kSources) BenchSupport::Fail(state, "a looping source stopped");
    EngineLoop::ResetForTests();
}

void BM_MixerAdvance32(benchmark::State& state) {
    if (!SameBlocks(state)) return;
    BenchSupport::Versus(state, "BM_SdlMixAudioFormat32", 1.5);
    Advance(state, AudioMixer::kSampleRate, 1.0f);
}
BENCHMARK(BM_MixerAdvance32);

void BM_MixerAdvance32Resampled(benchmark::State& state) {
    BenchSupport::Versus(state, "BM_SdlMixAudioFormat32");
    Advance(state, 44100, 1.1f);
}
BENCHMARK(BM_MixerAdvance32Resampled);

void BM_SdlMixAudioFormat32(benchmark::State& state) {
    SdlMix sdl;
    for (auto _ : state) {
        sdl.Frame();
        benchmark::DoNotOptimize(sdl.block.data());
    }
}
BENCHMARK(BM_SdlMixAudioFormat32);

}  // namespace

GF_BENCHMARK_MAIN();
