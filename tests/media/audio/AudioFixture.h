#pragma once
// The audio services over a small packed game on Android ("puzzle"): clip bundles
// packed by the game packer (one bundle per sound file), a config bundle made in
// memory with the tables "AudioConfig" and "OnceAudioConfig", the task loading
// module initialised, the time module driven once a frame and the SDK layer
// started (the stand-in Android library records the effect-pool calls).
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "data/config/ConfigRead.h"
#include "media/audio/AudioAction.h"
#include "media/audio/AudioComposite.h"
#include "media/audio/AudioFrontEnds.h"
#include "media/audio/AudioHelper.h"
#include "media/audio/AudioManager.h"
#include "media/time/TimeModule.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/AssetBundle.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "resources/bundles/BundleServices.h"
#include "resources/queued/ResourcesInfo.h"
#include "resources/queued/ResourcesModule.h"
#include "resources/task/AssetbundleModule.h"
#include "tests/media/PackedGame.h"
#include "tests/platform/AudioFiles.h"
#include "tests/support/FrameworkTest.h"
#include "tools/packer/GamePacker.h"

namespace AudioTests {

using GameFramework::AudioCompositeType;
using GameFramework::AudioData;
using GameFramework::AudioManager;
using GameFramework::VoiceType;

// Clip lengths in seconds, by source path.
inline const std::map<std::string, double>& ClipLengths() {
    static const std::map<std::string, double> lengths{{"Audio/Music/Theme.wav", 10.0},
                                                       {"Audio/Sfx/Click.wav", 0.5},
                                                       {"Audio/Sfx/Coin.wav", 2.0},
                                                       {"Audio/Sfx/Long.wav", 6.0}};
    return lengths;
}

// A row of the audio table.
inline AudioData Row(int id, const std::string& path, int ptype = 1, VoiceType voice = VoiceType::Sound, float vol = 1,
                     int endTime = 0) {
    AudioData row;
    row.id = id;
    row.ResPath = path;
    row.Ptype = ptype;
    row.VoiceType = voice;
    row.Vol = vol;
    row.EndTime = endTime;
    row.Atype = 1;
    return row;
}

class AudioFixture : public TestSupport::FrameworkTest {
protected:
    static constexpr int kRate = 8000;
    static constexpr float kFrame = 0.1f;

    void SetUp() override {
        FrameworkTest::SetUp();
        using namespace GameFramework;
        Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
        AppSetting::SetMineGameName("puzzle");
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
        StartSdkLayer();
        UserDataPrefs::OnInit();
        ASSERT_TRUE(Pack());
        MediaTests::StartTaskLoading(streamingDir());
        if (HasFatalFailure()) return;
        // The time module's clock follows the frames.
        Engine::Clock::SetLocalNow(Engine::LocalDateTime{2026, 3, 14, 10, 0, 0, 0});
        time = GameFrameEntry::GetModule<TimeModule>();
        time->Init({});
        time->Start();
    }
    void TearDown() override {
        if (configBundle_) configBundle_->Unload(true);
        GameFramework::ConfigRead::configRes.reset();
        time.reset();
        Engine::Clock::UseSystemClock();
        FrameworkTest::TearDown();
    }

    // The packed game: every clip in its own bundle.
    bool Pack() {
        const std::filesystem::path source = root_.path() / "content";
        boost::json::array bundles;
        for (const auto& [path, seconds] : ClipLengths()) {
            const int frames = static_cast<int>(seconds * kRate);
            auto bytes = AudioFiles::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate,
                                            AudioFiles::Sine(frames, 1, kRate, 440, 0.25f));
            TestSupport::WriteFile(source / "assets" / path, std::string(bytes.begin(), bytes.end()));
            bundles.push_back(boost::json::object{{"path", path}});
        }
        boost::json::object d{{"version", 1}, {"versionData", "1.0.0"}, {"encrypted", false},
                              {"game", "puzzle"}, {"source", "assets"}, {"bundles", std::move(bundles)}};
        TestSupport::WriteFile(source / "build.json", boost::json::serialize(d));
        std::string reason;
        const bool ok = GameFramework::Packer::PackGame((source / "build.json").string(),
                                                        TestSupport::SourceDir() + "/content/FrameworkSettings.json",
                                                        dataDir(), reason);
        EXPECT_TRUE(ok) << reason;
        return ok;
    }

    // The config bundle with these tables (name -> JSON text).
    void UseConfig(const std::map<std::string, std::string>& tables) {
        Engine::BundleWriter writer("data/config");
        for (const auto& [name, text] : tables) writer.AddText("assets/data/config/" + name + ".json", text);
        configBundle_ = Engine::AssetBundle::LoadFromMemory(writer.Build());
        ASSERT_TRUE(configBundle_);
        GameFramework::ConfigRead::configRes = std::make_shared<GameFramework::ResourcesInfo>(configBundle_);
    }
    // A once-audio file in the app's streaming assets, where the effect pool finds it.
    void PutOnceFile(const std::string& relative, double seconds) {
        auto bytes = AudioFiles::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, kRate,
                                        AudioFiles::Sine(static_cast<int>(seconds * kRate), 1, kRate, 440, 0.25f));
        TestSupport::WriteFile(streamingDir() + "/" + relative, std::string(bytes.begin(), bytes.end()));
    }

    // One frame of the engine loop and of the time module.
    void Frame(float seconds = kFrame) {
        Engine::EngineLoop::Step(seconds);
        time->Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    }
    void Frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) Frame(seconds);
    }
    // Frames until the predicate holds; false when it does not within the frames.
    template <class P>
    bool FramesUntil(P pred, int maxFrames = 200) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Frame();
        }
        return pred();
    }

    // The mixer's plays of a source whose name starts with the prefix.
    static std::vector<Engine::AudioPlayRecord> Plays(const std::string& prefix = {}) {
        std::vector<Engine::AudioPlayRecord> out;
        for (const auto& r : Engine::AudioMixer::records())
            if (r.source.rfind(prefix, 0) == 0) out.push_back(r);
        return out;
    }
    static size_t CallCount(const char* method) { return Engine::AndroidLibrary::CallsOf(method).size(); }

    // Records the action ids of "AudioPlayStart" and "AudioPlayEnd".
    struct Messages {
        std::vector<int> starts, ends;
        GameFramework::MsgDispatcher::ScopedListener a, b;
        Messages() {
            using GameFramework::MsgDispatcher;
            a = MsgDispatcher::AddScopedEventListener("AudioPlayStart", MsgDispatcher::EventHandler([this](GameFramework::ObjectArray* args) {
                starts.push_back(std::any_cast<int>(args->at(0)));
            }));
            b = MsgDispatcher::AddScopedEventListener("AudioPlayEnd", MsgDispatcher::EventHandler([this](GameFramework::ObjectArray* args) {
                ends.push_back(std::any_cast<int>(args->at(0)));
            }));
        }
    };

    std::shared_ptr<GameFramework::TimeModule> time;
    std::shared_ptr<Engine::AssetBundle> configBundle_;
};

}  // namespace AudioTests
