// The package front's refusals and locations, and load groups over the package
// generation, read from the package's record of asked locations.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "resources/package/BundleEncryption.h"
#include "resources/package/NewResLoadHelper.h"
#include "tests/support/FrameworkTest.h"
#include "tools/packer/PackagePacker.h"

namespace NewResLoadHelperTests {
namespace {

using namespace GameFramework;

// Two bundles with one text asset each and no material, texture, prefab or atlas. Loads of those
// kinds in the tests below therefore ask for locations this package does not hold.
constexpr const char* kDescription = R"({"package":"DefaultPackage","version":"2","bundles":[
 {"name":"data_config_main","assets":[{"location":"data/a","type":"text","text":"alpha"}]},
 {"name":"ui_main","assets":[{"location":"data/b","type":"text","text":"beta"}]}]})";

// The package starts only when a test calls StartPackage, so a test can also run with package
// loading off. Until then the package member is null, and Asked() may be called only afterwards.
class NewResLoadHelperTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        FrameworkSettings::Set(GameConst::FileKeySetting, "fileKeyT");
        // Both keys are in place before any test body runs, so the packing and the loading in
        // StartPackage work under the same values.
        FrameworkSettings::Set(BundleStoredForm::kStreamKeySetting, "7");
        CLog::SetIsShowLog(true);
    }
    void TearDown() override {
        // The switch is static and outlives the fixture. The refusal test relies on finding it
        // off, and the empty group test leaves it on after its last pass.
        AppSetting::SetUseNewRes(false);
        FrameworkSettings::ResetForTests();
        FrameworkTest::TearDown();
    }
    // Packs the package, switches package loading on and initialises the module offline.
    void StartPackage() {
        const std::string description = persistentDir() + "/package.json";
        TestSupport::WriteFile(description, kDescription);
        std::string error;
        ASSERT_TRUE(Packer::PackPackage(description, "zel",
                                        streamingDir() + "/" + AppSetting::PlatformName() + "/ResPackage", error))
            << error;
        AppSetting::SetUseNewRes(true);
        bool done = false;
        // The first array element is the mode: 2 here, where the patch fixture's Restart passes 3
        // for host mode. The callback writes to a local, so the frames must be run here until it
        // fires.
        GameFrameEntry::Initialize(GameFrameEntry::GetModule<YOResourcesModule>(), [&done] { done = true; },
                                   ObjectArray{2, TeamType::Team3});
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([&done] { return done; }, 10));
        package = GameFrameEntry::GetModule<YOResourcesModule>()->Package();
        // Whatever was asked for up to here is dropped from the record, so Asked() shows only the
        // test's own loads.
        ASSERT_TRUE(package && package->IsInitialized());
        package->ClearAskedLocations();
    }
    // Keeps the order of the record and its repeats, so comparing with an expected list also
    // checks order and duplicates.
    std::vector<std::string> Asked() const {
        std::vector<std::string> out;
        for (const auto& a : package->AskedLocations()) out.push_back(a.location);
        return out;
    }
    std::shared_ptr<Engine::ResourcePackage> package;
};

// StartPackage is not called, so the switch stays off. LoadTexture returns nothing to compare, so
// its entry always gives true and only the log count checks it.
TEST_F(NewResLoadHelperTest, EveryGuardedCallRefusesWithOneLineWhileOff) {
    const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
        {"LoadAsset", [] { return NewResLoadHelper::LoadAsset("a", nullptr) == nullptr; }},
        {"LoadMaterial", [] { return NewResLoadHelper::LoadMaterial("Wood", nullptr) == nullptr; }},
        {"LoadAllAssets", [] { return NewResLoadHelper::LoadAllAssets("a", nullptr) == nullptr; }},
        {"LoadPrefab", [] { return NewResLoadHelper::LoadPrefab("Hero", nullptr) == nullptr; }},
        {"LoadPrefabOri", [] { return NewResLoadHelper::LoadPrefabOri("Hero", nullptr) == nullptr; }},
        {"LoadTexture", [] { NewResLoadHelper::LoadTexture("Icon.png", nullptr); return true; }},
        {"LoadScene", [] { return NewResLoadHelper::LoadScene("S", nullptr, false, nullptr) == nullptr; }},
        {"LoadSpriteAtlas", [] { return NewResLoadHelper::LoadSpriteAtlas("Common", nullptr) == nullptr; }},
        {"LoadTextureAsync",
         [] {
             // No frame is run between the call and the check, so a refused task has to come back
             // already completed with a null result.
             auto t = NewResLoadHelper::LoadTextureAsync("Icon");
             return t.IsCompleted() && t.Result() == nullptr;
         }},
        {"LoadSpriteAtlasAsync",
         [] {
             auto t = NewResLoadHelper::LoadSpriteAtlasAsync("Common");
             return t.IsCompleted() && t.Result() == nullptr;
         }},
        {"LoadAssetAsync",
         [] {
             auto t = NewResLoadHelper::LoadAssetAsync<Engine::TextAsset>("data/a");
             return t.IsCompleted() && t.Result() == nullptr;
         }},
    };
    for (const auto& [name, call] : calls) {
        // A new capture for each call keeps the count of one from including an earlier call's
        // line.
        Engine::LogCapture log;
        EXPECT_TRUE(call()) << name;
        EXPECT_EQ(log.Count(NewResLoadHelper::kRefusal), 1u) << name;
    }
    // The unguarded synchronous load goes to the module, which is not initialised.
    Engine::LogCapture log;
    EXPECT_EQ(NewResLoadHelper::LoadAssetSync<Engine::TextAsset>("data/a"), nullptr);
    EXPECT_FALSE(log.Contains(NewResLoadHelper::kRefusal));
    EXPECT_TRUE(log.Contains("not Initialize"));
}

TEST_F(NewResLoadHelperTest, FolderPrefixesAndCaseOfEachCall) {
    StartPackage();
    NewResLoadHelper::LoadMaterial("Wood", nullptr);
    NewResLoadHelper::LoadTexture("Icon.png", nullptr);
    auto texture = NewResLoadHelper::LoadTextureAsync("Icon");
    NewResLoadHelper::LoadPrefab("Hero", nullptr);
    auto atlas = NewResLoadHelper::LoadSpriteAtlasAsync("Common");
    // LoadTexture takes the name with its extension and lowers it, giving "textures/icon.png".
    // LoadTextureAsync adds ".png" itself and keeps the case, so "Icon" becomes
    // "Textures/Icon.png".
    const std::vector<std::string> expected = {"materials/wood.mat", "textures/icon.png", "Textures/Icon.png",
                                               "prefabs/hero.prefab", "uiatlas/common.spriteatlas"};
    // Read before any frame runs, so each location has to be recorded during the call itself.
    EXPECT_EQ(Asked(), expected);
    Engine::EngineLoop::RunFrames(2);
}

TEST_F(NewResLoadHelperTest, AtlasLoadWithoutObjectGivesNull) {
    StartPackage();
    bool called = false;
    // Starts as a real object, so the null checked at the end can only have come from the
    // callback.
    auto got = std::make_shared<Engine::SpriteAtlas>("placeholder", std::vector<std::shared_ptr<Engine::Sprite>>{});
    NewResLoadHelper::LoadSpriteAtlas("Missing", [&](const std::shared_ptr<Engine::SpriteAtlas>& atlas) {
        called = true;
        got = atlas;
    });
    ASSERT_TRUE(Engine::EngineLoop::RunUntil([&called] { return called; }, 5));
    EXPECT_EQ(got, nullptr);
}

// "Data/A" is lowered to "data/a", which makes the second add a duplicate: three adds leave two
// entries.
TEST_F(NewResLoadHelperTest, GroupLoadsEachPathOnceAndReportsTheShareDone) {
    StartPackage();
    std::vector<float> progress;
    ResLoadGroup group([&progress](float p) { progress.push_back(p); });
    group.AddResLoad("Data/A");
    group.AddResLoad("data/a");
    group.AddResLoad("data/b");
    EXPECT_EQ(group.LoadDict().size(), 2u);
    // Checked before WaiteComplete, which shows that AddResLoad itself starts the load.
    EXPECT_EQ(Asked(), (std::vector<std::string>{"data/a", "data/b"}));
    auto wait = group.WaiteComplete();
    EXPECT_FALSE(wait.IsCompleted());
    ASSERT_TRUE(Engine::EngineLoop::RunUntil([&wait] { return wait.IsCompleted(); }, 10));
    // One report per finished path: 1/2, then 2/2. Both values are exact in a float, so plain
    // equality works.
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_TRUE(group.AllComplete);
}

TEST_F(NewResLoadHelperTest, EmptyGroupCompletesAtOnceWithoutProgress) {
    // With the switch on the module is still not initialised here, so completion must not depend
    // on a running package.
    for (bool packageOn : {false, true}) {
        AppSetting::SetUseNewRes(packageOn);
        int reports = 0;
        ResLoadGroup group([&reports](float) { ++reports; });
        auto wait = group.WaiteComplete();
        // No frame has run, so the wait must be complete on return, and the callback is not called
        // even with a final 1.0.
        EXPECT_TRUE(wait.IsCompleted()) << packageOn;
        EXPECT_EQ(reports, 0);
    }
}

}  // namespace
}  // namespace NewResLoadHelperTests
