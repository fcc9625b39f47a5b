#include "resources/bundles/BundleServices.h"

#include <gtest/gtest.h>

#include "tests/resources/BundleFixture.h"

using namespace GameFramework;

namespace {
class BundleServicesTest : public BundleFixture {
protected:
    const char* kList = "2|v|0|s33d\ndata/config.vantor3d|c0|m|10|4\nui/a.prefab.vantor3d|a0|m|20";
};
}  // namespace

TEST_F(BundleServicesTest, StreamingLocationsAndTheUnlistedWarning) {
    StreamingBundleServices services;
    EXPECT_FALSE(services.CheckHaveLocalAsset("ui/a.prefab.vantor3d"));
    ASSERT_TRUE(services.ReadStreamingPatchManifest(kList));
    const auto info = services.GetAssetBundleInfo("data/config.vantor3d");
    EXPECT_EQ(info.BundleName(), "data/config.vantor3d");
    EXPECT_EQ(info.LocalPath(), AppSetting::ABStreamingAssetsPath() + "c0");
    EXPECT_EQ(info.LocalPath(), "jar:file://" + dataDir() + "!/assets/Android/puzzle/c0");
    EXPECT_EQ(info.RemoteURL(), "");
    EXPECT_EQ(info.Version(), 4);
    EXPECT_TRUE(info.IsEncrypAB);
    EXPECT_EQ(info.ObfuscatorName(), "c0");
    EXPECT_EQ(info.RandomSeed, std::optional<std::string>("s33d"));
    EXPECT_TRUE(info.isInApp);
    EXPECT_EQ(services.GetAssetBundleInfo("ui/a.prefab.vantor3d").Version(), 2);
    EXPECT_TRUE(services.CheckHaveLocalAsset("ui/a.prefab.vantor3d"));
    EXPECT_TRUE(services.CheckContentIntegrity("anything"));

    const auto raw = services.GetRawAssetInfo("ui/a.prefab.vantor3d");
    EXPECT_EQ(raw.LocalPath(), AppSetting::ABStreamingAssetsPath() + "a0");
    EXPECT_TRUE(raw.IsInAPP());

    Engine::LogCapture log;
    const auto missing = services.GetAssetBundleInfo("missing.vantor3d");
    EXPECT_EQ(missing.LocalPath(), "");
    EXPECT_EQ(missing.BundleName(), "missing.vantor3d");
    EXPECT_FALSE(missing.IsEncrypAB);
    EXPECT_EQ(services.GetRawAssetInfo("missing.wav").LocalPath(), "");
    EXPECT_EQ(log.Count("Not found element in patch manifest : missing.vantor3d"), 1u);
    EXPECT_EQ(log.Count("Not found element in patch manifest : missing.wav"), 1u);
    EXPECT_FALSE(services.CheckHaveLocalAsset("missing.vantor3d"));
}

TEST_F(BundleServicesTest, SandboxInAppFlagPerPackType) {
    struct Case {
        GPAssetPackType type;
        bool inApp;
    } cases[] = {{GPAssetPackType::InstallTime, true},
                 {GPAssetPackType::FastFollow, false},
                 {GPAssetPackType::Ondemand, false}};
    for (const auto& c : cases) {
        SandboxBundleServices services(kList, "/packs/puzzle", c.type);
        const auto info = services.GetAssetBundleInfo("ui/a.prefab.vantor3d");
        EXPECT_EQ(info.LocalPath(), "/packs/puzzle/a0");
        EXPECT_EQ(info.isInApp, c.inApp) << static_cast<int>(c.type);
        EXPECT_TRUE(info.IsEncrypAB);
        EXPECT_FALSE(services.GetRawAssetInfo("ui/a.prefab.vantor3d").IsInAPP());
        EXPECT_TRUE(services.CheckHaveLocalAsset("missing"));
        EXPECT_EQ(services.GetAssetBundleInfo("missing").LocalPath(), "");
    }
}

TEST_F(BundleServicesTest, TheCreationLineNeverCarriesTheSeed) {
    ShowDetailedLines();
    Engine::LogCapture log;
    BundleAssetInfo info("b", "/p/b", "", 3, true, "b0", std::string("s33d"), false);
    ASSERT_TRUE(log.Contains("CreateBundleAssetInfo:BundleName=[b] LocalPath=[/p/b] RemoteURL=[] Version=[3]  "
                             "IsEncrypAB=[True] obfuscatorName[b0] randomSeed[] isInApp[False]"));
    EXPECT_FALSE(log.Contains("s33d"));
}
