// The two generic table operations: a table replaced by an online parameter's rows
// (the parameter answered by the stand-in Android library through the SDK layer),
// and rows copied into another row type by field position.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_analytics/VideoBtnData.h"
#include "platform/AndroidLibrary.h"
#include "tests/game/config/ConfigFixture.h"

namespace GameTests {

// A row whose key is its second field: rows of one first-field value meet in a copy.
struct GroupedRow : BaseConfig {
    int32_t group = 0;
    int32_t id = 0;
    std::string name;
    double weight = 0;
    ConfigKey UniqueID() const override { return id; }
};
BOOST_DESCRIBE_STRUCT(GroupedRow, (BaseConfig), (group, id, name, weight))

// A row with fewer fields, of wider types.
struct NarrowRow : BaseConfig {
    int64_t group = 0;
    int64_t id = 0;
    ConfigKey UniqueID() const override { return static_cast<int32_t>(id); }
};
BOOST_DESCRIBE_STRUCT(NarrowRow, (BaseConfig), (group, id))

namespace {

using Engine::AndroidLibrary;

class ConfigTableOpsTest : public ConfigFixture {
protected:
    // The level table of the game's bundle.
    ConfigMgr::Table<LevelConfig>& Levels() { return Read(bundle).dicLevel; }
    static std::vector<std::string> Rows(const ConfigMgr::Table<LevelConfig>& t) {
        std::vector<std::string> out;
        for (const auto& [key, row] : t) out.push_back(ToString(key) + ":" + std::to_string(row.levelId) + ":" + row.levelName);
        return out;
    }
};

TEST_F(ConfigTableOpsTest, OverrideFromOnlineParams) {
    StartSdkLayer();
    Engine::EngineLoop::Step();
    ConfigMgr::Table<LevelConfig>& levels = Levels();
    const std::vector<std::string> shipped = Rows(levels);
    ASSERT_FALSE(shipped.empty());
    struct Case {
        const char* name;
        Engine::AndroidText answer;
        std::vector<std::string> rows;  // empty: the shipped rows stay
        size_t duplicateLines;
    };
    const std::vector<Case> cases = {
        {"no value", std::nullopt, {}, 0},
        {"empty", std::string(), {}, 0},
        {"not JSON", std::string("levels"), {}, 0},
        {"an object", std::string(R"({"levelId":3})"), {}, 0},
        {"an empty array", std::string("[]"), {}, 0},
        {"no rows in the array", std::string("[1,\"a\",null]"), {}, 0},
        {"text before the array", std::string(R"(x[{"levelId":3,"levelName":"c"}])"), {}, 0},
        {"rows", std::string(R"([{"levelId":3,"levelName":"c"},{"levelId":1,"levelName":"a"}])"), {"3:3:c", "1:1:a"}, 0},
        {"a repeated id keeps the first row",
         std::string(R"([{"levelId":2,"levelName":"first"},7,{"levelId":2,"levelName":"second"},{"levelId":4}])"),
         {"2:2:first", "4:4:"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigMgr::ResetForTests();
        ConfigMgr::Table<LevelConfig>& table = Levels();
        AndroidLibrary::Answer("getOnlineConfigParams", c.answer);
        AndroidLibrary::ClearCalls();
        Engine::LogCapture log;
        ConfigMgr::OverrideFromOnlineParams(table, "LevelConfig_online");
        EXPECT_EQ(Rows(table), c.rows.empty() ? shipped : c.rows);
        EXPECT_EQ(log.Count("表[LevelConfig]中有相同键(2)"), c.duplicateLines);
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), c.duplicateLines)
            << testing::PrintToString(log.Lines());
        // The parameter is asked for by its key.
        const auto calls = AndroidLibrary::CallsOf("getOnlineConfigParams");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(std::get<Engine::AndroidText>(calls[0]->args.at(0)), std::string("LevelConfig_online"));
    }
}

TEST_F(ConfigTableOpsTest, OverrideWithoutTheSdkLayerLeavesTheTable) {
    ConfigMgr::Table<LevelConfig>& levels = Levels();
    const std::vector<std::string> shipped = Rows(levels);
    AndroidLibrary::Answer("getOnlineConfigParams", std::string(R"([{"levelId":3,"levelName":"c"}])"));
    ConfigMgr::OverrideFromOnlineParams(levels, "LevelConfig_online");
    EXPECT_EQ(Rows(levels), shipped);
}

TEST_F(ConfigTableOpsTest, CopyRowsByPosition) {
    // The video-button rows as video-button records: the key from the first field,
    // the first field not copied, the rest by position (so the label lands in the
    // record's first parameter, which stands at the label's position).
    ConfigMgr& mgr = Read(MemoryBundle({{"VideoBtnConfig", R"([
        {"id":4,"VideFlag":2,"showType":1,"AudioId":7,"ReportLable":"four"},
        {"id":3,"VideFlag":0,"showType":2,"AudioId":-1,"ReportLable":"three"}])"}}));
    ConfigMgr::Table<VideoBtnData> records;
    VideoBtnData stale;
    stale.id = 99;
    records.TryAdd(99, stale);
    ConfigMgr::CopyRows(records, mgr.dicVideoBtn);
    ASSERT_EQ(records.size(), 2u);
    struct Expected {
        int key;
        VideFlag flag;
        int showType;
        int audioId;
        const char* param1;
    };
    const std::vector<Expected> expected = {{4, VideFlag::Flag3, 1, 7, "four"}, {3, VideFlag::Flag1, 2, -1, "three"}};
    size_t i = 0;
    for (const auto& [key, row] : records) {
        const Expected& e = expected[i++];
        EXPECT_EQ(key, ConfigKey(e.key));
        EXPECT_EQ(row.id, 0);
        EXPECT_EQ(row.VideFlag, e.flag);
        EXPECT_EQ(static_cast<int>(row.showType), e.showType);
        EXPECT_EQ(row.AudioId, e.audioId);
        EXPECT_EQ(row.Video_param1, e.param1);
        EXPECT_EQ(row.Video_param2, "");
        EXPECT_EQ(row.ReportLable, "");
    }

    // A text key; the copy into its own table takes the rows first.
    ConfigMgr::Table<LanguageConfig> texts = mgr.dicLanguage;
    ConfigMgr::ResetForTests();
    ConfigMgr& game = Read(bundle);
    texts = game.dicLanguage;
    ASSERT_FALSE(texts.empty());
    ConfigMgr::CopyRows(texts, texts);
    ASSERT_EQ(texts.size(), game.dicLanguage.size());
    for (const auto& [key, row] : texts) {
        const LanguageConfig* source = game.dicLanguage.Find(key);
        ASSERT_NE(source, nullptr) << ToString(key);
        EXPECT_EQ(row.id, "");
        EXPECT_EQ(row.zh_cn, source->zh_cn);
        EXPECT_EQ(row.ko, source->ko);
    }
}

TEST_F(ConfigTableOpsTest, CopyRowsKeysByTheFirstFieldAndKeepsItsFirstRow) {
    ConfigMgr::Table<GroupedRow> source;
    auto add = [&source](int group, int id, const char* name, double weight) {
        GroupedRow r;
        r.group = group;
        r.id = id;
        r.name = name;
        r.weight = weight;
        source.TryAdd(r.UniqueID(), r);
    };
    add(1, 10, "a", 0.5);
    add(1, 11, "b", 1.5);
    add(2, 12, "c", 2.5);

    ConfigMgr::Table<GroupedRow> same;
    ConfigMgr::CopyRows(same, source);
    ASSERT_EQ(same.size(), 2u);
    EXPECT_EQ(same.at(1).id, 10);  // the first row of group 1
    EXPECT_EQ(same.at(1).name, "a");
    EXPECT_EQ(same.at(1).group, 0);
    EXPECT_EQ(same.at(2).id, 12);
    EXPECT_EQ(same.at(2).weight, 2.5);

    // Into fewer, wider fields; and back, the fields beyond the source's at their defaults.
    ConfigMgr::Table<NarrowRow> narrow;
    ConfigMgr::CopyRows(narrow, source);
    ASSERT_EQ(narrow.size(), 2u);
    EXPECT_EQ(narrow.at(2).id, 12);
    ConfigMgr::Table<GroupedRow> wide;
    ConfigMgr::CopyRows(wide, narrow);
    ASSERT_EQ(wide.size(), 1u);  // both copies have the first field at its default, 0
    EXPECT_EQ(wide.at(0).id, 10);
    EXPECT_EQ(wide.at(0).name, "");
    EXPECT_EQ(wide.at(0).weight, 0.0);
}

}  // namespace
}  // namespace GameTests
