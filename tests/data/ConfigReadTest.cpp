// Configuration tables read from config bundles: the keyed, list, single-row,
// wrapper and '^' record readers, "OnceAudioConfig", and what bad tables do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "data/config/ConfigRead.h"
#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "resources/queued/ResourcesInfo.h"
#include "tests/support/FrameworkTest.h"

namespace ConfigTests {

using GameFramework::BaseConfig;
using GameFramework::ConfigKey;

struct LevelConfig : BaseConfig {
    int32_t id = 0;
    std::string picture;
    std::vector<int32_t> pieces;
    float speed = 0;
    std::string name;
    ConfigKey UniqueID() const override { return id; }
};
BOOST_DESCRIBE_STRUCT(LevelConfig, (BaseConfig), (id, picture, pieces, speed, name))

// Keyed by a text.
struct NameConfig : BaseConfig {
    std::string name;
    int32_t value = 0;
    ConfigKey UniqueID() const override { return name; }
};
BOOST_DESCRIBE_STRUCT(NameConfig, (BaseConfig), (name, value))

// Rows keyed by ints and by texts that look alike.
struct MixedConfig : BaseConfig {
    int32_t id = 0;
    bool byText = false;
    ConfigKey UniqueID() const override {
        if (byText) return std::to_string(id);
        return id;
    }
};
BOOST_DESCRIBE_STRUCT(MixedConfig, (BaseConfig), (id, byText))

struct RecordConfig : BaseConfig {};

}  // namespace ConfigTests

namespace {

using namespace GameFramework;
using ConfigTests::LevelConfig;
using ConfigTests::MixedConfig;
using ConfigTests::NameConfig;
using ConfigTests::RecordConfig;

constexpr const char* kLevels = R"([{"id":1,"picture":"cat","pieces":[1,2,3],"speed":1.5},{"id":2,"picture":"dog"}])";

class ConfigReadTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
    }
    void TearDown() override {
        if (bundle_) bundle_->Unload(true);
        FrameworkTest::TearDown();
    }
    // A config bundle of the tables (name -> text), handed to the reader.
    void UseTables(const std::map<std::string, std::string>& tables) {
        if (bundle_) bundle_->Unload(true);
        Engine::BundleWriter writer("data/config" + std::to_string(++serial_));
        for (const auto& [name, text] : tables) writer.AddText("assets/data/config/" + name + ".json", text);
        bundle_ = Engine::AssetBundle::LoadFromMemory(writer.Build());
        ASSERT_TRUE(bundle_);
        ConfigRead::configRes = std::make_shared<ResourcesInfo>(bundle_);
    }
    // Error lines without their "[time-frame]" head.
    std::vector<std::string> Errors() const {
        return TestSupport::Bodies(log_.Lines(Engine::LogType::Error));
    }

    std::shared_ptr<Engine::AssetBundle> bundle_;
    int serial_ = 0;
    Engine::LogCapture log_;
};

std::vector<int32_t> Ids(const ConfigRead::Table<LevelConfig>& t) {
    std::vector<int32_t> ids;
    for (const auto& [key, row] : t) ids.push_back(row.id);
    return ids;
}

TEST_F(ConfigReadTest, BundleBuiltByThePackingTool) {
    const std::filesystem::path src = root_.path() / "tables";
    // A byte-order mark before "[", and one repeated id.
    TestSupport::WriteFile(src / "LevelConfig.json",
                           "\xEF\xBB\xBF" R"([{"id":3,"picture":"a"},{"id":4,"picture":"b"},{"id":3,"picture":"c"}])");
    TestSupport::WriteFile(src / "RecordConfig.txt", "{\"key\":\"k1\",\"v\":1}^{\"key\":k2,\"v\":2}^");
    TestSupport::WriteFile(src / "OnceAudioConfig.json",
                           R"({"AudioInfos":[{"Name":"pop","Length":"0.25"},{"Name":"win","Length":"2"}]})");
    const std::string out = (root_.path() / "config.vantor3d").string();
    const std::string cmd = std::string(GF_PACK_PATH) + " --name data/config --prefix assets/data/config --out " +
                            out + " " + src.string();
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    bundle_ = Engine::AssetBundle::LoadFromFile(out);
    ASSERT_TRUE(bundle_);
    ConfigRead::configRes = std::make_shared<ResourcesInfo>(bundle_);

    ConfigRead::Table<LevelConfig> levels;
    ConfigRead::readConfig(levels);
    EXPECT_EQ(Ids(levels), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(levels.at(3).picture, "a");
    EXPECT_EQ(Errors(), (std::vector<std::string>{"表[LevelConfig]中有相同键(3)"}));

    const auto records = ConfigRead::readConfigB<RecordConfig>();
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ(records->at("k1"), "{\"key\":\"k1\",\"v\":1}");
    EXPECT_EQ(records->at("k2"), "{\"key\":k2,\"v\":2}");

    ConfigDictionary<std::string, float> lengths;
    ConfigRead::readOnceAudioConfig(lengths);
    ASSERT_EQ(lengths.size(), 2u);
    EXPECT_FLOAT_EQ(lengths.at("pop"), 0.25f);
    EXPECT_FLOAT_EQ(lengths.at("win"), 2.0f);

    EXPECT_EQ(ConfigRead::loadStartCount, 2);
    EXPECT_EQ(ConfigRead::loadCompleteCount, 2);
    Engine::Task<void> wait = ConfigRead::waitLoadComplate();
    Engine::EngineLoop::RunFrames(1);
    EXPECT_TRUE(wait.IsCompleted());
}

TEST_F(ConfigReadTest, WaitLoadCompleteWaitsForUnfinishedReads) {
    ++ConfigRead::loadStartCount;  // a read under way
    Engine::Task<void> wait = ConfigRead::waitLoadComplate();
    Engine::EngineLoop::RunFrames(3);
    EXPECT_FALSE(wait.IsCompleted());
    ++ConfigRead::loadCompleteCount;
    Engine::EngineLoop::RunFrames(1);
    EXPECT_TRUE(wait.IsCompleted());
}

// Text before the first "[" is ignored by every list-form reader.
TEST_F(ConfigReadTest, TextBeforeTheArrayIsIgnored) {
    for (const std::string& prefix : {std::string(), std::string("\xEF\xBB\xBF"), std::string("// levels\r\n  ")}) {
        SCOPED_TRACE(testing::PrintToString(prefix));
        UseTables({{"LevelConfig", prefix + kLevels}});
        ConfigRead::Table<LevelConfig> keyed;
        ConfigRead::readConfig(keyed);
        ASSERT_EQ(Ids(keyed), (std::vector<int32_t>{1, 2}));
        EXPECT_EQ(keyed.at(1).pieces, (std::vector<int32_t>{1, 2, 3}));
        EXPECT_FLOAT_EQ(keyed.at(1).speed, 1.5f);
        EXPECT_EQ(keyed.at(2).picture, "dog");

        const auto list = ConfigRead::readConfig<LevelConfig>();
        ASSERT_TRUE(list);
        ASSERT_EQ(list->size(), 2u);
        EXPECT_EQ((*list)[1].picture, "dog");

        const auto first = ConfigRead::readConfigV<LevelConfig>();
        ASSERT_TRUE(first);
        EXPECT_EQ(first->picture, "cat");

        const auto named = ConfigRead::readConfigList<LevelConfig>("LevelConfig");
        ASSERT_TRUE(named);
        EXPECT_EQ(named->size(), 2u);
        EXPECT_TRUE(Errors().empty());
    }
}

TEST_F(ConfigReadTest, KeyedReadAddsAndReloadEmptiesFirst) {
    UseTables({{"LevelConfig", kLevels}});
    ConfigRead::Table<LevelConfig> dict;
    LevelConfig old;
    old.id = 9;
    dict.TryAdd(9, old);
    ConfigRead::readConfig(dict);
    EXPECT_EQ(Ids(dict), (std::vector<int32_t>{9, 1, 2}));

    ConfigRead::ReloadConfig(dict);
    EXPECT_EQ(Ids(dict), (std::vector<int32_t>{1, 2}));

    // A second keyed read of the same table: every row repeats, the first stays.
    ConfigRead::readConfig(dict);
    EXPECT_EQ(Ids(dict), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"表[LevelConfig]中有相同键(1)", "表[LevelConfig]中有相同键(2)"}));
}

TEST_F(ConfigReadTest, KeysCompareByValueAndKind) {
    UseTables({{"NameConfig", R"([{"name":"b","value":1},{"name":"a","value":2},{"name":"b","value":3}])"},
               {"MixedConfig", R"([{"id":5},{"id":5,"byText":true},{"id":5}])"}});
    ConfigRead::Table<NameConfig> names;
    ConfigRead::readConfig(names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names.at(std::string("b")).value, 1);
    EXPECT_EQ(names.begin()->first, ConfigKey(std::string("b")));  // table order

    ConfigRead::Table<MixedConfig> mixed;
    ConfigRead::readConfig(mixed);
    EXPECT_EQ(mixed.size(), 2u);  // 5 and "5" are different keys
    EXPECT_EQ(Errors(), (std::vector<std::string>{"表[NameConfig]中有相同键(b)", "表[MixedConfig]中有相同键(5)"}));
}

TEST_F(ConfigReadTest, MissingTables) {
    UseTables({{"Other", "[]"}});
    ConfigRead::Table<LevelConfig> dict;
    LevelConfig kept;
    kept.id = 7;
    dict.TryAdd(7, kept);
    ConfigRead::readConfig(dict);
    EXPECT_EQ(Ids(dict), (std::vector<int32_t>{7}));
    ConfigRead::ReloadConfig(dict);
    EXPECT_TRUE(dict.empty());
    EXPECT_FALSE(ConfigRead::readConfig<LevelConfig>());
    EXPECT_FALSE(ConfigRead::readConfigV<LevelConfig>());
    EXPECT_FALSE(ConfigRead::readConfigVByVantorJson<LevelConfig>());
    EXPECT_FALSE(ConfigRead::readConfigB<RecordConfig>());
    std::vector<std::string> expected(5, "配置文件不存在LevelConfig");
    expected.push_back("配置文件不存在RecordConfig");
    EXPECT_EQ(Errors(), expected);

    log_.Clear();
    EXPECT_FALSE(ConfigRead::readConfigList<LevelConfig>("AudioConfig"));
    EXPECT_TRUE(log_.Lines().empty());

    ConfigDictionary<std::string, float> lengths;
    ConfigRead::readOnceAudioConfig(lengths);
    EXPECT_TRUE(lengths.empty());
    EXPECT_EQ(Errors(), (std::vector<std::string>{"OnceAudioConfig不存在,请点击Assets/生成AudioOnce配置并提交"}));

    // Found or missing, every counted read finished.
    EXPECT_EQ(ConfigRead::loadStartCount, 2);
    EXPECT_EQ(ConfigRead::loadCompleteCount, 2);
}

TEST_F(ConfigReadTest, EmptyArrayGivesNoFirstRow) {
    UseTables({{"LevelConfig", " [ ] "}});
    EXPECT_FALSE(ConfigRead::readConfigV<LevelConfig>());
    const auto list = ConfigRead::readConfig<LevelConfig>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->empty());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ConfigReadTest, WrapperAndSingleRowForms) {
    UseTables({{"LevelConfig", R"(garbage {"Datas":[{"id":4,"picture":"x"},{"id":5}]})"},
               {"NameConfig", R"({"name":"solo","value":42})"},
               {"AudioConfig", R"({"Datas":[{"id":1}]})"},
               {"EffectConfig", R"({"Other":1})"}});
    ConfigRead::Table<LevelConfig> dict;
    ConfigRead::readConfigByVantorJson(dict);
    EXPECT_EQ(Ids(dict), (std::vector<int32_t>{4, 5}));

    const auto solo = ConfigRead::readConfigVByVantorJson<NameConfig>();
    ASSERT_TRUE(solo);
    EXPECT_EQ(solo->name, "solo");
    EXPECT_EQ(solo->value, 42);

    ConfigRead::IsUserJsonUtility = true;
    const auto audio = ConfigRead::readConfigList<LevelConfig>("AudioConfig");
    ASSERT_TRUE(audio);
    ASSERT_EQ(audio->size(), 1u);
    EXPECT_EQ((*audio)[0].id, 1);
    // Without "Datas" the table has no rows.
    const auto effects = ConfigRead::readConfigList<LevelConfig>("EffectConfig");
    ASSERT_TRUE(effects);
    EXPECT_TRUE(effects->empty());
    EXPECT_TRUE(Errors().empty());
}

// A table's bytes are read as UTF-8 text: an ill-formed byte becomes U+FFFD and
// costs that character only, in every reader form.
TEST_F(ConfigReadTest, InvalidUtf8BecomesAReplacementCharacter) {
    const std::string rows = "[{\"id\":1,\"name\":\"caf\xE9\"},{\"id\":2,\"name\":\"ok\"}]";
    const std::string cafe = "caf\xEF\xBF\xBD";
    UseTables({{"LevelConfig", rows},
               {"Wrapped", "{\"Datas\":" + rows + "}"},
               {"NameConfig", "{\"name\":\"caf\xE9\",\"value\":1}"},
               {"RecordConfig", "{\"id\":r1,\"name\":\"caf\xE9\"}^"},
               {"OnceAudioConfig", "{\"AudioInfos\":[{\"Name\":\"caf\xE9\",\"Length\":\"1\"}]}"}});
    const auto names = [](const std::vector<LevelConfig>& list) {
        std::vector<std::string> out;
        for (const LevelConfig& r : list) out.push_back(r.name);
        return out;
    };
    const std::vector<std::string> both = {cafe, "ok"};

    ConfigRead::Table<LevelConfig> keyed;
    ConfigRead::readConfig(keyed);
    ASSERT_EQ(Ids(keyed), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(keyed.at(1).name, cafe);
    ConfigRead::ReloadConfig(keyed);
    EXPECT_EQ(Ids(keyed), (std::vector<int32_t>{1, 2}));
    const auto list = ConfigRead::readConfig<LevelConfig>();
    ASSERT_TRUE(list);
    EXPECT_EQ(names(*list), both);
    const auto first = ConfigRead::readConfigV<LevelConfig>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, cafe);
    const auto named = ConfigRead::readConfigList<LevelConfig>("LevelConfig");
    ASSERT_TRUE(named);
    EXPECT_EQ(names(*named), both);
    ConfigRead::IsUserJsonUtility = true;
    const auto wrapped = ConfigRead::readConfigList<LevelConfig>("Wrapped");
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(names(*wrapped), both);
    const auto single = ConfigRead::readConfigVByVantorJson<NameConfig>();
    ASSERT_TRUE(single);
    EXPECT_EQ(single->name, cafe);
    const auto records = ConfigRead::readConfigB<RecordConfig>();
    ASSERT_TRUE(records);
    EXPECT_EQ(records->at("r1"), "{\"id\":r1,\"name\":\"" + cafe + "\"}");
    ConfigDictionary<std::string, float> lengths;
    ConfigRead::readOnceAudioConfig(lengths);
    EXPECT_EQ(lengths.size(), 1u);
    EXPECT_TRUE(lengths.ContainsKey(cafe));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(ConfigReadTest, RecordTables) {
    struct Case {
        std::string text;
        std::vector<std::pair<std::string, std::string>> entries;
        std::vector<std::string> errors;
    };
    const std::vector<Case> cases = {
        // Keys with and without quotes; each record closed by "^".
        {"{\"id\":\"r1\",\"a\":1}^{\"id\":r2,\"a\":2}^",
         {{"r1", "{\"id\":\"r1\",\"a\":1}"}, {"r2", "{\"id\":r2,\"a\":2}"}},
         {}},
        // The piece after the last "^" is not read.
        {"{\"id\":\"r1\",\"a\":1}^{\"id\":r2,\"a\":2}", {{"r1", "{\"id\":\"r1\",\"a\":1}"}}, {}},
        // Empty pieces are skipped; a repeated key keeps the first record.
        {"^^x:k,1^x:k,2^", {{"k", "x:k,1"}}, {"表[RecordConfig]中有相同键(k)"}},
        // No key: no ":" or no "," after it, or only quotes between them.
        {"nokey^a,b:c^x:\"\",y^",
         {},
         {"配置文件RecordConfig 中数据[nokey]不合法", "配置文件RecordConfig 中数据[a,b:c]不合法",
          "配置文件RecordConfig 中数据[x:\"\",y]不合法"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log_.Clear();
        UseTables({{"RecordConfig", c.text}});
        const auto records = ConfigRead::readConfigB<RecordConfig>();
        ASSERT_TRUE(records);
        std::vector<std::pair<std::string, std::string>> got(records->begin(), records->end());
        EXPECT_EQ(got, c.entries);
        EXPECT_EQ(Errors(), c.errors);
    }
}

TEST_F(ConfigReadTest, OnceAudioConfigKeepsTheFirstAndSkipsNonNumbers) {
    UseTables({{"OnceAudioConfig",
                R"({"AudioInfos":[{"Name":"a","Length":"1.5"},{"Name":"b","Length":"long"},)"
                R"({"Name":"a","Length":"9"},{"Name":"c","Length":" 3 "},{"Name":"d","Length":"1e99"}]})"}});
    ConfigDictionary<std::string, float> lengths;
    lengths.TryAdd("old", 4.0f);
    ConfigRead::readOnceAudioConfig(lengths);
    std::vector<std::pair<std::string, float>> got(lengths.begin(), lengths.end());
    EXPECT_EQ(got, (std::vector<std::pair<std::string, float>>{{"old", 4.0f}, {"a", 1.5f}, {"c", 3.0f}}));
    EXPECT_EQ(Errors(), (std::vector<std::string>{"OnceAudioConfig中音频[b]的时长[long]不是数字",
                                                  "OnceAudioConfig中音频[a]重复，保留第一条",
                                                  "OnceAudioConfig中音频[d]的时长[1e99]不是数字"}));
}

// Tables that are not what they should be give an error line and read as
// missing; fields of the wrong kind keep their defaults.
TEST_F(ConfigReadTest, BadTablesNeverCrash) {
    struct Case {
        std::string text;
        bool found;  // the list reader gives a list
        size_t rows;
    };
    const std::vector<Case> cases = {
        {"no array here", false, 0},
        {"[{\"id\":1}", false, 0},
        {"[{\"id\":1}] trailing", true, 1},
        {"[1, \"x\", null, {\"id\":2}]", true, 1},
        {"[{\"id\":\"text\",\"picture\":5,\"pieces\":{\"a\":1},\"speed\":\"fast\"}]", true, 1},
        {"[{\"id\":99999999999,\"speed\":1e300}]", true, 1},
        {std::string(100, '[') + std::string(100, ']'), false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log_.Clear();
        UseTables({{"LevelConfig", c.text}});
        const auto list = ConfigRead::readConfig<LevelConfig>();
        ASSERT_EQ(list.has_value(), c.found);
        if (list) {
            ASSERT_EQ(list->size(), c.rows);
            EXPECT_TRUE(Errors().empty());
        } else {
            EXPECT_EQ(Errors(), (std::vector<std::string>{"配置文件解析失败LevelConfig"}));
        }
        ConfigRead::Table<LevelConfig> dict;
        ConfigRead::readConfig(dict);
        EXPECT_EQ(dict.size(), c.rows);
    }
    // Fields of the wrong kind or out of range keep their defaults.
    UseTables({{"LevelConfig", "[{\"id\":\"text\",\"picture\":5,\"pieces\":{\"a\":1},\"speed\":1e300}]"}});
    const auto row = ConfigRead::readConfigV<LevelConfig>();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->id, 0);
    EXPECT_EQ(row->picture, "");
    EXPECT_TRUE(row->pieces.empty());
    EXPECT_EQ(row->speed, 0.0f);
}

TEST_F(ConfigReadTest, WithoutAHandleEveryReadLogsAndFindsNothing) {
    ConfigRead::Table<LevelConfig> dict;
    ConfigRead::readConfig(dict);
    EXPECT_FALSE(ConfigRead::readConfigV<LevelConfig>());
    EXPECT_EQ(Errors(), (std::vector<std::string>{"ResourcesInfo为NULL", "配置文件不存在LevelConfig",
                                                  "ResourcesInfo为NULL", "配置文件不存在LevelConfig"}));
    EXPECT_EQ(ConfigRead::loadStartCount, ConfigRead::loadCompleteCount);
}

TEST_F(ConfigReadTest, PackagePathAsksThePackageModule) {
    AppSetting::SetUseNewRes(true);
    std::vector<std::string> asked;
    ConfigRead::PackageTextLoader = [&](const std::string& name) {
        asked.push_back(name);
        return std::make_shared<Engine::TextAsset>(name, std::vector<uint8_t>(kLevels, kLevels + strlen(kLevels)));
    };
    ConfigRead::Table<LevelConfig> dict;
    ConfigRead::readConfig(dict);
    EXPECT_EQ(asked, (std::vector<std::string>{"LevelConfig"}));
    EXPECT_EQ(dict.size(), 2u);
    EXPECT_TRUE(Errors().empty());  // no handle needed on the package path

    // The switch is taken from the settings once, at first use.
    AppSetting::SetUseNewRes(false);
    EXPECT_TRUE(ConfigRead::UseNewRes());
}

}  // namespace
