// The audio mixer and the audio source: the source's moments and time through the
// frame loop (unscaled time, pitch, loops, pauses), the block's levels and its
// linear resampling, block sizes, the record of what played, copies, template
// fields and a mixer that allocates nothing frame to frame.
#include "platform/Audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "tests/platform/AudioFiles.h"
#include "tests/support/CountingAllocator.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace AudioTests {
namespace {

// The expected numbers in these tests are worked out for 48,000 mixer frames a second, such as
// 24,000 for half a second.
constexpr int kRate = AudioMixer::kSampleRate;
// 48,000 / 60 = 800. It is a literal, not derived from the mixer, so a change of the mixer's rate
// or of the default step needs a change here and in the tables that write 800, 2400 or 16000 out.
constexpr int kFrame = 800;  // mixer frames in one default step

// The samples are interleaved and moved into the clip. A refused clip fails the test with the
// reason but does not end it, so the caller then goes on with a null clip.
std::shared_ptr<AudioClip> Clip(const std::string& name, int channels, int rate, std::vector<float> data) {
    std::string error;
    auto clip = AudioClip::Create(name, channels, rate, std::move(data), error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

// One second at 48 kHz, every sample the same.
std::shared_ptr<AudioClip> Constant(float value, int channels = 1, int frames = kRate) {
    // The defaults give 48,000 mono samples, which is 60 default steps of sound at pitch 1.
    return Clip("Tone", channels, kRate, std::vector<float>(static_cast<size_t>(frames * channels), value));
}

// Shared helpers: a source with its clip set, a run of whole default steps, and a check of a
// constant block.
class AudioTest : public TestSupport::EngineTest {
protected:
    // The source is left stopped, so a test can set volume, pitch or loop before it calls Play.
    AudioSource* Source(const std::string& name, const std::shared_ptr<AudioClip>& clip) {
        auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
        s->setClip(clip);
        return s;
    }
    // Sixty frames make one second of unscaled time, so n frames move a source by n / 60 × pitch
    // seconds.
    static void Run(int frames) { EngineLoop::RunFrames(frames); }
    // Every frame of the last block, left and right.
    static void ExpectBlock(float left, float right, const char* what) {
        // The block is interleaved, left before right: 800 mixer frames are 1600 values. A failed
        // ASSERT here leaves only this helper, and the calling test carries on with its next step.
        const auto block = AudioMixer::block();
        ASSERT_EQ(block.size(), 2u * kFrame) << what;
        for (size_t i = 0; i < block.size(); i += 2) {
            ASSERT_FLOAT_EQ(block[i], left) << what << " frame " << i / 2;
            ASSERT_FLOAT_EQ(block[i + 1], right) << what << " frame " << i / 2;
        }
    }
};

}  // namespace
}  // namespace AudioTests

using namespace AudioTests;

// A one-second clip, 800 mixer frames (1/60 s) a frame: after 30 frames it is half
// way through.
TEST_F(AudioTest, TheSourcesMomentsAndTime) {
    // Expected times follow from frames / 60 × pitch: 15 frames at pitch 2 give 0.5 s, and 75
    // frames of a looping one-second clip give 1.25 s, which wraps to 0.25. Sixty frames use up
    // the clip exactly, and that already counts as ended, with the time back at 0. The stop case
    // runs no frame after Stop, so the state has to change within the call itself.
    const struct {
        const char* name;
        std::function<void(AudioSource&)> run;
        bool playing;
        float time;
    } cases[] = {
        {"plays", [](AudioSource& s) { s.Play(); Run(30); }, true, 0.5f},
        {"a pause holds the time", [](AudioSource& s) { s.Play(); Run(30); s.Pause(); Run(30); }, false, 0.5f},
        {"unpause goes on", [](AudioSource& s) { s.Play(); Run(30); s.Pause(); Run(30); s.UnPause(); Run(15); }, true, 0.75f},
        {"stop rewinds", [](AudioSource& s) { s.Play(); Run(30); s.Stop(); }, false, 0},
        {"the end stops", [](AudioSource& s) { s.Play(); Run(61); }, false, 0},
        {"a loop wraps", [](AudioSource& s) { s.setLoop(true); s.Play(); Run(75); }, true, 0.25f},
        {"pitch 2 runs twice as fast", [](AudioSource& s) { s.setPitch(2); s.Play(); Run(15); }, true, 0.5f},
        {"pitch 2 ends in half the time", [](AudioSource& s) { s.setPitch(2); s.Play(); Run(30); }, false, 0},
        {"pitch 0.5 runs half as fast", [](AudioSource& s) { s.setPitch(0.5f); s.Play(); Run(60); }, true, 0.5f},
        {"time scale 0 keeps playing", [](AudioSource& s) { Time::setTimeScale(0); s.Play(); Run(30); }, true, 0.5f},
        {"muted, it goes on", [](AudioSource& s) { s.setMute(true); s.Play(); Run(30); }, true, 0.5f},
        {"at volume 0, it goes on", [](AudioSource& s) { s.setVolume(0); s.Play(); Run(30); }, true, 0.5f},
        {"muted, it ends", [](AudioSource& s) { s.setMute(true); s.Play(); Run(60); }, false, 0},
        {"a time set before play is where it starts", [](AudioSource& s) { s.setTime(0.5f); s.Play(); Run(15); }, true, 0.75f},
        {"a time set while playing seeks", [](AudioSource& s) { s.Play(); Run(5); s.setTime(0.25f); Run(15); }, true, 0.5f},
        {"play again starts again", [](AudioSource& s) { s.Play(); Run(30); s.Play(); Run(15); }, true, 0.25f},
        {"play while paused starts again", [](AudioSource& s) { s.Play(); Run(30); s.Pause(); s.Play(); Run(15); }, true, 0.25f},
        {"unpause of a stopped source plays nothing", [](AudioSource& s) { s.UnPause(); Run(5); }, false, 0},
        {"a new clip stops it", [](AudioSource& s) { s.Play(); Run(5); s.setClip(Constant(0.1f)); Run(5); }, false, 0},
        {"disabling stops it", [](AudioSource& s) { s.Play(); Run(5); s.setEnabled(false); Run(5); }, false, 0},
    };
    // The engine is reset before each case, since several leave a source playing and one leaves
    // the time scale at 0.
    for (const auto& c : cases) {
        EngineLoop::ResetForTests();
        AudioSource* s = Source("Player", Constant(0.5f));
        c.run(*s);
        EXPECT_EQ(s->isPlaying(), c.playing) << c.name;
        EXPECT_FLOAT_EQ(s->time(), c.time) << c.name;
    }
}

// Settings keep to their ranges; a time is kept within the clip.
TEST_F(AudioTest, SettingsAreClampedIntoTheirRanges) {
    // The clip lasts one second, so a time of 5 reads back as 1.
    AudioSource* s = Source("Player", Constant(0.5f));
    // NaN fails both comparisons of a plain clamp and would pass through it unchanged. Volume and
    // time have to turn it into 0, and the equality check below would fail if NaN came back.
    const float nan = std::nanf("");
    const struct {
        const char* name;
        std::function<void(float)> set;
        std::function<float()> get;
        std::vector<std::pair<float, float>> values;  // set, read back
    } cases[] = {
        {"volume", [s](float v) { s->setVolume(v); }, [s] { return s->volume(); }, {{0.5f, 0.5f}, {2, 1}, {-1, 0}, {nan, 0}}},
        {"pitch", [s](float v) { s->setPitch(v); }, [s] { return s->pitch(); }, {{1.5f, 1.5f}, {5, 3}, {-1, 0}}},
        {"time", [s](float v) { s->setTime(v); }, [s] { return s->time(); },
         {{0.25f, 0.25f}, {5, 1}, {-1, 0}, {nan, 0}}},
        {"spatialBlend", [s](float v) { s->setSpatialBlend(v); }, [s] { return s->spatialBlend(); }, {{0.5f, 0.5f}, {2, 1}, {-1, 0}}},
        {"dopplerLevel", [s](float v) { s->setDopplerLevel(v); }, [s] { return s->dopplerLevel(); }, {{2, 2}, {9, 5}, {-1, 0}}},
    };
    // One source serves the whole table, and each value is read back right after it is set, so no
    // entry relies on the one before.
    for (const auto& c : cases)
        for (const auto& [set, read] : c.values) {
            c.set(set);
            EXPECT_EQ(c.get(), read) << c.name << " set to " << set;
        }
    // Without a clip there is no length to keep the time within, so the 0.5 set next must not be
    // stored as it is.
    s->setClip(nullptr);
    s->setTime(0.5f);
    EXPECT_EQ(s->time(), 0) << "without a clip there is no time but 0";
}

// Each frame of the block is the sum of the sources' samples times their volumes
// (mono on both sides), clamped to -1..1.
TEST_F(AudioTest, TheBlockHoldsEachSampleTimesItsVolume) {
    // The length of the inner list is the channel count: one value is mono, two are left and
    // right. For "two add up" the left is 0.25 × 1 + 0.5 × 0.5 = 0.5 and the right is 0.25 × 1 +
    // 0.125 × 0.5 = 0.3125.
    const struct {
        const char* name;
        std::vector<std::pair<std::vector<float>, float>> sources;  // one stereo frame (or mono value) and volume
        bool mute;
        float left, right;
    } cases[] = {
        {"mono at 0.5", {{{0.5f}, 0.5f}}, false, 0.25f, 0.25f},
        {"stereo at 1", {{{0.5f, -0.25f}, 1.0f}}, false, 0.5f, -0.25f},
        {"stereo at 0.25", {{{0.5f, -0.25f}, 0.25f}}, false, 0.125f, -0.0625f},
        {"muted", {{{0.5f, -0.25f}, 1.0f}}, true, 0, 0},
        {"at volume 0", {{{0.5f}, 0.0f}}, false, 0, 0},
        {"two add up", {{{0.25f}, 1.0f}, {{0.5f, 0.125f}, 0.5f}}, false, 0.5f, 0.3125f},
        {"past 1 clamps", {{{0.75f}, 1.0f}, {{0.75f}, 1.0f}}, false, 1.0f, 1.0f},
        {"past -1 clamps", {{{-0.75f}, 1.0f}, {{-0.75f}, 1.0f}}, false, -1.0f, -1.0f},
    };
    for (const auto& c : cases) {
        EngineLoop::ResetForTests();
        for (const auto& [frame, volume] : c.sources) {
            const int channels = static_cast<int>(frame.size());
            std::vector<float> data;
            // The one frame is repeated for a full second, so both blocks checked below (1600
            // mixer frames) lie well inside the clip and hold a single value throughout.
            for (int i = 0; i < kRate; ++i) data.insert(data.end(), frame.begin(), frame.end());
            AudioSource* s = Source("S", Clip("C", channels, kRate, std::move(data)));
            s->setVolume(volume);
            s->setMute(c.mute);
            s->Play();
        }
        Run(1);
        ExpectBlock(c.left, c.right, c.name);
        // A second block with the same values shows that each block starts from silence: samples
        // added onto the last block would turn 0.25 into 0.5.
        Run(1);
        ExpectBlock(c.left, c.right, c.name);
    }
}

// At the mixer's own rate and pitch 1 each mixer frame falls right on a clip frame, so the
// comparison is exact and leaves no room for interpolation error. Halving a float in this range is
// exact too. The third block starts at value 2 × 2 × 800 = 3200 of the sine, so a position lost or
// rounded between blocks would show.
TEST_F(AudioTest, ASineAtItsOwnRateComesOutSampleForSample) {
    const auto sine = AudioFiles::Sine(kRate, 2, kRate, 440, 0.8f);
    AudioSource* s = Source("S", Clip("Sine", 2, kRate, sine));
    s->setVolume(0.5f);
    s->Play();
    for (int frame = 0; frame < 3; ++frame) {
        Run(1);
        const auto block = AudioMixer::block();
        ASSERT_EQ(block.size(), 2u * kFrame);
        for (size_t i = 0; i < block.size(); ++i)
            ASSERT_EQ(block[i], 0.5f * sine[frame * 2 * kFrame + i]) << "frame " << frame << " value " << i;
    }
}

// A ramp read at its rate × pitch: each mixer frame lies between two of the clip's
// frames, weighed by where it falls (and carries on across blocks).
TEST_F(AudioTest, OtherRatesAndPitchesAreResampledLinearly) {
    // The clip frames stepped per mixer frame are rate × pitch / 48,000: 24,000 gives 0.5, 96,000
    // gives 2, and 22,050 at pitch 2.5 gives 1.1484375. The table thus has steps below, near and
    // above one.
    const struct {
        int rate;
        float pitch;
    } cases[] = {{24000, 1}, {44100, 1}, {44100, 1.1f}, {48000, 0.5f}, {96000, 1}, {22050, 2.5f}};
    // The highest ramp value is 95,999 / 100,000, below 1, so clamping never bends the ramp.
    constexpr float kSlope = 1.0f / 100000;
    for (const auto& c : cases) {
        EngineLoop::ResetForTests();
        // One second of ramp outlasts the two blocks at every step: the largest, 2, reads up to
        // clip frame 1599 × 2 = 3198 of 96,000.
        std::vector<float> ramp(static_cast<size_t>(c.rate));
        for (size_t k = 0; k < ramp.size(); ++k) ramp[k] = static_cast<float>(k) * kSlope;
        AudioSource* s = Source("S", Clip("Ramp", 1, c.rate, ramp));
        s->setPitch(c.pitch);
        s->Play();
        const double step = c.rate * static_cast<double>(c.pitch) / kRate;
        for (int frame = 0; frame < 2; ++frame) {
            Run(1);
            const auto block = AudioMixer::block();
            for (int i = 0; i < kFrame; ++i) {
                // The position counts from the start of the play, not of the block, so the second
                // block must go on from the fraction the first one ended at.
                const double at = (frame * kFrame + i) * step;
                // Linear interpolation of a straight ramp gives the ramp itself, so the expected
                // value is simply position × slope. At step 0.5, mixer frame 1 lies at 0.5 and
                // should read 0.000005; taking the nearest sample would be off by 0.000005, five
                // times the tolerance.
                ASSERT_NEAR(block[2 * i], at * kSlope, 1e-6) << c.rate << " × " << c.pitch << " at " << frame * kFrame + i;
                ASSERT_EQ(block[2 * i], block[2 * i + 1]);
            }
        }
    }
}

// One block per frame of unscaled delta × 48,000 frames, the fraction carried on.
TEST_F(AudioTest, BlocksFollowTheUnscaledDelta) {
    // Half a mixer frame per step gives blocks of 0, 1, 0, 1, as the fraction adds up to a whole
    // frame every second step. At 2.5 s the mixer's count moves on by all 120,000 frames while the
    // block holds 48,000, so block sizes do not always add up to the frame count.
    const struct {
        const char* name;
        float delta;
        std::vector<size_t> blocks;
        int64_t frames;
    } cases[] = {
        {"the default step", EngineLoop::kDefaultStep, {800, 800, 800}, 2400},
        {"a hundredth", 0.01f, {480, 480}, 960},
        {"half a mixer frame", 0.5f / kRate, {0, 1, 0, 1}, 2},
        {"nothing", 0, {0}, 0},
        {"two and a half seconds keep the last second", 2.5f, {48000}, 120000},
    };
    for (const auto& c : cases) {
        EngineLoop::ResetForTests();
        // With the scaled delta the default step would give blocks of 400 instead of 800.
        Time::setTimeScale(0.5f);
        for (size_t i = 0; i < c.blocks.size(); ++i) {
            EngineLoop::Step(c.delta);
            EXPECT_EQ(AudioMixer::block().size(), 2 * c.blocks[i]) << c.name << " block " << i;
        }
        EXPECT_EQ(AudioMixer::frame(), c.frames) << c.name;
    }
}

// A play is recorded from its start to its stop or end, in mixer frames, with its
// volume changes; a cleared record forgets what still plays.
TEST_F(AudioTest, TheRecordOfWhatPlayed) {
    using Change = AudioPlayRecord::VolumeChange;
    AudioSource* player = Source("Player", Constant(0.5f));
    // The clip lasts a tenth of a second, so only looping keeps it sounding through the 71 frames
    // expected of it.
    AudioSource* music = Source("Music", Clip("Song", 2, 44100, std::vector<float>(2 * 4410, 0.1f)));
    player->Play();
    Run(10);
    // Ten frames in, so this change belongs at mixer frame 10 × 800 = 8000. Setting the same value
    // again must add no second entry.
    player->setVolume(0.5f);
    player->setVolume(0.5f);  // no change
    Run(10);
    player->Stop();
    music->setLoop(true);
    // Set before Play, so it becomes the volume the record opens with and not a change within it.
    music->setVolume(0.25f);
    music->Play();
    Run(10);
    // At pitch 2 the 48,000 clip frames last 24,000 mixer frames. Started at 24,000, the play ends
    // by itself at 48,000, half way through the 60 frames run below.
    player->setPitch(2);
    player->Play();
    Run(60);  // ends after half a second
    // Ninety frames have run here, yet the song's end is expected after 91: a destroyed object's
    // source still plays through the frame in which it is destroyed.
    Object::Destroy(music->gameObject());
    Run(1);
    AudioSource* third = Source("Third", Constant(0.2f));
    third->Play();
    Run(1);

    const auto& r = AudioMixer::records();
    ASSERT_EQ(r.size(), 4u);
    // Records stand in the order the plays began, not ended: the song comes before the player's
    // second play, which ends sooner.
    auto expect = [&](size_t i, const char* clip, const char* source, int64_t start, int64_t end, bool loop,
                      std::vector<Change> volumes) {
        EXPECT_EQ(r[i].clip, clip) << i;
        EXPECT_EQ(r[i].source, source) << i;
        EXPECT_EQ(r[i].startFrame, start) << i;
        EXPECT_EQ(r[i].endFrame, end) << i;
        EXPECT_EQ(r[i].loop, loop) << i;
        EXPECT_EQ(r[i].volumes, volumes) << i;
    };
    expect(0, "Tone", "Player", 0, 16000, false, {{0, 1.0f}, {8000, 0.5f}});
    expect(1, "Song", "Music", 16000, 16000 + 71 * kFrame, true, {{16000, 0.25f}});
    expect(2, "Tone", "Player", 24000, 24000 + 24000, false, {{24000, 0.5f}});
    // An end of -1 marks a play that is still going on.
    expect(3, "Tone", "Third", 16000 + 71 * kFrame, -1, false, {{16000 + 71 * kFrame, 1.0f}});

    // The third source still plays at this point. Its volume change and stop must not bring back
    // or write to a record that is gone; only the next Play opens a new one.
    AudioMixer::ClearRecords();
    EXPECT_TRUE(AudioMixer::records().empty());
    third->setVolume(0.1f);
    third->Stop();
    third->Play();
    ASSERT_EQ(AudioMixer::records().size(), 1u) << "a new play after the clear is recorded";
    EXPECT_EQ(AudioMixer::records()[0].source, "Third");
}

TEST_F(AudioTest, AnInactiveSourceDoesNotPlay) {
    GameObject* go = GameObject::Create("Off");
    auto* s = go->AddComponent<AudioSource>();
    s->setClip(Constant(0.5f));
    go->SetActive(false);
    // Capture has to begin before Play, which logs the warning. Comparing the whole list also
    // shows that it is logged once.
    LogCapture log;
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(log.Lines(LogType::Warning), std::vector<std::string>{"Can not play a disabled audio source"});
    EXPECT_TRUE(AudioMixer::records().empty());
    // A source without a clip stays stopped as well, and neither source may leave a voice in the
    // mixer.
    auto* none = GameObject::Create("NoClip")->AddComponent<AudioSource>();
    none->Play();
    EXPECT_FALSE(none->isPlaying());
    EXPECT_EQ(AudioMixer::voiceCount(), 0);
}

// A copy takes the settings, not the playing; one that plays on awake starts.
TEST_F(AudioTest, ACopyTakesTheSettings) {
    // Volume, pitch, loop and mute are set away from what a new source has (1, 1, off, off), so a
    // copy left at its defaults fails.
    AudioSource* s = Source("Player", Constant(0.5f));
    s->setVolume(0.5f);
    s->setPitch(2);
    s->setLoop(true);
    s->setMute(true);
    s->setSpatialBlend(1);
    s->setDopplerLevel(0);
    // In both rounds the original is playing when it is copied, so only playOnAwake can decide
    // whether the copy plays.
    for (bool playOnAwake : {false, true}) {
        s->setPlayOnAwake(playOnAwake);
        s->Play();
        Run(5);
        auto* copy = GameObject::Instantiate(s->gameObject())->GetComponent<AudioSource>();
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->clip(), s->clip());
        EXPECT_EQ(copy->volume(), 0.5f);
        EXPECT_EQ(copy->pitch(), 2);
        EXPECT_TRUE(copy->loop());
        EXPECT_TRUE(copy->mute());
        EXPECT_EQ(copy->spatialBlend(), 1);
        EXPECT_EQ(copy->dopplerLevel(), 0);
        EXPECT_EQ(copy->isPlaying(), playOnAwake);
        // The original is 5 × 800 × 2 = 8000 clip frames in, about 0.17 s, but the copy starts
        // from 0. No frame runs between the copy and these checks, so it must already be playing
        // when Instantiate returns.
        EXPECT_EQ(copy->time(), 0);
    }
}

// Templates name the components by type and set the source's properties as fields.
TEST_F(AudioTest, TemplatesSetTheSourcesFields) {
    // The lookups below and the prefab's components go by these registered type names.
    RegisterAudioTypes();
    ASSERT_TRUE(TypeRegistry::Find("Engine.AudioListener"));
    const TypeInfo* info = TypeRegistry::Find("Engine.AudioSource");
    ASSERT_TRUE(info);
    std::vector<std::string> names;
    for (const auto& f : info->fields) names.push_back(f.name);
    // The comparison covers names and order, so a field added to the source must be added here
    // too.
    EXPECT_EQ(names, (std::vector<std::string>{"clip", "volume", "pitch", "loop", "mute", "playOnAwake", "spatialBlend",
                                               "dopplerLevel"}));
    BundleWriter w("sfx/tone.vantor3d");
    w.Add("assets/sfx/tone.wav", "clip",
          AudioFiles::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 22050, std::vector<float>(2205, 0.5f)));
    // The clip is named by its bare asset name within the same bundle. The values 2 and -1 are out
    // of range on purpose and read back as 1 and 0 below, so template fields are held to the same
    // ranges as the setters.
    w.Add("assets/sfx/speaker.prefab", "prefab", TestSupport::BytesOf(R"({"name":"Speaker","components":[
        {"type":"Engine.AudioListener"},
        {"type":"Engine.AudioSource","fields":{"clip":{"asset":"tone"},"volume":0.5,"pitch":1.5,"loop":true,
         "mute":false,"playOnAwake":true,"spatialBlend":2,"dopplerLevel":-1}}]})"));
    auto bundle = AssetBundle::LoadFromMemory(w.Build());
    ASSERT_TRUE(bundle);
    auto speaker = bundle->LoadAsset<GameObject>("speaker");
    ASSERT_TRUE(speaker);
    GameObject* copy = GameObject::Instantiate(speaker.get());
    ASSERT_TRUE(copy->GetComponent<AudioListener>());
    auto* s = copy->GetComponent<AudioSource>();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->clip());
    EXPECT_EQ(s->clip()->name(), "tone");
    // The source holds the very clip the bundle hands out, not a second decoded one.
    EXPECT_EQ(s->clip(), bundle->LoadAsset<AudioClip>("tone"));
    EXPECT_EQ(s->volume(), 0.5f);
    EXPECT_EQ(s->pitch(), 1.5f);
    EXPECT_TRUE(s->loop());
    EXPECT_EQ(s->spatialBlend(), 1);
    EXPECT_EQ(s->dopplerLevel(), 0);
    EXPECT_TRUE(s->isPlaying()) << "it plays on awake";
    // One record, not two: loading the template, which also has playOnAwake set, plays nothing,
    // and only its copy does.
    EXPECT_EQ(AudioMixer::records().size(), 1u);
    EXPECT_EQ(AudioMixer::records()[0].source, "Speaker(Clone)");
}

// Frame to frame, the mix of 32 sources (stereo, mono, resampled, looping, ending,
// muted, paused) takes no memory.
TEST_F(AudioTest, TheMixerAllocatesNothingFrameToFrame) {
    // Both clips last a tenth of a second, six default steps, so loops wrap and sounds end within
    // the counted frames. At amplitude 0.01 even 32 sources add up to 0.32 at most, far from
    // clamping.
    auto stereo = Clip("A", 2, kRate, AudioFiles::Sine(kRate / 10, 2, kRate, 440, 0.01f));
    auto mono = Clip("B", 1, 44100, AudioFiles::Sine(44100 / 10, 1, 44100, 440, 0.01f));
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 32; ++i) {
        AudioSource* s = Source("S" + std::to_string(i), i % 2 ? mono : stereo);
        // The moduli differ so that the settings mix. Sources 3, 7, 11 and so on do not loop:
        // eight in all, of which number 7 is also paused and so never reaches its end.
        s->setLoop(i % 4 != 3);
        s->setPitch(i % 3 ? 1.0f : 1.1f);
        s->setMute(i % 5 == 0);
        s->Play();
        if (i % 7 == 0) s->Pause();
        sources.push_back(s);
    }
    // One block is mixed before counting, so that buffers which grow on first use do so outside
    // the count.
    AudioMixer::Advance(EngineLoop::kDefaultStep);
    // The counter has to come after the sources, the plays and that first block, all of which may
    // allocate.
    TestSupport::AllocationCounter allocs;
    // Calling the mixer directly keeps the rest of the frame loop out of the count.
    for (int frame = 0; frame < 60; ++frame) AudioMixer::Advance(EngineLoop::kDefaultStep);
    EXPECT_EQ(allocs.count(), 0u);
    EXPECT_LT(AudioMixer::voiceCount(), 32) << "the sounds that do not loop have ended";
}
