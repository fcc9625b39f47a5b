/*
 * Builds archives in memory with BundleWriter and loads them back through AssetBundle, checking
 * lookups by name and type, unloading, deferred loads and the manifest. ConfigBundle gives most
 * tests the same three assets as bytes, while the typed test packs its own manifest. A bundle name
 * can be held only once at a time, so a test that needs two bundles names them apart or unloads
 * the first. Failed loads show as null, with their error lines caught by LogCapture where a test
 * counts them; deferred requests finish during EngineLoop::Step.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace {
class BundleTest : public TestSupport::EngineTest {
protected:
    // The first path has capitals, to show that names are stored in lower case. The raw asset
    // holds 0 and 255, which handling it as text could cut short or change.
    std::vector<uint8_t> ConfigBundle(const std::string& name = "data/config.vantor3d") {
        BundleWriter w(name);
        w.AddText("Assets/Data/Config/LevelConfig.json", R"([{"id":1}])");
        w.AddText("assets/data/config/AudioConfig.json", "[]");
        w.Add("assets/data/config/raw.bytes", "bytes", {0, 1, 2, 255});
        return w.Build();
    }
};
}  // namespace

TEST_F(BundleTest, IndexListsAssetsInBuildOrderAndTheFirstIsMain) {
    auto b = AssetBundle::LoadFromMemory(ConfigBundle());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->bundleName(), "data/config.vantor3d");
    EXPECT_EQ(b->GetAllAssetNames(),
              (std::vector<std::string>{"assets/data/config/levelconfig.json", "assets/data/config/audioconfig.json",
                                        "assets/data/config/raw.bytes"}));
    ASSERT_TRUE(b->mainAsset());
    EXPECT_EQ(b->mainAsset()->text(), R"([{"id":1}])");
}

TEST_F(BundleTest, AssetsByPathFileNameOrBareName) {
    auto b = AssetBundle::LoadFromMemory(ConfigBundle());
    ASSERT_TRUE(b);
    // The full path, the file name and the bare name all lead to the same asset, whatever the case
    // of the letters.
    for (const char* name : {"assets/data/config/levelconfig.json", "LevelConfig.json", "LevelConfig", "levelconfig"}) {
        auto a = b->LoadTextAsset(name);
        ASSERT_TRUE(a) << name;
        EXPECT_EQ(a->name(), "levelconfig");
        EXPECT_EQ(a->text(), R"([{"id":1}])");
    }
    EXPECT_EQ(b->LoadTextAsset("raw")->bytes(), (std::vector<uint8_t>{0, 1, 2, 255}));
    EXPECT_FALSE(b->LoadTextAsset("Missing"));
    EXPECT_FALSE(b->Contains("Missing"));
    // The same asset object on a second load.
    EXPECT_EQ(b->LoadTextAsset("LevelConfig"), b->LoadTextAsset("levelconfig.json"));
}

TEST_F(BundleTest, OneBundleOfANameAtATimeAndUnloadDestroysItsAssets) {
    auto b = AssetBundle::LoadFromMemory(ConfigBundle());
    ASSERT_TRUE(b);
    LogCapture log;
    // The first bundle is still loaded, so the same name is refused with null and a single error
    // line.
    EXPECT_FALSE(AssetBundle::LoadFromMemory(ConfigBundle()));
    EXPECT_EQ(log.Lines(LogType::Error).size(), 1u);

    auto asset = b->LoadTextAsset("LevelConfig");
    // Unloading with true destroys the asset even though this test still holds a pointer to it;
    // the pointer stays usable for asking destroyed(). With false, below, assets already handed
    // out live on.
    b->Unload(true);
    EXPECT_TRUE(asset->destroyed());
    EXPECT_FALSE(b->LoadTextAsset("LevelConfig"));
    // Unloading frees the name at once, although the old bundle object is still held here.
    auto again = AssetBundle::LoadFromMemory(ConfigBundle());
    ASSERT_TRUE(again);
    auto kept = again->LoadTextAsset("AudioConfig");
    again->Unload(false);
    EXPECT_FALSE(kept->destroyed());
}

TEST_F(BundleTest, FromAFileAtAnOffset) {
    const auto bytes = ConfigBundle();
    const std::string path = root_.str() + "/config.vantor3d";
    {
        // The inner scope closes the stream, so all bytes are in the file before it is loaded.
        std::ofstream out(path, std::ios::binary);
        const std::string header(512, 'H');
        out << header;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromFile(path));  // the header is in the way
    auto b = AssetBundle::LoadFromFile(path, 512);
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->Contains("AudioConfig"));
    EXPECT_FALSE(AssetBundle::LoadFromFile(root_.str() + "/missing.vantor3d"));
    // An offset of 1 GiB lies far past the end of this small file and has to give null.
    EXPECT_FALSE(AssetBundle::LoadFromFile(path, 1u << 30));
}

TEST_F(BundleTest, BadArchivesGiveNull) {
    LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromMemory({}));
    EXPECT_FALSE(AssetBundle::LoadFromMemory({'n', 'o', 't', ' ', 'z', 'i', 'p'}));
    auto bytes = ConfigBundle();
    // The start is still that of a real archive, so a check of the first bytes alone would not
    // catch this one.
    bytes.resize(bytes.size() / 2);  // truncated
    EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes));
    EXPECT_EQ(log.Lines(LogType::Error).size(), 3u);
}

TEST_F(BundleTest, AsyncLoadsCompleteInALaterFrame) {
    // The request is not done when it is returned, even though the bytes are already in memory; a
    // caller has to let a frame pass.
    auto req = AssetBundle::LoadFromMemoryAsync(ConfigBundle());
    EXPECT_FALSE(req->isDone());
    EngineLoop::Step();
    ASSERT_TRUE(req->isDone());
    ASSERT_TRUE(req->assetBundle);
    auto assetReq = req->assetBundle->LoadAssetAsync("AudioConfig");
    EXPECT_FALSE(assetReq->isDone());
    EngineLoop::Step();
    ASSERT_TRUE(assetReq->isDone());
    // The request holds the asset by its base type, so the caller casts it and must expect null
    // for another kind.
    auto text = std::dynamic_pointer_cast<TextAsset>(assetReq->asset);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "[]");

    auto bad = AssetBundle::LoadFromFileAsync(root_.str() + "/missing");
    LogCapture log;
    EngineLoop::Step();
    // A failed request is done as well, so isDone alone does not mean there is a bundle.
    EXPECT_TRUE(bad->isDone());
    EXPECT_FALSE(bad->assetBundle);
}

// Whole archives are compared byte for byte, so a build time or an unstable order inside them
// would fail here.
TEST_F(BundleTest, BuildsAreReproducible) { EXPECT_EQ(ConfigBundle("a.vantor3d"), ConfigBundle("a.vantor3d")); }

TEST_F(BundleTest, TypedLoadsGiveOnlyTheirKind) {
    AssetBundleManifest m;
    // The first list holds the direct dependencies, the second all of them: a needs b, and b needs
    // c, so a lists c only in the second.
    m.entries.push_back({"a.vantor3d", {"b.vantor3d"}, {"b.vantor3d", "c.vantor3d"}});
    m.entries.push_back({"b.vantor3d", {"c.vantor3d"}, {"c.vantor3d"}});
    m.variants = {"ui.hd", "ui.sd"};
    const std::string json = m.ToJson();
    BundleWriter w("game");
    w.Add("AssetBundleManifest", "manifest", std::vector<uint8_t>(json.begin(), json.end()));
    w.AddText("assets/readme.txt", "hello");
    auto b = AssetBundle::LoadFromMemory(w.Build());
    ASSERT_TRUE(b);
    // The name alone is not enough: the asset must also be of the type asked for. "Object" matches
    // the manifest too, while a type that does not fit gives null even though the name exists.
    struct Case {
        const char* name;
        const char* type;
        bool found;
    } cases[] = {
        {"AssetBundleManifest", AssetBundleManifest::kTypeName, true},
        {"AssetBundleManifest", TextAsset::kTypeName, false},
        {"AssetBundleManifest", "Object", true},
        {"readme", TextAsset::kTypeName, true},
        {"readme", AssetBundleManifest::kTypeName, false},
        {"readme", "Texture2D", false},
    };
    for (const auto& c : cases) EXPECT_EQ(static_cast<bool>(b->LoadAsset(c.name, c.type)), c.found) << c.name << " " << c.type;
    auto loaded = b->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetAllAssetBundles(), (std::vector<std::string>{"a.vantor3d", "b.vantor3d"}));
    EXPECT_EQ(loaded->GetAllDependencies("a.vantor3d"), (std::vector<std::string>{"b.vantor3d", "c.vantor3d"}));
    EXPECT_EQ(loaded->GetDirectDependencies("a.vantor3d"), (std::vector<std::string>{"b.vantor3d"}));
    EXPECT_TRUE(loaded->GetAllDependencies("missing").empty());
    EXPECT_EQ(loaded->GetAllAssetBundlesWithVariant(), m.variants);
    EXPECT_FALSE(b->LoadTextAsset("AssetBundleManifest"));
}

TEST_F(BundleTest, ManifestTextsThatAreNoManifest) {
    // Each text breaks one rule: no JSON at all, a root that is not an object, a wrong kind of
    // value, or the same bundle name twice.
    for (const char* text : {"", "[]", R"({"bundles":{}})", R"({"bundles":[{"name":1}]})",
                             R"({"bundles":[{"name":"a"},{"name":"a"}]})", R"({"bundles":[{"name":"a","all":[1]}]})",
                             R"({"variants":"x"})"})
        EXPECT_FALSE(AssetBundleManifest::FromJson(text)) << text;
    // Both lists may be left out, so an empty object is a valid manifest.
    EXPECT_TRUE(AssetBundleManifest::FromJson("{}"));
}

TEST_F(BundleTest, UnloadAllUnloadsEveryBundleStillHeld) {
    auto a = AssetBundle::LoadFromMemory(ConfigBundle("a.vantor3d"));
    auto b = AssetBundle::LoadFromMemory(ConfigBundle("b.vantor3d"));
    ASSERT_TRUE(a && b);
    auto asset = a->LoadTextAsset("LevelConfig");
    // Both bundles are still held by this test, so they must be marked unloaded while the pointers
    // stay valid.
    AssetBundle::UnloadAllAssetBundles(true);
    EXPECT_FALSE(a->loaded());
    EXPECT_FALSE(b->loaded());
    EXPECT_TRUE(asset->destroyed());
    EXPECT_TRUE(AssetBundle::LoadedBundleNames().empty());
    // The names are free again.
    EXPECT_TRUE(AssetBundle::LoadFromMemory(ConfigBundle("a.vantor3d")));
}
