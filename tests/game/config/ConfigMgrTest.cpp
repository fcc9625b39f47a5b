// The game's configuration tables: the nine tables read once from the game's
// packed config bundle, the reader's source fixed once they are read, and the
// first "SettingConfig" row.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/game/config/ConfigFixture.h"

namespace GameTests {
namespace {

class ConfigMgrTest : public ConfigFixture {};

TEST_F(ConfigMgrTest, NineTablesFromTheGamesBundle) {
    Engine::LogCapture log;
    ConfigMgr& mgr = Read(bundle);
    EXPECT_TRUE(mgr.IsInitialize);
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty()) << testing::PrintToString(log.Lines());
    struct Case {
        const char* table;
        size_t rows;
    };
    const std::vector<Case> cases = {
        {"ChannelConfig", mgr.dicChannel.size()},
        {"ChannelProcedureConfig", mgr.dicChannelProcedure.size()},
        {"LevelConfig", mgr.dicLevel.size()},
        {"VideoBtnConfig", mgr.dicVideoBtn.size()},
        {"MLanguageImageConfig", mgr.dicMLanguageImage.size()},
        {"EffectConfig", mgr.dicEffect.size()},
        {"LanguageConfig", mgr.dicLanguage.size()},
        {"AudioConfig", mgr.dicAudio.size()},
    };
    for (const Case& c : cases) EXPECT_GT(c.rows, 0u) << c.table;

    // A channel row for every release platform, each naming procedure rows that exist.
    for (int platform = static_cast<int>(EReleasePlatform::RPAndroid);
         platform <= static_cast<int>(EReleasePlatform::RPWebGL_DY); ++platform) {
        const ChannelConfig* row = mgr.dicChannel.Find(platform);
        ASSERT_NE(row, nullptr) << platform;
        for (int id : {row->noAB, row->channelA, row->channelB, row->channelC})
            EXPECT_TRUE(mgr.dicChannelProcedure.ContainsKey(id)) << platform << " names " << id;
    }
    EXPECT_TRUE(mgr.dicChannelProcedure.ContainsKey(1));
    // Levels keyed 1..n without gaps, each naming a level template.
    int expected = 1;
    for (const auto& [key, row] : mgr.dicLevel) {
        EXPECT_EQ(key, ConfigKey(expected++));
        EXPECT_FALSE(row.levelName.empty());
        EXPECT_TRUE(std::filesystem::exists(TestSupport::SourceDir() + "/content/puzzle/assets/Prefabs/" +
                                            row.levelName + ".prefab"))
            << row.levelName;
    }
    // Effects name templates of their kind's folder.
    const char* const kinds[] = {"UI", "Fly", "Line", "Scene"};
    for (const auto& [key, row] : mgr.dicEffect) {
        ASSERT_GE(row.type, 0);
        ASSERT_LE(row.type, 3);
        EXPECT_TRUE(std::filesystem::exists(TestSupport::SourceDir() + "/content/puzzle/assets/Effect/" +
                                            kinds[row.type] + "/" + row.res + ".prefab"))
            << row.res;
    }
    // The game's sounds, volumes in percent.
    struct Sound {
        int id;
        int voiceType;
        int ptype;
    };
    for (const Sound& s : std::vector<Sound>{{1001, 2, 1}, {1002, 2, 1}, {1003, 2, 1}, {1004, 2, 1}, {101, 1, 2}}) {
        const AudioConfig* row = mgr.dicAudio.Find(s.id);
        ASSERT_NE(row, nullptr) << s.id;
        EXPECT_EQ(row->VoiceType, s.voiceType) << s.id;
        EXPECT_EQ(row->Ptype, s.ptype) << s.id;
        EXPECT_GE(row->Vol, 0) << s.id;
        EXPECT_LE(row->Vol, 100) << s.id;
        EXPECT_EQ(row->ResPath.rfind("Audio/", 0), 0u) << s.id;
    }
    ASSERT_TRUE(mgr.settingConfig);
    EXPECT_GT(mgr.settingConfig->InterstLevel, 0);
}

TEST_F(ConfigMgrTest, InitializeReadsOnceAndALateBundleChangesNothing) {
    const int before = ConfigRead::loadStartCount;
    ConfigMgr& mgr = Read(bundle);
    EXPECT_EQ(ConfigRead::loadStartCount - before, 8);  // the eight keyed tables
    const size_t levels = mgr.dicLevel.size();

    // Another bundle, handed late or put in the reader's place: nothing is read again.
    auto other = MemoryBundle({{"LevelConfig", R"([{"levelId":1,"levelName":"a"},{"levelId":2,"levelName":"b"},
                                                  {"levelId":3,"levelName":"c"}])"}});
    Engine::LogCapture log;
    mgr.SetConfigABRes(other);
    EXPECT_EQ(ConfigRead::configRes, bundle);
    mgr.Initialize();
    ConfigRead::configRes = other;
    mgr.Initialize();
    EXPECT_EQ(ConfigRead::loadStartCount - before, 8);
    EXPECT_EQ(mgr.dicLevel.size(), levels);
    EXPECT_TRUE(log.Lines().empty()) << testing::PrintToString(log.Lines());
}

TEST_F(ConfigMgrTest, SettingRowAndMissingTables) {
    struct Case {
        const char* name;
        const char* settings;  // null: no "SettingConfig" table
        bool hasRow;
        int interstLevel;
    };
    const std::vector<Case> cases = {
        {"several rows: the first", R"([{"AllMusic_PlayWaitTime":9,"InterstLevel":4,"InterstColdTime":30},
                                        {"AllMusic_PlayWaitTime":8,"InterstLevel":7,"InterstColdTime":1}])",
         true, 4},
        {"empty array", "[]", false, 0},
        {"missing table", nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigMgr::ResetForTests();
        std::map<std::string, std::string> tables{{"LevelConfig", R"([{"levelId":1,"levelName":"Level1"}])"}};
        if (c.settings) tables["SettingConfig"] = c.settings;
        Engine::LogCapture log;
        ConfigMgr& mgr = Read(MemoryBundle(tables));
        EXPECT_TRUE(mgr.IsInitialize);
        EXPECT_EQ(mgr.dicLevel.size(), 1u);  // the tables that are there are read
        ASSERT_EQ(mgr.settingConfig.has_value(), c.hasRow);
        if (c.hasRow) {
            EXPECT_EQ(mgr.settingConfig->InterstLevel, c.interstLevel);
        }
        // Each missing keyed table is one error line of the reader.
        EXPECT_EQ(log.Count("配置文件不存在ChannelConfig"), 1u);
        EXPECT_EQ(log.Count("配置文件不存在SettingConfig"), c.settings ? 0u : 1u);
    }
}

}  // namespace
}  // namespace GameTests
