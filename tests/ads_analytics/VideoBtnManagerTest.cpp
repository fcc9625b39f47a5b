// The video-button table over a real config bundle: the packer packs "Data/Config"
// with a "VideoBtnConfig" of the test's own (a repeated id among its rows), the
// bundle is loaded through the queued loading in the frame loop, and the table
// loads itself from it on its first lookup; a game's handed-over map and the SDK
// start's invalidation around it.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <memory>
#include <string>

#include "ads_analytics/VideoBtnManager.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "data/config/ConfigRead.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "resources/queued/ResLoadHelper.h"
#include "resources/queued/ResourcesInfo.h"
#include "tests/media/PackedGame.h"
#include "tests/support/FrameworkTest.h"
#include "tools/packer/GamePacker.h"

namespace VideoBtnTableTests {
namespace {

using namespace GameFramework;

constexpr const char* kRows = R"([
  {"id": 3, "VideFlag": 1, "showType": 1, "AudioId": 1001, "Video_param1": "p1", "Video_param2": "p2", "ReportLable": "first"},
  {"id": 5, "VideFlag": 2, "showType": 2, "AudioId": -1, "ReportLable": "five"},
  {"id": 3, "VideFlag": 0, "showType": 0, "AudioId": 7, "ReportLable": "second"}
])";

// How many lines of the log end with the text (the log's own head before it).
size_t LinesEndingWith(const Engine::LogCapture& log, const std::string& text) {
    size_t n = 0;
    for (const std::string& line : log.Lines())
        if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) ++n;
    return n;
}

class VideoBtnTableTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
        AppSetting::SetMineGameName("puzzle");
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
        ASSERT_TRUE(Pack());
        MediaTests::StartTaskLoading(streamingDir());
        if (HasFatalFailure()) return;
        tick_ = MediaTests::StartQueuedLoading();
        ASSERT_NE(tick_, 0);
        ResLoadHelper::LoadAsset("data/config", [this](const std::shared_ptr<ResourcesInfo>& handle) { bundle = handle; });
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([this] { return bundle != nullptr; }, 60));
    }
    void TearDown() override {
        if (tick_) Engine::EngineLoop::RemovePhaseHook(tick_);
        bundle.reset();
        ConfigRead::configRes.reset();
        FrameworkTest::TearDown();
    }

    // A plain build of "puzzle" whose only bundle is "Data/Config", holding the
    // table "VideoBtnConfig" (and a second table beside it).
    bool Pack() {
        const std::filesystem::path source = root_.path() / "content";
        TestSupport::WriteFile(source / "assets" / "Data" / "Config" / "VideoBtnConfig.json", kRows);
        TestSupport::WriteFile(source / "assets" / "Data" / "Config" / "LevelConfig.json", R"([{"levelId":1}])");
        boost::json::object d{{"version", 1},       {"versionData", "1.0.0"}, {"encrypted", false},
                              {"game", "puzzle"},   {"source", "assets"},
                              {"bundles", boost::json::array{boost::json::object{{"path", "Data/Config"}}}}};
        TestSupport::WriteFile(source / "build.json", boost::json::serialize(d));
        std::string reason;
        const bool ok = Packer::PackGame((source / "build.json").string(),
                                         TestSupport::SourceDir() + "/content/FrameworkSettings.json", dataDir(), reason);
        EXPECT_TRUE(ok) << reason;
        return ok;
    }

    std::shared_ptr<ResourcesInfo> bundle;
    Engine::LogCapture log;

private:
    int tick_ = 0;
};

TEST_F(VideoBtnTableTest, LoadsOnTheFirstLookupOnceTheBundleIsThere) {
    // Before the bundle: the error line, no row, the lookup's own line; not loaded.
    EXPECT_EQ(VideoBtnManager::GetVideoBtnData(3), nullptr);
    EXPECT_EQ(LinesEndingWith(log, "videoBtn:配置文件AB资源为null"), 1u);
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 1u);
    EXPECT_EQ(LinesEndingWith(log, "未找到视频按钮数据===[3]"), 1u);
    EXPECT_FALSE(VideoBtnManager::IsLoaded());

    // With it: read once, the first row of a repeated id stays, one line naming it.
    ConfigRead::configRes = bundle;
    log.Clear();
    const VideoBtnManager::Row three = VideoBtnManager::GetVideoBtnData(3);
    ASSERT_NE(three, nullptr);
    EXPECT_TRUE(VideoBtnManager::IsLoaded());
    EXPECT_EQ(LinesEndingWith(log, "videoBtn:读取视频按钮数据"), 1u);
    EXPECT_EQ(LinesEndingWith(log, "表[视频表]中有相同键(3)"), 1u);
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 1u);

    struct Expected {
        int id;
        VideFlag flag;
        BtnShowType showType;
        int audioId;
        const char* param1;
        const char* param2;
        const char* label;
    };
    const Expected rows[] = {{3, VideFlag::Flag2, BtnShowType::SingleShow, 1001, "p1", "p2", "first"},
                             {5, VideFlag::Flag3, BtnShowType::MultipleShow, -1, "", "", "five"}};
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.id);
        const VideoBtnManager::Row row = VideoBtnManager::GetVideoBtnData(e.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->id, e.id);
        EXPECT_EQ(row->videFlag(), e.flag);
        EXPECT_EQ(row->showType, e.showType);
        EXPECT_EQ(row->AudioId, e.audioId);
        EXPECT_EQ(row->Video_param1, e.param1);
        EXPECT_EQ(row->Video_param2, e.param2);
        EXPECT_EQ(row->ReportLable, e.label);
    }
    EXPECT_EQ(VideoBtnManager::Table().size(), 2u);

    // An id without a row: null and the release line, without reading again.
    EXPECT_EQ(VideoBtnManager::GetVideoBtnData(9), nullptr);
    EXPECT_EQ(LinesEndingWith(log, "未找到视频按钮数据===[9]"), 1u);
    EXPECT_EQ(LinesEndingWith(log, "videoBtn:读取视频按钮数据"), 1u);
}

TEST_F(VideoBtnTableTest, AHandedOverMapIsTheTableUntilTheNextLoad) {
    ConfigRead::configRes = bundle;
    auto game = std::make_shared<VideoBtnManager::VideoBtnTable>();
    auto own = std::make_shared<VideoBtnData>();
    own->id = 100;
    own->ReportLable = "game";
    game->TryAdd(100, own);
    VideoBtnManager::SetVideoBtnData(game);
    EXPECT_TRUE(VideoBtnManager::IsLoaded());
    EXPECT_EQ(VideoBtnManager::GetVideoBtnData(100), own);
    EXPECT_EQ(VideoBtnManager::GetVideoBtnData(3), nullptr);

    // The map itself: a row the game adds afterwards is found.
    auto later = std::make_shared<VideoBtnData>();
    later->id = 101;
    game->TryAdd(101, later);
    EXPECT_EQ(VideoBtnManager::GetVideoBtnData(101), later);
    EXPECT_EQ(LinesEndingWith(log, "videoBtn:读取视频按钮数据"), 0u);

    // Invalidated: the rows stay until the next lookup, which reads the
    // configuration; the game's map is left as it was, and a row taken before
    // stays whole.
    const VideoBtnManager::Row held = VideoBtnManager::GetVideoBtnData(100);
    VideoBtnManager::InvalidateVideoBtnData();
    EXPECT_FALSE(VideoBtnManager::IsLoaded());
    EXPECT_NE(VideoBtnManager::Table().Find(100), nullptr);
    EXPECT_EQ(VideoBtnManager::GetVideoBtnData(100), nullptr);
    EXPECT_NE(VideoBtnManager::GetVideoBtnData(3), nullptr);
    EXPECT_EQ(LinesEndingWith(log, "videoBtn:读取视频按钮数据"), 1u);
    EXPECT_EQ(game->size(), 2u);
    EXPECT_EQ(held->ReportLable, "game");

    // No map at all: an empty table, with an error line.
    log.Clear();
    VideoBtnManager::SetVideoBtnData(nullptr);
    EXPECT_TRUE(VideoBtnManager::IsLoaded());
    EXPECT_TRUE(VideoBtnManager::Table().empty());
    EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 1u);
}

TEST_F(VideoBtnTableTest, ABundleWithoutTheTableGivesAnEmptyLoadedTable) {
    Engine::BundleWriter writer("data/config_other");
    writer.AddText("assets/data/config/LevelConfig.json", R"([{"levelId":1}])");
    auto other = Engine::AssetBundle::LoadFromMemory(writer.Build());
    ASSERT_TRUE(other);
    ConfigRead::configRes = std::make_shared<ResourcesInfo>(other);
    EXPECT_EQ(VideoBtnManager::GetVideoBtnData(3), nullptr);
    EXPECT_TRUE(VideoBtnManager::IsLoaded());
    EXPECT_TRUE(VideoBtnManager::Table().empty());
    EXPECT_EQ(VideoBtnManager::GetVideoBtnData(3), nullptr);
    EXPECT_EQ(LinesEndingWith(log, "videoBtn:读取视频按钮数据"), 1u);
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
    ConfigRead::configRes.reset();
    other->Unload(true);
}

}  // namespace
}  // namespace VideoBtnTableTests
