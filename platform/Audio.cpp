/*
 * Plays audio clips by summing the running voices into one block of stereo floats per time step,
 * and logs when and how loud each play was. A source starts its voice, which adds itself to the
 * mixer's list and opens a log record; Advance turns elapsed time into whole frames and has Mix
 * move the voices forward. A voice leaves the list when stopped, destroyed or run out. The list,
 * block, frame clock and log are shared by the whole process and take no lock, so calls must not
 * overlap across threads.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <cmath>

#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/TypeRegistry.h"

namespace Engine {
namespace {

// A frame of more than ten minutes advances the voices by ten minutes.
constexpr int64_t kMaxAdvanceFrames = int64_t{600} * AudioMixer::kSampleRate;

// The voice pointers are not owned: a voice has to take itself out before it dies, which its
// destructor does through Stop.
struct MixerState {
    MixerState() { voices.reserve(64); }
    std::vector<AudioVoice*> voices;  // in start order
    std::vector<float> block;         // kept from frame to frame
    int64_t frame = 0;
    double pending = 0;  // the fraction of a frame carried on
    std::vector<AudioPlayRecord> records;
    int64_t recordBase = 0;  // records cleared so far
};

// Never destroyed: voices held by statics may leave it at exit.
MixerState& M() {
    static auto* s = new MixerState();
    return *s;
}

// The value within lo..hi; lo for a value that is no number.
float Clamp(float v, float lo, float hi) { return v >= lo ? std::min(v, hi) : lo; }

}  // namespace

// ----- AudioVoice -----

AudioVoice::~AudioVoice() { Stop(); }

// Stopping first closes the record of the previous play and keeps the voice from being listed
// twice. With a null clip the voice just ends up stopped.
void AudioVoice::Start(const std::shared_ptr<AudioClip>& clip, double seconds, const std::string& source) {
    Stop();
    if (!clip) return;
    clip_ = clip;
    const double at = seconds * clip->frequency();
    // Positions count the clip's own frames, not the mixer's. A negative or NaN start becomes 0;
    // one past the end becomes the frame count, so a clip that does not loop ends in the next Mix
    // without a sound.
    position_ = at >= 0 ? std::min(at, static_cast<double>(clip->samples())) : 0.0;
    paused_ = false;
    active_ = true;
    const int64_t frame = AudioMixer::frame();
    // The end frame of -1 stands until the play ends. The voice keeps a record number rather than
    // a pointer, since the record vector moves its elements as it grows.
    record_ = AudioMixer::OpenRecord({clip->name(), source, frame, -1, loop_, {{frame, volume_}}});
    AudioMixer::Add(this);
}

// Does nothing for a voice that already ran out, because Mix has cleared it and closed its record.
// The record is looked up before record_ is reset.
void AudioVoice::Stop() {
    if (!active_) return;
    if (AudioPlayRecord* r = AudioMixer::Record(record_)) r->endFrame = AudioMixer::frame();
    AudioMixer::Remove(this);
    active_ = paused_ = false;
    position_ = 0;
    record_ = -1;
    clip_.reset();
}

double AudioVoice::seconds() const { return active_ ? position_ / clip_->frequency() : 0.0; }

void AudioVoice::Seek(double seconds) {
    if (!active_) return;
    const double at = seconds * clip_->frequency();
    position_ = at >= 0 ? std::min(at, static_cast<double>(clip_->samples())) : 0.0;
}

// The volume is kept on an idle voice too and becomes the first entry of its next record. Setting
// an equal value adds no entry.
void AudioVoice::setVolume(float volume) {
    if (volume == volume_) return;
    volume_ = volume;
    if (AudioPlayRecord* r = active_ ? AudioMixer::Record(record_) : nullptr)
        r->volumes.push_back({AudioMixer::frame(), volume});
}

// ----- AudioMixer -----

namespace {

// Mixes one voice's next frames into out; true when a clip that does not loop
// ended in them (the voice then leaves the mixer).
bool MixVoice(const AudioClip& c, double& position, bool loop, float gain, float pitch,
              float* __restrict out, int frames, int64_t& endedAt) {
    const float* __restrict d = c.data().data();
    const int64_t n = c.samples();
    const bool stereo = c.channels() == 2;
    // Clip frames consumed per output frame: a clip at half the mixer's rate gives 0.5 at pitch 1
    // and 1.0 at pitch 2. Pitch 0 gives 0, so the position stands still.
    const double step = static_cast<double>(c.frequency()) * pitch / AudioMixer::kSampleRate;
    double p = position;
    int i = 0;
    if (step == 1.0 && p == std::floor(p)) {
        // The clip's own rate: runs of whole frames up to its end.
        int64_t q = static_cast<int64_t>(p);
        while (i < frames) {
            if (q >= n) {
                if (!loop) break;
                q = 0;
            }
            // A run stops at the block's end or the clip's end, whichever is nearer. With 1000
            // clip frames, position 900 and 256 frames wanted, the first run is 100; a looping
            // clip then wraps and adds 156.
            const int run = static_cast<int>(std::min<int64_t>(frames - i, n - q));
            float* __restrict o = out + 2 * i;
            if (stereo) {
                const float* __restrict s = d + 2 * q;
                for (int k = 0; k < 2 * run; ++k) o[k] += gain * s[k];
            } else {
                const float* __restrict s = d + q;
                for (int k = 0; k < run; ++k) {
                    o[2 * k] += gain * s[k];
                    o[2 * k + 1] += gain * s[k];
                }
            }
            i += run;
            q += run;
        }
        p = static_cast<double>(q);
    } else {
        const double end = static_cast<double>(n);
        for (; i < frames; ++i) {
            if (p >= end) {
                if (!loop) break;
                // The remainder keeps the overshoot, so a loop stays in time: position 100.5 in a
                // clip of 100 frames goes on at 0.5.
                p = std::fmod(p, end);
            }
            const int64_t a = static_cast<int64_t>(p);
            // Weight of the following frame: at position 2.25 the output is frame 2 plus a quarter
            // of the step to frame 3.
            const float f = static_cast<float>(p - static_cast<double>(a));
            // After the last frame comes the first when looping; else the last holds.
            const int64_t b = a + 1 < n ? a + 1 : (loop ? 0 : a);
            if (stereo) {
                const float l = d[2 * a] + (d[2 * b] - d[2 * a]) * f;
                const float r = d[2 * a + 1] + (d[2 * b + 1] - d[2 * a + 1]) * f;
                out[2 * i] += gain * l;
                out[2 * i + 1] += gain * r;
            } else {
                const float s = d[a] + (d[b] - d[a]) * f;
                out[2 * i] += gain * s;
                out[2 * i + 1] += gain * s;
            }
            p += step;
        }
    }
    position = p;
    // Tested after mixing, so a clip whose last frame fills the block's last frame ends in this
    // call, not the next.
    if (p < static_cast<double>(n)) return false;
    if (loop) {
        position = std::fmod(p, static_cast<double>(n));
        return false;
    }
    endedAt = i;
    return true;
}

}  // namespace

// Overwrites the block and moves the clock by the given frames. Voices that run out are just
// marked inside the loop and erased after it, as erasing there would break the iteration.
void AudioMixer::Mix(int frames) {
    auto& m = M();
    m.block.resize(static_cast<size_t>(frames) * kChannels);
    std::fill(m.block.begin(), m.block.end(), 0.0f);
    float* out = m.block.data();
    bool ended = false;
    for (AudioVoice* v : m.voices) {
        // A paused voice keeps its place in the list and its position.
        if (v->paused_) continue;
        int64_t at = 0;
        // A muted voice is mixed at zero gain, so it still moves on and can end.
        const float gain = v->mute_ ? 0.0f : v->volume_;
        if (!MixVoice(*v->clip_, v->position_, v->loop_, gain, v->pitch_, out, frames, at)) continue;
        // The clip ran out: the record ends at the frame after its last one.
        if (AudioPlayRecord* r = Record(v->record_)) r->endFrame = m.frame + at;
        // The same clearing as in Stop, but without Remove, which would change the list being
        // walked. For the record's end, a block starting at frame 1000 with 100 frames played
        // gives 1100.
        v->active_ = v->paused_ = false;
        v->position_ = 0;
        v->record_ = -1;
        v->clip_.reset();
        ended = true;
    }
    // Limits the sum, not the single voices: two at 0.7 make 1.4, which becomes 1.0.
    for (float& x : m.block) x = std::clamp(x, -1.0f, 1.0f);
    if (ended)
        m.voices.erase(std::remove_if(m.voices.begin(), m.voices.end(), [](AudioVoice* v) { return !v->active_; }),
                       m.voices.end());
    // Moved last, since the end frames above count from the block's first frame.
    m.frame += frames;
}

// Carries the fraction of a frame over to the next call, so short steps do not drift: 735.4 wanted
// frames mix 735 and leave 0.4.
void AudioMixer::Advance(float unscaledDelta) {
    auto& m = M();
    double want = m.pending + static_cast<double>(unscaledDelta) * kSampleRate;
    // Written as a negation so that NaN is caught along with negative values.
    if (!(want >= 0)) want = 0;
    // Absorbs rounding error: 799.9996 counts as 800 instead of giving 799 and a large remainder.
    if (const double whole = std::round(want); std::abs(want - whole) < 1e-3) want = whole;
    int64_t frames = static_cast<int64_t>(std::floor(std::min(want, static_cast<double>(kMaxAdvanceFrames))));
    m.pending = want >= static_cast<double>(kMaxAdvanceFrames) ? 0.0 : want - static_cast<double>(frames);
    // Whole seconds first, so that the block holds the frame's last second.
    while (frames > kSampleRate) {
        // Leaves at least one frame and at most a second for the final Mix: 2.5 seconds go as 1,
        // 0.5 and 1.
        const int64_t chunk = std::min<int64_t>(frames - kSampleRate, kSampleRate);
        Mix(static_cast<int>(chunk));
        frames -= chunk;
    }
    // Runs for zero frames too, which leaves an empty block.
    Mix(static_cast<int>(frames));
}

// A view of the mixer's own storage; the next Advance overwrites or resizes it.
std::span<const float> AudioMixer::block() { return M().block; }

int64_t AudioMixer::frame() { return M().frame; }

int AudioMixer::voiceCount() { return static_cast<int>(M().voices.size()); }

const std::vector<AudioPlayRecord>& AudioMixer::records() { return M().records; }

// Raising the base makes old numbers stale instead of letting them hit new records. After clearing
// records 0 to 2 the next one is number 3 at index 0, and a voice still holding 1 finds nothing.
void AudioMixer::ClearRecords() {
    auto& m = M();
    m.recordBase += static_cast<int64_t>(m.records.size());
    m.records.clear();
}

void AudioMixer::ResetForTests() {
    auto& m = M();
    // Detaches the voices by hand, as Stop would erase from the list during the walk. Their record
    // numbers must go too, because numbering restarts at 0.
    for (AudioVoice* v : m.voices) {
        v->active_ = v->paused_ = false;
        v->position_ = 0;
        v->record_ = -1;
        v->clip_.reset();
    }
    m.voices.clear();
    m.block.clear();
    m.frame = 0;
    m.pending = 0;
    m.records.clear();
    m.recordBase = 0;
}

void AudioMixer::Add(AudioVoice* voice) { M().voices.push_back(voice); }

void AudioMixer::Remove(AudioVoice* voice) {
    auto& v = M().voices;
    v.erase(std::remove(v.begin(), v.end(), voice), v.end());
}

// Null for -1 and for cleared records, so callers have to check. The pointer holds until the next
// OpenRecord or clearing.
AudioPlayRecord* AudioMixer::Record(int64_t number) {
    auto& m = M();
    const int64_t at = number - m.recordBase;
    return number >= 0 && at >= 0 && at < static_cast<int64_t>(m.records.size()) ? &m.records[static_cast<size_t>(at)]
                                                                                  : nullptr;
}

int64_t AudioMixer::OpenRecord(AudioPlayRecord record) {
    auto& m = M();
    m.records.push_back(std::move(record));
    return m.recordBase + static_cast<int64_t>(m.records.size()) - 1;
}

// ----- AudioSource -----

AudioSource::AudioSource(const AudioSource& other)
    : Cloneable<AudioSource>(other),
      clip_(other.clip_),
      playOnAwake_(other.playOnAwake_),
      spatialBlend_(other.spatialBlend_),
      dopplerLevel_(other.dopplerLevel_) {
    // The settings live in the voice and are copied one by one; the copy does not take over a
    // running play or a waiting start time.
    voice_.setVolume(other.volume());
    voice_.setPitch(other.pitch());
    voice_.setLoop(other.loop());
    voice_.setMute(other.mute());
}

// Setting the current clip again does not interrupt it. A different one stops the play and drops
// the waiting start time.
void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) { voice_.setVolume(Clamp(volume, 0.0f, 1.0f)); }

// The lower limit of 0 matters to the mixer, which handles no backward movement.
void AudioSource::setPitch(float pitch) { voice_.setPitch(Clamp(pitch, 0.0f, 3.0f)); }

float AudioSource::time() const {
    return static_cast<float>(voice_.active() ? voice_.seconds() : startTime_);
}

// On an idle source the time waits for the next Play. Without a clip the limit is 0, so the clip
// has to be set first.
void AudioSource::setTime(float seconds) {
    const float t = Clamp(seconds, 0.0f, clip_ ? clip_->length() : 0.0f);
    if (voice_.active())
        voice_.Seek(t);
    else
        startTime_ = t;
}

void AudioSource::setSpatialBlend(float blend) { spatialBlend_ = Clamp(blend, 0.0f, 1.0f); }

void AudioSource::setDopplerLevel(float level) { dopplerLevel_ = Clamp(level, 0.0f, 5.0f); }

void AudioSource::Play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    // A source that is playing or paused restarts from the beginning. The waiting start time
    // serves one Play and is then used up; the early returns above leave it in place.
    const double from = voice_.active() ? 0.0 : startTime_;
    startTime_ = 0;
    voice_.Start(clip_, from, name());
}

// On an idle voice this clears the flag, so a later play is not held back.
void AudioSource::Pause() { voice_.setPaused(voice_.active()); }

void AudioSource::UnPause() { voice_.setPaused(false); }

void AudioSource::Stop() {
    voice_.Stop();
    startTime_ = 0;
}

// Starts the clip at each call, not just the first; since OnDisable stops the source, it then
// begins at 0 unless a time was set in between.
void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

// ----- registration -----

namespace {

// A field that loads and copies through a property's getter and setter.
template <class V, class Get, class Set>
FieldInfo Property(const char* name, Get get, Set set) {
    FieldInfo f;
    f.name = name;
    // A value that fails to read returns before the setter runs, leaving the source as it was.
    f.read = [set](Object& obj, const boost::json::value& v, const FieldContext& ctx, std::string& error) {
        V value{};
        if (!FieldKinds::Read(v, value, ctx, error)) return false;
        set(static_cast<AudioSource&>(obj), std::move(value));
        return true;
    };
    f.copy = [get, set](Object& dst, const Object& src) {
        set(static_cast<AudioSource&>(dst), get(static_cast<const AudioSource&>(src)));
    };
    return f;
}

}  // namespace

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioListener, Behaviour, Component, Object>("Engine.AudioListener");
    TypeRegistry::Register<AudioSource, Behaviour, Component, Object>("Engine.AudioSource");
    using S = AudioSource;
    // Going through the setters applies their limits to loaded values as well: a volume of 1.7 is
    // stored as 1. The play position is not among the fields.
    std::vector<FieldInfo> fields;
    fields.push_back(Property<std::shared_ptr<AudioClip>>(
        "clip", [](const S& s) { return s.clip(); }, [](S& s, std::shared_ptr<AudioClip> c) { s.setClip(std::move(c)); }));
    fields.push_back(Property<float>("volume", [](const S& s) { return s.volume(); }, [](S& s, float v) { s.setVolume(v); }));
    fields.push_back(Property<float>("pitch", [](const S& s) { return s.pitch(); }, [](S& s, float v) { s.setPitch(v); }));
    fields.push_back(Property<bool>("loop", [](const S& s) { return s.loop(); }, [](S& s, bool v) { s.setLoop(v); }));
    fields.push_back(Property<bool>("mute", [](const S& s) { return s.mute(); }, [](S& s, bool v) { s.setMute(v); }));
    fields.push_back(Property<bool>(
        "playOnAwake", [](const S& s) { return s.playOnAwake(); }, [](S& s, bool v) { s.setPlayOnAwake(v); }));
    fields.push_back(Property<float>(
        "spatialBlend", [](const S& s) { return s.spatialBlend(); }, [](S& s, float v) { s.setSpatialBlend(v); }));
    fields.push_back(Property<float>(
        "dopplerLevel", [](const S& s) { return s.dopplerLevel(); }, [](S& s, float v) { s.setDopplerLevel(v); }));
    TypeRegistry::SetFields(std::type_index(typeid(AudioSource)), std::move(fields));
}

}  // namespace Engine
