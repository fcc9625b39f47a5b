#include "resources/bundles/BundleRequest.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/GameObject.h"
#include "serialization/crypto/MD5Utils.h"
#include "tests/resources/BundleFixture.h"

using namespace GameFramework;
using Engine::EngineLoop;

namespace {

class BundleRequestTest : public BundleFixture {
protected:
    static bool RunDone(BundleRequest& r) { return EngineLoop::RunUntil([&] { return r.IsDone(); }, 10); }
    std::string Stored(const std::string& bundle) const { return GameDir() + Packer::StoredName(bundle); }
    // The config table through the core, from a fresh start.
    std::string ConfigThroughTheCore() {
        UsePackedList();
        StartCore();
        auto op = AssetBundleManager::LoadAssetAsync(kConfig, "LevelConfig", Engine::TextAsset::kTypeName);
        EngineLoop::RunUntil([&] { return op->IsDone(); }, 20);
        auto asset = op->GetAsset<Engine::TextAsset>();
        AssetBundleManager::Shutdown();
        return asset ? asset->text() : std::string("<none>");
    }
};
}  // namespace

TEST_F(BundleRequestTest, HeaderFormLoadsFrom512AndNotFrom0) {
    ASSERT_TRUE(Pack(GameDescription(true), GameFiles()));
    FileBundleRequest at512(Stored(kLevel), 0, 512);
    ASSERT_TRUE(RunDone(at512));
    ASSERT_TRUE(at512.assetBundle());
    EXPECT_EQ(at512.assetBundle()->LoadTextAsset("Level1")->text(), R"({"name":"Level1"})");
    EXPECT_FALSE(at512.IsError());
    at512.assetBundle()->Unload(true);
    Engine::LogCapture log;
    FileBundleRequest at0(Stored(kLevel), 0, 0);
    ASSERT_TRUE(RunDone(at0));
    EXPECT_FALSE(at0.assetBundle());
    EXPECT_FALSE(at0.IsError());
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 1u);
}

TEST_F(BundleRequestTest, ConfigBundlesInEveryListForm) {
    struct Case {
        bool encrypted;
        const char* seed;
    } cases[] = {{true, "SeedKey1"}, {true, ""}, {false, "ignored"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Pack(GameDescription(c.encrypted, c.seed), GameFiles()));
        EXPECT_EQ(ConfigThroughTheCore(), R"([{"id":1}])") << c.encrypted << " [" << c.seed << "]";
    }
    // Under another seed the bytes decipher to no bundle.
    ASSERT_TRUE(Pack(GameDescription(true, "SeedKey1"), GameFiles()));
    DecryptingBundleRequest wrong("file://" + Stored(kConfig), "OtherKey");
    ASSERT_TRUE(RunDone(wrong));
    EXPECT_FALSE(wrong.assetBundle());
}

TEST_F(BundleRequestTest, AFailedFetchIsDoneWithoutABundle) {
    DecryptingBundleRequest missing("file://" + GameDir() + "nothing", "");
    ASSERT_TRUE(RunDone(missing));
    EXPECT_TRUE(missing.IsError());
    EXPECT_FALSE(missing.assetBundle());
    // The core records it as an invalid bundle.
    ASSERT_TRUE(Pack(GameDescription(true), GameFiles()));
    std::filesystem::remove(Stored(kConfig));
    UsePackedList();
    StartCore();
    auto op = AssetBundleManager::LoadAssetBundleAsync(kConfig);
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return op->IsDone(); }, 20));
    EXPECT_EQ(AssetBundleManager::LoadErrors().at(kConfig), kConfig + " is not a valid asset bundle.");
}

TEST_F(BundleRequestTest, WebModeAddresses) {
    struct Case {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://cdn.example.com/a", true},   {"HTTPS://cdn.example.com/a", true},
        {"http://cdn.example.com/a", false},   {"http://127.0.0.1:8080/a", true},
        {"http://localhost/a", true},          {"http://[::1]:80/a", true},
        {"http://127.0.0.1.evil.com/a", false}, {"http://user@localhost.evil/a", false},
        {"file:///data/a", true},              {"/data/a", true},
    };
    for (const auto& c : cases) EXPECT_EQ(WebBundleRequest::IsAllowedAddress(c.address), c.allowed) << c.address;
}

TEST_F(BundleRequestTest, WebModeOpensOnlyTheListedBytes) {
    ASSERT_TRUE(Pack(GameDescription(false), GameFiles()));
    AppSetting::SetEPlatformType(EReleasePlatform::RPWebGL_DY);
    AppSetting::Webgl_dy_RemoteURL = streamingDir();
    UsePackedList();
    StartCore();
    auto good = AssetBundleManager::LoadAssetAsync(kLevel, "Level1", "Object");
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return good->IsDone(); }, 20));
    EXPECT_TRUE(good->GetAsset<Engine::GameObject>()) << "an untyped load gives the object template";
    AssetBundleManager::Shutdown();

    // One byte more than the list says: not opened.
    std::ofstream(Stored(kLevel), std::ios::binary | std::ios::app) << 'x';
    StartCore();
    auto bad = AssetBundleManager::LoadAssetBundleAsync(kLevel);
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return bad->IsDone(); }, 20));
    EXPECT_FALSE(bad->GetAssetBundle());
    EXPECT_EQ(AssetBundleManager::LoadErrors().at(kLevel), kLevel + " is not a valid asset bundle.");

    WebBundleRequest insecure("http://cdn.example.com/a", 0, "");
    EXPECT_TRUE(insecure.IsDone());
    EXPECT_TRUE(insecure.IsError());
    EXPECT_FALSE(insecure.assetBundle());
}
