// The audio manager: the table from a list and from "AudioConfig", native paths and
// their one preload, once lengths, node ids, volumes, Destroy; and clip loads.
#include "tests/media/audio/AudioFixture.h"

#include "resources/task/LoadHelper.h"

namespace AudioManagerTests {
namespace {

using namespace AudioTests;
using GameFramework::AudioCompositeBase;
using GameFramework::AudioHelper;

// Bundle services whose raw files lie outside the app under a sandbox folder.
class SandboxRaw : public GameFramework::IBundleServices {
public:
    bool CheckContentIntegrity(const std::string&) override { return true; }
    GameFramework::BundleAssetInfo GetAssetBundleInfo(const std::string& name) override {
        return GameFramework::BundleAssetInfo(name, name);
    }
    GameFramework::RawAssetInfo GetRawAssetInfo(const std::string& name) override {
        asked.push_back(name);
        return GameFramework::RawAssetInfo(name, "/sandbox/" + name, "", 0, false);
    }
    bool CheckHaveLocalAsset(const std::string&) override { return true; }
    std::vector<std::string> asked;
};

class AudioManagerTest : public AudioFixture {
protected:
    static std::vector<std::string> PreloadArgs() {
        std::vector<std::string> out;
        for (const auto* call : Engine::AndroidLibrary::CallsOf("preloadEffect")) {
            const auto* text = std::get_if<Engine::AndroidText>(&call->args.at(0));
            out.push_back(text && *text ? **text : "<null>");
        }
        return out;
    }
};

// One preload of every native path (also an empty list), the root and the
// listener; once rows get the platform, game folder, lower-cased folder and file.
TEST_F(AudioManagerTest, ListInitialisationBuildsNativePathsAndPreloadsOnce) {
    struct Case {
        const char* what;
        std::vector<AudioData> rows;
        std::string preload;
        std::map<int, std::string> native;
    } cases[] = {
        {"plain rows", {Row(1, "Audio/Sfx/Click.wav"), Row(2, "Audio/Music/Theme.wav")}, "", {{1, ""}, {2, ""}}},
        {"empty list", {}, "", {}},
        {"once rows",
         {Row(1, "Audio/Once/Pop.ogg"), Row(2, "Audio/Sfx/Click.wav"), Row(3, "AUDIO/ONCE/Sub/Big.Bang.wav"),
          Row(4, "Audio/Once/Pop.ogg")},
         "Android/puzzle/audio/once/Pop.ogg,Android/puzzle/audio/once/sub/Big.Bang.wav,Android/puzzle/audio/once/Pop.ogg,",
         {{1, "Android/puzzle/audio/once/Pop.ogg"}, {2, ""}, {3, "Android/puzzle/audio/once/sub/Big.Bang.wav"},
          {4, "Android/puzzle/audio/once/Pop.ogg"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioManager::ResetForTests();
        Engine::AndroidLibrary::ClearCalls();
        AudioManager& m = AudioManager::Instance();
        m.InitAudioManager(c.rows);
        EXPECT_TRUE(m.IsInit());
        EXPECT_EQ(PreloadArgs(), std::vector<std::string>{c.preload});
        EXPECT_EQ(m.rowCount(), c.rows.size());
        for (const auto& [id, path] : c.native) EXPECT_EQ(m.GetAndroidAudioID(id), path) << id;
        ASSERT_TRUE(m.audioRoot());
        EXPECT_EQ(m.audioRoot()->name(), "AudioRoot");
        ASSERT_TRUE(m.listener());
        EXPECT_EQ(m.listener()->gameObject()->name(), "AudioListener");
    }
}

// A raw file outside the app plays from its local path.
TEST_F(AudioManagerTest, OnceFileOutsideTheAppUsesItsLocalPath) {
    auto services = std::make_shared<SandboxRaw>();
    GameFramework::ResourcesModule::bundleServices = services;
    AudioManager::Instance().InitAudioManager({Row(7, "Audio/Once/Pop.ogg")});
    EXPECT_EQ(services->asked, std::vector<std::string>{"audio/once/Pop.ogg"});
    EXPECT_EQ(AudioManager::Instance().GetAndroidAudioID(7), "/sandbox/audio/once/Pop.ogg");
    EXPECT_EQ(PreloadArgs(), std::vector<std::string>{"/sandbox/audio/once/Pop.ogg,"});
}

// The table read from "AudioConfig": a repeated id keeps the first row with an
// error; without a config bundle nothing is read and nothing is initialised.
TEST_F(AudioManagerTest, ConfigInitialisationKeepsFirstOfRepeatedIdsAndNeedsTheBundle) {
    Engine::LogCapture log;
    AudioManager& m = AudioManager::Instance();
    m.InitAudioManager();
    EXPECT_FALSE(m.IsInit());
    EXPECT_EQ(TestSupport::Bodies(log.Lines(Engine::LogType::Error)),
              std::vector<std::string>{"Audio:配置文件AB资源为null"});
    EXPECT_EQ(CallCount("preloadEffect"), 0u);

    UseConfig({{"AudioConfig",
                R"([{"id":1,"ResPath":"Audio/Sfx/Click.wav","Ptype":1,"Vol":0.5,"VoiceType":2},)"
                R"({"id":1,"ResPath":"Audio/Once/Dup.wav","Ptype":2},)"
                R"({"id":2,"ResPath":"Audio/Music/Theme.wav","Ptype":2,"VoiceType":1}])"},
               {"OnceAudioConfig", R"({"AudioInfos":[{"Name":"Audio/Once/Dup.wav","Length":"1.5"}]})"}});
    log.Clear();
    m.InitAudioManager();
    EXPECT_TRUE(m.IsInit());
    ASSERT_EQ(m.rowCount(), 2u);
    EXPECT_EQ(m.GetAudioData(1)->ResPath, "Audio/Sfx/Click.wav");
    EXPECT_FLOAT_EQ(m.GetAudioData(1)->Vol, 0.5f);
    EXPECT_EQ(m.GetAudioData(2)->VoiceType, VoiceType::Music);
    EXPECT_FALSE(m.GetAudioData(3));
    EXPECT_EQ(TestSupport::Bodies(log.Lines(Engine::LogType::Error)),
              std::vector<std::string>{"表[音效表]中有相同键(1)"});
    // The dropped repeat still counted as once-audio: its length was read.
    EXPECT_FLOAT_EQ(m.GetOnceAudioDuration("Audio/Once/Dup.wav"), 1.5f);

    // A second initialisation changes nothing.
    m.InitAudioManager({Row(9, "Audio/Sfx/Coin.wav")});
    m.InitAudioManager();
    EXPECT_EQ(m.rowCount(), 2u);
    EXPECT_FALSE(m.GetAudioData(9));
    EXPECT_EQ(CallCount("preloadEffect"), 1u);
}

// The lines of the once lengths.
TEST_F(AudioManagerTest, OnceDurationsAndTheirLines) {
    UseConfig({{"OnceAudioConfig", R"({"AudioInfos":[{"Name":"Audio/Once/Pop.ogg","Length":"0.25"}]})"}});
    Engine::LogCapture log;
    AudioManager& m = AudioManager::Instance();
    EXPECT_EQ(m.GetOnceAudioDuration("Audio/Once/Pop.ogg"), 0.0f);
    EXPECT_EQ(TestSupport::Bodies(log.Lines(Engine::LogType::Error)),
              std::vector<std::string>{"isUseOnceAudio is false，should not be here OnceAudioName=Audio/Once/Pop.ogg"});
    m.InitAudioManager({Row(1, "Audio/Once/Pop.ogg")});
    EXPECT_FLOAT_EQ(m.GetOnceAudioDuration("Audio/Once/Pop.ogg"), 0.25f);
    log.Clear();
    EXPECT_EQ(m.GetOnceAudioDuration("audio/once/pop.ogg"), 0.0f);
    EXPECT_EQ(TestSupport::Bodies(log.Lines(Engine::LogType::Warning)),
              std::vector<std::string>{"OnceAudioName not exist name==audio/once/pop.ogg"});
}

// Node ids lie in 1..9,999 and are never a registered one's; a full registry
// gives none with an error; other types give none.
TEST_F(AudioManagerTest, NodeIdsAreUniqueAndAFullRegistryGivesNone) {
    AudioManager& m = AudioManager::Instance();
    m.InitAudioManager({});
    auto a = m.CreateNode(AudioCompositeType::Single);
    auto b = m.CreateNode(AudioCompositeType::Sequence);
    auto c = m.CreateNode(AudioCompositeType::Parallel);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(a->nodeObject()->name(), "single_" + std::to_string(a->GetNodeId()));
    EXPECT_EQ(b->nodeObject()->name(), "sequence_" + std::to_string(b->GetNodeId()));
    EXPECT_EQ(c->nodeObject()->name(), "parallel_" + std::to_string(c->GetNodeId()));
    EXPECT_EQ(a->nodeObject()->transform()->parent(), m.audioRoot()->transform());
    EXPECT_FALSE(m.CreateNode(static_cast<AudioCompositeType>(4)));
    EXPECT_EQ(m.nodes().size(), 3u);

    for (int i = 3; i < 9999; ++i) ASSERT_TRUE(m.CreateNode(AudioCompositeType::Parallel)) << i;
    EXPECT_EQ(m.nodes().size(), 9999u);
    EXPECT_EQ(m.nodes().begin()->first, 1);
    EXPECT_EQ(m.nodes().rbegin()->first, 9999);
    Engine::LogCapture log;
    EXPECT_FALSE(m.CreateNode(AudioCompositeType::Single));
    EXPECT_FALSE(log.Lines(Engine::LogType::Error).empty());
    m.DestroyNode(a->GetNodeId());
    m.DestroyNode(123456);  // not registered: nothing
    EXPECT_EQ(m.nodes().size(), 9998u);
    auto again = m.CreateNode(AudioCompositeType::Single);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetNodeId(), a->GetNodeId());
}

// Volumes are stored and announced as [type, value], also 0.
TEST_F(AudioManagerTest, VolumesAreStoredAndAnnounced) {
    std::vector<std::pair<VoiceType, float>> heard;
    auto scope = GameFramework::MsgDispatcher::AddScopedEventListener(
        "GlobalVolumeChange", GameFramework::MsgDispatcher::EventHandler([&](GameFramework::ObjectArray* args) {
            heard.emplace_back(std::any_cast<VoiceType>(args->at(0)), std::any_cast<float>(args->at(1)));
        }));
    AudioManager& m = AudioManager::Instance();
    m.SetMusicGameVolume(VoiceType::Sound, 0);
    EXPECT_EQ(GameFramework::GlobalData::SoundGameVolume(), 0.0f);
    EXPECT_EQ(GameFramework::GlobalData::MusicGameVolume(), 1.0f);
    m.SetGameVolume(0.5f);
    EXPECT_EQ(GameFramework::GlobalData::SoundGameVolume(), 0.5f);
    EXPECT_EQ(GameFramework::GlobalData::MusicGameVolume(), 0.5f);
    EXPECT_EQ(heard, (std::vector<std::pair<VoiceType, float>>{
                         {VoiceType::Sound, 0.0f}, {VoiceType::Music, 0.5f}, {VoiceType::Sound, 0.5f}}));
}

// Destroy ends the native pool, drops nodes, the table, the root and the listener;
// a later request makes a new root but finds no rows.
TEST_F(AudioManagerTest, DestroyTearsDownAndAllowsANewInitialisation) {
    AudioManager& m = AudioManager::Instance();
    m.InitAudioManager({Row(1, "Audio/Sfx/Click.wav")});
    auto node = m.CreateNode(AudioCompositeType::Parallel);
    Engine::Ref<Engine::GameObject> root = m.audioRoot();
    m.Destroy();
    EXPECT_EQ(CallCount("end"), 1u);
    EXPECT_FALSE(m.IsInit());
    EXPECT_TRUE(m.nodes().empty());
    EXPECT_EQ(m.rowCount(), 0u);
    EXPECT_FALSE(m.audioRoot());
    EXPECT_FALSE(m.listener());
    Engine::EngineLoop::Step();
    EXPECT_FALSE(root);
    EXPECT_FALSE(Engine::GameObject::Find("AudioRoot"));
    EXPECT_FALSE(Engine::GameObject::Find("AudioListener"));
    auto result = GameFramework::UIAudioManager::Instance().Play(AudioCompositeType::Parallel, {1});
    ASSERT_TRUE(result);
    EXPECT_TRUE(m.audioRoot());
    EXPECT_TRUE(m.listener());
    Frames(3);
    EXPECT_TRUE(Plays().empty());
    m.InitAudioManager({Row(1, "Audio/Sfx/Click.wav")});
    EXPECT_TRUE(m.IsInit());
}

// Clip loads: from the task loader by bundle and first piece; a missing clip gives
// none; the first pack serves its bundles at once; LoadSound as passed.
TEST_F(AudioManagerTest, ClipLoads) {
    struct Case {
        const char* path;
        bool found;
        double length;
    } cases[] = {{"Audio/Sfx/Click.wav", true, 0.5}, {"Audio/Music/Theme.wav", true, 10.0},
                 {"Audio/Sfx/Missing.wav", false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto task = AudioHelper::LoadAudioClip(c.path);
        ASSERT_TRUE(FramesUntil([&] { return task.IsCompleted(); }, 30));
        auto clip = task.Result();
        EXPECT_EQ(static_cast<bool>(clip), c.found);
        if (clip) {
            EXPECT_DOUBLE_EQ(clip->length(), c.length);
        }
        auto sound = GameFramework::LoadHelper::LoadSound(c.path);
        ASSERT_TRUE(FramesUntil([&] { return sound.IsCompleted(); }, 30));
        auto soundClip = sound.Result();
        EXPECT_EQ(static_cast<bool>(soundClip), c.found);
    }
    EXPECT_EQ(AudioHelper::AssetName("Audio/Sfx/Big.Bang.wav"), "Big");
    EXPECT_EQ(AudioHelper::BundleName("Audio/Sfx/Big.Bang.wav"), "audio/sfx/big.bang.wav.vantor3d");

    // A bundle the first pack carries loads inside the call, with its two lines.
    Engine::BundleWriter writer("audio/sfx/pack.wav.vantor3d");
    const auto wav = AudioFiles::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate, std::vector<float>(800, 0.1f));
    writer.Add("assets/audio/sfx/pack.wav", "clip", wav, boost::json::object{{"length", 0.1}});
    auto pack = Engine::AssetBundle::LoadFromMemory(writer.Build());
    ASSERT_TRUE(pack);
    GameFramework::ResourcesModule::AddPackEntry("audio/sfx/pack.wav.vantor3d", pack);
    Engine::LogCapture log;
    auto task = AudioHelper::LoadAudioClip("Audio/Sfx/Pack.wav");
    ASSERT_TRUE(task.IsCompleted());
    ASSERT_TRUE(task.Result());
    const auto lines = TestSupport::Bodies(log.Lines(Engine::LogType::Log));
    auto has = [&](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("加载音频：audio/sfx/pack.wav"));
    EXPECT_TRUE(has("加载音频：Pack"));
    EXPECT_TRUE(has("触发firstpackLoad:+audio/sfx/pack.wav.vantor3d"));
    EXPECT_TRUE(has("音频文件:+"));
    pack->Unload(true);
}

}  // namespace
}  // namespace AudioManagerTests
