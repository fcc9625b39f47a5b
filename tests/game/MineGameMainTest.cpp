// The entry's hand-overs of the game's tables, read from the game's packed config
// bundle: the texts to the language module (the five shipped languages only), the
// sounds to the audio manager (volume in percent as a fraction), the effects to the
// effect module, and the video-button rows to the video-button table, in table order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_analytics/VideoBtnManager.h"
#include "game/MineGameMain.h"
#include "media/audio/AudioManager.h"
#include "media/effect/EffectModule.h"
#include "tests/game/config/ConfigFixture.h"
#include "ui/lang/LangModule.h"

namespace GameTests {
namespace {

// Each test fills the ConfigMgr singleton through Read, calls one hand-over, and compares what the
// receiver now holds with the rows that were read. The hand-overs take their rows from that
// singleton, so Read has to come first. The language and effect modules are fetched from
// GameFrameEntry and given Init before their table arrives, while the audio and video-button
// tables are reached through their classes directly. Rows come from the fixture's packed bundle,
// or from a MemoryBundle where a test needs values of its own.
class MineGameMainHandOverTest : public ConfigFixture {};

TEST_F(MineGameMainHandOverTest, TextsInTheFiveLanguagesOnly) {
    ConfigMgr& mgr = Read(bundle);
    auto lang = GameFrameEntry::GetModule<LangModule>();
    lang->Init({});
    MineGameMain::InitLanguageTable();
    EXPECT_TRUE(lang->isLangDataLoaded());
    struct Case {
        ELangType lang;
        // A pointer to member, so one loop can pair each language with its own column of the row.
        std::string LanguageConfig::*column;
    };
    const std::vector<Case> cases = {{ELangType::ZH_CN, &LanguageConfig::zh_cn},
                                     {ELangType::ZH_TW, &LanguageConfig::zh_tw},
                                     {ELangType::EN, &LanguageConfig::en},
                                     {ELangType::JA, &LanguageConfig::ja},
                                     {ELangType::KO, &LanguageConfig::ko}};
    // With no rows the loop below would pass without checking anything.
    ASSERT_FALSE(mgr.dicLanguage.empty());
    for (const auto& [key, row] : mgr.dicLanguage) {
        for (const Case& c : cases) EXPECT_EQ(lang->Get(row.id, c.lang), row.*c.column) << row.id;
        // Read after the Get calls, because the check takes this to be the entry they looked up
        // last, the one of row.id.
        const LangData* data = lang->lastLangData();
        ASSERT_NE(data, nullptr);
        // Starting at 5 relies on the shipped languages holding the indices 0 to 4.
        for (int l = 5; l < kLangCount; ++l) EXPECT_EQ(data->Text(l), "") << row.id << " " << l;
    }
    // The doubled backslash means the stored text holds a backslash and an n, two characters; the
    // hand-over does not turn them into a line break.
    EXPECT_EQ(lang->Get("Level.Win", ELangType::EN), "Level complete!\\nTap to continue");
}

TEST_F(MineGameMainHandOverTest, SoundsWithTheirVolumeAsAFraction) {
    // The game's own rows, and a row of 35 percent among rows of the test's.
    struct Case {
        int id;
        int vol;
        float expected;
    };
    // 0 and 100 are the ends of the percent range; 35 and 50 must keep their fraction, which an
    // integer division would cut to 0.
    const std::vector<Case> cases = {{7, 35, 0.35f}, {8, 0, 0.0f}, {9, 100, 1.0f}, {10, 50, 0.5f}};
    std::string text = "[";
    for (const Case& c : cases) {
        // The text already holds "[", so a length above 1 means a row was written and a comma is
        // due.
        if (text.size() > 1) text += ",";
        text += R"({"id":)" + std::to_string(c.id) + R"(,"VoiceType":2,"Atype":1,"Ptype":1,"StartTime":1,"EndTime":4,"Vol":)" +
                std::to_string(c.vol) + R"(,"ResPath":"Audio/Sfx/S)" + std::to_string(c.id) + R"(.wav"})";
    }
    // The closing bracket is added only here; the bundle holds no table but this one.
    Read(MemoryBundle({{"AudioConfig", text + "]"}}));
    MineGameMain::InitAudioTable();
    AudioManager& audio = AudioManager::Instance();
    EXPECT_EQ(audio.rowCount(), cases.size());
    for (const Case& c : cases) {
        AudioManager::RowPtr row = audio.GetAudioData(c.id);
        ASSERT_TRUE(row) << c.id;
        EXPECT_FLOAT_EQ(row->Vol, c.expected) << c.id;
        EXPECT_EQ(row->VoiceType, VoiceType::Sound);
        EXPECT_EQ(row->Atype, 1);
        EXPECT_EQ(row->Ptype, 1);
        EXPECT_EQ(row->StartTime, 1);
        EXPECT_EQ(row->EndTime, 4);
        EXPECT_EQ(row->ResPath, "Audio/Sfx/S" + std::to_string(c.id) + ".wav");
    }
}

TEST_F(MineGameMainHandOverTest, TheGamesSoundsAndEffects) {
    ConfigMgr& mgr = Read(bundle);
    MineGameMain::InitAudioTable();
    AudioManager& audio = AudioManager::Instance();
    // Equal counts, together with every id being found below, rule out both lost and extra rows.
    ASSERT_EQ(audio.rowCount(), mgr.dicAudio.size());
    for (const auto& [key, row] : mgr.dicAudio) {
        AudioManager::RowPtr got = audio.GetAudioData(row.id);
        ASSERT_TRUE(got) << row.id;
        EXPECT_EQ(static_cast<int>(got->VoiceType), row.VoiceType);
        EXPECT_FLOAT_EQ(got->Vol, static_cast<float>(row.Vol) / 100.0f);
        EXPECT_EQ(got->ResPath, row.ResPath);
    }
    // A fixed number beside the loop, whose expected values are computed from the same rows.
    EXPECT_FLOAT_EQ(audio.GetAudioData(101)->Vol, 0.35f);  // the music

    auto effects = GameFrameEntry::GetModule<EffectModule>();
    effects->Init({});
    MineGameMain::InitEffectTable();
    EXPECT_TRUE(effects->IsTableReady());
    ASSERT_EQ(effects->Table().size(), mgr.dicEffect.size());
    for (const auto& [key, row] : mgr.dicEffect) {
        const EffectData* got = effects->GetEffectDataById(row.id);
        ASSERT_NE(got, nullptr) << row.id;
        EXPECT_EQ(got->type, row.type);
        EXPECT_EQ(got->res, row.res);
        EXPECT_EQ(got->duration, row.duration);
    }
}

TEST_F(MineGameMainHandOverTest, VideoButtonsInTableOrder) {
    // Ids out of order and a repeated id: the table keeps the reader's order and
    // the first row of the id.
    Engine::LogCapture log;
    ConfigMgr& mgr = Read(MemoryBundle({{"VideoBtnConfig", R"([
        {"id":5,"VideFlag":2,"showType":1,"AudioId":1001,"ReportLable":"five"},
        {"id":2,"VideFlag":0,"showType":0,"AudioId":-1,"ReportLable":"two"},
        {"id":9,"VideFlag":1,"showType":3,"AudioId":7,"ReportLable":"nine"},
        {"id":2,"VideFlag":1,"showType":1,"AudioId":1,"ReportLable":"again"}])"}}));
    // The second row with id 2 is reported once and dropped.
    EXPECT_EQ(log.Count("表[VideoBtnConfig]中有相同键(2)"), 1u);
    // Invalidated first, so that IsLoaded below speaks for InitChanelData alone.
    VideoBtnManager::InvalidateVideoBtnData();
    mgr.InitChanelData();
    EXPECT_TRUE(VideoBtnManager::IsLoaded());
    struct Expected {
        int id;
        VideFlag flag;
        int showType;
        int audioId;
        const char* label;
    };
    // The flag numbers count from 0 and the names from 1, so 2 in the table is Flag3. Id 2 keeps
    // "two", not "again".
    const std::vector<Expected> expected = {{5, VideFlag::Flag3, 1, 1001, "five"},
                                            {2, VideFlag::Flag1, 0, -1, "two"},
                                            {9, VideFlag::Flag2, 3, 7, "nine"}};
    const auto& table = VideoBtnManager::Table();
    // Must stop the test on a mismatch, since the loop indexes expected once per table row.
    ASSERT_EQ(table.size(), expected.size());
    size_t i = 0;
    for (const auto& [id, row] : table) {
        const Expected& e = expected[i++];
        EXPECT_EQ(id, e.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->id, e.id);
        EXPECT_EQ(row->VideFlag, e.flag);
        EXPECT_EQ(static_cast<int>(row->showType), e.showType);
        EXPECT_EQ(row->AudioId, e.audioId);
        EXPECT_EQ(row->ReportLable, e.label);
        // The test's rows leave out both parameters, which then arrive as empty strings.
        EXPECT_EQ(row->Video_param1, "");
        EXPECT_EQ(row->Video_param2, "");
    }

    // The game's own rows replace them.
    ConfigMgr::ResetForTests();
    // Initialize reads only once, so without the reset above this would still return the test's
    // three rows.
    ConfigMgr& game = Read(bundle);
    // No invalidation this time: the hand-over itself has to replace a table that is already
    // loaded.
    game.InitChanelData();
    ASSERT_EQ(VideoBtnManager::Table().size(), game.dicVideoBtn.size());
    EXPECT_NE(VideoBtnManager::Table().Find(1), nullptr);
}

}  // namespace
}  // namespace GameTests
