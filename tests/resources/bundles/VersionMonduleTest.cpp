#include "resources/bundles/VersionMondule.h"

#include <gtest/gtest.h>

#include "serialization/files/FileCryptoHelper.h"
#include "tests/resources/BundleFixture.h"

using namespace GameFramework;
using Engine::EngineLoop;

namespace {
class VersionMonduleTest : public BundleFixture {
protected:
    void SetUp() override {
        BundleFixture::SetUp();
        module = GameFrameEntry::GetModule<VersionMondule>();
    }
    // Runs Init and the frames after it; true when the completion came.
    bool InitAndWait(int frames = 30) {
        completions = 0;
        GameFrameEntry::Initialize(module, [this] { ++completions; });
        EngineLoop::RunUntil([this] { return completions > 0; }, frames);
        return completions == 1;
    }
    // The services handed over list the packed bundles.
    static bool ServicesListThePackedGame() {
        auto* s = dynamic_cast<StreamingBundleServices*>(ResourcesModule::bundleServices.get());
        return s && s->manifest() && s->manifest()->ContainsByBundleName("data/config.vantor3d");
    }
    std::shared_ptr<VersionMondule> module;
    int completions = 0;
};
}  // namespace

TEST_F(VersionMonduleTest, AnInitialisedModuleCompletesAtOnce) {
    module->IsInitialized = true;
    GameFrameEntry::Initialize(module, [this] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(ResourcesModule::bundleServices);
    EXPECT_EQ(module->Priority(), 130);
}

TEST_F(VersionMonduleTest, PackageLoadingCompletesAtOnceAndLeavesTheServices) {
    AppSetting::SetUseNewRes(true);
    GameFrameEntry::Initialize(module, [this] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(module->IsInitialized);
    EXPECT_FALSE(ResourcesModule::bundleServices);
}

TEST_F(VersionMonduleTest, PlainAndEncipheredStreamingLists) {
    struct Case {
        bool cipherList;
        bool releaseAB;
        bool completes;
    } cases[] = {{false, false, true}, {true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        auto d = GameDescription(false);
        d["cipherList"] = c.cipherList;
        ASSERT_TRUE(Pack(d, GameFiles()));
        AppSetting::SetIsReleaseAB(c.releaseAB);
        VersionMondule::ResetForTests();
        ResourcesModule::bundleServices.reset();
        module->Shutdown();
        Engine::LogCapture log;
        EXPECT_EQ(InitAndWait(), c.completes) << c.cipherList << c.releaseAB;
        EXPECT_EQ(ServicesListThePackedGame(), c.completes);
        EXPECT_EQ(log.Contains(c.releaseAB ? "ABFileStreaming正式：" : "ABFileStreaming测试："), c.completes || !c.releaseAB);
        EXPECT_TRUE(log.Contains("StreamingABFilesjar:file://" + dataDir() + "!/assets/Android/puzzle/ABFiles.txt"));
        EXPECT_EQ(log.Contains("初始化VersionMondule完成"), c.completes);
    }
}

TEST_F(VersionMonduleTest, OneReadPerGameAcrossShutdownAndInit) {
    ASSERT_TRUE(Pack(GameDescription(false), GameFiles()));
    Engine::LogCapture log;
    ASSERT_TRUE(InitAndWait());
    auto first = ResourcesModule::bundleServices;
    module->Shutdown();
    EXPECT_FALSE(module->IsInitialized);
    ResourcesModule::bundleServices.reset();
    ASSERT_TRUE(InitAndWait());
    EXPECT_EQ(ResourcesModule::bundleServices, first);
    EXPECT_EQ(log.Count("StreamingABFiles"), 1u);
    EXPECT_EQ(VersionMondule::servicesByGame().size(), 1u);
}

TEST_F(VersionMonduleTest, AMissingOrMalformedListNeverCompletes) {
    Engine::LogCapture log;
    EXPECT_FALSE(InitAndWait());
    EXPECT_TRUE(log.Contains("加载ABFileStreaming错误："));
    TestSupport::WriteFile(GameDir() + "ABFiles.txt", "1\na|b|c|1");
    EXPECT_FALSE(InitAndWait());
    EXPECT_TRUE(log.Contains("清单文件格式错误：第1行"));
    EXPECT_FALSE(module->IsInitialized);
    EXPECT_FALSE(ResourcesModule::bundleServices);
}

TEST_F(VersionMonduleTest, AssetPackBranches) {
    // The pack holds the game's list, enciphered.
    auto d = GameDescription(true);
    d["cipherList"] = true;
    ASSERT_TRUE(Pack(d, GameFiles()));
    const std::string packFolder = root_.str() + "/pack";
    TestSupport::WriteFile(packFolder + "/ABFiles.txt", TestSupport::ReadFile(GameDir() + "ABFiles.txt"));
    struct Case {
        GPAssetPackType type;
        std::string path;          // what the platform answers
        std::string root;          // the services' root
        const char* line;
    } cases[] = {
        {GPAssetPackType::InstallTime, "assets/Android/puzzle", "jar:file://" + dataDir() + "!/assets/Android/puzzle/",
         "开始加载谷歌分包资源abfile文件:"},
        {GPAssetPackType::FastFollow, packFolder, packFolder + "/", "开始读取abfile文件Ondemand:"},
        {GPAssetPackType::Ondemand, packFolder, packFolder + "/", "开始读取abfile文件Ondemand:"},
    };
    for (const auto& c : cases) {
        module->Shutdown();
        ResourcesModule::bundleServices.reset();
        GamePackQueries::GetGameAssetType = [&](const std::string& game) {
            return game == "puzzle" ? c.type : GPAssetPackType::Disable;
        };
        GamePackQueries::GetGoogleAssetPath = [&](const std::string&) { return c.path; };
        Engine::LogCapture log;
        ASSERT_TRUE(InitAndWait(60)) << static_cast<int>(c.type);
        auto* s = dynamic_cast<SandboxBundleServices*>(ResourcesModule::bundleServices.get());
        ASSERT_TRUE(s);
        EXPECT_EQ(s->rootPath(), c.root);
        EXPECT_EQ(s->packType(), c.type);
        EXPECT_TRUE(s->manifest()->ContainsByBundleName("data/config.vantor3d"));
        EXPECT_TRUE(log.Contains("资源进行了谷歌资源分包"));
        EXPECT_TRUE(log.Contains(c.line));
        EXPECT_TRUE(VersionMondule::servicesByGame().empty());
    }
}

TEST_F(VersionMonduleTest, AnAbsentOrEmptyPackNeverCompletes) {
    std::vector<std::string> toasts;
    GamePackQueries::ShowToast = [&](const std::string& text) { toasts.push_back(text); };
    GamePackQueries::GetGameAssetType = [](const std::string&) { return GPAssetPackType::Ondemand; };
    GamePackQueries::GetGoogleAssetPath = [](const std::string&) { return std::string(); };
    Engine::LogCapture log;
    EXPECT_FALSE(InitAndWait(60));
    EXPECT_TRUE(log.Contains("谷歌资源未下载完成"));
    EXPECT_EQ(toasts, std::vector<std::string>{"警告：谷歌资源未下载完成"});

    const std::string packFolder = root_.str() + "/emptypack";
    GamePackQueries::GetGoogleAssetPath = [&](const std::string&) { return packFolder; };
    EXPECT_FALSE(InitAndWait(60));
    EXPECT_TRUE(log.Contains("谷歌资源abfile文件为空"));
    EXPECT_FALSE(ResourcesModule::bundleServices);
}

TEST_F(VersionMonduleTest, TheOlderListForm) {
    ABResInfo info("7|v7\nui/a|a0|m|12\nshort|x\nui/b|b0|m|3", true);
    EXPECT_EQ(info.Version, 7);
    EXPECT_EQ(info.VersionData, "v7");
    ASSERT_EQ(info.dicFileInfo.size(), 2u);
    EXPECT_EQ(info.dicFileInfo.at("ui/a").GetFileString(), "ui/a|m|12|True|7");
    EXPECT_EQ(ABResInfo("7|v\na|a0|m|1", false).dicFileInfo.at("a").Version, 0);
    Engine::LogCapture log;
    EXPECT_TRUE(ABResInfo("7|v\na|a0|m|1\na|b0|m|2", true).dicFileInfo.empty());
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 1u);
    info.Dispose();
    EXPECT_TRUE(info.dicFileInfo.empty());
}

TEST_F(VersionMonduleTest, TheDiagnosticReadWritesItsLines) {
    struct Case {
        std::string folder;
        bool release;
        const char* line;
    } cases[] = {{GameDir(), false, "ABFilePersistent测试："},
                 {GameDir(), true, "ABFilePersistent正式："},
                 {root_.str() + "/none", false, "Cannot connect to destination host"}};
    for (const auto& c : cases) {
        auto d = GameDescription(false);
        d["cipherList"] = c.release;
        ASSERT_TRUE(Pack(d, GameFiles()));
        AppSetting::SetIsReleaseAB(c.release);
        Engine::LogCapture log;
        auto routine = Engine::StartRoutine(VersionMondule::TestReadListRoutine(c.folder));
        ASSERT_TRUE(EngineLoop::RunUntil([&] { return !routine.running(); }, 10));
        EXPECT_TRUE(log.Contains("测试WebRequest加载,abFiles=file://" + c.folder + "/ABFiles.txt"));
        EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
}
