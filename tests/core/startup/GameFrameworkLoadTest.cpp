// The start-up hooks and the load-scene driver: the hook's switches and lines,
// the build stamp, the driver's table of entries, the one-per-frame module
// initialisation and the request of the game's scene; the init event from
// several threads.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/registry/GameFrameEntry.h"
#include "core/registry/GameFrameHooks.h"
#include "core/registry/GameFrameModule.h"
#include "core/settings/AppSetting.h"
#include "core/startup/AppStartup.h"
#include "core/startup/GameFrameworkLoad.h"
#include "data/userdata/GlobalData.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "sdk/ZelSDKManager.h"
#include "tests/support/FrameworkTest.h"
#include "tools/packer/GamePacker.h"
#include "resources/bundles/VersionMondule.h"
#include "resources/queued/ResourcesModule.h"
#include "resources/task/AssetbundleModule.h"

namespace LoadSceneTests {
namespace {

using namespace GameFramework;

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}
// Counts the frames run through Frames. Tests set it back to 0 to number the frames from a point
// of their choice.
int& Step() {
    static int step = 0;
    return step;
}

// A module that loads nothing: it writes down each call and reports completion from within Init,
// so the frames seen in the tests come from the driver's own pacing and not from loading time.
class RoadModule : public GameFrameModule {
public:
    virtual const char* Name() const = 0;
    void Init(const ObjectArray&) override {
        // Written down before completion is reported, so that whatever completion sets off is
        // listed after it.
        Calls().push_back(std::string(Name()) + "@" + std::to_string(Step()));
        CompleteInit();
    }
    void Start() override { Calls().push_back(std::string("start ") + Name()); }
    void Update(float, float) override {}
    void Shutdown() override {
        Calls().push_back(std::string("shutdown ") + Name());
        IsInitialized = false;
    }
};
// The class name also becomes the recorded name through #NAME, so the two cannot drift apart.
// These classes hide the real modules of the same names within this namespace, which is why the
// test over packed bundles writes GameFramework:: in front of them.
#define ROAD_MODULE(NAME, PRIORITY)                         \
    class NAME final : public RoadModule {                  \
    public:                                                 \
        int Priority() const override { return PRIORITY; } \
        const char* Name() const override { return #NAME; } \
    };
// The numbers decide the order: the modules are begun from 130 downwards and shut down from the
// lowest upwards, with UIModule at 40 going first.
ROAD_MODULE(VersionMondule, 130)
ROAD_MODULE(AssetbundleModule, 120)
ROAD_MODULE(ResourcesModule, 119)
ROAD_MODULE(UIModule, 40)
#undef ROAD_MODULE

constexpr const char* kNamespace = "GameFramework.LoadSceneTests";

class GameFrameworkLoadTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // Registered under a namespace of the tests' own. The driver builds its module names from
        // moduleNamespace, set to the same prefix below, and so finds these classes instead of the
        // real ones.
        Engine::TypeRegistry::Register<VersionMondule, GameFrameModule>(std::string(kNamespace) + ".VersionMondule");
        Engine::TypeRegistry::Register<AssetbundleModule, GameFrameModule>(std::string(kNamespace) + ".AssetbundleModule");
        Engine::TypeRegistry::Register<ResourcesModule, GameFrameModule>(std::string(kNamespace) + ".ResourcesModule");
        Engine::TypeRegistry::Register<UIModule, GameFrameModule>(std::string(kNamespace) + ".UIModule");
        Calls().clear();
        Step() = 0;
        GameFrameworkLoad::moduleNamespace = kNamespace;
        // The hook is static and outlives the test, so the original is kept here and put back in
        // TearDown.
        saveScene_ = GameFrameworkLoad::LoadGameScene;
        // Requests for the game's scene are only recorded, so these tests need no scene bundle.
        GameFrameworkLoad::LoadGameScene = [](const std::string& scene) {
            Calls().push_back("scene " + scene + "@" + std::to_string(Step()));
        };
        GameFrameworkLoad::RegisterScene();
        Engine::SceneManager::RegisterScene("Menu", [](Engine::Scene&) { Calls().push_back("menu scene"); });
        StartSdkLayer();
    }
    void TearDown() override {
        GameFrameworkLoad::LoadGameScene = saveScene_;
        FrameworkTest::TearDown();
    }
    // Two frames are enough for the scene to open and its driver to act: in the entry table a game
    // that already has a name begins its first module in frame 2.
    void Enter() {
        Engine::SceneManager::LoadScene(GameFrameworkLoad::kSceneName);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            // Raised before the frame runs, so calls made during the first frame carry the number
            // 1.
            ++Step();
            Engine::EngineLoop::RunFrames(1);
        }
    }
    // Sends the message with which the platform names a game. The name goes into the JSON without
    // escaping, so it must hold no quote or backslash. The message is handled in a later frame, so
    // run Frames afterwards.
    static void Name(const std::string& game) {
        Engine::AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, "showVantorGame", R"({"gameName":")" + game + "\"}");
    }
    std::function<void(const std::string&)> saveScene_;
};

TEST_F(GameFrameworkLoadTest, TheHookSetsTheSwitchesAndStartsTheLayers) {
    struct Case {
        Engine::RuntimePlatform platform;
        bool miniGame;
    };
    for (const Case c : {Case{Engine::RuntimePlatform::Android, false}, Case{Engine::RuntimePlatform::WeixinMiniGamePlayer, true}}) {
        // Each platform needs a start from nothing, as the hook's effects from the previous pass
        // would otherwise still be in place.
        FrameworkTypes::ResetForTests();
        Engine::Application::setPlatform(c.platform);
        int raised = 0;
        // Subscribed before the hook runs, because the event is raised during it. The subscription
        // is removed right after, since it refers to a counter that lives only for this pass.
        const int id = EventBridgeForInit::Subscribe([&] { ++raised; });
        Engine::LogCapture log;
        APPInfo::InitializeApp();
        EventBridgeForInit::Unsubscribe(id);
        const auto bodies = TestSupport::Bodies(log.Lines());
        EXPECT_EQ(log.Count("InitAppInfo"), 1u);
        EXPECT_EQ(log.Count("IsReleaseAB"), 1u);
        EXPECT_EQ(log.Count("当前平台为微信小游戏平台"), c.miniGame ? 1u : 0u);
        EXPECT_EQ(AppSetting::IsMiniGamePlayer(), c.miniGame);
        EXPECT_TRUE(AppSetting::IsReleaseAB());
        EXPECT_EQ(raised, 1);
        EXPECT_NE(ZelSDKManager::Instance(), nullptr);
        EXPECT_TRUE(GameFrameWorkQorv::Instance()->IsInit);
        EXPECT_NE(GameFrameWorkQorv::MainThreadId.load(), 0);
        EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
    }
    // The loop ends on the mini game platform, so Android is set again for the build stamp.
    Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
    Engine::LogCapture log;
    AppBuildVersion::ShowAppBuildVersion();
    EXPECT_EQ(AppSetting::appBuildTestApkVer, "2412262015");
    EXPECT_EQ(log.Count("App打包版本：2412262015"), 1u);
}

TEST_F(GameFrameworkLoadTest, TheRoadToTheGameScene) {
    Engine::LogCapture log;
    Enter();
    EXPECT_EQ(log.Count("进入到GameFrameworkLoad场景"), 1u);
    EXPECT_TRUE(Calls().empty());  // a first entry without a name waits
    EXPECT_FALSE(GameFrameworkLoad::IsFirstEnterLoadScene);
    Name("abc");
    // Enter has already used two frames. Counting from 0 again makes "@1" the first frame after
    // the platform's message.
    Step() = 0;
    Frames(4);  // the callback arrives in the message phase, before the driver's step of that frame
    EXPECT_EQ(AppSetting::MineGameName(), "abc");
    EXPECT_EQ(GlobalData::MineAppName, "abc");
    // Completing at once: the callback begins the first, the driver's next two
    // steps the second and the third, the step after them requests the scene.
    const std::vector<std::string> road = {"VersionMondule@1", "AssetbundleModule@1", "ResourcesModule@2",
                                           "start VersionMondule", "start AssetbundleModule", "start ResourcesModule",
                                           "scene MineGameMain@3"};
    // In frame 1 the message begins VersionMondule and the driver's step begins AssetbundleModule;
    // frame 2 brings ResourcesModule, and frame 3 the scene. No module is started until all three
    // have completed. UIModule is registered too, but the driver does not begin it, so it is
    // absent here.
    EXPECT_EQ(Calls(), road);
    EXPECT_EQ(log.Count("模块Initialize完成"), 1u);
    EXPECT_TRUE(GameFrameEntry::IsStarted());
}

TEST_F(GameFrameworkLoadTest, AnEarlyNameStillStarts) {
    Name("early");
    // Delivers the name while no load scene exists, so the name has to be kept until the driver
    // arrives.
    Frames(1);  // the callback comes before the load scene's driver
    Enter();
    Frames(4);
    EXPECT_EQ(AppSetting::MineGameName(), "early");
    // rfind with position 0 tests for a prefix, so the frame number at the end is left open.
    EXPECT_EQ(Calls().back().rfind("scene MineGameMain", 0), 0u);
    // Started once, after the registry was emptied: nothing begun twice or shut down.
    EXPECT_EQ(std::count_if(Calls().begin(), Calls().end(),
                            [](const std::string& c) { return c.rfind("VersionMondule@", 0) == 0; }),
              1);
    EXPECT_EQ(std::count_if(Calls().begin(), Calls().end(),
                            [](const std::string& c) { return c.rfind("shutdown ", 0) == 0; }),
              0);
}

TEST_F(GameFrameworkLoadTest, AnUnsafeNameIsRefused) {
    Enter();
    Engine::LogCapture log;
    // All three messages are sent before a frame runs, and each one is refused with an error line
    // of its own.
    for (const char* name : {"../x", "a/b", ".."}) Name(name);
    Frames(3);
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 3u);
    EXPECT_TRUE(Calls().empty());
    // Still the value that stands for "no name yet" in the entry table, so a refused name leaves
    // the driver waiting.
    EXPECT_EQ(GlobalData::MineAppName, "-1");
}

TEST_F(GameFrameworkLoadTest, EntryTable) {
    struct Case {
        const char* name;
        bool goMenu;
        const char* appName;
        bool firstEntry;
        const char* menuScene;
        std::vector<std::string> calls;
        const char* androidCall;  // the platform call it makes, or ""
        bool menuError;
    };
    // With the menu wanted, "-1" asks the platform for its home, while "0" opens the menu scene or
    // reports that its name is empty. Without the menu, a real name starts the game; "-1" waits on
    // the first entry and hands over to the platform on a later one.
    const std::vector<Case> cases = {
        {"menu, no game", true, "-1", true, "Menu", {}, "goUnionGameHomeStatic", false},
        {"menu scene", true, "0", true, "Menu", {"menu scene"}, "", false},
        {"empty menu scene", true, "0", true, "", {}, "", true},
        {"named game", false, "named", true, "", {"VersionMondule@2"}, "", false},
        {"first entry waits", false, "-1", true, "", {}, "", false},
        {"later entry hands over", false, "-1", false, "", {}, "showUnionGameStatic", false},
    };
    for (const Case& c : cases) {
        // These two resets also undo what SetUp prepared, so the namespace, the scenes and the SDK
        // layer are set up again for every row.
        FrameworkTypes::ResetForTests();
        Engine::EngineLoop::ResetForTests();
        GameFrameworkLoad::moduleNamespace = kNamespace;
        GameFrameworkLoad::RegisterScene();
        Engine::SceneManager::RegisterScene("Menu", [](Engine::Scene&) { Calls().push_back("menu scene"); });
        StartSdkLayer();
        Calls().clear();
        GameFrameEntry::IsGoGameMenu = c.goMenu;
        GameFrameEntry::GameMenuSceneName = c.menuScene;
        GlobalData::MineAppName = c.appName;
        GlobalData::EngineType = 4;
        GlobalData::GameName = "other";
        GameFrameworkLoad::IsFirstEnterLoadScene = c.firstEntry;
        // Cleared after the SDK layer has started, so that only platform calls made by the entry
        // itself are counted.
        Engine::AndroidLibrary::ClearCalls();
        Engine::LogCapture log;
        Step() = 0;
        Engine::SceneManager::LoadScene(GameFrameworkLoad::kSceneName);
        Frames(2);
        // Compares as many calls as the row lists and ignores what follows, such as the modules
        // begun after VersionMondule. std::min keeps the range inside the list when fewer calls
        // were made.
        EXPECT_EQ(std::vector<std::string>(Calls().begin(), Calls().begin() + std::min(Calls().size(), c.calls.size())), c.calls) << c.name;
        EXPECT_EQ(log.Count("游戏菜单场景是空的"), c.menuError ? 1u : 0u) << c.name;
        // Both platform calls are counted for every row, so an entry that makes the other row's
        // call fails as well.
        for (const char* call : {"goUnionGameHomeStatic", "showUnionGameStatic"})
            EXPECT_EQ(Engine::AndroidLibrary::CallsOf(call).size(), std::string(c.androidCall) == call ? 1u : 0u) << c.name << " " << call;
    }
}

TEST_F(GameFrameworkLoadTest, ReEntryShutsThePreviousGameDown) {
    GlobalData::MineAppName = "abc";
    int closes = 0;
    // Used for its restoring effect: the hook replaced two lines below refers to a local counter
    // and must not outlive the test.
    TestSupport::WithoutHook keep(GameFrameworkLoad::CloseAllWindows);
    TestSupport::WithoutHook noFade(GameFrameHooks::FadeToBlack);
    GameFrameworkLoad::CloseAllWindows = [&] { ++closes; };
    Enter();
    Frames(4);
    // The driver does not begin UIModule, so it is initialised by hand to take part in the
    // shutdown.
    GameFrameEntry::Initialize(GameFrameEntry::GetModule(std::string(kNamespace) + ".UIModule"), nullptr);
    Calls().clear();
    GameFrameEntry::StartGame("def", "");
    Frames(3);
    // The counter runs from before the first entry, so 2 is the total for the whole test.
    EXPECT_EQ(closes, 2);
    const std::vector<std::string> down = {"shutdown UIModule", "shutdown ResourcesModule", "shutdown AssetbundleModule",
                                           "shutdown VersionMondule"};
    // Stops the test here if fewer calls were made, since the next line reads up to the fourth
    // entry. Only those four are compared, as the calls for the new game may follow them.
    ASSERT_GE(Calls().size(), 4u);
    EXPECT_EQ(std::vector<std::string>(Calls().begin(), Calls().begin() + 4), down);
    EXPECT_EQ(AppSetting::MineGameName(), "def");
}

// The road over the real resource modules and a small packed game "abc" (release
// bundles, the list enciphered): the hooks as the engine runs them, the platform
// naming the game, the three modules begun one after another, and "MineGameMain"
// loaded from its own scene bundle.
class RoadOverPackedBundlesTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
        const std::map<std::string, std::string> files = {
            {"Data/Config/LevelConfig.json", R"([{"id":1}])"},
            {"Scene/MineGameMain.vantor/MineGameMain.scene", R"([{"name":"GameMarker"}])"}};
        // The build description lies beside the assets folder it names as its source, and the
        // packed result goes to the data folder.
        const std::filesystem::path source = root_.path() / "content";
        for (const auto& [path, text] : files) TestSupport::WriteFile(source / "assets" / path, text);
        boost::json::object d{{"game", "abc"},       {"platform", "Android"}, {"version", 1},
                              {"versionData", "1.0.0"}, {"encrypted", true},  {"seed", "Road1234"},
                              {"cipherList", true},  {"source", "assets"}};
        // Each entry is a folder below assets and matches one of the two files written above, so
        // the scene has a bundle apart from the configuration.
        d["bundles"] = boost::json::array{boost::json::object{{"path", "Data/Config"}},
                                          boost::json::object{{"path", "Scene/MineGameMain.vantor"}}};
        TestSupport::WriteFile(source / "build.json", boost::json::serialize(d));
        std::string reason;
        // A fatal failure in SetUp keeps the test body from running, so a packing error shows its
        // own reason instead of a later loading failure.
        ASSERT_TRUE(Packer::PackGame((source / "build.json").string(),
                                     TestSupport::SourceDir() + "/content/FrameworkSettings.json", dataDir(), reason))
            << reason;
    }
};

TEST_F(RoadOverPackedBundlesTest, FromTheHookToTheGameSceneFromItsBundle) {
    Engine::LogCapture log;
    // Both hooks have to be added before Boot, which runs them around the loading of the first
    // scene.
    Engine::EngineLoop::AddStartupHook(Engine::StartupHook::BeforeSceneLoad, [] { APPInfo::InitializeApp(); });
    Engine::EngineLoop::AddStartupHook(Engine::StartupHook::AfterSceneLoad, [] { AppBuildVersion::ShowAppBuildVersion(); });
    GameFrameworkLoad::RegisterScene();
    Engine::EngineLoop::Boot(GameFrameworkLoad::kSceneName);
    EXPECT_TRUE(AppSetting::IsReleaseAB());
    EXPECT_FALSE(AppSetting::IsMiniGamePlayer());
    EXPECT_NE(ZelSDKManager::Instance(), nullptr);
    EXPECT_TRUE(GameFrameWorkQorv::Instance()->IsInit);
    // The frame at which each resource module began (its completion callback stored).
    std::vector<int64_t> begun(3, 0);
    // Looks at the modules once per frame and keeps the first frame in which each has its
    // completion callback; 0 means not begun yet.
    const int hook = Engine::EngineLoop::AddPhaseHook(Engine::Phase::Render, [&] {
        const std::shared_ptr<GameFrameModule> modules[3] = {GameFrameEntry::HaveModule<GameFramework::VersionMondule>(),
                                                             GameFrameEntry::HaveModule<GameFramework::AssetbundleModule>(),
                                                             GameFrameEntry::HaveModule<GameFramework::ResourcesModule>()};
        for (size_t i = 0; i < 3; ++i)
            if (!begun[i] && modules[i] && modules[i]->InitCallback) begun[i] = Engine::Time::frameCount();
    });
    Engine::EngineLoop::RunFrames(2);
    EXPECT_FALSE(GameFrameEntry::HaveModule<GameFramework::VersionMondule>());  // waiting for the platform
    Engine::AndroidLibrary::SendCallback(ZelSDKManager::adsObjName, "showVantorGame", R"({"gameName":"abc"})");
    const bool loaded = Engine::EngineLoop::RunUntil(
        [] { return Engine::SceneManager::GetActiveScene()->name() == GameFrameworkLoad::kGameSceneName; }, 200);
    // Removed before the ASSERT below can leave the test, because the hook refers to the local
    // list of frames.
    Engine::EngineLoop::RemovePhaseHook(hook);
    ASSERT_TRUE(loaded) << ::testing::PrintToString(log.Lines());
    EXPECT_EQ(AppSetting::MineGameName(), "abc");
    // The marker object is written only in the packed scene file, so finding it shows that the
    // scene's content was really loaded.
    EXPECT_TRUE(Engine::GameObject::Find("GameMarker"));
    EXPECT_GT(begun[0], 0);
    // Strictly smaller, so no two of the modules may begin in the same frame.
    EXPECT_LT(begun[0], begun[1]);
    EXPECT_LT(begun[1], begun[2]);
    size_t at = 0;
    for (const char* line : {"InitAppInfo", "IsReleaseAB", "初始化GameFrameWorkQorv", "App打包版本：2412262015",
                             "进入到GameFrameworkLoad场景", "模块Initialize完成"}) {
        // A local copy, so that both ends of the search belong to the same list.
        const auto lines = log.Lines();
        const auto it = std::find_if(lines.begin() + static_cast<std::ptrdiff_t>(at), lines.end(),
                                     [&](const std::string& l) { return l.find(line) != std::string::npos; });
        ASSERT_NE(it, lines.end()) << line;
        // The next search begins at this hit, so the lines must appear in the order given and not
        // merely somewhere in the log.
        at = static_cast<size_t>(it - lines.begin());
    }
    EXPECT_EQ(log.Count("模块Initialize完成"), 1u);
    EXPECT_EQ(log.Count("当前平台为微信小游戏平台"), 0u);
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty()) << ::testing::PrintToString(log.Lines(Engine::LogType::Error));
}

// Runs without the framework fixture, so it empties the subscriber list itself before counting.
TEST(EventBridgeForInitTest, ChangedFromSeveralThreadsWhileItDispatches) {
    EventBridgeForInit::ResetForTests();
    std::atomic<int> raised{0};
    std::atomic<bool> stop{false};
    // This subscriber stays throughout. While four threads keep adding and removing others, it
    // must be reached exactly once by each of the 2000 dispatches, neither skipped nor called
    // twice.
    const int keep = EventBridgeForInit::Subscribe([&] { ++raised; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            while (!stop) EventBridgeForInit::Unsubscribe(EventBridgeForInit::Subscribe([] {}));
        });
    for (int i = 0; i < 2000; ++i) EventBridgeForInit::DisPatch();
    // Has to be set before the joins, as the threads loop until they see it.
    stop = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(raised.load(), 2000);
    // Each thread removes every subscription it adds, so after the joins only the lasting one is
    // left.
    EXPECT_EQ(EventBridgeForInit::SubscriberCount(), 1u);
    EventBridgeForInit::Unsubscribe(keep);
    EXPECT_EQ(EventBridgeForInit::SubscriberCount(), 0u);
    // With no subscriber left a dispatch does nothing, and the count stays at 2000.
    EventBridgeForInit::DisPatch();
    EXPECT_EQ(raised.load(), 2000);
}

}  // namespace
}  // namespace LoadSceneTests
