/*
 * Packs small in-memory games through the fixture's Pack and checks what reaches the disk: the
 * bytes, the bundle list, the keyword map and the assets loaded back from the bundles. The tests
 * share one path: take GameDescription(encrypted) and GameFiles(), change the copies, pack, then
 * open the stored file under GameDir() by the name Packer::StoredName gives it. Bundles opened
 * directly with LoadFromFile come from plain builds; the encrypted ones are loaded through the
 * started core. Refusals are checked by the text Pack leaves in its error argument, so changing a
 * message in the packer breaks these tests.
 */
#include "tools/packer/GamePacker.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Texture.h"
#include "core/settings/KeywordEncryption.h"
#include "resources/bundles/PatchManifest.h"
#include "serialization/crypto/MD5Utils.h"
#include "serialization/files/FileCryptoHelper.h"
#include "tests/platform/AudioFiles.h"
#include "tests/resources/BundleFixture.h"

using namespace GameFramework;
using Engine::EngineLoop;
namespace fs = std::filesystem;

namespace {
class GamePackerTest : public BundleFixture {
protected:
    // Keys are whole paths, so two snapshots differ when a file is added, dropped or renamed as
    // well as when a byte changes. The sorted map keeps the comparison independent of the order in
    // which the directory is walked. Call it only after a successful Pack: the iterator throws
    // when the directory does not exist.
    std::map<std::string, std::string> Snapshot() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(dataDir() + "/assets/Android"))
            if (e.is_regular_file()) files[e.path().string()] = TestSupport::ReadFile(e.path());
        // This file lies under Resources, outside the tree walked above, so it is added by hand.
        // Its short key holds no slash and cannot clash with a path.
        files["firstpack"] = TestSupport::ReadFile(dataDir() + "/Resources/firstpack.json");
        return files;
    }
    // Takes the description by value, so the caller's object stays as it was, and replaces any
    // "firstpack" it already had. The entries use the spelling of the description; the packed
    // names come out in lower case with the bundle suffix.
    static boost::json::object WithFirstPack(boost::json::object d) {
        d["firstpack"] = boost::json::array{"Prefabs/Tile.prefab", "Data/Config"};
        return d;
    }
    // Returns the raw bytes: readable text after a normal pack, even with encrypted bundles, but
    // cipher text when the description sets "cipherList".
    std::string List() const { return TestSupport::ReadFile(GameDir() + "ABFiles.txt"); }
};
}  // namespace

TEST_F(GamePackerTest, TheSameInputGivesTheSameBytes) {
    // Encrypted bundles are the stricter choice here, since their header and cipher must repeat
    // too.
    ASSERT_TRUE(Pack(WithFirstPack(GameDescription(true)), GameFiles()));
    const auto first = Snapshot();
    // Runs over the output of the first pack, so a keyword map that gained a second line for the
    // same game would show up as a difference.
    ASSERT_TRUE(Pack(WithFirstPack(GameDescription(true)), GameFiles()));
    EXPECT_EQ(Snapshot(), first);
    // three bundles, the first pack, the manifest, the list, the keyword map, firstpack.json
    EXPECT_EQ(first.size(), 8u);
}

TEST_F(GamePackerTest, PlainAndEncryptedBuildsAndTheirList) {
    // headerFields counts the parts of the list's first line between '|' signs; an encrypted build
    // writes one part more than a plain one.
    struct Case {
        bool encrypted;
        size_t headerFields;
    } cases[] = {{false, 3}, {true, 4}};
    // Both builds go to the same game folder, so the second round also shows that the encrypted
    // list replaces the plain one.
    for (const auto& c : cases) {
        ASSERT_TRUE(Pack(GameDescription(c.encrypted), GameFiles()));
        const std::string text = List();
        auto list = PatchManifest::Parse(text);
        ASSERT_TRUE(list);
        EXPECT_EQ(list->IsEncrypAB, c.encrypted);
        EXPECT_EQ(list->ResourceVersion, 3);
        EXPECT_EQ(list->ResourceVersionData, "1.0.3");
        // Lines must end in a bare '\n'. With "\r\n" the header cut out below would keep a '\r' in
        // its last field.
        EXPECT_EQ(text.find('\r'), std::string::npos);
        const std::string header = text.substr(0, text.find('\n'));
        // Fields are one more than the separators: two '|' make 3 fields, three make 4.
        EXPECT_EQ(static_cast<size_t>(std::count(header.begin(), header.end(), '|')) + 1, c.headerFields);
        for (const char* name : {"data/config.vantor3d", "prefabs/tile.prefab.vantor3d", "puzzle"}) {
            const PatchElement* e = list->TryGetValue(name);
            ASSERT_TRUE(e) << name;
            EXPECT_EQ(e->ObfuscatorName, Packer::StoredName(name));
            const std::string stored = TestSupport::ReadFile(GameDir() + e->ObfuscatorName);
            EXPECT_EQ(e->Size, stored.size());
            // Out parameter that MD5File requires; the size was already checked against the bytes
            // read.
            int64_t length = 0;
            EXPECT_EQ(e->MD5, MD5Utils::MD5File(GameDir() + e->ObfuscatorName, length));
            // Plain bundles are ZIP archives from byte 0; encrypted ones only behind the header,
            // and config bundles not at all.
            const bool zipAt0 = stored.rfind("PK", 0) == 0;
            // compare throws when its start lies beyond the end of the string, so the size test
            // has to come first to let a short file fail the check normally.
            const bool zipAt512 = stored.size() > 512 && stored.compare(512, 2, "PK") == 0;
            // rfind with position 0 can match only at the start, which makes it a prefix test.
            const bool config = std::string(name).rfind("data/", 0) == 0;
            // The two checks cover three outcomes: a plain bundle has "PK" at 0, an encrypted one
            // at 512, and an encrypted one under "data/" at neither place.
            EXPECT_EQ(zipAt0, !c.encrypted) << name;
            EXPECT_EQ(zipAt512, c.encrypted && !config) << name;
        }
    }
}

TEST_F(GamePackerTest, EveryKindOpensThroughTheCoreFromAnEncipheredList) {
    auto d = WithFirstPack(GameDescription(true));
    d["cipherList"] = true;
    ASSERT_TRUE(Pack(d, GameFiles()));
    const std::string cipher = List();
    // The span only borrows the bytes of cipher, which therefore has to stay alive during the
    // call.
    auto plain = FileCryptoHelper::DecryptToString(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(cipher.data()), cipher.size()));
    auto services = std::make_shared<StreamingBundleServices>();
    // Order matters for the setup: the services read the decrypted list, are then installed in
    // ResourcesModule, and only after that does the core start and the manifest object get used.
    ASSERT_TRUE(services->ReadStreamingPatchManifest(plain));
    ResourcesModule::bundleServices = services;
    StartCore();
    // Vectors compare element by element, so the order of the dependencies is checked along with
    // the names.
    EXPECT_EQ(AssetBundleManager::AssetBundleManifestObject->GetAllDependencies("prefabs/level1.prefab.vantor3d"),
              (std::vector<std::string>{"prefabs/tile.prefab.vantor3d", "data/config.vantor3d"}));
    // Assets are asked for in three ways: by bare name, by file name with extension and by full
    // packed path. Everything loads as a TextAsset, so a prefab yields its JSON text instead of an
    // object. The "firstpack" rows reach content of the bundles chosen in WithFirstPack through
    // the combined bundle.
    struct Case {
        const char* bundle;
        const char* asset;
        const char* text;
    } cases[] = {
        {"data/config.vantor3d", "AudioConfig", "[]"},
        {"prefabs/level1.prefab.vantor3d", "Level1.prefab", R"({"name":"Level1"})"},
        {"firstpack.vantor3d", "assets/prefabs/tile.prefab", R"({"name":"Tile"})"},
        {"firstpack.vantor3d", "LevelConfig", R"([{"id":1}])"},
    };
    for (const auto& c : cases) {
        auto op = AssetBundleManager::LoadAssetAsync(c.bundle, c.asset, Engine::TextAsset::kTypeName);
        // Loading finishes only while the engine loop runs, so the loop is driven until the
        // operation is done or the limit of 20 is reached. The assertion stops the test before an
        // unfinished operation is asked for its asset.
        ASSERT_TRUE(EngineLoop::RunUntil([&] { return op->IsDone(); }, 20)) << c.bundle;
        auto asset = op->GetAsset<Engine::TextAsset>();
        ASSERT_TRUE(asset) << c.bundle << " " << c.asset;
        EXPECT_EQ(asset->text(), c.text);
    }
    auto names = Engine::Resources::LoadText("firstpack");
    ASSERT_TRUE(names);
    // The names keep the order of the description: "Prefabs/Tile.prefab" comes first and turns
    // into "prefabs/tile.prefab.vantor3d".
    EXPECT_EQ(names->text(), R"(["prefabs/tile.prefab.vantor3d","data/config.vantor3d"])");
}

// Each packed game adds its own line to the app's keyword map, which the boot
// reads to find the game's folder.
TEST_F(GamePackerTest, TheKeywordMapNamesEveryPackedGamesFolder) {
    // The map lies beside the game folders and is shared by all packed games, so a pack must merge
    // its line into what is there. The spelling of the file name is part of the path and must
    // match the packer's.
    const std::string mapFile = streamingDir() + "/Android/buildpackege";
    auto other = GameDescription(false);
    // Game and folder differ here so that a swap of the two sides of the map line would be
    // noticed; for "puzzle" both sides are equal.
    other["game"] = "Other";
    other["folder"] = "other_folder";
    ASSERT_TRUE(Pack(other, GameFiles()));
    ASSERT_TRUE(Pack(GameDescription(true), GameFiles()));
    ASSERT_TRUE(Pack(other, GameFiles()));  // packed again: its line is replaced, not doubled
    const std::string cipher = TestSupport::ReadFile(mapFile);
    // "Other" was packed first and third, yet stands first. A line removed and appended again
    // would have ended up behind "puzzle". Keeping the place and sorting by name both give this
    // text, so the check does not tell them apart.
    EXPECT_EQ(FileCryptoHelper::DecryptToString(std::vector<uint8_t>(cipher.begin(), cipher.end())),
              "Other|other_folder\npuzzle|puzzle");

    auto load = Engine::StartRoutine(KeywordEncryption::LoadKeywordTable());
    // The table is filled by a routine, so GetValue may be asked only once that routine has
    // stopped running.
    ASSERT_TRUE(EngineLoop::RunUntil([&] { return !load.running(); }, 30));
    EXPECT_EQ(KeywordEncryption::GetValue("Other"), "other_folder");
    EXPECT_EQ(KeywordEncryption::GetValue("puzzle"), "puzzle");

    // A map that is not ours is left alone: the pack is refused.
    TestSupport::WriteFile(mapFile, "\x01\x02\x03");
    std::string error;
    // The same description and files were packed without error above; only the contents of the map
    // have changed, which ties the refusal to the map.
    EXPECT_FALSE(Pack(other, GameFiles(), &error));
    EXPECT_NE(error.find("keyword map"), std::string::npos) << error;
}

TEST_F(GamePackerTest, RefusedInputs) {
    auto base = GameDescription(false);
    // Copies the valid base and overrides a single key, so each case has one reason to be refused.
    auto with = [&](const char* key, boost::json::value v) {
        auto d = base;
        d[key] = std::move(v);
        return d;
    };
    // The parameter type turns the braces into a JSON array, so a single bundle still arrives as a
    // list of one.
    auto bundles = [](boost::json::array list) { return list; };
    // The reason is a part of the expected message, not the whole. Some cases are the smallest of
    // their kind: a bundle that depends on itself is the shortest cycle, and version "3" is
    // refused because it is a string and not a number. The '|' refused in the seed is also the
    // separator in the list and the keyword map.
    struct Case {
        boost::json::object description;
        const char* reason;
    } cases[] = {
        {with("firstpack", boost::json::array{"Prefabs/Tile.prefab", "Prefabs/Tile.prefab"}), "asset used twice"},
        {with("bundles", bundles({boost::json::object{{"path", "Prefabs/Tile.prefab"}, {"dependencies", boost::json::array{"Nope"}}}})),
         "unknown dependency"},
        {with("bundles", bundles({boost::json::object{{"path", "Prefabs/Tile.prefab"}, {"dependencies", boost::json::array{"Prefabs/Tile.prefab"}}}})),
         "cycle"},
        {with("bundles", bundles({boost::json::object{{"path", "../Prefabs"}}})), "refused"},
        {with("bundles", bundles({boost::json::object{{"path", "Prefabs/Tile.prefab"}}, boost::json::object{{"path", "Prefabs/Tile.prefab"}}})),
         "twice"},
        {with("bundles", bundles({boost::json::object{{"path", "Prefabs/None.prefab"}}})), "no source"},
        {with("game", "a/b"), "name refused"},
        {with("seed", "a|b"), "may not hold"},
        {with("version", "3"), "whole number"},
        {with("firstpack", boost::json::array{"Prefabs/Missing"}), "unknown bundle"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop, so a message left by an earlier case cannot satisfy this one.
        std::string error;
        EXPECT_FALSE(Pack(c.description, GameFiles(), &error)) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    std::string error;
    // The counterpart to the cases above: the unchanged base packs, so each refusal comes from its
    // override.
    EXPECT_TRUE(Pack(base, GameFiles(), &error)) << error;
}

TEST_F(GamePackerTest, ImagesAtlasesMaterialsTemplatesAndScenesPackAsTheirKinds) {
    // Makes a real PNG of the given size with one pixel set; the tests look at the sizes, not the
    // picture. The bytes go into a std::string through iterators, which keeps embedded zero bytes.
    auto png = [](int w, int h) {
        Engine::Texture2D t(w, h);
        t.SetPixel(0, 0, Engine::Color::red());
        t.Apply();
        const auto bytes = t.EncodeToPNG();
        return std::string(bytes.begin(), bytes.end());
    };
    auto files = GameFiles();
    // The folder ending in ".spriteatlas" becomes one atlas asset, and each image in it is also
    // packed as a texture of its own.
    files["UI/Common.spriteatlas/Button.png"] = png(4, 2);
    files["UI/Common.spriteatlas/Arrow.png"] = png(2, 2);
    files["UI/Icon.png"] = png(3, 3);
    // Refers to the texture by its bare lower-case name; the source is UI/Icon.png.
    files["UI/Glow.mat"] = R"({"shader":"UI/Glow","textures":{"_MainTex":{"asset":"icon"}}})";
    files["UI/Panel.prefab"] = R"({"name":"Panel","children":[{"name":"Title"}]})";
    files["Scenes/Level1.scene"] = R"([{"name":"Board"}])";
    files["Scenes/Level2.unity"] = R"([{"name":"Other"}])";  // not a scene extension of ours
    auto d = GameDescription(false);
    d["bundles"].as_array().push_back(boost::json::object{{"path", "UI"}});
    d["bundles"].as_array().push_back(boost::json::object{{"path", "Scenes"}});
    ASSERT_TRUE(Pack(d, files));
    const auto first = Snapshot();
    ASSERT_TRUE(Pack(d, files));
    EXPECT_EQ(Snapshot(), first) << "the same input gives the same bytes";

    auto ui = Engine::AssetBundle::LoadFromFile(GameDir() + Packer::StoredName("ui.vantor3d"));
    ASSERT_TRUE(ui);
    std::vector<std::pair<std::string, std::string>> listed;
    for (const auto& a : ui->assets()) listed.emplace_back(a.path, a.type);
    // Paths are expected in lower case and in sorted order, which puts the atlas just ahead of its
    // own images.
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{
                          {"assets/ui/common.spriteatlas", "atlas"},
                          {"assets/ui/common.spriteatlas/arrow.png", "texture"},
                          {"assets/ui/common.spriteatlas/button.png", "texture"},
                          {"assets/ui/glow.mat", "material"},
                          {"assets/ui/icon.png", "texture"},
                          {"assets/ui/panel.prefab", "prefab"}}));
    auto atlas = ui->LoadAsset<Engine::SpriteAtlas>("Common");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->tag(), "Common");
    ASSERT_EQ(atlas->spriteCount(), 2);
    // Sprites are ordered by name, so "Arrow" precedes "Button" although the test adds the button
    // first.
    EXPECT_EQ(atlas->GetSprites()[0]->name(), "Arrow");
    ASSERT_TRUE(atlas->GetSprite("Button"));
    EXPECT_EQ(atlas->GetSprite("Button")->rect(), Engine::Rect(0, 0, 4, 2));
    auto glow = ui->LoadAsset<Engine::Material>("glow");
    ASSERT_TRUE(glow);
    // Compares the objects themselves: the material has to hold the very texture the bundle hands
    // out, not an equal copy.
    EXPECT_EQ(glow->mainTexture(), ui->LoadAsset<Engine::Texture2D>("icon"));
    auto panel = ui->LoadAsset<Engine::GameObject>("panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->transform()->childCount(), 1);
    // The index lists the icon as a texture, but it can also be asked for as a sprite, which then
    // covers the whole 3x3 image.
    EXPECT_EQ(ui->LoadAsset<Engine::Sprite>("icon")->rect(), Engine::Rect(0, 0, 3, 3));

    auto scenes = Engine::AssetBundle::LoadFromFile(GameDir() + Packer::StoredName("scenes.vantor3d"));
    ASSERT_TRUE(scenes);
    listed.clear();
    for (const auto& a : scenes->assets()) listed.emplace_back(a.path, a.type);
    EXPECT_EQ(listed, (std::vector<std::pair<std::string, std::string>>{{"assets/scenes/level1.scene", "scene"},
                                                                       {"assets/scenes/level2.unity", "text"}}));
    // Found by its bare name while the scenes bundle is still open; the "Board" object shows that
    // the scene's contents were created as well.
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Level1"));
    EXPECT_TRUE(Engine::GameObject::Find("Board"));
}

// ".wav" and ".ogg" files pack as clips, their length (seconds) in the index; a
// sound file that does not decode is refused.
TEST_F(GamePackerTest, SoundFilesPackAsClipsWithTheirLength) {
    auto text = [](const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
    // 6000 mono samples at 24000 per second last 0.25 seconds; the stereo Ogg below has 22050
    // frames at 44100 and lasts 0.5. These are the lengths expected further down.
    const auto wav = AudioFiles::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 24000, std::vector<float>(6000, 0.5f));
    const auto ogg =
        AudioFiles::Encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, AudioFiles::Sine(22050, 2, 44100, 440, 0.5f));
    auto files = GameFiles();
    files["Audio/Once/Pop.wav"] = text(wav);
    // The upper-case extension checks that the kind is recognised whatever the case; the packed
    // path ends in ".ogg".
    files["Audio/Theme.OGG"] = text(ogg);
    auto d = GameDescription(false);
    d["bundles"].as_array().push_back(boost::json::object{{"path", "Audio"}});
    ASSERT_TRUE(Pack(d, files));
    const auto first = Snapshot();
    ASSERT_TRUE(Pack(d, files));
    EXPECT_EQ(Snapshot(), first) << "the same input gives the same bytes";

    auto audio = Engine::AssetBundle::LoadFromFile(GameDir() + Packer::StoredName("audio.vantor3d"));
    ASSERT_TRUE(audio);
    // The rows must follow the order of the bundle's index, because they are matched by position.
    const struct {
        const char* path;
        double length;
        int channels;
    } expected[] = {{"assets/audio/once/pop.wav", 0.25, 1}, {"assets/audio/theme.ogg", 0.5, 2}};
    ASSERT_EQ(audio->assets().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const auto& a = audio->assets()[i];
        EXPECT_EQ(a.path, expected[i].path);
        EXPECT_EQ(a.type, "clip");
        // at() throws when the key is absent, so its presence is asserted first.
        ASSERT_TRUE(a.meta.contains("length")) << a.path;
        EXPECT_DOUBLE_EQ(a.meta.at("length").to_number<double>(), expected[i].length) << a.path;
        auto clip = audio->LoadAsset<Engine::AudioClip>(a.path);
        ASSERT_TRUE(clip) << a.path;
        EXPECT_EQ(clip->channels(), expected[i].channels);
        // The decoded clip must report the same length as the index, so the two sources cannot
        // drift apart.
        EXPECT_DOUBLE_EQ(clip->length(), expected[i].length);
    }
    audio->Unload(true);

    // The samples alone take 12000 bytes (6000 of 2 bytes each), so the first 100 bytes begin like
    // a WAV file but end long before its data does.
    files["Audio/Broken.wav"] = text(wav).substr(0, 100);
    std::string error;
    EXPECT_FALSE(Pack(d, files, &error));
    // The message names the source file in its original spelling, not the lower-case packed path.
    EXPECT_EQ(error, "audio clip refused: Audio/Broken.wav (cut short)");
}

// ".mesh" files pack as meshes, the level's pieces naming theirs by path; a mesh
// that does not read is refused with the file and the reason.
TEST_F(GamePackerTest, MeshFilesPackAsMeshesAndMalformedOnesAreRefused) {
    // Three vertices and one triangle, hence the vertexCount() of 3 below.
    const std::string quad = R"({"vertices":[[-0.5,-0.5,0],[-0.5,0.5,0],[0.5,0.5,0]],"triangles":[0,1,2]})";
    auto files = GameFiles();
    files["Prefabs/Level1/krev_pt1.mesh"] = quad;
    // The mesh filter names its mesh by the full packed path in lower case, not by the source path
    // used as the key here.
    files["Prefabs/Level1/Level1.prefab"] =
        R"({"name":"Level1","children":[{"name":"krev_pt1","components":[{"type":"Engine.MeshFilter",)"
        R"("fields":{"sharedMesh":{"asset":"assets/prefabs/level1/krev_pt1.mesh"}}}]}]})";
    auto d = GameDescription(false);
    // Packs the folder, whose bundle is "prefabs/level1.vantor3d"; a bundle made from
    // "Prefabs/Level1.prefab" has ".prefab" in its name and stays separate.
    d["bundles"].as_array().push_back(boost::json::object{{"path", "Prefabs/Level1"}});
    ASSERT_TRUE(Pack(d, files));
    auto level = Engine::AssetBundle::LoadFromFile(GameDir() + Packer::StoredName("prefabs/level1.vantor3d"));
    ASSERT_TRUE(level);
    // The lookup takes the type name "Mesh", while the index entry it returns stores the kind as
    // "mesh".
    const auto* info = level->Find("krev_pt1", "Mesh");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->path, "assets/prefabs/level1/krev_pt1.mesh");
    EXPECT_EQ(info->type, "mesh");
    auto prefab = level->LoadAsset<Engine::GameObject>("Level1");
    ASSERT_TRUE(prefab);
    auto* filter = prefab->transform()->Find("krev_pt1")->gameObject()->GetComponent<Engine::MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh);
    EXPECT_EQ(filter->sharedMesh->vertexCount(), 3);
    level->Unload(true);

    // Each text breaks one rule. Two indices make no whole triangle. With 3 vertices the valid
    // indices are 0 to 2, so index 3 is refused, and "entry 2" counts from zero. Normals, when
    // given, must number as many as the vertices.
    const struct {
        const char* text;
        const char* error;
    } refused[] = {
        {"{", "mesh refused: Prefabs/Level1/krev_pt1.mesh (no JSON: "},
        {R"({"vertices":[[0,0,0],[1,0,0]],"triangles":[0,1]})",
         "mesh refused: Prefabs/Level1/krev_pt1.mesh (\"triangles\" holds 2 indices, no whole triangles)"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1,3]})",
         "mesh refused: Prefabs/Level1/krev_pt1.mesh (\"triangles\" entry 2 names no vertex (3 vertices))"},
        {R"({"vertices":[[0,0,0],[1,0,0],[0,1,0]],"triangles":[0,1,2],"normals":[[0,0,1]]})",
         "mesh refused: Prefabs/Level1/krev_pt1.mesh (\"normals\" holds 1 entries for 3 vertices)"},
    };
    for (const auto& c : refused) {
        files["Prefabs/Level1/krev_pt1.mesh"] = c.text;
        std::string error;
        EXPECT_FALSE(Pack(d, files, &error)) << c.text;
        // Only the beginning is compared, since the first case continues with the JSON parser's
        // own message.
        EXPECT_TRUE(error.starts_with(c.error)) << error;
    }
}

namespace SidecarTests {
std::string Png(int w, int h) {
    Engine::Texture2D t(w, h);
    t.SetPixel(0, 0, Engine::Color::red());
    t.Apply();
    const auto bytes = t.EncodeToPNG();
    return std::string(bytes.begin(), bytes.end());
}

// A game whose bundle "UI/Icons.spriteatlas" holds a 16x8 image "Star" and a 4x4
// image "Dot", and the sidecar text of "Star" when one is given.
struct AtlasGame {
    std::map<std::string, std::string> files;
    boost::json::object description;
};
// Adds the images, the optional sidecar and the bundle entry to copies of a game. A null sidecar
// means that no file is written, which differs from an empty one. The sidecar's name is the full
// image name plus ".meta". The description must already hold a "bundles" array, because as_array()
// throws on any other kind.
AtlasGame WithAtlas(std::map<std::string, std::string> files, boost::json::object description, const char* sidecar) {
    files["UI/Icons.spriteatlas/Star.png"] = Png(16, 8);
    files["UI/Icons.spriteatlas/Dot.png"] = Png(4, 4);
    if (sidecar) files["UI/Icons.spriteatlas/Star.png.meta"] = sidecar;
    description["bundles"].as_array().push_back(boost::json::object{{"path", "UI/Icons.spriteatlas"}});
    return {std::move(files), std::move(description)};
}
}  // namespace SidecarTests

// A sidecar gives the sprite its rect, pivot and pixels per unit, both as a typed
// sprite load and in the atlas; it is not packed itself, and an image without one
// keeps the whole image, its centre and 100.
TEST_F(GamePackerTest, ASpriteSidecarGivesRectPivotAndPixelsPerUnit) {
    // The rect lies inside the 16x8 image: 2+12 is 14 across and 1+6 is 7 up.
    auto game = SidecarTests::WithAtlas(GameFiles(), GameDescription(false),
                                        R"({"rect":[2,1,12,6],"pivot":[0.25,1],"pixelsPerUnit":32})");
    std::string error;
    ASSERT_TRUE(Pack(game.description, game.files, &error)) << error;
    auto bundle = Engine::AssetBundle::LoadFromFile(GameDir() + Packer::StoredName("ui/icons.spriteatlas.vantor3d"));
    ASSERT_TRUE(bundle);
    std::vector<std::string> listed;
    for (const auto& a : bundle->assets()) listed.push_back(a.path);
    // Exactly three entries: the ".meta" file was read during the pack but has none of its own.
    EXPECT_EQ(listed, (std::vector<std::string>{"assets/ui/icons.spriteatlas", "assets/ui/icons.spriteatlas/dot.png",
                                                "assets/ui/icons.spriteatlas/star.png"}));
    auto atlas = bundle->LoadAsset<Engine::SpriteAtlas>("Icons");
    ASSERT_TRUE(atlas);
    struct Case {
        const char* name;
        Engine::Rect rect;
        Engine::Vector2 pivot;
        float pixelsPerUnit;
    } cases[] = {{"Star", Engine::Rect(2, 1, 12, 6), Engine::Vector2(0.25f, 1.0f), 32.0f},
                 {"Dot", Engine::Rect(0, 0, 4, 4), Engine::Vector2(0.5f, 0.5f), 100.0f}};
    for (const auto& c : cases) {
        // The same sprite is fetched directly and through the atlas, since both ways have to apply
        // the sidecar.
        const std::shared_ptr<Engine::Sprite> sprites[] = {bundle->LoadAsset<Engine::Sprite>(c.name),
                                                           atlas->GetSprite(c.name)};
        for (const auto& sprite : sprites) {
            ASSERT_TRUE(sprite) << c.name;
            EXPECT_EQ(sprite->rect(), c.rect) << c.name;
            // Exact comparison works because 0.25, 0.5 and 1 have exact float values.
            EXPECT_EQ(sprite->normalizedPivot(), c.pivot) << c.name;
            EXPECT_EQ(sprite->pixelsPerUnit(), c.pixelsPerUnit) << c.name;
        }
    }

    // Members left out keep their defaults.
    bundle->Unload(true);
    // The same bundle file is written again, so the open bundle and its assets are released first
    // and the new content is what gets loaded.
    game = SidecarTests::WithAtlas(GameFiles(), GameDescription(false), R"({"pixelsPerUnit":50})");
    ASSERT_TRUE(Pack(game.description, game.files, &error)) << error;
    bundle = Engine::AssetBundle::LoadFromFile(GameDir() + Packer::StoredName("ui/icons.spriteatlas.vantor3d"));
    ASSERT_TRUE(bundle);
    auto star = bundle->LoadAsset<Engine::SpriteAtlas>("Icons")->GetSprite("Star");
    ASSERT_TRUE(star);
    EXPECT_EQ(star->rect(), Engine::Rect(0, 0, 16, 8));
    EXPECT_EQ(star->normalizedPivot(), Engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(star->pixelsPerUnit(), 50.0f);
}

TEST_F(GamePackerTest, BadSpriteSidecarsAreRefusedByName) {
    // Ends with the open bracket; each case appends its reason and the closing one, so the whole
    // message is compared.
    const std::string file = "sprite metadata refused: UI/Icons.spriteatlas/Star.png.meta (";
    // Text that does not parse and valid JSON that is not an object give the same reason. The rect
    // cases step over each limit: 10+8 is 18 against a width of 16, 1+8 is 9 against a height of
    // 8, then a negative start and a zero width. A misspelt key is refused instead of ignored, so
    // a typing error cannot silently leave the default in force.
    struct Case {
        const char* sidecar;
        const char* reason;
    } cases[] = {
        {"{\"rect\":[0,0,4,4]", "no JSON object"},
        {"[0,0,4,4]", "no JSON object"},
        {R"({"rect":[0,0,4]})", "\"rect\" must be four numbers [x, y, w, h]"},
        {R"({"rect":[0,0,4,"4"]})", "\"rect\" must be four numbers [x, y, w, h]"},
        {R"({"rect":{"x":0}})", "\"rect\" must be four numbers [x, y, w, h]"},
        {R"({"pivot":[0.5]})", "\"pivot\" must be two numbers [x, y]"},
        {R"({"pivot":0.5})", "\"pivot\" must be two numbers [x, y]"},
        {R"({"rect":[10,0,8,8]})", "\"rect\" lies outside the image of 16x8"},
        {R"({"rect":[0,1,16,8]})", "\"rect\" lies outside the image of 16x8"},
        {R"({"rect":[-1,0,4,4]})", "\"rect\" lies outside the image of 16x8"},
        {R"({"rect":[0,0,0,4]})", "\"rect\" lies outside the image of 16x8"},
        {R"({"pixelsPerUnit":0})", "\"pixelsPerUnit\" must be a number above 0"},
        {R"({"pixelsPerUnit":-5})", "\"pixelsPerUnit\" must be a number above 0"},
        {R"({"pixelsPerUnit":"100"})", "\"pixelsPerUnit\" must be a number above 0"},
        {R"({"pixelPerUnit":100})", "unknown key \"pixelPerUnit\""},
    };
    for (const auto& c : cases) {
        auto game = SidecarTests::WithAtlas(GameFiles(), GameDescription(false), c.sidecar);
        std::string error;
        EXPECT_FALSE(Pack(game.description, game.files, &error)) << c.sidecar;
        EXPECT_EQ(error, file + c.reason + ")") << c.sidecar;
    }
    // A sidecar whose image is missing, and one beside an image that does not decode.
    auto game = SidecarTests::WithAtlas(GameFiles(), GameDescription(false), nullptr);
    // The atlas was built without a sidecar for Star, so this stray file is the only thing that
    // can be refused.
    game.files["UI/Icons.spriteatlas/Moon.png.meta"] = R"({"pixelsPerUnit":100})";
    std::string error;
    EXPECT_FALSE(Pack(game.description, game.files, &error));
    EXPECT_EQ(error, "sprite metadata refused: UI/Icons.spriteatlas/Moon.png.meta (no image Moon.png beside it)");
    // The sidecar is valid in itself, which leaves the image replaced on the next line as the only
    // cause.
    game = SidecarTests::WithAtlas(GameFiles(), GameDescription(false), R"({"rect":[0,0,1,1]})");
    game.files["UI/Icons.spriteatlas/Star.png"] = "not a png";
    EXPECT_FALSE(Pack(game.description, game.files, &error));
    // The decoder's own text follows, so only the start is compared. It also relies on Pack
    // replacing the message left from the call before, not adding to it.
    EXPECT_EQ(error.rfind(file + "its image does not decode: ", 0), 0u) << error;
}
