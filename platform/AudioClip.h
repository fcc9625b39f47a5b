#pragma once
// Audio clips of the engine stand-in: decoded sample data (32-bit float,
// interleaved, mono or stereo) with its rate. Clips are decoded from WAV (8, 16,
// 24 and 32-bit PCM, 32-bit float) and OGG Vorbis bytes by libsndfile, reading
// straight from memory. Before the samples are allocated their size is checked
// against the clip limit; bytes that are damaged, cut short, of another format or
// over the limit give no clip and the reason.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/LoadedObjects.h"

namespace Engine {

struct AudioLimits {
    // What one clip's decoded samples may take, in bytes (4 per sample of each
    // channel): ten minutes of 48 kHz stereo.
    uint64_t maxClipBytes = uint64_t{600} * 48000 * 2 * sizeof(float);
};
// In force for every later decode (any thread); a zero field keeps its default.
// The framework installs its setting here at start-up.
void SetAudioLimits(const AudioLimits& limits);
AudioLimits GetAudioLimits();

class AudioClip : public LoadedAsset {
public:
    static constexpr const char* kTypeName = "AudioClip";

    // The clip of WAV or OGG Vorbis bytes; null with the reason in error (nothing
    // logged) when they are no such file, damaged, cut short, hold no samples, more
    // than two channels, a rate outside 1 Hz..384 kHz, or more than the limit.
    static std::shared_ptr<AudioClip> Decode(std::string name, const std::vector<uint8_t>& bytes, std::string& error);
    // A clip of given samples (interleaved, frames × channels values); null with
    // the reason under the same rules.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> data,
                                             std::string& error);

    // Seconds: samples / frequency.
    float length() const { return static_cast<float>(static_cast<double>(samples_) / frequency_); }
    // Sample frames (one value per channel each).
    int64_t samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    const std::vector<float>& data() const { return data_; }

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> data);
    int channels_;
    int frequency_;
    int64_t samples_;
    std::vector<float> data_;
};

}  // namespace Engine
