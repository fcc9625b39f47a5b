#pragma once
// Sound of the engine stand-in: a virtual mixer, the voices that play clips on it,
// and the audio source and listener components.
//
// The mixer runs at the end of the frame loop's late phase (phase 7, after the
// tweens and the GUI pass: what this frame's callbacks started, stopped or turned is
// heard in this frame's block). It advances by the unscaled delta, so a time scale
// of 0 keeps sound playing: each frame it mixes one block of unscaled delta × 48,000
// stereo frames (the fraction carried on; within a thousandth of a frame counts as
// whole, so 1/60 s is 800 frames every frame) into a buffer it keeps, clamped to
// -1..1 as an output would. Each voice is read from its clip's rate × pitch with
// linear resampling; a mono clip is heard on both sides, positioned sources play
// flat. Muted and silent voices advance like any other. A frame of more than a second
// keeps its last second in the block. There is no device: the block and the record
// of what played are for tests. Everything here runs on the main thread.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/AudioClip.h"
#include "platform/GameObject.h"

namespace Engine {

// One play of a clip: from the Play to the stop or the clip's end (mixer frames).
struct AudioPlayRecord {
    struct VolumeChange {
        int64_t frame;
        float volume;
        bool operator==(const VolumeChange&) const = default;
    };
    std::string clip;        // the clip's name
    std::string source;      // the source's object name, or "effect <id>" for a sound of the effect pool
    int64_t startFrame = 0;  // the first mixer frame it was heard in
    int64_t endFrame = -1;   // the frame after the last one heard; -1 while it plays
    bool loop = false;       // at the start
    std::vector<VolumeChange> volumes;  // the start volume, then each change while it played
};

// One sound on the mixer. Owners keep it where it is (the mixer points to it) and it
// leaves the mixer when it is destroyed.
class AudioVoice {
public:
    AudioVoice() = default;
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;
    ~AudioVoice();

    // Starts the clip at that time (seconds, clamped into the clip) under a new
    // record; a voice that was playing stops first.
    void Start(const std::shared_ptr<AudioClip>& clip, double seconds, const std::string& source);
    // Leaves the mixer; the record ends at the mixer's frame.
    void Stop();
    // On the mixer (playing or paused).
    bool active() const { return active_; }
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    // The time in the clip, in seconds (0 when not on the mixer).
    double seconds() const;
    void Seek(double seconds);

    float volume() const { return volume_; }
    // Changes while on the mixer are recorded.
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch) { pitch_ = pitch; }
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    bool mute() const { return mute_; }
    void setMute(bool mute) { mute_ = mute; }

private:
    friend class AudioMixer;
    std::shared_ptr<AudioClip> clip_;
    double position_ = 0;  // in clip frames
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    bool paused_ = false;
    bool active_ = false;
    int64_t record_ = -1;  // the open record's number, -1 when none
};

class AudioMixer {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    // Mixes the block of the frame (the frame loop calls it with the unscaled delta).
    static void Advance(float unscaledDelta);
    // The last block: frames × 2 values, left and right.
    static std::span<const float> block();
    // Frames mixed since the start (or the last reset).
    static int64_t frame();
    // Voices on the mixer, playing or paused.
    static int voiceCount();

    // Every play since the start or the last clear, in start order.
    static const std::vector<AudioPlayRecord>& records();
    // Forgets the record; sounds still playing are no longer recorded.
    static void ClearRecords();

    // Silence, no voices, frame 0, no record (tests; the engine's reset calls it).
    static void ResetForTests();

private:
    friend class AudioVoice;
    static void Add(AudioVoice* voice);
    static void Remove(AudioVoice* voice);
    static void Mix(int frames);
    static AudioPlayRecord* Record(int64_t number);
    static int64_t OpenRecord(AudioPlayRecord record);
};

// Hears the mixer; sources play the same whether or not one exists.
class AudioListener : public Cloneable<AudioListener> {};

// Plays a clip on the mixer. Properties: clip, volume (0..1), pitch (0..3), loop,
// mute, time (seconds, within the clip), playOnAwake (plays when enabled),
// spatialBlend (0..1) and dopplerLevel (0..5), kept as set (values outside their
// range are clamped); positioned sources play flat. Changing the clip stops the
// source. Disabling or destroying it stops it.
class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    // A copy takes the settings, not the playing.
    AudioSource(const AudioSource& other);

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return voice_.volume(); }
    void setVolume(float volume);
    float pitch() const { return voice_.pitch(); }
    void setPitch(float pitch);
    bool loop() const { return voice_.loop(); }
    void setLoop(bool loop) { voice_.setLoop(loop); }
    bool mute() const { return voice_.mute(); }
    void setMute(bool mute) { voice_.setMute(mute); }
    // The playing or paused time; when stopped, where the next Play starts (0 after
    // a stop or the clip's end).
    float time() const;
    void setTime(float seconds);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);
    float dopplerLevel() const { return dopplerLevel_; }
    void setDopplerLevel(float level);

    // Playing, and not paused; false after a clip that does not loop has ended.
    bool isPlaying() const { return voice_.active() && !voice_.paused(); }

    // Plays the clip from time(); playing or paused, it starts again from the start.
    // Nothing without a clip; a warning line, and nothing, when not active and enabled.
    void Play();
    void Pause();
    void UnPause();
    void Stop();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<AudioClip> clip_;
    AudioVoice voice_;
    double startTime_ = 0;
    bool playOnAwake_ = true;
    float spatialBlend_ = 0;
    float dopplerLevel_ = 1;
};

// Registers "Engine.AudioListener" and "Engine.AudioSource" (with its settings as
// fields: clip, volume, pitch, loop, mute, playOnAwake, spatialBlend, dopplerLevel).
void RegisterAudioTypes();

}  // namespace Engine
