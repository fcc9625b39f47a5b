// The event record catalogue and the two record writers: the records, their
// properties and kinds; the flat JSON text, its escapes, and the second writer.
#include "ads_analytics/report/JsonProperties.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <set>

#include "tests/support/CountingAllocator.h"

namespace {

using namespace GameFramework;
using namespace GameFramework::JsonProperties;
using ordered = nlohmann::ordered_json;

// The property counts of the records, in declaration order.
const std::vector<std::pair<std::string, size_t>> kCounts = {
    {"start", 23}, {"gaming", 11}, {"start_first", 16}, {"game_share", 2}, {"game_evaluate", 3}, {"game_ui_sort", 5},
    {"mode_start", 27}, {"mode_gaming", 15}, {"game_start", 63}, {"level_gaming", 49}, {"game_complete", 75},
    {"game_fail", 62}, {"game_draw", 50}, {"game_revive", 58}, {"game_pause", 57}, {"game_continue", 62},
    {"game_quit", 54}, {"game_skip", 54}, {"game_progress", 56}, {"game_foul", 58}, {"game_foreground", 49},
    {"game_background", 48}, {"game_unlock", 45}, {"game_loadstart", 45}, {"game_loadover", 45},
    {"game_loadfail", 46}, {"game_click", 8}, {"game_round_start", 23}, {"game_round_complete", 25},
    {"game_behavior", 15}, {"game_difficulty_adjust", 12}, {"dealing_card", 11}, {"item_get", 60}, {"item_cost", 59},
    {"item_use", 57}, {"tools_unlock", 13}, {"tools_fail", 16}, {"tools_use", 19}, {"activity_warmup", 20},
    {"activity_unlock", 30}, {"activity_enter", 34}, {"activity_start", 37}, {"activity_fail", 36},
    {"activity_success", 41}, {"activity_reward", 36}, {"activity_reset", 35}, {"activity_giveup", 33},
    {"activity_complete", 49}, {"activity_register", 7}, {"live_activity_start", 8}, {"live_activity_click", 7},
    {"live_activity_update", 7}, {"live_activity_complete", 8}, {"develop_trail", 20}, {"develop_unlock", 22},
    {"develop_use", 31}, {"develop_levelup", 32}, {"skin_unlock", 18}, {"skin_use", 13}, {"ui_open", 26},
    {"ui_close", 17}, {"element_show", 6}, {"element_use", 22}, {"element_result", 21}, {"popup_show", 4},
    {"popup_redirect", 6}, {"res_downloadstart", 9}, {"res_downloadover", 8}, {"res_downloadfail", 8},
    {"res_read_fail", 8}, {"mail_check", 4}, {"mail_delete", 4}, {"mail_receive", 4}, {"video_show", 46},
    {"video_click", 49}, {"video_play", 47}, {"video_success", 54}, {"video_unable", 45}, {"video_noAds", 46},
    {"video_fail", 49}, {"insert_all", 16}, {"insert_nonet", 15}, {"insert_select", 16}, {"insert_show", 19},
    {"inters_click", 9}, {"insert_close", 10}, {"insert_show_level", 12}, {"tcp_delay", 7}, {"login_register", 6},
    {"login_bind", 5}, {"login_request", 8}, {"login_success", 5}, {"login_fail", 6}, {"login_enterfsm", 13},
    {"login_leavefsm", 6}, {"login_sdk", 7}, {"login_startserver", 6}, {"login_server", 9},
    {"login_startsyndata", 9}, {"login_SynDatachangeuser", 6}, {"login_focusupdate", 5}, {"login_focusupload", 5},
    {"login_synData_needUpdateData", 6}, {"login_syndata_needuploaddata", 6}, {"login_syndata_actionsuccess", 5},
    {"login_syndata_fsmsuccess", 5}, {"login_nethttperror", 6}, {"login_download_request", 5},
    {"login_download_success", 5}, {"login_download_fail", 5}, {"login_upload_request", 5},
    {"login_upload_success", 5}, {"login_upload_fail", 5}, {"user_level_update", 2}, {"login_userid_change", 4},
    {"vantor_error", 4}, {"vantor_save_userdata", 3}, {"login_ReportGameNetInfo", 8},
    {"vantor_online_config_params", 5},
};

TEST(CatalogueTest, RecordsAndTheirPropertyCountsInOrder) {
    const auto catalogue = Catalogue();
    ASSERT_EQ(catalogue.size(), 119u);
    ASSERT_EQ(kCounts.size(), 119u);
    for (size_t i = 0; i < catalogue.size(); ++i) {
        EXPECT_EQ(catalogue[i].record, kCounts[i].first) << i;
        EXPECT_EQ(catalogue[i].properties.size(), kCounts[i].second) << catalogue[i].record;
    }
    // The generated classes agree with the table.
    EXPECT_EQ(game_complete::PropertyCount, 75u);
    EXPECT_EQ(login_nethttperror::Properties().size(), 6u);
    EXPECT_STREQ(vantor_online_config_params::EventId, "vantor_online_config_params");
}

TEST(CatalogueTest, DeclarationOrderOfSampleRecords) {
    const std::map<std::string, std::vector<std::string>> samples = {
        {"login_nethttperror",
         {"_vr_screen_rate", "_vr_screen_rate_r", "login_uid", "login_errorcode", "user_level", "opengl_es_type"}},
        {"login_userid_change", {"_vr_screen_rate", "_vr_screen_rate_r", "login_uid", "login_lastuid"}},
        {"login_ReportGameNetInfo",
         {"result", "_vr_screen_rate", "_vr_screen_rate_r", "login_errormsg", "login_errorcode", "login_time",
          "login_nettype", "login_url"}},
        {"popup_redirect", {"result", "mode_name", "_vr_screen_rate", "_vr_screen_rate_r", "redirect_appid", "wxgamepro"}},
    };
    std::map<std::string, std::pair<std::string, std::string>> ends = {
        {"game_complete", {"_vr_mode_level", "_vr_mode3"}},
        {"game_start", {"_vr_mode_level", "_vr_mode3"}},
        {"item_get", {"_vr_mode_level", "item_source"}},
        {"start", {"_ad_id", "main_game_name"}},
        {"activity_fail", {"_ad_id", "use_type"}},
    };
    for (const auto& entry : Catalogue()) {
        const std::vector<std::string> names(entry.properties.begin(), entry.properties.end());
        if (auto it = samples.find(entry.record); it != samples.end()) {
            EXPECT_EQ(names, it->second) << entry.record;
        }
        if (auto it = ends.find(entry.record); it != ends.end()) {
            EXPECT_EQ(names.front(), it->second.first) << entry.record;
            EXPECT_EQ(names.back(), it->second.second) << entry.record;
        }
    }
    const auto& props = game_complete::Properties();
    EXPECT_STREQ(props[2].name, "mode_level");
    EXPECT_STREQ(props[3].name, "mode_name");
    EXPECT_STREQ(props[31].name, "_duration");
}

TEST(CatalogueTest, EveryPropertyNameHasOneKindAndEveryRecordTheScreenRates) {
    std::map<std::string, ReportPropertyKind> kinds;
    size_t ints = 0, texts = 0;
    for (const auto& v : Vocabulary()) {
        EXPECT_TRUE(kinds.emplace(v.name, v.kind).second) << v.name;
        (v.kind == ReportPropertyKind::Int ? ints : texts)++;
    }
    EXPECT_EQ(ints, 81u);
    EXPECT_EQ(texts, 85u);
    std::set<std::string> used;
    for (const auto& entry : Catalogue()) {
        std::set<std::string> own;
        for (const char* p : entry.properties) {
            EXPECT_TRUE(kinds.count(p)) << entry.record << "." << p;
            EXPECT_TRUE(own.insert(p).second) << entry.record << " declares " << p << " twice";
            EXPECT_STRNE(p, "game_name");
            used.insert(p);
        }
        EXPECT_TRUE(own.count("_vr_screen_rate") && own.count("_vr_screen_rate_r")) << entry.record;
    }
    EXPECT_EQ(used.size(), kinds.size());
    // The generated members take the vocabulary's kinds.
    static_assert(std::is_same_v<decltype(game_complete::mode_level), std::optional<int32_t>>);
    static_assert(std::is_same_v<decltype(game_complete::mode_name), std::string>);
    static_assert(std::is_same_v<decltype(vantor_error::vantor_errorid), std::optional<int32_t>>);
}

TEST(CatalogueTest, ForwarderKinds) {
    std::map<ForwardKind, size_t> counts;
    for (const auto& entry : Catalogue()) counts[entry.forward]++;
    EXPECT_EQ(counts[ForwardKind::Mode], 36u);
    EXPECT_EQ(counts[ForwardKind::Plain], 49u);
    EXPECT_EQ(counts[ForwardKind::Skin], 2u);
}

// ---- the record writer

TEST(RecordWriterTest, TheGameCompleteExample) {
    game_complete record;
    record.mode_level = 12;
    record.mode_name = "LevelModel";
    record._duration = 95;
    record.game_name = "PuzzleGame";
    EXPECT_EQ(record.ToJson(), R"({"mode_level":12,"mode_name":"LevelModel","_duration":95,"game_name":"PuzzleGame"})");
    EXPECT_EQ(record.GetEventKey(), "game_complete");
}

TEST(RecordWriterTest, EdgeCases) {
    login_nethttperror empty;
    EXPECT_EQ(empty.ToJson(), "");
    login_nethttperror one;
    one.login_uid = "u";
    EXPECT_EQ(one.ToJson(), R"({"login_uid":"u"})");
    login_nethttperror zero;
    zero.login_errorcode = 0;
    zero.user_level = -3;
    EXPECT_EQ(zero.ToJson(), R"({"login_errorcode":0,"user_level":-3})");
    // Every value written, none skipped, game_name last.
    login_nethttperror all;
    all._vr_screen_rate = "a";
    all._vr_screen_rate_r = "b";
    all.login_uid = "c";
    all.login_errorcode = 1;
    all.user_level = 2;
    all.opengl_es_type = "d";
    all.game_name = "g";
    EXPECT_EQ(all.ToJson(),
              R"({"_vr_screen_rate":"a","_vr_screen_rate_r":"b","login_uid":"c","login_errorcode":1,)"
              R"("user_level":2,"opengl_es_type":"d","game_name":"g"})");
    all.ClearProperties();
    EXPECT_EQ(all.ToJson(), R"({"game_name":"g"})");
    EXPECT_FALSE(all.login_errorcode);
    EXPECT_EQ(all.login_uid, "");
}

// A record of the writer's third kind, the optional bool.
class FlagRecord : public ReportRecord<FlagRecord> {
public:
    static constexpr const char* EventId = "flag_record";
    std::optional<bool> on;
    std::optional<int32_t> n;
    std::string t;
    static std::span<const ReportProperty<FlagRecord>> Properties() {
        static const std::array<ReportProperty<FlagRecord>, 3> table{
            {ReportProperty<FlagRecord>::Make("on", &FlagRecord::on), ReportProperty<FlagRecord>::Make("n", &FlagRecord::n),
             ReportProperty<FlagRecord>::Make("t", &FlagRecord::t)}};
        return table;
    }
};

TEST(RecordWriterTest, OptionalBoolsAndTheSecondWriter) {
    FlagRecord r;
    EXPECT_EQ(r.ToJson(), "");
    EXPECT_EQ(ReportHelper::ToNewReportJsonProperties(&r), "{}");
    EXPECT_EQ(ReportHelper::ToNewReportJsonProperties<FlagRecord>(nullptr), "");
    r.on = false;
    EXPECT_EQ(r.ToJson(), R"({"on":false})");
    EXPECT_EQ(ReportHelper::ToNewReportJsonProperties(&r), R"({"on":"False"})");
    r.on = true;
    r.n = 5;
    r.t = "x\"y";
    r.game_name = "G";
    EXPECT_EQ(r.ToJson(), R"({"on":true,"n":5,"t":"x\"y","game_name":"G"})");
    EXPECT_EQ(ReportHelper::ToNewReportJsonProperties(&r), R"({"on":"True","n":"5","t":"x\"y","game_name":"G"})");
    // A skipped last property leaves no comma behind.
    r.t.clear();
    r.game_name.clear();
    EXPECT_EQ(ReportHelper::ToNewReportJsonProperties(&r), R"({"on":"True","n":"5"})");
    r.ClearProperties();
    EXPECT_FALSE(r.on);
    EXPECT_FALSE(r.n);
}

TEST(RecordWriterTest, EscapesAlwaysGiveValidJson) {
    struct Case {
        const char* name;
        std::string in;
        std::string written;  // the value as written
        std::string back;     // the value read back
    };
    const std::string fffd = "\xEF\xBF\xBD";
    const Case cases[] = {
        {"plain", "abc 123", "\"abc 123\"", "abc 123"},
        {"quote", "a\"b", "\"a\\\"b\"", "a\"b"},
        {"backslash", "a\\b", "\"a\\\\b\"", "a\\b"},
        {"line break", "a\nb\r", "\"a\\nb\\r\"", "a\nb\r"},
        {"tab", "\tx", "\"\\tx\"", "\tx"},
        {"control", std::string("\x01\x1f\0", 3), "\"\\u0001\\u001f\\u0000\"", std::string("\x01\x1f\0", 3)},
        {"injected key", "x\",\"mode_level\":1,\"y\":\"", "\"x\\\",\\\"mode_level\\\":1,\\\"y\\\":\\\"\"",
         "x\",\"mode_level\":1,\"y\":\""},
        {"bad byte", "a\xFF" "b", "\"a" + fffd + "b\"", "a" + fffd + "b"},
        {"cut sequence", "\xE4\xB8", "\"" + fffd + fffd + "\"", fffd + fffd},
        {"overlong", "\xC0\xAF", "\"" + fffd + fffd + "\"", fffd + fffd},
        {"surrogate", "\xED\xA0\x80", "\"" + fffd + fffd + fffd + "\"", fffd + fffd + fffd},
        {"chinese", "上报：中文 😀", "\"上报：中文 😀\"", "上报：中文 😀"},
    };
    for (const Case& c : cases) {
        vantor_error record;
        record.vantor_errorid = 7;
        record.vantor_errormsg = c.in;
        record.game_name = "PuzzleGame";
        const std::string json = record.ToJson();
        EXPECT_EQ(json, "{\"vantor_errorid\":7,\"vantor_errormsg\":" + c.written + ",\"game_name\":\"PuzzleGame\"}")
            << c.name;
        ordered tree;
        ASSERT_NO_THROW(tree = ordered::parse(json)) << c.name;
        ASSERT_EQ(tree.size(), 3u) << c.name;
        EXPECT_EQ(tree.begin().key(), "vantor_errorid") << c.name;
        EXPECT_EQ(tree["vantor_errormsg"].get<std::string>(), c.back) << c.name;
        // The second writer escapes the same way.
        ordered second;
        ASSERT_NO_THROW(second = ordered::parse(ReportHelper::ToNewReportJsonProperties(&record))) << c.name;
        EXPECT_EQ(second["vantor_errormsg"].get<std::string>(), c.back) << c.name;
        EXPECT_EQ(second["vantor_errorid"].get<std::string>(), "7") << c.name;
    }
}

TEST(RecordWriterTest, AWarmWriteAllocatesOnlyItsResult) {
    game_complete record;
    record.mode_level = 12;
    record.mode_name = "LevelModel";
    record._duration = 95;
    record.game_name = "PuzzleGame\n";
    const std::string first = record.ToJson();
    TestSupport::AllocationCounter counter;
    const std::string again = record.ToJson();
    EXPECT_EQ(counter.count(), 1u);
    EXPECT_EQ(again, first);
}

}  // namespace
