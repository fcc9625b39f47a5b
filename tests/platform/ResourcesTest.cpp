/*
 * Checks how built-in assets are found by path below the Resources folder of the data directory.
 * The text, audio and font tests first write files there, then load them by a relative path and
 * compare content, names and log lines. Templates take another way in: a live object is placed
 * under a path and stays findable until the engine is reset. The font test also builds a bundle in
 * memory, to show that a template's font reference leads to the same built-in font that a direct
 * load returns.
 */
#include <gtest/gtest.h>

#include "platform/AssetBundle.h"
#include "platform/AudioClip.h"
#include "platform/Font.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "tests/platform/AudioFiles.h"
#include "tests/support/TestSupport.h"

using namespace Engine;

namespace {
class BuiltinResourcesTest : public TestSupport::EngineTest {};
}  // namespace

TEST_F(BuiltinResourcesTest, TextsByPathWithOrWithoutExtension) {
    TestSupport::WriteFile(dataDir() + "/Resources/firstpack.txt", R"(["a.vantor3d"])");
    TestSupport::WriteFile(dataDir() + "/Resources/Config/GFLanguageConfig.json", "{}");
    auto first = Resources::LoadText("firstpack");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text(), R"(["a.vantor3d"])");
    EXPECT_EQ(first->name(), "firstpack");
    ASSERT_TRUE(Resources::LoadText("Config/GFLanguageConfig"));
    EXPECT_TRUE(Resources::LoadText("firstpack.txt"));
    // A missing file, an empty path, an absolute path, a step to the parent folder and a doubled
    // slash each give no asset.
    for (const char* bad : {"missing", "", "/etc/passwd", "../FrameworkSettings", "Config//GFLanguageConfig"})
        EXPECT_FALSE(Resources::LoadText(bad)) << bad;
}

TEST_F(BuiltinResourcesTest, PlacedTemplatesAndCollections) {
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Ball"), nullptr);
    GameObject* ball = GameObject::Create("Ball");
    // Placing keeps the object itself, not a copy, and switches it off, so a template does not act
    // in the scene.
    Resources::PlaceTemplate("Prefabs/Ball", ball);
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Ball"), ball);
    EXPECT_FALSE(ball->activeSelf());
    auto op = Resources::UnloadUnusedAssets();
    // The operation is finished by the frame loop and not by the call, so it is still open until
    // one step has run.
    EXPECT_FALSE(op->isDone());
    EngineLoop::Step();
    EXPECT_TRUE(op->isDone());
    GC::Collect();
    EXPECT_EQ(Resources::unloadUnusedCount(), 1);
    EXPECT_EQ(GC::collectionCount(), 1);
    // The reset also forgets placed templates; ball is not used after it.
    EngineLoop::ResetForTests();
    EXPECT_EQ(Resources::LoadTemplate("Prefabs/Ball"), nullptr);
}

// Built-in clips by path: the WAV, else the OGG; a file that does not decode gives
// none with one error line.
TEST_F(BuiltinResourcesTest, AudioClipsByPath) {
    const auto wav = AudioFiles::Encode(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, std::vector<float>(800, 0.5f));
    const auto ogg = AudioFiles::Encode(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, std::vector<float>(8820, 0.0f));
    auto write = [&](const std::string& file, const std::vector<uint8_t>& bytes) {
        TestSupport::WriteFile(dataDir() + "/Resources/" + file, std::string(bytes.begin(), bytes.end()));
    };
    write("Sounds/Click.wav", wav);
    write("Sounds/Theme.ogg", ogg);
    // Fifty bytes keep the start of the WAV but lose nearly all of its 800 samples, so the file is
    // found and then fails to decode.
    write("Sounds/Broken.wav", std::vector<uint8_t>(wav.begin(), wav.begin() + 50));
    // Only a file that exists and does not decode logs an error; a missing file or a path leaving
    // the folder gives no clip and no error line.
    const struct {
        const char* path;
        int channels;  // 0: no clip
        const char* error;
    } cases[] = {
        {"Sounds/Click", 1, nullptr},
        {"Sounds/Theme", 2, nullptr},
        {"Sounds/Missing", 0, nullptr},
        {"../Resources/Sounds/Click", 0, nullptr},
        {"Sounds/Broken", 0, "Audio clip 'Resources/Sounds/Broken.wav' does not read: cut short"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case keeps one case's error line out of the next comparison.
        LogCapture log;
        auto clip = Resources::LoadAudioClip(c.path);
        EXPECT_EQ(clip ? clip->channels() : 0, c.channels) << c.path;
        if (clip) {
            // Drops the 7 characters of "Sounds/", so "Sounds/Click" must have the name "Click".
            EXPECT_EQ(clip->name(), std::string(c.path).substr(7));
        }
        EXPECT_EQ(log.Lines(LogType::Error), c.error ? std::vector<std::string>{c.error} : std::vector<std::string>{})
            << c.path;
    }
}

// A font is read once while something holds it, and a template's text names one
// from the built-in resources.
TEST_F(BuiltinResourcesTest, FontsReadOnceWhileHeldAndNamedByTemplates) {
    RegisterUIToolkitTypes();
    TestSupport::WriteFile(dataDir() + "/Resources/Font/Mini.ttf", "font bytes");
    auto first = Resources::LoadFont("Font/Mini");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "Mini");
    TestSupport::WriteFile(dataDir() + "/Resources/Font/Mini.ttf", "changed bytes");
    EXPECT_EQ(Resources::LoadFont("Font/Mini"), first);  // held: the same font
    // Releases the last handle before loading again; if again were loaded while first was held, it
    // would be the old font with the old bytes.
    first.reset();
    auto again = Resources::LoadFont("Font/Mini");
    ASSERT_TRUE(again);
    EXPECT_EQ(std::string(again->data().begin(), again->data().end()), "changed bytes");

    BundleWriter writer("ui/label.prefab.vantor3d");
    // The template refers to its font by the same path that LoadFont takes, without folder or
    // extension.
    const std::string label =
        R"({"name":"Label","components":[{"type":"Engine.Text","fields":{"font":{"asset":"Font/Mini"},"text":"字"}}]})";
    writer.Add("assets/ui/label.prefab", "prefab", std::vector<uint8_t>(label.begin(), label.end()));
    auto bundle = AssetBundle::LoadFromMemory(writer.Build());
    ASSERT_TRUE(bundle);
    auto templ = bundle->LoadAsset<GameObject>("Label");
    ASSERT_TRUE(templ);
    const Text* text = templ->GetComponent<Text>();
    ASSERT_NE(text, nullptr);
    ASSERT_TRUE(text->font);
    // Comparing the pointers shows that the font is shared, which needs again to be still held at
    // this point.
    EXPECT_EQ(text->font, again);
    // Unloading comes last because text points into the template that the bundle supplied.
    bundle->Unload(true);
}
