// The tools facade's asset packs (the game information table read at the first
// frame, pack states, downloads and the platform's download answers) and the native
// sound pool's routed calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "core/settings/AppSetting.h"
#include "core/settings/GamePackQueries.h"
#include "platform/AndroidLibrary.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "sdk/SDKToolManager.h"
#include "tests/sdk/FacadeFixture.h"

namespace AssetPackTests {
namespace {

using namespace GameFramework;
using Engine::AndroidLibrary;
using Engine::AndroidValue;

// Row A carries kind 3, which the tests read back as Ondemand, and a pack name that differs from
// the game name. Row D carries kind 0, read back as Disable. The two raw strings join into a
// single JSON array, and the read test searches the log for this same text.
constexpr const char* kTwoGames =
    R"([{"GameIndex":1,"GameName":"A","GPAssetPackType":3,"GPAssetPackName":"pa"},)"
    R"({"GameIndex":2,"GameName":"D","GPAssetPackType":0,"GPAssetPackName":""}])";

// Writes through a pointer to a flag owned by the caller, so that flag has to stay alive until the
// routine has finished. When the awaited call has nothing to wait for, the flag is already true on
// return from StartRoutine().
Engine::Routine AwaitInfo(bool* ended) {
    co_await GamePackQueries::AwaitLoadGameInfo();
    *ended = true;
}

class AssetPackTest : public SdkTest::FacadeTest {
protected:
    // Has to run before the first frame, because that is when the table is read.
    void WriteConfig(const std::string& text) { TestSupport::WriteFile(streamingDir() + "/GADConfig", text); }
    // Starts the SDK layer and runs frames until the bundle layer's wait for the
    // game information ends.
    static void StartAndRead() {
        // InitSDK() alone does not read the table; the frames run by RunUntil() do. A failed
        // ASSERT here leaves only this helper, not the test that called it.
        ZelSDKManager::InitSDK();
        bool ended = false;
        Engine::StartRoutine(AwaitInfo(&ended));
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([&] { return ended; }, 10));
        ASSERT_TRUE(SDKToolManager::m_gameInfoReadOver);
    }
    // Keeps the names in call order, so comparing the whole list checks order and number as well
    // as presence.
    static std::vector<std::string> Methods() {
        std::vector<std::string> methods;
        for (const auto& call : AndroidLibrary::Calls()) methods.emplace_back(call.methodName());
        return methods;
    }
};

// SetUp() only resets and never calls InitSDK(), so the queries have to fall back by themselves:
// kind Disable, an empty path, and a wait that ends inside StartRoutine() without a frame.
TEST_F(AssetPackTest, BeforeTheFacadeExistsTheQueriesAnswerAtOnce) {
    bool ended = false;
    Engine::StartRoutine(AwaitInfo(&ended));
    EXPECT_TRUE(ended);
    EXPECT_EQ(GamePackQueries::GetGameAssetType("A"), GPAssetPackType::Disable);
    EXPECT_EQ(GamePackQueries::GetGoogleAssetPath("A"), "");
}

// The read starts at the facade's first frame, whether anyone waits for it or not;
// a wait started before it ends with it, one started after ends at once.
TEST_F(AssetPackTest, TheTableIsReadFromTheFirstFrame) {
    // The toast needs a debug library and a package that is not a version package. Each of the two
    // rows without it breaks the first condition or the second.
    struct Case {
        bool debug;
        bool versionPackage;
        bool warningToast;
    };
    for (const Case c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        Reset();
        WriteConfig(kTwoGames);
        AndroidLibrary::Answer("isDebugVersion", c.debug);
        AppSetting::IsVersionPackage = c.versionPackage;
        Engine::LogCapture log;
        ZelSDKManager::InitSDK();
        // This wait begins between InitSDK() and the first frame, so it stays pending until the
        // read is over.
        bool early = false;
        Engine::StartRoutine(AwaitInfo(&early));
        EXPECT_FALSE(SDKToolManager::m_gameInfoReadOver);
        // The table is an optional: before the read it is absent, which differs from being present
        // but empty.
        EXPECT_FALSE(Tools()->dicGameInfo);
        EXPECT_EQ(Tools()->GetGameAssetType("A"), GPAssetPackType::Disable);  // not read yet
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([&] { return early; }, 10));
        EXPECT_TRUE(SDKToolManager::m_gameInfoReadOver);
        // Stops the test here if there is no table, since the lines below dereference the
        // optional.
        ASSERT_TRUE(Tools()->dicGameInfo);
        EXPECT_EQ(Tools()->dicGameInfo->size(), 2u);
        const GameInfo& a = Tools()->dicGameInfo->at("A");
        EXPECT_EQ(std::tie(a.GameIndex, a.GameName, a.GPAssetPackType, a.GPAssetPackName),
                  std::make_tuple(1, std::string("A"), GPAssetPackType::Ondemand, std::string("pa")));
        EXPECT_EQ(GamePackQueries::GetGameAssetType("A"), GPAssetPackType::Ondemand);
        EXPECT_EQ(GamePackQueries::GetGameAssetType("D"), GPAssetPackType::Disable);
        // The success line carries the whole file text. A count of one shows that the pending wait
        // did not cause a second read.
        EXPECT_EQ(log.Count(std::string("加载多玩法信息配置表成功") + kTwoGames), 1u);
        EXPECT_EQ(log.Count("加载玩法信息文件完成"), 1u);
        const auto shown = toasts.shown();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "警告：，请确认是否开启谷歌资源分包"), c.warningToast ? 1 : 0)
            << c.debug << c.versionPackage;
        // The read is over by now, so the flag is set within StartRoutine() and no frame is run
        // before it is checked.
        bool late = false;
        Engine::StartRoutine(AwaitInfo(&late));
        EXPECT_TRUE(late);
        // Reset() sets IsIgnoreSDK but not this static switch, so it is put back by hand.
        AppSetting::IsVersionPackage = false;
    }
}

// Separates three outcomes: a table, possibly with warnings; a file that is refused with one
// error; and no file, which gives no table but no error either.
TEST_F(AssetPackTest, WhatTheReadKeepsOfTheFile) {
    struct Case {
        const char* name;
        const char* text;  // nullptr: no file
        bool table;
        size_t errors;
        std::vector<std::string> warnings;  // fragments, each written once
        GPAssetPackType typeOfA;
    };
    // Of two rows with the same name the first wins: kinds 3 and 1 for A leave Ondemand, and the
    // second row only causes a warning. An unlisted kind such as 9 becomes Disable with a warning,
    // while the text "3" in place of the number becomes Disable silently. An empty array still
    // counts as a table. A single element that is no object costs the whole table, even when a
    // good row comes before it.
    const std::vector<Case> cases = {
        {"two rows named A", R"([{"GameName":"A","GPAssetPackType":3},{"GameName":"A","GPAssetPackType":1}])", true, 0,
         {"多玩法信息表中有重复的GameName=[A]"}, GPAssetPackType::Ondemand},
        {"an unknown kind", R"([{"GameName":"A","GPAssetPackType":9}])", true, 0, {"GPAssetPackType=[9]"},
         GPAssetPackType::Disable},
        {"a mistyped field keeps its default", R"([{"GameName":"A","GPAssetPackType":"3","GameIndex":2}])", true, 0, {},
         GPAssetPackType::Disable},
        {"an empty array", "[]", true, 0, {}, GPAssetPackType::Disable},
        {"an object", R"({"GameName":"A","GPAssetPackType":3})", false, 1, {}, GPAssetPackType::Disable},
        {"an array of numbers", "[1,2]", false, 1, {}, GPAssetPackType::Disable},
        {"one row that is no object", R"([{"GameName":"A","GPAssetPackType":3},5])", false, 1, {},
         GPAssetPackType::Disable},
        {"no JSON", "[{\"GameName\":", false, 1, {}, GPAssetPackType::Disable},
        {"no file", nullptr, false, 0, {}, GPAssetPackType::Disable},
    };
    for (const Case& c : cases) {
        Reset();
        // The file of the previous round is still on disk and would otherwise be read in the "no
        // file" round. Removing a file that does not exist is no error.
        std::filesystem::remove(streamingDir() + "/GADConfig");
        if (c.text) WriteConfig(c.text);
        // Opened after the reset and before the start, so that the counts below take in the lines
        // of the read.
        Engine::LogCapture log;
        // Also holds for the refused files: the read counts as over even when it yields no table,
        // otherwise the waits would not end.
        StartAndRead();
        EXPECT_EQ(Tools()->dicGameInfo.has_value(), c.table) << c.name;
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), c.errors) << c.name;
        for (const std::string& warning : c.warnings) EXPECT_EQ(log.Count(warning), 1u) << c.name;
        if (c.warnings.empty()) {
            EXPECT_TRUE(log.Lines(Engine::LogType::Warning).empty()) << c.name;
        }
        // The closing line is written in every round, the success line only where a table results.
        // The closing line alone is therefore no sign of a usable table.
        EXPECT_EQ(log.Count("加载玩法信息文件完成"), 1u) << c.name;
        EXPECT_EQ(log.Count("加载多玩法信息配置表成功"), c.table ? 1u : 0u) << c.name;
        EXPECT_EQ(Tools()->GetGameAssetType("A"), c.typeOfA) << c.name;
        if (!c.table) {
            // Without a table every game is in state 0, with the warning, and none downloads.
            log.Clear();
            // With a table, a name that is not listed gives state 1, no pack needed. State 0 here
            // comes from the missing table.
            EXPECT_EQ(Tools()->GetGameAssetState("A"), 0) << c.name;
            EXPECT_EQ(log.Count("GameInfo集合未null"), 1u) << c.name;
            // Without a table the kind of A reads Disable, so the call is refused with the same
            // line as for a listed Disable row.
            Tools()->DownGameAsset("A");
            EXPECT_TRUE(log.Contains("[A]不进行资源分包,不触发下载")) << c.name;
            EXPECT_TRUE(AndroidLibrary::CallsOf("downloadGoogleAsset").empty()) << c.name;
        }
    }
}

// Walks through the three states: 1 when no pack is needed or the platform has it, 0 when a needed
// pack is absent, 2 once a download was asked for. A path from the platform outranks the
// downloading mark.
TEST_F(AssetPackTest, PackStatesFollowTheDownloadAndThePath) {
    WriteConfig(kTwoGames);
    StartAndRead();
    SDKToolManager& tools = *Tools();
    // Drops the calls made while starting, so the check for no calls below covers the two games
    // without packs only.
    AndroidLibrary::ClearCalls();
    Engine::LogCapture log;
    // No pack needed: a name that is not listed, and a listed Disable row.
    for (const char* name : {"X", "D"}) {
        EXPECT_EQ(tools.GetGameAssetState(name), 1) << name;
        // The refusal line of DownGameAsset() contains this shorter text as well, so it has to be
        // counted before that call.
        EXPECT_EQ(log.Count(std::string("[") + name + "]不进行资源分包"), 1u) << name;
        tools.DownGameAsset(name);
        EXPECT_EQ(log.Count(std::string("[") + name + "]不进行资源分包,不触发下载"), 1u) << name;
    }
    // Neither name reached the platform: for a game without a pack the kind alone settles the
    // state, with no path lookup.
    EXPECT_TRUE(AndroidLibrary::Calls().empty());

    // The pack is absent: the platform answers an empty or a null path.
    for (const AndroidValue& absent : {AndroidValue(Engine::AndroidText(std::string())), AndroidValue(Engine::AndroidText())}) {
        // The first value is a text that is present but empty, the second is a null text. The null
        // answer stays in force for the downloads below, until a real path is set.
        AndroidLibrary::Answer("getGoogleAssetPath", absent);
        EXPECT_EQ(tools.GetGameAssetState("A"), 0);
    }
    // The state queries above wrote lines too; from here the counts belong to the downloads.
    log.Clear();
    AndroidLibrary::ClearCalls();
    tools.DownGameAsset("A");
    EXPECT_EQ(log.Count("本地未拥有[A]资源包"), 1u);
    EXPECT_EQ(log.Count("开始下载[A]资源"), 1u);
    // The path is still null, so the change from 0 to 2 comes from the mark that DownGameAsset()
    // set.
    EXPECT_EQ(tools.GetGameAssetState("A"), 2);
    // Asked again before the pack is there: downloaded again.
    tools.DownGameAsset("A");
    EXPECT_EQ(log.Count("[A] 重新下载"), 1u);
    // The second request writes the repeat line instead of the start line, so this count stays at
    // one while the platform calls rise to two.
    EXPECT_EQ(log.Count("开始下载[A]资源"), 1u);
    const auto downloads = AndroidLibrary::CallsOf("downloadGoogleAsset");
    ASSERT_EQ(downloads.size(), 2u);
    // The platform is asked by the game's name "A", not by the pack name "pa" from the table.
    for (const auto* call : downloads) EXPECT_EQ(call->args, (std::vector<AndroidValue>{Engine::AndroidText("A")}));
    // Asking twice leaves one entry, whose value is the same 2 that the state query returns.
    EXPECT_EQ(tools.downingGameAssets, (std::map<std::string, int32_t>{{"A", 2}}));
    EXPECT_EQ(tools.GetGameAssetState("A"), 2);

    // The platform has the pack: state 1 and the mark gone; no further download.
    AndroidLibrary::Answer("getGoogleAssetPath", Engine::AndroidText("/packs/A"));
    EXPECT_EQ(GamePackQueries::GetGoogleAssetPath("A"), "/packs/A");
    // Finding the path is enough to end the downloading state; no success answer had to arrive for
    // it.
    EXPECT_EQ(tools.GetGameAssetState("A"), 1);
    EXPECT_TRUE(tools.downingGameAssets.empty());
    AndroidLibrary::ClearCalls();
    tools.DownGameAsset("A");
    EXPECT_EQ(log.Count("本地拥有[A]资源包,不进行重复下载"), 1u);
    EXPECT_TRUE(AndroidLibrary::CallsOf("downloadGoogleAsset").empty());

    // With the SDK switched off the path is null and no download starts; the game
    // is marked as downloading all the same.
    AppSetting::IsIgnoreSDK = true;
    // The SDK switch is left on at the end of this test; the Reset() in SetUp() turns it off again
    // for the next one.
    AndroidLibrary::ClearCalls();
    // The facade hands the missing path on as nullopt, while the queries turn it into an empty
    // text. Callers of the queries cannot tell the two apart.
    EXPECT_EQ(tools.GetGoogleAssetPath("A"), std::nullopt);
    EXPECT_EQ(GamePackQueries::GetGoogleAssetPath("A"), "");
    EXPECT_EQ(tools.GetGameAssetState("A"), 0);
    tools.DownGameAsset("A");
    EXPECT_EQ(tools.GetGameAssetState("A"), 2);
    EXPECT_TRUE(AndroidLibrary::Calls().empty());
}

TEST_F(AssetPackTest, TheSizesAreRoutedCalls) {
    StartAndRead();
    AndroidLibrary::ClearCalls();
    // Larger than 32 bits can hold: cut to 32 bits, this value would arrive as 705032704.
    AndroidLibrary::Answer("getGoogleAssetTotalSize", int64_t{5'000'000'000});
    AndroidLibrary::Answer("getGoogleAssetDownloadSize", int64_t{1024});
    EXPECT_EQ(Tools()->GetGoogleAssetTotalSize("A"), 5'000'000'000);
    EXPECT_EQ(Tools()->GetGoogleAssetDownloadSize("A"), 1024);
    // Exactly two calls in this order, so neither size query looks up the path or does anything
    // else on the platform first.
    EXPECT_EQ(Methods(), (std::vector<std::string>{"getGoogleAssetTotalSize", "getGoogleAssetDownloadSize"}));
    AndroidLibrary::ClearCalls();
    AppSetting::IsIgnoreSDK = true;
    // The answers set above are still in place, so 0 shows that the switch stops the call before
    // it reaches the library.
    EXPECT_EQ(Tools()->GetGoogleAssetTotalSize("A"), 0);
    EXPECT_EQ(Tools()->GetGoogleAssetDownloadSize("A"), 0);
    Tools()->DownloadGoogleAsset("A");
    EXPECT_TRUE(AndroidLibrary::Calls().empty());
}

// The platform's download answers arrive by name on the SDK object.
TEST_F(AssetPackTest, DownloadAnswersReachTheListeners) {
    WriteConfig(kTwoGames);
    StartAndRead();
    // Sets the mark for A, so that the check after the loop has something the answers could have
    // changed.
    Tools()->DownGameAsset("A");
    using Result = std::pair<std::string, int32_t>;
    using Progress = std::tuple<std::string, int64_t, int64_t>;
    // The handlers fill these lists by reference, so the lists have to outlive the time the
    // handlers are registered.
    std::vector<Result> results;
    std::vector<Progress> progress;
    // Kept in a named variable because Remove() is later given the same handler that was added.
    const ListenerEvent<void(const std::string&, int32_t)>::Handler onResult =
        [&](const std::string& module, int32_t code) { results.emplace_back(module, code); };
    const ListenerEvent<void(const std::string&, int64_t, int64_t)>::Handler onProgress =
        [&](const std::string& module, int64_t done, int64_t total) { progress.emplace_back(module, done, total); };
    Tools()->DownloadGoogleAssetResultCallBack.Add(onResult);
    Tools()->DownloadGoogleAssetProgressEvent.Add(onProgress);
    struct Case {
        const char* method;
        const char* payload;
        std::vector<Result> results;
        std::vector<Progress> progress;
    };
    // An error code may come as a number or as numeric text, so -6 and "-6" give the same result.
    // A missing or unreadable code becomes 2, and text that is no JSON gives 2 with an empty
    // module name. An explicit 0 is kept, so a failure answer can carry the same code as a
    // success. Sizes follow the same pattern with 0 as the fallback, and they may exceed 32 bits.
    const std::vector<Case> cases = {
        {"downloadGoogleAssetSuccessCallBack", R"({"moduleName":"A"})", {{"A", 0}}, {}},
        {"downloadGoogleAssetFailCallBack", R"({"moduleName":"A","errorCode":-6})", {{"A", -6}}, {}},
        {"downloadGoogleAssetFailCallBack", R"({"moduleName":"A","errorCode":"-6"})", {{"A", -6}}, {}},
        {"downloadGoogleAssetFailCallBack", R"({"moduleName":"A"})", {{"A", 2}}, {}},
        {"downloadGoogleAssetFailCallBack", R"({"moduleName":"A","errorCode":"x"})", {{"A", 2}}, {}},
        {"downloadGoogleAssetFailCallBack", R"({"moduleName":"A","errorCode":0})", {{"A", 0}}, {}},
        {"downloadGoogleAssetFailCallBack", "not json", {{"", 2}}, {}},
        {"downloadGoogleAssetScheduleCallBack", R"({"moduleName":"A","downloadSize":1024,"totalSize":4096})", {},
         {{"A", 1024, 4096}}},
        {"downloadGoogleAssetScheduleCallBack", R"({"moduleName":"A","downloadSize":"5000000000","totalSize":6000000000})",
         {}, {{"A", 5'000'000'000, 6'000'000'000}}},
        {"downloadGoogleAssetScheduleCallBack", R"({"moduleName":"A","downloadSize":"x"})", {}, {{"A", 0, 0}}},
    };
    for (const Case& c : cases) {
        results.clear();
        progress.clear();
        AndroidLibrary::SendCallback(AndroidLibrary::kSdkObject, c.method, c.payload);
        // One frame runs before the lists are compared.
        Engine::EngineLoop::Step();
        // Both lists are compared for each answer, so a result that also raised a progress event
        // would fail.
        EXPECT_EQ(results, c.results) << c.method << " " << c.payload;
        EXPECT_EQ(progress, c.progress) << c.method << " " << c.payload;
    }
    // No answer changes the downloading mark.
    EXPECT_EQ(Tools()->downingGameAssets, (std::map<std::string, int32_t>{{"A", 2}}));
    {
        Engine::LogCapture log;
        // Called directly and not by name. The listeners are still registered, and what this call
        // adds to the results is dropped by the clear() further down.
        Tools()->downloadGoogleAssetSuccessCallBack(R"({"moduleName":"A"})");
        EXPECT_TRUE(log.Contains(R"(downloadGoogleAssetSuccessCallBack回调{"moduleName":"A"})"));
    }
    // Removed listeners are not called; without listeners nothing happens.
    EXPECT_TRUE(Tools()->DownloadGoogleAssetResultCallBack.Remove(onResult));
    EXPECT_TRUE(Tools()->DownloadGoogleAssetProgressEvent.Remove(onProgress));
    // Nothing is left to remove the second time, which is reported as false.
    EXPECT_FALSE(Tools()->DownloadGoogleAssetResultCallBack.Remove(onResult));
    results.clear();
    progress.clear();
    // One payload serves all three methods.
    for (const char* method : {"downloadGoogleAssetSuccessCallBack", "downloadGoogleAssetFailCallBack",
                               "downloadGoogleAssetScheduleCallBack"})
        AndroidLibrary::SendCallback(AndroidLibrary::kSdkObject, method, R"({"moduleName":"A","downloadSize":1})");
    Engine::EngineLoop::Step();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(progress.empty());
}

TEST_F(AssetPackTest, SoundPoolCallsAreRouted) {
    Start();
    using Engine::AndroidText;
    // Arguments are compared as typed platform values, so the expected lists spell out int32_t,
    // bool, float or text just as the platform call receives them.
    struct Case {
        const char* method;
        std::function<void(SDKToolManager&)> call;
        std::vector<AndroidValue> args;
    };
    // The short form of PlayEffect() sends two arguments and the long form five. Missing values
    // are not filled up with defaults on the way.
    const std::vector<Case> cases = {
        {"preloadEffect", [](SDKToolManager& t) { t.PreloadEffect(std::string("sfx/a.ogg")); }, {AndroidText("sfx/a.ogg")}},
        {"playEffect", [](SDKToolManager& t) { t.PlayEffect(std::string("sfx/a.ogg"), true); }, {AndroidText("sfx/a.ogg"), true}},
        {"playEffect",
         [](SDKToolManager& t) { t.PlayEffect(std::string("sfx/a.ogg"), false, 1.0f, 0.0f, 0.5f); },
         {AndroidText("sfx/a.ogg"), false, 1.0f, 0.0f, 0.5f}},
        {"pauseEffect", [](SDKToolManager& t) { t.PauseEffect(3); }, {int32_t{3}}},
        {"resumeEffect", [](SDKToolManager& t) { t.ResumeEffect(3); }, {int32_t{3}}},
        {"stopEffect", [](SDKToolManager& t) { t.StopEffect(3); }, {int32_t{3}}},
        {"getEffectsVolume", [](SDKToolManager& t) { (void)t.GetEffectsVolume(); }, {}},
        {"setEffectsVolume", [](SDKToolManager& t) { t.SetEffectsVolume(0.25f); }, {0.25f}},
        {"unloadEffect", [](SDKToolManager& t) { t.UnloadEffect(std::string("sfx/a.ogg")); }, {AndroidText("sfx/a.ogg")}},
        {"pauseAllEffects", [](SDKToolManager& t) { t.PauseAllEffects(); }, {}},
        {"resumeAllEffects", [](SDKToolManager& t) { t.ResumeAllEffects(); }, {}},
        {"stopAllEffects", [](SDKToolManager& t) { t.StopAllEffects(); }, {}},
        {"setAudioFocus", [](SDKToolManager& t) { t.SetAudioFocus(true); }, {true}},
        {"end", [](SDKToolManager& t) { t.End(); }, {}},
    };
    // The same calls run twice: with the SDK on each makes one platform call, with it off none.
    for (const bool sdkOff : {false, true}) {
        AppSetting::IsIgnoreSDK = sdkOff;
        for (const Case& c : cases) {
            // Cleared for each row so that index 0 is the call of this row.
            AndroidLibrary::ClearCalls();
            c.call(*Tools());
            if (sdkOff) {
                EXPECT_TRUE(AndroidLibrary::Calls().empty()) << c.method;
                continue;
            }
            // Stops the test before index 0 is used on an empty list.
            ASSERT_EQ(AndroidLibrary::Calls().size(), 1u) << c.method;
            EXPECT_EQ(AndroidLibrary::Calls()[0].methodName(), c.method);
            EXPECT_EQ(AndroidLibrary::Calls()[0].args, c.args) << c.method;
        }
    }
    AppSetting::IsIgnoreSDK = false;
}

// With the switch off the answers 7 and 0.5 come through; with it on both fall back to zero
// although the answers are still set.
TEST_F(AssetPackTest, SoundIdsAndTheVolumeWithTheSdkOnAndOff) {
    Start();
    AndroidLibrary::Answer("playEffect", int32_t{7});
    AndroidLibrary::Answer("getEffectsVolume", 0.5f);
    struct Case {
        bool sdkOff;
        int32_t id;
        float volume;
        const char* line;
    };
    for (const Case c : {Case{false, 7, 0.5f, "调用代理层getEffectsVolume: 结果为:[0.5]"},
                         Case{true, 0, 0.0f, "调用代理层getEffectsVolume: 结果为:[0]"}}) {
        AppSetting::IsIgnoreSDK = c.sdkOff;
        // Both forms go to the same platform method name, so a single answer serves the two.
        EXPECT_EQ(Tools()->PlayEffect(std::string("a"), false), c.id) << c.sdkOff;
        EXPECT_EQ(Tools()->PlayEffect(std::string("a"), true, 1.0f, 0.0f, 1.0f), c.id) << c.sdkOff;
        // Opened after the effects were played, so it captures only what the volume query writes.
        Engine::LogCapture log;
        EXPECT_EQ(Tools()->GetEffectsVolume(), c.volume) << c.sdkOff;
        // The volume query writes its result line even when the SDK is off and no platform call is
        // made.
        EXPECT_EQ(log.Count(c.line), 1u) << c.sdkOff;
    }
    AppSetting::IsIgnoreSDK = false;
}

}  // namespace
}  // namespace AssetPackTests
