// The package loading module over packed packages: initialisation in each play
// mode and stored form, the locations each load form asks for, the handles'
// reference counts, and the stand-in's refusal of manifests and bundles that do not
// read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "data/config/ConfigRead.h"
#include "platform/AssetPackage.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "resources/package/BundleEncryption.h"
#include "resources/package/YOResourcesModule.h"
#include "resources/pools/NormalPool.h"
#include "tests/support/FrameworkTest.h"
#include "tools/packer/PackagePacker.h"

namespace YOResourcesModuleTests {
namespace {

using namespace GameFramework;
namespace fs = std::filesystem;

constexpr const char* kDescription = R"({"package":"DefaultPackage","version":"1.0.0","bundles":[
 {"name":"ui_main","assets":[{"location":"ui/uiroot.prefab","type":"prefab",
   "text":"{\"name\":\"UIRoot\",\"components\":[],\"children\":[]}"},
   {"location":"coin.prefab","type":"prefab","text":"{\"name\":\"Coin\",\"components\":[],\"children\":[]}"}]},
 {"name":"data_config_main","assets":[{"location":"data/a","type":"text","text":"alpha"}]},
 {"name":"Data_Level","dependencies":["data_config_main"],
  "assets":[{"location":"data/level1","type":"text","text":"level one"}]}]})";

class YOResourcesModuleTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        FrameworkSettings::Set(GameConst::FileKeySetting, "fileKeyT");
        FrameworkSettings::Set(BundleStoredForm::kStreamKeySetting, "165");
        CLog::SetIsShowLog(true);
        description_ = persistentDir() + "/package.json";
        TestSupport::WriteFile(description_, kDescription);
    }
    void TearDown() override {
        module_.reset();
        FrameworkSettings::ResetForTests();
        FrameworkTest::TearDown();
    }
    std::string PackageRoot() const { return streamingDir() + "/" + AppSetting::PlatformName() + "/ResPackage"; }
    void Pack(const std::string& service) {
        std::string error;
        ASSERT_TRUE(Packer::PackPackage(description_, service, PackageRoot(), error)) << error;
    }
    // Initialises a module in the mode and steps until its callback ran.
    bool InitModule(int mode, int* calls) {
        module_ = std::make_unique<YOResourcesModule>();
        module_->InitCallback = [calls] { ++*calls; };
        module_->Init(ObjectArray{mode, TeamType::Team3});
        return Engine::EngineLoop::RunUntil([calls] { return *calls > 0; }, 10);
    }
    std::string description_;
    std::unique_ptr<YOResourcesModule> module_;
};


// Offline initialisation from each service's stored forms: the success line, the
// flag and the callback; then every bundle's asset loads through its hook.
TEST_F(YOResourcesModuleTest, OfflineInitialisationFromEachStoredFormLoadsEveryBundle) {
    for (const char* service : {"zel", "stream", "memory"}) {
        SCOPED_TRACE(service);
        Engine::AssetPackageManager::Destroy();
        fs::remove_all(PackageRoot());
        Pack(service);
        Engine::LogCapture log;
        int calls = 0;
        ASSERT_TRUE(InitModule(2, &calls));
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(module_->IsInitialized);
        EXPECT_TRUE(log.Contains("AssetPackageManager InitSuccess"));
        EXPECT_EQ(log.Count("GetHostServerURL=="), 0u);
        for (const char* location : {"data/a", "Data/Level1"}) {
            auto handle = module_->LoadAssetSync<Engine::TextAsset>(location);
            ASSERT_TRUE(handle);
            ASSERT_EQ(handle->Status, Engine::EOperationStatus::Succeed) << handle->Error;
            EXPECT_FALSE(std::dynamic_pointer_cast<Engine::TextAsset>(handle->AssetObject)->text().empty());
        }
        PackageAssetHandlePtr got;
        module_->LoadPrefab("UI/UIRoot", [&got](const PackageAssetHandlePtr& h) { got = h; });
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([&got] { return got != nullptr; }, 5));
        EXPECT_EQ(got->Status, Engine::EOperationStatus::Succeed) << got->Error;
        module_.reset();
    }
}

// A missing built-in root, a manifest that does not read, a play mode the package
// does not know: the failure line, the module stays uninitialised, the callback runs.
TEST_F(YOResourcesModuleTest, FailedInitialisationStillCallsBack) {
    struct Case {
        const char* name;
        int mode;
        std::function<void(const std::string& root)> spoil;
    };
    const Case cases[] = {
        {"missing root", 2, [](const std::string& root) { fs::remove_all(root); }},
        {"bad JSON", 2,
         [](const std::string& root) { TestSupport::WriteFile(root + "/DefaultPackage_1.0.0.json", "{\"package\""); }},
        {"unsafe version", 2,
         [](const std::string& root) { TestSupport::WriteFile(root + "/DefaultPackage.version", "../x"); }},
        {"unknown mode", 7, [](const std::string&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::AssetPackageManager::Destroy();
        fs::remove_all(PackageRoot());
        Pack("zel");
        c.spoil(PackageRoot());
        Engine::LogCapture log;
        int calls = 0;
        ASSERT_TRUE(InitModule(c.mode, &calls));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(module_->IsInitialized);
        EXPECT_TRUE(log.Contains("AssetPackageManager InitFailed"));
        EXPECT_EQ(module_->LoadAssetSync<Engine::TextAsset>("data/a"), nullptr);
        EXPECT_TRUE(log.Contains("not Initialize"));
        module_.reset();
    }
}

TEST_F(YOResourcesModuleTest, SecondInitOnlyCallsBackAndHostModeLogsTwoEqualAddresses) {
    Pack("zel");
    YOResourcesModule::CdnDomainByTeam = [](TeamType team) {
        return "https://user:secret@cdn.example/team" + std::to_string(static_cast<int>(team));
    };
    Engine::LogCapture log;
    int calls = 0;
    ASSERT_TRUE(InitModule(3, &calls));
    ASSERT_TRUE(module_->IsInitialized);
    EXPECT_EQ(log.Count("GetHostServerURL=="), 2u);
    EXPECT_FALSE(log.Contains("secret"));
    EXPECT_TRUE(log.Contains("GetHostServerURL==https://cdn.example/team1/"));
    auto& params = module_->Package()->Parameters();
    ASSERT_TRUE(params.remoteServices);
    EXPECT_EQ(params.remoteServices->GetRemoteMainURL("a.bundle"), params.remoteServices->GetRemoteFallbackURL("a.bundle"));
    EXPECT_TRUE(params.buildinQueryServices->Query("", "ui_main.bundle", "ui_main"));
    EXPECT_FALSE(params.buildinQueryServices->Query("", "other.bundle", "ui_main"));
    EXPECT_FALSE(params.deliveryQueryServices->Query("DefaultPackage", "ui_main.bundle"));
    EXPECT_THROW(params.deliveryQueryServices->GetDeliveryFileInfo("DefaultPackage", "x"), std::logic_error);
    EXPECT_FALSE(module_->Package()->CacheRoot().empty());
    EXPECT_TRUE(fs::is_directory(module_->Package()->CacheRoot()));
    // A second Init touches nothing and only calls back.
    auto package = module_->Package();
    log.Clear();
    module_->Init(ObjectArray{3, TeamType::Team3});
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(module_->Package(), package);
    EXPECT_EQ(log.Count("GetHostServerURL=="), 0u);
    YOResourcesModule::CdnDomainByTeam = nullptr;
}

// What each load form asks of the package, read from its record.
TEST_F(YOResourcesModuleTest, EachLoadFormAsksForItsLocation) {
    Pack("zel");
    int calls = 0;
    ASSERT_TRUE(InitModule(2, &calls));
    auto package = module_->Package();
    package->ClearAskedLocations();
    module_->LoadPrefab("UI/UIRoot", nullptr);
    auto prefab = module_->LoadPrefabAsync("Effect/Fx");
    module_->LoadSpriteAtlas("Common", nullptr);
    auto atlas = module_->LoadSpriteAtlasAsync("Common");
    auto tex1 = module_->GetSpriteByTexture("Icon");
    auto tex2 = module_->GetSpriteByTexture("Textures/Icon.png");
    auto data = module_->LoadAssetAsync<Engine::TextAsset>("Data/A");
    module_->LoadAssetSync<Engine::TextAsset>("Data/A");
    module_->LoadScene("MineGameMain", nullptr, true, nullptr);
    std::vector<std::string> asked;
    for (const auto& a : package->AskedLocations()) asked.push_back(a.location);
    const std::vector<std::string> expected = {
        "ui/uiroot.prefab",         "effect/fx.prefab",   "UIAtlas/Common.spriteatlas", "uiatlas/common.spriteatlas",
        "textures/icon.png",        "textures/icon.png",  "Data/A",                     "data/a",
        "scene/minegamemain.vantor"};
    EXPECT_EQ(asked, expected);
    Engine::EngineLoop::RunFrames(3);
}

TEST_F(YOResourcesModuleTest, ArgumentsAreStoredBeforeCompletionAndReleasedBundlesUnload) {
    Pack("zel");
    int calls = 0;
    ASSERT_TRUE(InitModule(2, &calls));
    const ObjectArray args{42};
    int seen = 0;
    auto handle = module_->LoadAsset("Data/Level1", [&seen](const PackageAssetHandlePtr& h) {
        seen = PackageAssetInfo(h).GetArg<int>(0);
    }, &args);
    ASSERT_TRUE(Engine::EngineLoop::RunUntil([&seen] { return seen != 0; }, 5));
    EXPECT_EQ(seen, 42);
    EXPECT_EQ(module_->GetBundleName("data/level1"), "Data_Level");
    // The level bundle holds its dependency too.
    auto loaded = module_->Package()->LoadedBundleNames();
    EXPECT_EQ(loaded, (std::vector<std::string>{"Data_Level", "data_config_main"}));
    module_->UnloadUnusedAssets();
    EXPECT_EQ(module_->Package()->LoadedBundleNames().size(), 2u);
    handle->Release();
    module_->UnloadUnusedAssets();
    EXPECT_TRUE(module_->Package()->LoadedBundleNames().empty());
}

// A handle let go before its load lands takes no bundle: nothing would release it
// afterwards, and the unload of unused assets would never free it.
TEST_F(YOResourcesModuleTest, AHandleReleasedBeforeItsLoadLandsHoldsNoBundle) {
    Pack("zel");
    int calls = 0;
    ASSERT_TRUE(InitModule(2, &calls));
    Engine::LogCapture log;
    bool landed = false;
    auto handle = module_->LoadAsset("Data/Level1", [&landed](const PackageAssetHandlePtr&) { landed = true; });
    handle->Release();
    ASSERT_TRUE(Engine::EngineLoop::RunUntil([&landed] { return landed; }, 5));
    EXPECT_EQ(handle->Status, Engine::EOperationStatus::Failed);
    EXPECT_EQ(handle->AssetObject, nullptr);
    module_->UnloadUnusedAssets();
    EXPECT_TRUE(module_->Package()->LoadedBundleNames().empty());
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
}

// A stored bundle that does not match its manifest entry fails that load only.
TEST_F(YOResourcesModuleTest, SpoiledBundleFailsItsLoadWithAReason) {
    struct Case {
        const char* name;
        const char* service;
        std::function<void(std::string&)> spoil;
        const char* reason;
    };
    const Case cases[] = {
        {"size", "zel", [](std::string& b) { b.push_back('x'); }, "size"},
        {"md5", "zel", [](std::string& b) { b[b.size() / 2] ^= 1; }, "MD5 mismatch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::AssetPackageManager::Destroy();
        fs::remove_all(PackageRoot());
        Pack(c.service);
        const std::string file = PackageRoot() + "/ui_main.bundle";
        std::string bytes = TestSupport::ReadFile(file);
        c.spoil(bytes);
        TestSupport::WriteFile(file, bytes);
        int calls = 0;
        ASSERT_TRUE(InitModule(2, &calls));
        auto handle = module_->LoadAssetSync("ui/uiroot.prefab", "Object");
        ASSERT_TRUE(handle);
        EXPECT_EQ(handle->Status, Engine::EOperationStatus::Failed);
        EXPECT_NE(handle->Error.find(c.reason), std::string::npos) << handle->Error;
        EXPECT_EQ(module_->LoadAssetSync<Engine::TextAsset>("data/a")->Status, Engine::EOperationStatus::Succeed);
        module_.reset();
    }
}

// The decryption hook over each stored form the encryption services write.
TEST_F(YOResourcesModuleTest, DecryptionHookReadsEachStoredForm) {
    YOResourcesModule::DecryptionServices hook;
    const struct {
        std::string name;
        uint64_t offset;
    } offsets[] = {{"abc", 3}, {"", 0}, {"界面_主", 4}};
    for (const auto& c : offsets) EXPECT_EQ(hook.LoadFromFileOffset({c.name, ""}), c.offset) << c.name;
    EXPECT_EQ(hook.GetManagedReadBufferSize(), 1024u);

    std::vector<uint8_t> plain(5000);
    for (size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<uint8_t>(i * 7 + 1);
    const std::string plainPath = persistentDir() + "/plain.bin";
    TestSupport::WriteFile(plainPath, std::string(plain.begin(), plain.end()));
    const auto stored = [&](BundleEncryptResult r) {
        const std::string path = persistentDir() + "/stored.bin";
        TestSupport::WriteFile(path, std::string(r.EncryptedData.begin(), r.EncryptedData.end()));
        return path;
    };
    EXPECT_EQ(hook.LoadFromMemory({"data_config_main", stored(MemoryEncryption().Encrypt({"x", plainPath}))}), plain);
    const std::string streamPath = stored(FileStreamEncryption().Encrypt({"x", plainPath}));
    for (size_t step : {1u, 7u, 1024u, 4096u}) {
        auto stream = hook.LoadFromStream({"x", streamPath});
        ASSERT_EQ(stream->Length(), plain.size());
        std::vector<uint8_t> out, buffer(step);
        while (const size_t n = stream->Read(buffer.data(), step)) out.insert(out.end(), buffer.begin(), buffer.begin() + n);
        EXPECT_EQ(out, plain) << step;
    }
}

// An awaitable load asked of a module with no package faults the task; the awaiter
// sees the fault.
TEST_F(YOResourcesModuleTest, FaultReachesTheAwaiter) {
    YOResourcesModule module;
    auto task = module.LoadAssetAsync<Engine::TextAsset>("data/a");
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.Result(), std::runtime_error);
}

// Editor simulation reads the plain build the simulation helper names.
TEST_F(YOResourcesModuleTest, EditorSimulationReadsTheSimulatedBuild) {
    std::string error;
    ASSERT_TRUE(Packer::PackPackage(description_, "none", streamingDir() + "/PackageSimulate/DefaultPackage", error))
        << error;
    int calls = 0;
    ASSERT_TRUE(InitModule(1, &calls));
    ASSERT_TRUE(module_->IsInitialized);
    auto handle = module_->LoadAssetSync<Engine::TextAsset>("data/a");
    ASSERT_EQ(handle->Status, Engine::EOperationStatus::Succeed) << handle->Error;
}

// The object-template pool's package path over the module: spawn, give back, spawn
// the same object again, destroy the pool; the template's bundle goes with the
// unload of unused assets once the pool has let go.
TEST_F(YOResourcesModuleTest, ObjectTemplatePoolRunsOverThePackage) {
    Pack("zel");
    int calls = 0;
    ASSERT_TRUE(InitModule(2, &calls));
    AppSetting::SetUseNewRes(true);
    Engine::GameObject* root = Engine::GameObject::Create("PoolRoot");
    {
        NormalPool pool;
        pool.CreateObjectPool("Coins", 10, 60, root->transform(), true);
        auto first = pool.Spawn(std::string("Coin"));
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([&first] { return first.IsCompleted(); }, 10));
        Engine::GameObject* coin = first.Result();
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->name().rfind("Coin", 0), 0u) << coin->name();
        pool.UnSpawn(coin);
        auto second = pool.Spawn(std::string("Coin"));
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([&second] { return second.IsCompleted(); }, 10));
        EXPECT_EQ(second.Result(), coin);
        pool.DestroyObjectPool();
    }
    Engine::EngineLoop::RunFrames(1);
    PackageLoading::Current().UnloadUnusedAssets();
    EXPECT_TRUE(module_->Package()->LoadedBundleNames().empty());
    AppSetting::SetUseNewRes(false);
}

// The package description in content/ packs and loads.
TEST_F(YOResourcesModuleTest, TheContentPackageLoads) {
    std::string error;
    ASSERT_TRUE(Packer::PackPackage(TestSupport::SourceDir() + "/content/package/package.json", "stream", PackageRoot(),
                                    error))
        << error;
    int calls = 0;
    ASSERT_TRUE(InitModule(2, &calls));
    auto handle = module_->LoadAssetSync<Engine::TextAsset>("data/hello.txt");
    ASSERT_EQ(handle->Status, Engine::EOperationStatus::Succeed) << handle->Error;
    EXPECT_EQ(std::dynamic_pointer_cast<Engine::TextAsset>(handle->AssetObject)->text(),
              "package loading sample text\n");
    // The configuration reader takes its tables from the package while package loading is on.
    AppSetting::SetUseNewRes(true);
    EXPECT_EQ(ConfigRead::FetchText("Data/Hello.txt").value_or(""), "package loading sample text\n");
    EXPECT_FALSE(ConfigRead::FetchText("data/none.txt"));
    AppSetting::SetUseNewRes(false);
}

TEST(PackageManifestTest, RefusesWhatDoesNotRead) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"not json", "no JSON"},
        {R"({"package":"P","version":"1","bundles":[],"assets":[{"location":"a","type":"text","bundle":"b"}]})",
         "unlisted bundle"},
        {R"({"package":"P","version":"1","bundles":[{"name":"b","file":"../b","size":1,"md5":"","loadMethod":1}],"assets":[]})",
         "unsafe file name"},
        {R"({"package":"P","version":"1","bundles":[{"name":"b","file":"b","size":1,"md5":"","loadMethod":9}],"assets":[]})",
         "load method"},
        {R"({"package":"P","version":"1","bundles":[{"name":"b","file":"b","size":1,"md5":"","loadMethod":1,"dependencies":["c"]}],"assets":[]})",
         "unlisted"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Engine::PackageManifest::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    for (const char* bad : {"", "..", "a/b", " ", "a\\b"}) EXPECT_FALSE(Engine::PackageFiles::ParseVersion(bad, error)) << bad;
    EXPECT_EQ(Engine::PackageFiles::ParseVersion("1.2.3\n", error).value_or(""), "1.2.3");
}

TEST_F(YOResourcesModuleTest, PackingTwiceGivesTheSameBytes) {
    Pack("zel");
    std::vector<std::string> first;
    for (const auto& e : fs::directory_iterator(PackageRoot())) first.push_back(TestSupport::ReadFile(e.path()));
    fs::remove_all(PackageRoot());
    Pack("zel");
    std::vector<std::string> second;
    for (const auto& e : fs::directory_iterator(PackageRoot())) second.push_back(TestSupport::ReadFile(e.path()));
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, second);
}

TEST(AddressWithoutUserInfoTest, DropsOnlyTheUserInformation) {
    EXPECT_EQ(AddressWithoutUserInfo("https://u:p@host/a@b"), "https://host/a@b");
    EXPECT_EQ(AddressWithoutUserInfo("https://host/x"), "https://host/x");
    EXPECT_EQ(AddressWithoutUserInfo("/pkg/1.0"), "/pkg/1.0");
}

}  // namespace
}  // namespace YOResourcesModuleTests
