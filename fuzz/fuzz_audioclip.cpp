// Fuzz target: the audio clip readers over arbitrary bytes, through a bundle's clip
// entry (loaded by its type and as a plain object), and what decodes played on the
// mixer for a few blocks at a pitch and loop flag of the input. The first byte picks
// what the rest becomes:
//   0  the bytes as they are;
//   1  a WAV file of a header whose format, channels, rate, bit depth and sample
//      size come from the next bytes, over the rest;
//   2  a small valid OGG Vorbis stream with the rest written over it at an offset
//      of the next two bytes, its page checksums mended when the offset is even
//      (so that the damage reaches the decoder).
// The clip limit is kept small (1 MiB): a clip over it is a failure of the check
// that comes before the allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/AssetBundle.h"
#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/Log.h"
#include "tests/platform/AudioFiles.h"

namespace {
constexpr uint64_t kLimit = 1 << 20;

std::vector<uint8_t> WavOf(const uint8_t* data, size_t size) {
    if (size < 8) return {data, data + size};
    const int formats[] = {1, 3, 0xFFFE, 6};
    const int bits[] = {8, 16, 24, 32};
    const int format = formats[data[0] % 4];
    const int channels = data[1] % 4;
    const int rate = (data[2] | data[3] << 8) * 8;
    const int depth = bits[data[4] % 4];
    const std::vector<uint8_t> samples(data + 8, data + size);
    const uint32_t declared = data[5] & 1 ? static_cast<uint32_t>(samples.size()) : uint32_t{data[6]} << 8 | data[7];
    return AudioFiles::Wav(format, channels, rate, depth, samples, declared);
}

std::vector<uint8_t> OggOf(const uint8_t* data, size_t size) {
    static const std::vector<uint8_t> ogg = AudioFiles::Encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 22050,
                                                               AudioFiles::Sine(2205, 2, 22050, 440, 0.5f));
    std::vector<uint8_t> out = ogg;
    if (size < 2 || out.empty()) return out;
    const size_t offset = (data[0] | data[1] << 8) % out.size();
    for (size_t i = 2; i < size && offset + i - 2 < out.size(); ++i) out[offset + i - 2] = data[i];
    if (offset % 2 == 0)
        for (size_t page : AudioFiles::OggPages(out))
            if (page + 27 <= out.size()) {
                size_t end = page + 27 + out[page + 26];
                for (size_t k = 0; k < out[page + 26] && page + 27 + k < out.size(); ++k) end += out[page + 27 + k];
                if (end <= out.size()) AudioFiles::MendOggPage(out, page);
            }
    return out;
}

void Play(const std::shared_ptr<Engine::AudioClip>& clip, uint8_t how) {
    if (!clip) return;
    if (clip->data().size() * sizeof(float) > kLimit) std::abort();
    Engine::AudioVoice voice;
    voice.setPitch(static_cast<float>(how % 16) / 4.0f);
    voice.setLoop((how & 0x10) != 0);
    voice.Start(clip, static_cast<double>(how >> 5) / 8.0 * clip->length(), "fuzz");
    for (int frame = 0; frame < 4; ++frame) Engine::AudioMixer::Advance(1.0f / 60);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Engine::Debug::SetStderrSink(false);
        Engine::SetAudioLimits({.maxClipBytes = kLimit});
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    std::vector<uint8_t> bytes;
    switch (data[0] % 3) {
        case 0: bytes.assign(data + 1, data + size); break;
        case 1: bytes = WavOf(data + 1, size - 1); break;
        default: bytes = OggOf(data + 1, size - 1); break;
    }
    const uint8_t how = size > 1 ? data[size - 1] : 0;

    std::string error;
    Play(Engine::AudioClip::Decode("fuzz", bytes, error), how);

    Engine::BundleWriter w("fuzz/clips.vantor3d");
    w.Add("assets/fuzz/clip.wav", "clip", bytes);
    auto bundle = Engine::AssetBundle::LoadFromMemory(w.Build());
    if (!bundle) return 0;
    Play(bundle->LoadAsset<Engine::AudioClip>("clip"), how);
    (void)bundle->LoadAsset("clip", "Object");
    bundle->Unload(true);
    Engine::AudioMixer::ResetForTests();
    return 0;
}
