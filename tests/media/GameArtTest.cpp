// The game's own generated art as the game asks for it: every sound of its audio
// table through the audio helper, and the settings icons from the atlas
// "NewSetting", packed from the game's build description.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "media/audio/AudioHelper.h"
#include "platform/Application.h"
#include "platform/AudioClip.h"
#include "platform/Engine.h"
#include "platform/Texture.h"
#include "resources/task/AssetbundleModule.h"
#include "tests/media/PackedGame.h"
#include "tests/support/FrameworkTest.h"
#include "tools/packer/GamePacker.h"

namespace GameArtTests {

using namespace GameFramework;

class GameArtTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
        AppSetting::SetMineGameName("puzzle");
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
        ASSERT_TRUE(Pack());
        MediaTests::StartTaskLoading(streamingDir());
    }

    // The game's atlas and sound bundles as its build description lists them, in a
    // plain build of the game "puzzle".
    bool Pack() {
        const int packed = MediaTests::PackGameBundles(
            [](const std::string& path) { return path == "UIAtlas/NewSetting.spriteatlas" || path.rfind("Audio/", 0) == 0; },
            root_.path() / "content", dataDir());
        EXPECT_EQ(packed, 6);
        return packed == 6;
    }

    template <class TaskT>
    static bool Await(const TaskT& task) {
        return Engine::EngineLoop::RunUntil([&] { return task.IsCompleted(); }, 30);
    }
};

// Every row's sound loads: mono, 22050 Hz, a short effect or the two-second music.
TEST_F(GameArtTest, EverySoundOfTheAudioTableLoads) {
    const boost::json::value rows = boost::json::parse(
        TestSupport::ReadFile(TestSupport::SourceDir() + "/content/puzzle/assets/Data/Config/AudioConfig.json"));
    ASSERT_EQ(rows.as_array().size(), 5u);
    for (const auto& row : rows.as_array()) {
        const std::string path(row.at("ResPath").as_string());
        SCOPED_TRACE(path);
        auto task = AudioHelper::LoadAudioClip(path);
        ASSERT_TRUE(Await(task));
        auto clip = task.Result();
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frequency(), 22050);
        if (path == "Audio/Music/Bgm.wav") {
            EXPECT_DOUBLE_EQ(clip->length(), 2.0);
        } else {
            EXPECT_GT(clip->length(), 0.05);
            EXPECT_LE(clip->length(), 1.0);
        }
    }
}

// The four settings icons, each its whole 64 x 64 image, centred, 100 pixels a unit.
TEST_F(GameArtTest, TheSettingsAtlasHoldsItsFourIcons) {
    auto task = GameFrameEntry::GetModule<AssetbundleModule>()->LoadSpriteAtlas("NewSetting");
    ASSERT_TRUE(Await(task));
    auto atlas = task.Result();
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->spriteCount(), 4);
    for (const char* name : {"icon_zhendongkai", "icon_zhendongguan", "icon_shengyinkai", "icon_shengyinguan"}) {
        SCOPED_TRACE(name);
        auto sprite = atlas->GetSprite(name);
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->rect(), Engine::Rect(0, 0, 64, 64));
        EXPECT_EQ(sprite->normalizedPivot(), Engine::Vector2(0.5f, 0.5f));
        EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
        // Drawn, not blank: the centre row crosses the shape.
        bool drawn = false;
        for (int x = 0; x < 64 && !drawn; ++x) drawn = sprite->texture()->GetPixel(x, 32).a > 0.5f;
        EXPECT_TRUE(drawn);
    }
}

}  // namespace GameArtTests
