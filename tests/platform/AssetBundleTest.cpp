#include <gtest/gtest.h>

#include <malloc.h>

#include <fstream>

#include "platform/Application.h"
#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "tests/platform/RawZip.h"
#include "tests/support/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define GF_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GF_TEST_ASAN 1
#endif
#endif
#ifdef GF_TEST_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace Engine;

namespace {
class BundleTest : public TestSupport::EngineTest {
protected:
    std::vector<uint8_t> ConfigBundle(const std::string& name = "data/config.vantor3d") {
        BundleWriter w(name);
        w.AddText("Assets/Data/Config/LevelConfig.json", R"([{"id":1}])");
        w.AddText("assets/data/config/AudioConfig.json", "[]");
        w.Add("assets/data/config/raw.bytes", "bytes", {0, 1, 2, 255});
        return w.Build();
    }
    void TearDown() override {
        Zip::SetLimits({});
        TestSupport::EngineTest::TearDown();
    }
};

// Heap bytes in use (every thread).
size_t HeapInUse() {
#ifdef GF_TEST_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#endif
}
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
    EXPECT_FALSE(AssetBundle::LoadFromMemory(ConfigBundle()));
    EXPECT_EQ(log.Lines(LogType::Error).size(), 1u);

    auto asset = b->LoadTextAsset("LevelConfig");
    b->Unload(true);
    EXPECT_TRUE(asset->destroyed());
    EXPECT_FALSE(b->LoadTextAsset("LevelConfig"));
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
    EXPECT_FALSE(AssetBundle::LoadFromFile(path, 1u << 30));
}

TEST_F(BundleTest, BadArchivesGiveNull) {
    LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromMemory({}));
    EXPECT_FALSE(AssetBundle::LoadFromMemory({'n', 'o', 't', ' ', 'z', 'i', 'p'}));
    auto bytes = ConfigBundle();
    bytes.resize(bytes.size() / 2);  // truncated
    EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes));
    EXPECT_EQ(log.Lines(LogType::Error).size(), 3u);
}

TEST_F(BundleTest, AsyncLoadsCompleteInALaterFrame) {
    auto req = AssetBundle::LoadFromMemoryAsync(ConfigBundle());
    EXPECT_FALSE(req->isDone());
    EngineLoop::Step();
    ASSERT_TRUE(req->isDone());
    ASSERT_TRUE(req->assetBundle);
    auto assetReq = req->assetBundle->LoadAssetAsync("AudioConfig");
    EXPECT_FALSE(assetReq->isDone());
    EngineLoop::Step();
    ASSERT_TRUE(assetReq->isDone());
    auto text = std::dynamic_pointer_cast<TextAsset>(assetReq->asset);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "[]");

    auto bad = AssetBundle::LoadFromFileAsync(root_.str() + "/missing");
    LogCapture log;
    EngineLoop::Step();
    EXPECT_TRUE(bad->isDone());
    EXPECT_FALSE(bad->assetBundle);
}

TEST_F(BundleTest, BuildsAreReproducible) { EXPECT_EQ(ConfigBundle("a.vantor3d"), ConfigBundle("a.vantor3d")); }

// A 1 MB archive of 128 entries of 8 MiB zeros each: opening it reads its
// directory only; an entry inflates when its asset loads.
TEST_F(BundleTest, EntriesInflateWhenTheirAssetLoads) {
    using namespace PlatformTest;
    constexpr size_t kEntryBytes = size_t{8} << 20;
    const RawEntry zeros = DeflatedEntry("z", std::string(kEntryBytes, '\0'));
    std::vector<RawEntry> entries;
    std::vector<std::string> names;
    for (int i = 0; i < 128; ++i) names.push_back("z" + std::to_string(i));
    entries.push_back(BundleIndex("zeros", names));
    for (const std::string& name : names) {
        entries.push_back(zeros);
        entries.back().name = name;
    }
    std::vector<uint8_t> archive = RawZip(entries);
    EXPECT_LT(archive.size(), size_t{1100} * 1000);

    // 1 GiB recorded in all is beyond the default bundle limit.
    LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromMemory(archive));
    ASSERT_EQ(log.Lines(LogType::Error).size(), 1u);
    EXPECT_NE(log.Lines(LogType::Error)[0].find("beyond the limit of 536870912"), std::string::npos);

    Zip::SetLimits({.maxBundleBytes = uint64_t{2} << 30});
    const size_t before = HeapInUse();
    auto b = AssetBundle::LoadFromMemory(std::move(archive));
    ASSERT_TRUE(b);
    EXPECT_LT(HeapInUse() - before, size_t{4} << 20);
    auto asset = b->LoadTextAsset("z7");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->bytes(), std::vector<uint8_t>(kEntryBytes, 0));
    EXPECT_LT(HeapInUse() - before, kEntryBytes + (size_t{4} << 20));
}

// A bundle of a few hundred bytes whose asset records 4 GiB: refused at open by
// the bundle limit, and when that allows it, the asset is null; nothing near the
// recorded size is allocated.
TEST_F(BundleTest, RecordedSizesAreCheckedBeforeAllocating) {
    using namespace PlatformTest;
    RawEntry big = DeflatedEntry("big", "tiny");
    big.size = uint64_t{4} << 30;
    const std::vector<uint8_t> archive = RawZip({BundleIndex("big", {"big"}), big});
    EXPECT_LT(archive.size(), 400u);
    LogCapture log;
    const size_t before = HeapInUse();
    EXPECT_FALSE(AssetBundle::LoadFromMemory(archive));
    Zip::SetLimits({.maxBundleBytes = uint64_t{8} << 30});
    auto b = AssetBundle::LoadFromMemory(archive);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->LoadTextAsset("big"));
    EXPECT_LT(HeapInUse() - before, size_t{1} << 20);
    const auto errors = log.Lines(LogType::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("beyond the limit of 536870912"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("more than its 6 stored bytes can inflate to"), std::string::npos) << errors[1];
}

// A damaged entry costs its own asset only: the bundle opens, the other assets
// load, the damaged one is null with an error line at every load.
TEST_F(BundleTest, ADamagedEntryGivesNullAndAnErrorWhenItsAssetLoads) {
    using namespace PlatformTest;
    RawEntry damaged = StoredEntry("b", R"({"speed":2})");
    damaged.stored[9] = '6';
    LogCapture log;
    auto b = AssetBundle::LoadFromMemory(
        RawZip({BundleIndex("damaged", {"a", "b", "c"}), StoredEntry("a", "first"), damaged}));
    ASSERT_TRUE(b);
    EXPECT_TRUE(log.Lines(LogType::Error).empty());
    ASSERT_TRUE(b->LoadTextAsset("a"));
    EXPECT_EQ(b->LoadTextAsset("a")->text(), "first");
    for (int attempt = 0; attempt < 2; ++attempt) EXPECT_FALSE(b->LoadTextAsset("b"));
    EXPECT_FALSE(b->LoadTextAsset("c"));  // listed, but the archive has no such entry
    const auto errors = log.Lines(LogType::Error);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("'damaged' cannot read entry 'b'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[2].find("entry 'c'"), std::string::npos) << errors[2];
}

// Every single-bit flip anywhere in a bundle gives the asset's own text, or null
// with an error line; never a changed value.
TEST_F(BundleTest, BitFlipsNeverChangeAValue) {
    const std::string text = R"([{"id":1,"speed":2}])";
    BundleWriter w("data/flips");
    w.AddText("assets/data/config/MoveConfig.json", text);
    const std::vector<uint8_t> good = w.Build();
    LogCapture log;
    size_t nulls = 0;
    for (size_t bit = 0; bit < good.size() * 8; ++bit) {
        std::vector<uint8_t> bytes = good;
        bytes[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
        log.Clear();
        auto b = AssetBundle::LoadFromMemory(std::move(bytes));
        std::shared_ptr<TextAsset> asset = b ? b->LoadTextAsset("MoveConfig") : nullptr;
        if (asset) {
            ASSERT_EQ(asset->text(), text) << "bit " << bit;
        } else {
            ++nulls;
            ASSERT_FALSE(log.Lines(LogType::Error).empty()) << "bit " << bit;
        }
        if (b) b->Unload(true);
    }
    // The entry's own bytes and its checksums are among the bits, and they count.
    EXPECT_GT(nulls, 8 * text.size());
}

TEST_F(BundleTest, TypedLoadsGiveOnlyTheirKind) {
    AssetBundleManifest m;
    m.entries.push_back({"a.vantor3d", {"b.vantor3d"}, {"b.vantor3d", "c.vantor3d"}});
    m.entries.push_back({"b.vantor3d", {"c.vantor3d"}, {"c.vantor3d"}});
    m.variants = {"ui.hd", "ui.sd"};
    const std::string json = m.ToJson();
    BundleWriter w("game");
    w.Add("AssetBundleManifest", "manifest", std::vector<uint8_t>(json.begin(), json.end()));
    w.AddText("assets/readme.txt", "hello");
    auto b = AssetBundle::LoadFromMemory(w.Build());
    ASSERT_TRUE(b);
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
    for (const char* text : {"", "[]", R"({"bundles":{}})", R"({"bundles":[{"name":1}]})",
                             R"({"bundles":[{"name":"a"},{"name":"a"}]})", R"({"bundles":[{"name":"a","all":[1]}]})",
                             R"({"variants":"x"})"})
        EXPECT_FALSE(AssetBundleManifest::FromJson(text)) << text;
    EXPECT_TRUE(AssetBundleManifest::FromJson("{}"));
}

TEST_F(BundleTest, UnloadAllUnloadsEveryBundleStillHeld) {
    auto a = AssetBundle::LoadFromMemory(ConfigBundle("a.vantor3d"));
    auto b = AssetBundle::LoadFromMemory(ConfigBundle("b.vantor3d"));
    ASSERT_TRUE(a && b);
    auto asset = a->LoadTextAsset("LevelConfig");
    AssetBundle::UnloadAllAssetBundles(true);
    EXPECT_FALSE(a->loaded());
    EXPECT_FALSE(b->loaded());
    EXPECT_TRUE(asset->destroyed());
    EXPECT_TRUE(AssetBundle::LoadedBundleNames().empty());
    // The names are free again.
    EXPECT_TRUE(AssetBundle::LoadFromMemory(ConfigBundle("a.vantor3d")));
}

TEST_F(BundleTest, FromTheAndroidStreamingAssetsAddress) {
    const auto bytes = ConfigBundle();
    {
        std::ofstream out(streamingDir() + "/config.vantor3d", std::ios::binary);
        out << std::string(512, 'H');
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    Application::setPlatform(RuntimePlatform::Android);
    const std::string address = Application::streamingAssetsPath() + "/config.vantor3d";
    ASSERT_EQ(address.rfind("jar:file://", 0), 0u);
    auto b = AssetBundle::LoadFromFile(address, 512);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->LoadTextAsset("AudioConfig")->text(), "[]");
    LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromFile(Application::streamingAssetsPath() + "/missing.vantor3d", 512));
}

// Which asset a name finds: a full path (the name lower-cased) before any file
// name; among file names (with or without extension) the first listed asset; a
// typed lookup passes over the assets of other kinds to the next candidate. Paths
// are matched as the index stores them.
TEST_F(BundleTest, WhichAssetANameFinds) {
    using namespace PlatformTest;
    const struct {
        const char* path;
        const char* type;
    } listed[] = {
        {"assets/a/cfg.json", "text"},     // e0
        {"assets/b/cfg.json", "text"},     // e1
        {"assets/c/cfg", "text"},          // e2: a file name without extension
        {"cfg.json", "text"},              // e3: a path without folder
        {"assets/x/tile.prefab", "prefab"},  // e4
        {"assets/y/tile.png", "texture"},  // e5
        {"tile", "text"},                  // e6
        {"assets/d/.hidden", "text"},      // e7: a leading dot is no extension
        {"assets/d/a.b.c", "bytes"},       // e8
        {"Assets/Up/Mixed.txt", "text"},   // e9: stored with capitals
        {"assets/e/", "text"},             // e10: an empty file name
        {"assets/f/dup.txt", "text"},      // e11
        {"assets/f/dup.txt", "text"},      // e12: the same path again
        {"assets/g/odd.dat", "weird"},     // e13: a kind no load gives
    };
    std::string index = R"({"name":"lookup","assets":[)";
    for (size_t i = 0; i < std::size(listed); ++i) {
        if (i) index += ',';
        index += R"({"path":")" + std::string(listed[i].path) + R"(","type":")" + listed[i].type +
                 R"(","entry":"e)" + std::to_string(i) + R"("})";
    }
    auto b = AssetBundle::LoadFromMemory(RawZip({StoredEntry("bundle.json", index + "]}")}));
    ASSERT_TRUE(b);
    const struct {
        const char* name;
        const char* type;
        const char* entry;  // "" for none
    } cases[] = {
        {"assets/a/cfg.json", "Object", "e0"},
        {"ASSETS/B/CFG.JSON", "Object", "e1"},
        {"cfg.json", "Object", "e3"},  // the path before the earlier file names
        {"cfg", "Object", "e0"},       // the first listed among file names and bare names
        {"CFG", "TextAsset", "e0"},
        {"tile", "Object", "e6"},
        {"tile", "TextAsset", "e6"},
        {"tile", "GameObject", "e4"},  // the path is of another kind: the file names next
        {"tile", "Texture2D", "e5"},
        {"tile", "Sprite", "e5"},
        {"tile.png", "Object", "e5"},
        {"tile.prefab", "TextAsset", "e4"},
        {"tile", "Material", ""},
        {".hidden", "Object", "e7"},
        {"", "Object", "e10"},
        {"a.b.c", "Object", "e8"},
        {"a.b", "Object", "e8"},
        {"a", "Object", ""},
        {"Assets/Up/Mixed.txt", "Object", ""},
        {"mixed", "Object", ""},
        {"Mixed.txt", "Object", ""},
        {"dup", "Object", "e11"},
        {"assets/f/dup.txt", "Object", "e11"},
        {"odd", "Object", "e13"},
        {"odd", "TextAsset", ""},
        {"assets/c", "Object", ""},
        {"c/cfg", "Object", ""},
    };
    for (const auto& c : cases) {
        const BundleAssetInfo* found = b->Find(c.name, c.type);
        EXPECT_EQ(found ? found->entry : std::string(), c.entry) << "[" << c.name << "] " << c.type;
        if (std::string(c.type) == "Object") {
            EXPECT_EQ(b->Contains(c.name), *c.entry != '\0') << c.name;
        }
    }
}

// Bundles of many tiny entries: every asset loads while the archive holds no more
// entries than the entry-count limit (65536 by default, the index entry counted);
// beyond it the bundle is refused at open with the unreadable-archive line.
TEST_F(BundleTest, EveryAssetOfABundleOfManyEntriesWithinTheEntryLimit) {
    const std::string path = root_.str() + "/many.vantor3d";
    auto write = [&](int assets) {
        BundleWriter w("many");
        for (int i = 0; i < assets; ++i) w.AddText("assets/many/t" + std::to_string(i) + ".txt", "t" + std::to_string(i));
        ASSERT_TRUE(w.WriteTo(path));
    };
    const struct {
        int assets;
        uint64_t limit;  // 0: the default
        bool opens;
    } cases[] = {
        {8000, 0, true},
        {100000, 0, false},
        {100000, 100000, false},
        {100000, 100001, true},
    };
    int written = 0;
    for (const auto& c : cases) {
        if (written != c.assets) write(c.assets);
        written = c.assets;
        Zip::SetLimits({.maxEntries = c.limit});
        LogCapture log;
        auto b = AssetBundle::LoadFromFile(path);
        ASSERT_EQ(static_cast<bool>(b), c.opens) << c.assets << " " << c.limit;
        if (!b) {
            const uint64_t limit = c.limit ? c.limit : 65536;
            EXPECT_EQ(log.Lines(LogType::Error),
                      std::vector<std::string>{"Unable to read header from archive file: " + path + " (the archive has " +
                                               std::to_string(c.assets + 1) + " entries, beyond the limit of " +
                                               std::to_string(limit) + ")"});
            continue;
        }
        for (int i = 0; i < c.assets; ++i) {
            const std::string name = "t" + std::to_string(i);
            auto a = b->LoadTextAsset(i % 2 ? name : "assets/many/" + name + ".txt");
            ASSERT_TRUE(a) << name;
            ASSERT_EQ(a->text(), name);
        }
        EXPECT_TRUE(log.Lines(LogType::Error).empty());
        b->Unload(true);
    }
}

// Two bit flips in the directory's names turn "a/1" into "a/2": the archive then
// names two entries "a/2", and the table of "a/2" would get the bytes of "a/1".
// The bundle is refused as damaged.
TEST_F(BundleTest, ABundleWhoseEntryNamesRepeatIsRefused) {
    BundleWriter w("data/tables");
    w.AddText("assets/data/config/LevelConfig.json", "level");
    w.AddText("assets/data/config/MoveConfig.json", "move");
    w.AddText("assets/data/config/AudioConfig.json", "audio");
    std::vector<uint8_t> bytes = w.Build();
    {
        LogCapture log;
        auto b = AssetBundle::LoadFromMemory(bytes);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->LoadTextAsset("AudioConfig")->text(), "audio");
        b->Unload(true);
    }
    // The last "a/1" of the bytes is its name in the directory at the end.
    const std::string text(bytes.begin(), bytes.end());
    const size_t at = text.rfind("a/1");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 2] ^= 0x03;
    LogCapture log;
    EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes));
    EXPECT_EQ(log.Lines(LogType::Error),
              std::vector<std::string>{"Unable to read header from archive file: <memory> (the entry name 'a/2' repeats)"});
}
