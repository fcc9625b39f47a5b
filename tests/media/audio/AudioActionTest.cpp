// Audio actions played through a parallel node: volumes, ends by time, the fades,
// the volume message, pause, the native effect pool and actions that cannot play.
#include "tests/media/audio/AudioFixture.h"

#include <algorithm>
#include <cmath>

#include "resources/bundles/AssetBundleManager.h"

namespace AudioActionTests {
namespace {

using namespace AudioTests;
using GameFramework::AudioCompositeBase;

constexpr double kMixRate = Engine::AudioMixer::kSampleRate;

class AudioActionTest : public AudioFixture {
protected:
    // The manager with these rows, and a parallel node.
    std::shared_ptr<AudioCompositeBase> Node(const std::vector<AudioData>& rows) {
        AudioManager::Instance().InitAudioManager(rows);
        return AudioManager::Instance().CreateNode(AudioCompositeType::Parallel);
    }
    int PlayOne(const std::shared_ptr<AudioCompositeBase>& node, int id) {
        std::vector<int> ids{id};
        auto result = node->Play(&ids);
        EXPECT_TRUE(result && result->size() == 1);
        return result ? result->front() : 0;
    }
    // The one record of the source of that name.
    static const Engine::AudioPlayRecord* Record(const std::string& source) {
        for (const auto& r : Engine::AudioMixer::records())
            if (r.source == source) return &r;
        return nullptr;
    }
    // The volume a record held at that second of its play.
    static float VolumeAt(const Engine::AudioPlayRecord& r, double seconds) {
        const int64_t frame = r.startFrame + static_cast<int64_t>(seconds * kMixRate);
        float v = r.volumes.front().volume;
        for (const auto& change : r.volumes)
            if (change.frame <= frame) v = change.volume;
        return v;
    }
    static double Seconds(int64_t frames) { return static_cast<double>(frames) / kMixRate; }

    // Action ids of ended actions with the mixer's second at the report.
    struct Ends {
        std::vector<std::pair<int, double>> at;
        GameFramework::MsgDispatcher::ScopedListener scope;
        Ends() {
            using GameFramework::MsgDispatcher;
            scope = MsgDispatcher::AddScopedEventListener(
                "AudioPlayEnd", MsgDispatcher::EventHandler([this](GameFramework::ObjectArray* args) {
                    at.emplace_back(std::any_cast<int>(args->at(0)), Seconds(Engine::AudioMixer::frame()));
                }));
        }
        bool Has(int guid) const {
            return std::any_of(at.begin(), at.end(), [&](const auto& e) { return e.first == guid; });
        }
        double When(int guid) const {
            for (const auto& e : at)
                if (e.first == guid) return e.second;
            return -1;
        }
    };
};

// Row volume (0 or less: 1) times the setting of the row's voice type; a silent
// sound still ends.
TEST_F(AudioActionTest, PlayingVolumeIsRowVolumeTimesSetting) {
    struct Case {
        float vol;
        float setting;
        float expected;
    } cases[] = {{0, 1, 1}, {-1, 0.5f, 0.5f}, {0.4f, 1, 0.4f}, {0.4f, 0.5f, 0.2f}, {0.8f, 0, 0}};
    auto node = Node({Row(1, "Audio/Sfx/Click.wav")});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vol);
        AudioManager::ResetForTests();
        GameFramework::GlobalData::SetSoundGameVolume(c.setting);
        node = Node({Row(1, "Audio/Sfx/Click.wav", 1, VoiceType::Sound, c.vol)});
        Ends ends;
        const int guid = PlayOne(node, 1);
        ASSERT_TRUE(FramesUntil([&] { return ends.Has(guid); }, 30));
        const auto* r = Record("once_" + std::to_string(guid));
        ASSERT_TRUE(r);
        EXPECT_FLOAT_EQ(r->volumes.front().volume, c.expected);
    }
}

// A once row with EndTime 3 stops at 3 s of a 6 s clip; a fade row's fade-out
// starts 1 s before EndTime (or before the clip's end) and its end follows 1 s later.
TEST_F(AudioActionTest, EndTimesOfOnceAndFadeRows) {
    struct Case {
        const char* what;
        AudioData row;
        double end;         // seconds after the start
        double fadeOutFrom; // -1: no fade
    } cases[] = {
        {"once EndTime 3", Row(1, "Audio/Sfx/Long.wav", 1, VoiceType::Sound, 1, 3), 3.0, -1},
        {"fade EndTime 5", Row(2, "Audio/Music/Theme.wav", 3, VoiceType::Music, 1, 5), 5.0, 4.0},
        {"fade to the clip's end", Row(3, "Audio/Music/Theme.wav", 3, VoiceType::Music, 1, 0), 10.0, 9.0},
    };
    auto node = Node({cases[0].row, cases[1].row, cases[2].row});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ends ends;
        const int guid = PlayOne(node, c.row.id);
        ASSERT_TRUE(FramesUntil([&] { return ends.Has(guid); }, 150));
        const auto* r = Record((c.fadeOutFrom < 0 ? "once_" : "fade_") + std::to_string(guid));
        ASSERT_TRUE(r);
        ASSERT_GE(r->endFrame, 0);
        const double played = Seconds(r->endFrame - r->startFrame);
        EXPECT_NEAR(played, c.end, 0.25);
        EXPECT_NEAR(ends.When(guid) - Seconds(r->startFrame), c.end, 0.25);
        if (c.fadeOutFrom < 0) {
            EXPECT_EQ(r->volumes.size(), 1u) << "no fade";
            continue;
        }
        // Up over the first second, held, down over the last.
        EXPECT_FLOAT_EQ(r->volumes.front().volume, 0.0f);
        EXPECT_NEAR(VolumeAt(*r, 0.5), 0.5, 0.15);
        EXPECT_NEAR(VolumeAt(*r, c.fadeOutFrom - 0.5), 1.0, 1e-4);
        EXPECT_NEAR(VolumeAt(*r, c.fadeOutFrom + 0.5), 0.5, 0.15);
        EXPECT_LT(VolumeAt(*r, c.end - 0.02), 0.25);  // steps of one 0.1 s frame
    }
}

// Stop during the fade-in fades out from the current volume times the setting and
// reports the end 1 s later.
TEST_F(AudioActionTest, StopDuringFadeInFadesOutFromTheCurrentVolume) {
    GameFramework::GlobalData::SetMusicGameVolume(0.5f);
    auto node = Node({Row(1, "Audio/Music/Theme.wav", 3, VoiceType::Music, 1)});
    Ends ends;
    const int guid = PlayOne(node, 1);
    ASSERT_TRUE(FramesUntil([&] { return Record("fade_" + std::to_string(guid)); }, 30));
    Frames(5);
    const auto* r = Record("fade_" + std::to_string(guid));
    const float before = r->volumes.back().volume;
    EXPECT_GT(before, 0.1f);
    EXPECT_LT(before, 0.5f);
    const double stopAt = Seconds(Engine::AudioMixer::frame());
    node->StopByGUID(guid);
    Frame();
    // The fade-out starts at the current volume times the setting.
    EXPECT_LE(Record("fade_" + std::to_string(guid))->volumes.back().volume, before * 0.5f + 1e-4f);
    ASSERT_TRUE(FramesUntil([&] { return ends.Has(guid); }, 30));
    EXPECT_NEAR(ends.When(guid) - stopAt, 1.0, 0.25);
}

// A loop-fade sound falls to 0 over the last second before each loop point and
// rises back to the target over the next second, looping on.
TEST_F(AudioActionTest, LoopFadeLevelsAroundTheLoopPoint) {
    auto node = Node({Row(1, "Audio/Sfx/Coin.wav", 4, VoiceType::Sound, 0.8f)});
    Ends ends;
    const int guid = PlayOne(node, 1);
    Frames(45);
    const auto* r = Record("loopFade_" + std::to_string(guid));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->loop);
    EXPECT_EQ(r->endFrame, -1) << "still playing";
    // Levels move in steps of one 0.1 s frame.
    EXPECT_NEAR(VolumeAt(*r, 0.98), 0.8, 0.2);
    EXPECT_NEAR(VolumeAt(*r, 1.5), 0.4, 0.2);
    EXPECT_LT(VolumeAt(*r, 1.98), 0.2);
    EXPECT_NEAR(VolumeAt(*r, 2.5), 0.4, 0.2);
    EXPECT_NEAR(VolumeAt(*r, 2.98), 0.8, 0.2);
    EXPECT_LT(VolumeAt(*r, 3.98), 0.2);
    EXPECT_FALSE(ends.Has(guid));
    node->Stop(0);
    ASSERT_TRUE(FramesUntil([&] { return ends.Has(guid); }, 30));
}

// The volume message of the other voice type leaves a source alone; of the own
// type it sets row volume times the value; a message of another shape is ignored.
TEST_F(AudioActionTest, VolumeMessagesByVoiceType) {
    auto node = Node({Row(1, "Audio/Music/Theme.wav", 2, VoiceType::Music, 0.5f)});
    const int guid = PlayOne(node, 1);
    ASSERT_TRUE(FramesUntil([&] { return Record("loop_" + std::to_string(guid)); }, 30));
    auto volume = [&] { return Record("loop_" + std::to_string(guid))->volumes.back().volume; };
    EXPECT_FLOAT_EQ(volume(), 0.5f);
    AudioManager::Instance().SetMusicGameVolume(VoiceType::Sound, 0.2f);
    Frame();
    EXPECT_FLOAT_EQ(volume(), 0.5f);
    for (GameFramework::ObjectArray odd : {GameFramework::ObjectArray{VoiceType::Music},
                                           GameFramework::ObjectArray{std::string("1"), 0.1f},
                                           GameFramework::ObjectArray{VoiceType::Music, 0.1}}) {
        GameFramework::MsgDispatcher::SendMessage("GlobalVolumeChange", &odd);
    }
    GameFramework::MsgDispatcher::SendMessage("GlobalVolumeChange");
    Frame();
    EXPECT_FLOAT_EQ(volume(), 0.5f);
    GameFramework::ObjectArray asInt{1, 0.4f};
    GameFramework::MsgDispatcher::SendMessage("GlobalVolumeChange", &asInt);
    Frame();
    EXPECT_FLOAT_EQ(volume(), 0.2f);
    AudioManager::Instance().SetMusicGameVolume(VoiceType::Music, 0.0f);
    Frame();
    EXPECT_FLOAT_EQ(volume(), 0.0f);
}

// A paused once sound does not end; resumed, it ends when its source stops.
TEST_F(AudioActionTest, PausedOnceSoundWaits) {
    auto node = Node({Row(1, "Audio/Sfx/Click.wav")});
    Ends ends;
    const int guid = PlayOne(node, 1);
    ASSERT_TRUE(FramesUntil([&] { return Record("once_" + std::to_string(guid)); }, 30));
    node->Pause(true);
    Frames(20);
    EXPECT_FALSE(ends.Has(guid));
    node->Pause(false);
    ASSERT_TRUE(FramesUntil([&] { return ends.Has(guid); }, 20));
}

// Native once sounds: played by the effect pool at row volume times the setting,
// never reported started, the pool's volume set for either voice type, ended
// after the file's length; with the SDK off the pool answers 0 and the sound still ends.
TEST_F(AudioActionTest, NativeOnceSounds) {
    UseConfig({{"OnceAudioConfig", R"({"AudioInfos":[{"Name":"Audio/Once/Pop.wav","Length":"0.5"}]})"}});
    PutOnceFile("Android/puzzle/audio/once/Pop.wav", 0.5);
    for (bool sdkOff : {false, true}) {
        SCOPED_TRACE(sdkOff);
        AudioManager::ResetForTests();
        Engine::AndroidLibrary::ClearCalls();
        GameFramework::AppSetting::IsIgnoreSDK = sdkOff;
        auto node = Node({Row(1, "Audio/Once/Pop.wav", 1, VoiceType::Music, 0.5f)});
        Messages messages;
        Ends ends;
        const int guid = PlayOne(node, 1);
        const double start = Seconds(Engine::AudioMixer::frame());
        const auto plays = Engine::AndroidLibrary::CallsOf("playEffect");
        ASSERT_EQ(plays.size(), sdkOff ? 0u : 1u);
        if (!sdkOff) {
            EXPECT_EQ(std::get<Engine::AndroidText>(plays[0]->args[0]), "Android/puzzle/audio/once/Pop.wav");
            EXPECT_FLOAT_EQ(std::get<float>(plays[0]->args.back()), 0.5f);
        }
        AudioManager::Instance().SetMusicGameVolume(VoiceType::Sound, 0.4f);
        const auto volumes = Engine::AndroidLibrary::CallsOf("setEffectsVolume");
        ASSERT_EQ(volumes.size(), sdkOff ? 0u : 1u);
        if (!sdkOff) {
            EXPECT_FLOAT_EQ(std::get<float>(volumes[0]->args[0]), 0.2f);
        }
        ASSERT_TRUE(FramesUntil([&] { return ends.Has(guid); }, 20));
        EXPECT_NEAR(ends.When(guid) - start, 0.5, 0.25);
        EXPECT_TRUE(messages.starts.empty());
        EXPECT_EQ(CallCount("stopEffect"), sdkOff ? 0u : 1u);
        EXPECT_TRUE(Plays("once_").empty());
    }
    GameFramework::AppSetting::IsIgnoreSDK = false;
}

// Actions that cannot play (no row, a clip that does not load) end at their next
// frame: an end report, no start, nothing left registered.
TEST_F(AudioActionTest, ActionsThatCannotPlayEndAtTheirNextFrame) {
    auto node = Node({Row(1, "Audio/Sfx/Missing.wav", 1), Row(2, "Audio/Sfx/Missing.wav", 2),
                      Row(3, "Audio/Sfx/Missing.wav", 3), Row(4, "Audio/Sfx/Missing.wav", 4)});
    for (int id : {1, 2, 3, 4, 99}) {
        SCOPED_TRACE(id);
        Messages messages;
        Engine::LogCapture log;
        const int guid = PlayOne(node, id);
        ASSERT_TRUE(FramesUntil([&] { return !messages.ends.empty(); }, 30));
        EXPECT_EQ(messages.ends, std::vector<int>{guid});
        EXPECT_TRUE(messages.starts.empty());
        EXPECT_EQ(log.Count("Android平台加载Clip为空 Path==Audio/Sfx/Missing.wav"), id == 1 ? 1u : 0u);
    }
    Frames(2);
    EXPECT_EQ(GameFramework::AudioActionBase::LiveCount(), 0);
}

// The clip's bundle reference an action took goes back when it is disposed: after
// its end, and when it is dropped while its clip still loads; native sounds take none.
TEST_F(AudioActionTest, ClipBundleReferencesGoBack) {
    auto count = [](const std::string& bundle) {
        const auto& loaded = GameFramework::AssetBundleManager::LoadedAssetBundles();
        auto it = loaded.find(bundle);
        return it == loaded.end() ? 0 : it->second->m_ReferencedCount;
    };
    const std::string click = "audio/sfx/click.wav.vantor3d";
    auto node = Node({Row(1, "Audio/Sfx/Click.wav"), Row(2, "Audio/Sfx/Click.wav", 2)});
    Ends ends;
    const int a = PlayOne(node, 1);
    const int b = PlayOne(node, 2);
    ASSERT_TRUE(FramesUntil([&] { return Record("loop_" + std::to_string(b)); }, 30));
    EXPECT_EQ(count(click), 2);
    ASSERT_TRUE(FramesUntil([&] { return ends.Has(a); }, 30));
    EXPECT_EQ(count(click), 1) << "the ended once sound gave its reference back, the loop holds its own";
    node->Stop(0);
    EXPECT_EQ(count(click), 0);

    // Dropped while loading.
    PlayOne(node, 2);
    node->Destroy();
    Frames(10);
    EXPECT_EQ(count(click), 0);
    EXPECT_EQ(GameFramework::AudioActionBase::LiveCount(), 0);
}

}  // namespace
}  // namespace AudioActionTests
