// The Android class bridge and the stand-in Android library: handles by class name,
// static calls by name and kinds, the call record, profile answers, per-test
// overrides and callbacks by name through the message queue.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/AndroidLibrary.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Thread.h"
#include "platform/Time.h"
#include "tests/platform/AudioFiles.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace {

// The library keeps its profile, overrides, call record and callbacks in static state, so it is
// reset on both sides of a test. The second reset comes before the base class takes the engine
// down.
class AndroidLibraryTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AndroidLibrary::ResetForTests();
    }
    void TearDown() override {
        AndroidLibrary::ResetForTests();
        EngineTest::TearDown();
    }
    // Makes a new handle for the call, which works because the methods are static. The argument
    // and result kinds must match exactly: int32_t and int64_t are different kinds.
    static AndroidValue Call(const char* method, AndroidKind result, std::vector<AndroidValue> args = {}) {
        AndroidObject o(AndroidLibrary::kClassName);
        return o.CallStatic(method, result, args);
    }
};

// Receives callbacks by name and writes them down.
struct Receiver : Behaviour {
    // Each entry is the argument, an @ and the frame of arrival, as in "now@1", so one comparison
    // checks content, order and timing.
    std::vector<std::string> got;
    // The one method name this object takes. For other names OnMessage returns false, which the
    // message queue treats as not received.
    std::string accepts = "cb";
    bool OnMessage(const std::string& method, const std::string& arg) override {
        if (method != accepts) return false;
        got.push_back(arg + "@" + std::to_string(Time::frameCount()));
        return true;
    }
};

TEST_F(AndroidLibraryTest, BridgeRaisesForUnknownClassesAndSignatures) {
    EXPECT_THROW(AndroidObject("com.nowhere.Missing"), AndroidException);
    // The constructor threw, so the failed attempt does not count as an instance.
    EXPECT_EQ(AndroidBridge::InstancesMade("com.nowhere.Missing"), 0);
    AndroidObject o(AndroidLibrary::kClassName);
    EXPECT_EQ(AndroidBridge::InstancesMade(AndroidLibrary::kClassName), 1);
    const std::vector<AndroidValue> intArg{int32_t{1}};
    // The same value as a 64-bit integer: it is refused below, because arguments are matched by
    // kind and not converted.
    const std::vector<AndroidValue> longArg{int64_t{1}};
    EXPECT_THROW(o.CallStatic("noSuchMethod", AndroidKind::None, {}), AndroidException);
    EXPECT_THROW(o.CallStatic("showBannerStatic", AndroidKind::None, longArg), AndroidException);  // kinds
    EXPECT_THROW(o.CallStatic("showBannerStatic", AndroidKind::Int, intArg), AndroidException);    // result
    EXPECT_THROW(o.CallStatic("ShowBannerStatic", AndroidKind::None, intArg), AndroidException);   // case
    EXPECT_NO_THROW(o.CallStatic("showBannerStatic", AndroidKind::None, intArg));
    EXPECT_NO_THROW(o.CallStatic("showBannerStatic", AndroidKind::None, {{int32_t{1}, true}}));  // the overload
    EXPECT_NO_THROW(o.CallStatic("IsPlimoTestStatic", AndroidKind::Bool, {}));
}

TEST_F(AndroidLibraryTest, RecordsEveryCallInOrder) {
    // Moves the frame count to 1, so the frame in the record can be told from an unset 0.
    EngineLoop::Step();
    Call("showToast", AndroidKind::None, {AndroidText("hi")});
    Call("vibrateStatic", AndroidKind::None, {int64_t{30}, int32_t{2}});
    ASSERT_EQ(AndroidLibrary::Calls().size(), 2u);
    const auto& first = AndroidLibrary::Calls()[0];
    EXPECT_EQ(first.className, AndroidLibrary::kClassName);
    EXPECT_EQ(first.methodName(), "showToast");
    EXPECT_EQ(first.args, (std::vector<AndroidValue>{AndroidText("hi")}));
    // The record keeps the calling thread as well, so a test can check where a call came from.
    EXPECT_EQ(first.thread, Thread::CurrentId());
    EXPECT_EQ(first.frame, 1);
    EXPECT_EQ(AndroidLibrary::CallsOf("vibrateStatic").size(), 1u);
    AndroidLibrary::ClearCalls();
    EXPECT_TRUE(AndroidLibrary::Calls().empty());
}

TEST_F(AndroidLibraryTest, AnswersFromProfileOverridesAndDefaults) {
    // The profile has named sections and a general "answers" part keyed by method. A null there
    // means a null text, which is not the same as an empty one.
    ASSERT_TRUE(AndroidLibrary::LoadProfile(R"({
        "gameName": "Puzzle",
        "channel": {"name": "google", "id": 7},
        "versions": {"versionName": "1.2.3"},
        "locale": {"systemLanguage": 1, "osCountryCode": "CN"},
        "switches": {"isDebugVersion": true},
        "onlineParameters": {"NetDType": "1"},
        "answers": {"getDaysByFirstLaunch": 4, "getPackageName": null, "getBannerSizeScale": 0.5}
    })"));
    struct Case {
        const char* method;
        AndroidKind result;
        std::vector<AndroidValue> args;
        AndroidValue expected;
    };
    // The first rows read the sections, then come the free answers, and the last four name methods
    // the profile does not mention, which give the zero value of their kind: 0, false or an empty
    // text. An unknown online parameter gives an empty text too.
    const std::vector<Case> cases = {
        {"getAppChannel", AndroidKind::Text, {}, AndroidText("google")},
        {"getAppChannelId", AndroidKind::Int, {}, int32_t{7}},
        {"getVersionName", AndroidKind::Text, {}, AndroidText("1.2.3")},
        {"getSystemLanguage", AndroidKind::Int, {}, int32_t{1}},
        {"getOsCountryCode", AndroidKind::Text, {}, AndroidText("CN")},
        {"isDebugVersion", AndroidKind::Bool, {}, true},
        {"getOnlineConfigParams", AndroidKind::Text, {AndroidText("NetDType")}, AndroidText("1")},
        {"getOnlineConfigParams", AndroidKind::Text, {AndroidText("absent")}, AndroidText("")},
        {"isOnlineParamReady", AndroidKind::Bool, {}, true},
        {"getDaysByFirstLaunch", AndroidKind::Int, {}, int32_t{4}},
        {"getPackageName", AndroidKind::Text, {}, AndroidText()},
        {"getBannerSizeScale", AndroidKind::Float, {int32_t{1}}, 0.5f},
        {"getStartNum", AndroidKind::Int, {}, int32_t{0}},
        {"isWifi", AndroidKind::Bool, {}, false},
        {"getUUID", AndroidKind::Text, {}, AndroidText("")},
        {"getFirstInstallTime", AndroidKind::Long, {}, int64_t{0}},
    };
    for (const auto& c : cases) EXPECT_EQ(Call(c.method, c.result, c.args), c.expected) << c.method;
    EXPECT_EQ(AndroidLibrary::GameName(), "Puzzle");

    AndroidLibrary::Answer("getStartNum", int32_t{9});
    EXPECT_EQ(Call("getStartNum", AndroidKind::Int), AndroidValue(int32_t{9}));
    // Replaces the fixed answer 9 and is used up one value per call. The third call gets 0 and not
    // 9, so the earlier override does not come back.
    AndroidLibrary::AnswerSequence("getStartNum", {int32_t{1}, int32_t{2}});
    EXPECT_EQ(Call("getStartNum", AndroidKind::Int), AndroidValue(int32_t{1}));
    EXPECT_EQ(Call("getStartNum", AndroidKind::Int), AndroidValue(int32_t{2}));
    EXPECT_EQ(Call("getStartNum", AndroidKind::Int), AndroidValue(int32_t{0}));  // back to the profile
    // Makes the call throw, as a failing device call would. It stays in force until something
    // replaces or clears it.
    AndroidLibrary::Fail("getStartNum", "device gone");
    EXPECT_THROW(Call("getStartNum", AndroidKind::Int), AndroidException);
    // A handler sees the arguments and works out the answer. It reads the text through the
    // pointer-like AndroidText, so the argument must not be a null text.
    AndroidLibrary::Handle("checkSensitiveWord", [](std::span<const AndroidValue> args) {
        return AndroidValue(AndroidText("checked:" + *std::get<AndroidText>(args[0])));
    });
    EXPECT_EQ(Call("checkSensitiveWord", AndroidKind::Text, {AndroidText("w")}), AndroidValue(AndroidText("checked:w")));
    // A handler's answer is checked against the result kind asked for: a Bool where an Int is
    // expected raises instead of being converted.
    AndroidLibrary::Handle("getStartNum", [](std::span<const AndroidValue>) { return AndroidValue(true); });
    EXPECT_THROW(Call("getStartNum", AndroidKind::Int), AndroidException);  // an answer of the wrong kind
    AndroidLibrary::ClearOverride("getStartNum");
    EXPECT_EQ(Call("getStartNum", AndroidKind::Int), AndroidValue(int32_t{0}));

    std::string error;
    // Valid JSON, but an array at the top, so it is refused. The old profile stays, which the game
    // name below shows.
    EXPECT_FALSE(AndroidLibrary::LoadProfile("[1]", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(AndroidLibrary::GameName(), "Puzzle");  // kept
    // A missing file is told by the return value and not by an exception.
    EXPECT_FALSE(AndroidLibrary::LoadProfileFile("/nonexistent/profile.json", &error));
}

TEST_F(AndroidLibraryTest, CallbacksByNameThroughTheMessageQueue) {
    auto* r = GameObject::Create("ZelSDKManager")->AddComponent<Receiver>();
    // Sent at frame 0 without a delay, it arrives in the next frame, as "now@1".
    AndroidLibrary::SendCallback("ZelSDKManager", "cb", "now");
    AndroidLibrary::SendCallback("ZelSDKManager", "cb", "later", 3);
    // Set up before the call it waits for. The delay counts from that call: made after frame 1,
    // with 2 frames to go, it arrives at frame 3. It comes after "later", which was queued earlier
    // for the same frame.
    AndroidLibrary::AfterCall("showVideoStatic", "ZelSDKManager", "cb", "after", 2);
    EngineLoop::Step();  // frame 1
    Call("showVideoStatic", AndroidKind::None, {int32_t{1}});
    EngineLoop::RunFrames(3);  // frames 2..4
    EXPECT_EQ(r->got, (std::vector<std::string>{"now@1", "later@3", "after@3"}));  // arrival order

    LogCapture log;
    // The object exists, but its Receiver refuses the name, so the log says that there is no
    // receiver. The next call names an object that does not exist and gets another message.
    AndroidLibrary::SendCallback("ZelSDKManager", "unknownMethod", "");
    AndroidLibrary::SendCallback("NoSuchObject", "cb", "");
    EngineLoop::Step();
    EXPECT_TRUE(log.Contains("has no receiver"));
    EXPECT_TRUE(log.Contains("no active object named NoSuchObject"));
}

TEST_F(AndroidLibraryTest, ScenarioOfTheProfile) {
    auto* r = GameObject::Create("ZelSDKManager")->AddComponent<Receiver>();
    // The receiver drops other names, so it has to be told which one the scenario sends.
    r->accepts = "showVantorGame";
    ASSERT_TRUE(AndroidLibrary::LoadProfile(R"({"gameName":"Puzzle","scenario":[
        {"frame":1,"method":"showVantorGame","payload":{"gameName":"${gameName}"}},
        {"after":"qvnGameStart","frames":1,"method":"showVantorGame","payload":"again"}]})"));
    EngineLoop::Step();
    // The object payload arrives as JSON text with ${gameName} replaced by the name from the same
    // profile.
    EXPECT_EQ(r->got, std::vector<std::string>{R"({"gameName":"Puzzle"}@1)"});
    // Triggers the second entry, which comes one frame after the call. The call is made after
    // frame 1, so it arrives at frame 2.
    Call("qvnGameStart", AndroidKind::None);
    EngineLoop::Step();
    EXPECT_EQ(r->got.back(), "again@2");
}

// The profile file is held to the stored-file read bound (64 MiB by default): a
// larger file is refused by its size, before anything is read, with the read's
// "File too large" error, and the profile stays as it was.
TEST_F(AndroidLibraryTest, AProfileFileBeyondTheReadBoundIsRefused) {
    // A name that differs from the file's "a", so a refused load can be seen to leave the profile
    // alone.
    ASSERT_TRUE(AndroidLibrary::LoadProfile(R"({"gameName":"Kept"})"));
    const std::string path = root_.str() + "/AndroidDevice.json";
    const std::string small = R"({"gameName":"a"})";  // 16 bytes
    // The small profile has 16 bytes, so a bound of 16 still loads and 15 does not: the bound
    // itself is allowed. The default is tried at 64 MiB plus one byte.
    const struct {
        uint64_t fileBytes;  // 0: the small profile itself, else a file of that size
        uint64_t bound;      // 0: the default
        bool loads;
    } cases[] = {
        {0, 0, true},
        {0, 16, true},
        {0, 15, false},
        {(uint64_t{64} << 20) + 1, 0, false},
        {uint64_t{200} << 20, 0, false},
    };
    for (const auto& c : cases) {
        if (c.fileBytes == 0) {
            TestSupport::WriteFile(path, small);
        } else {
            // A sparse file: only its size counts.
            TestSupport::WriteFile(path, small);
            // Stretching the file adds no written data, so even the 200 MiB case is quick and
            // takes hardly any disk space.
            std::filesystem::resize_file(path, c.fileBytes);
        }
        std::string error;
        // The third argument is left out for 0, so that the function's own default is what gets
        // tested.
        const bool loaded = c.bound ? AndroidLibrary::LoadProfileFile(path, &error, c.bound)
                                    : AndroidLibrary::LoadProfileFile(path, &error);
        EXPECT_EQ(loaded, c.loads) << c.fileBytes << " " << c.bound << ": " << error;
        if (c.loads) {
            EXPECT_EQ(AndroidLibrary::GameName(), "a");
            // Puts the marker name back after a successful load, so the next refused case starts
            // from "Kept" again.
            ASSERT_TRUE(AndroidLibrary::LoadProfile(R"({"gameName":"Kept"})"));
        } else {
            EXPECT_EQ(error, "filesystem error: read: File too large [" + path + "]");
            EXPECT_EQ(AndroidLibrary::GameName(), "Kept");
        }
    }
}

TEST_F(AndroidLibraryTest, TheDefaultProfileStartsTheGame) {
    std::string error;
    ASSERT_TRUE(AndroidLibrary::LoadProfileFile(TestSupport::SourceDir() + "/content/AndroidDevice.json", &error))
        << error;
    auto* r = GameObject::Create("ZelSDKManager")->AddComponent<Receiver>();
    r->accepts = "showVantorGame";
    // At the second frame: after the load scene's driver has handed over its action.
    EngineLoop::Step();
    // Nothing may arrive in the first frame; the callback must come in the second and just once.
    EXPECT_TRUE(r->got.empty());
    EngineLoop::Step();
    ASSERT_EQ(r->got.size(), 1u);
    // Compares with the name the library itself reports, so the test holds when the shipped
    // profile names another game.
    EXPECT_NE(r->got[0].find("\"gameName\":\"" + AndroidLibrary::GameName() + "\""), std::string::npos);
    EXPECT_FALSE(AndroidLibrary::GameName().empty());
}

// The sound-effect pool plays on the mixer: ids 1, 2, 3 … for every play (a file
// that is missing or does not decode plays nothing), gains times the pool's volume,
// pauses, stops and the end; every call is still recorded; a reset starts the ids
// at 1 again and an override answers instead of the pool.
TEST_F(AndroidLibraryTest, TheSoundEffectPoolPlaysOnTheMixer) {
    using Change = AudioPlayRecord::VolumeChange;
    auto write = [](const std::string& file, const std::vector<uint8_t>& bytes) {
        TestSupport::WriteFile(file, std::string(bytes.begin(), bytes.end()));
    };
    // Half a second at 24 kHz, and a second of Vorbis outside the app.
    write(streamingDir() + "/Android/G/audio/once/Pop.wav",
          AudioFiles::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 24000, std::vector<float>(12000, 0.5f)));
    write(persistentDir() + "/Hit.ogg",
          AudioFiles::Encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 48000, std::vector<float>(48000, 0.0f)));
    // The length is given because the bytes contain zeros, at which a plain literal would end. 4 +
    // 4 + 4 + 4 bytes make a WAVE header with no sample data behind it.
    TestSupport::WriteFile(streamingDir() + "/bad.wav", std::string("RIFF\x04\0\0\0WAVEjunk", 16));
    // Returns the id, which is given out even when nothing plays. The gain is the last argument;
    // the two numbers before it stay the same throughout.
    auto play = [](const std::string& path, bool loop, float gain) {
        return std::get<int32_t>(Call("playEffect", AndroidKind::Int, {AndroidText(path), loop, 1.0f, 0.0f, gain}));
    };
    EXPECT_EQ(play("Android/G/audio/once/Pop.wav", false, 0.5f), 1);
    // The short form with path and loop alone. The file does not exist, yet id 2 is used up.
    EXPECT_EQ(std::get<int32_t>(Call("playEffect", AndroidKind::Int, {AndroidText("Android/G/Missing.wav"), false})), 2);
    {
        LogCapture log;
        EXPECT_EQ(play("bad.wav", false, 1), 3);
        EXPECT_EQ(log.Lines(LogType::Error),
                  std::vector<std::string>{"Sound effect 'bad.wav' does not decode: cut short (no sample data)"});
    }
    // This spelling of the path uses up id 4 but starts no voice: the mixer's records below hold
    // just effects 1 and 5.
    EXPECT_EQ(play("../base.apk/assets/Android/G/audio/once/Pop.wav", false, 1), 4);
    EXPECT_EQ(play(persistentDir() + "/Hit.ogg", true, 1), 5);
    // The mixer counts samples at 48,000 a second, so 10 frames of 1/60 s are 8,000. That is where
    // the volume change below shows up.
    EngineLoop::RunFrames(10);
    Call("setEffectsVolume", AndroidKind::None, {0.5f});
    Call("pauseEffect", AndroidKind::None, {int32_t{5}});
    EngineLoop::RunFrames(10);
    Call("resumeEffect", AndroidKind::None, {int32_t{5}});
    Call("stopEffect", AndroidKind::None, {int32_t{5}});
    // Enough frames for the first effect to reach its own end, 24,000 samples in, without being
    // stopped.
    EngineLoop::RunFrames(20);

    const auto& r = AudioMixer::records();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].clip, "Pop");
    EXPECT_EQ(r[0].source, "effect 1");
    EXPECT_EQ(r[0].startFrame, 0);
    EXPECT_EQ(r[0].endFrame, 24000) << "half a second";
    EXPECT_FALSE(r[0].loop);
    // The pool's volume multiplies the effect's gain: 0.5 times 0.5 gives 0.25 from sample 8,000
    // on. The playing effect is changed too, not just later ones.
    EXPECT_EQ(r[0].volumes, (std::vector<Change>{{0, 0.5f}, {8000, 0.25f}}));
    EXPECT_EQ(r[1].clip, "Hit");
    EXPECT_EQ(r[1].source, "effect 5");
    // Stopped after 20 frames, hence 16,000. The 10 paused frames count, because the end is a
    // position on the mixer's clock and not in the clip.
    EXPECT_EQ(r[1].endFrame, 16000);
    EXPECT_TRUE(r[1].loop);
    EXPECT_EQ(r[1].volumes, (std::vector<Change>{{0, 1.0f}, {8000, 0.5f}}));
    // All five plays are in the call record, including the three that made no sound.
    EXPECT_EQ(AndroidLibrary::CallsOf("playEffect").size(), 5u);

    EXPECT_EQ(play("Android/G/audio/once/Pop.wav", true, 1), 6);
    // The looping effect alone: the first one ran out and the fifth was stopped.
    EXPECT_EQ(AudioMixer::voiceCount(), 1);
    Call("end", AndroidKind::None);
    EXPECT_EQ(AudioMixer::voiceCount(), 0);
    AndroidLibrary::ResetForTests();
    EXPECT_EQ(play("Android/G/audio/once/Pop.wav", false, 1), 1);
    // The override answers in place of the pool, so the next play returns 9 and starts nothing.
    AndroidLibrary::Answer("playEffect", int32_t{9});
    EXPECT_EQ(play("Android/G/audio/once/Pop.wav", false, 1), 9);
    // Effects 1, 5 and 6 and the one after the reset. The library's reset does not clear the
    // mixer's records.
    EXPECT_EQ(AudioMixer::records().size(), 4u) << "the answered play is not played";
}

}  // namespace
