/*
 * Checks where framework settings come from: the packaged JSON file, overridden by environment
 * variables, with empty values and logged errors when the file is absent or broken. Tests that
 * swap the file reset the settings so that it is loaded again.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/settings/GameConst.h"
#include "tests/core/settings/SettingsFixture.h"

using namespace GameFramework;

TEST_F(SettingsTest, CipherKeysComeFromThePackagedSettingsFile) {
    Engine::LogCapture log;
    // Only the lengths are compared, which keeps the key values out of the test.
    EXPECT_EQ(GameConst::FileKey().size(), 8u);
    EXPECT_EQ(GameConst::GameDataKey().size(), 6u);
    EXPECT_EQ(GameConst::DefaultConfigKey().size(), 10u);
    // Values never reach the log.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.find(GameConst::FileKey()), std::string::npos);
    }
}

TEST_F(SettingsTest, EnvironmentOverridesAValue) {
    // The variable name is GF_ plus the setting name in capitals, with the dot turned into an
    // underscore.
    EXPECT_EQ(FrameworkSettings::EnvironmentName("GameConst.FileKey"), "GF_GAMECONST_FILEKEY");
    ::setenv("GF_GAMECONST_GAMEDATAKEY", "override", 1);
    EXPECT_EQ(GameConst::GameDataKey(), "override");
    ::unsetenv("GF_GAMECONST_GAMEDATAKEY");
    // The packaged value is back without a reset, so an override is not remembered.
    EXPECT_EQ(GameConst::GameDataKey().size(), 6u);
}

TEST_F(SettingsTest, MissingOrBrokenFileGivesEmptyValuesAndOneErrorPerKey) {
    // The cast lets the braced list deduce const char* for all three items; null stands for no
    // file.
    for (const char* content : {static_cast<const char*>(nullptr), "[1,2]", "{broken"}) {
        FrameworkSettings::ResetForTests();
        const std::string path = dataDir() + "/FrameworkSettings.json";
        std::filesystem::remove(path);
        if (content) TestSupport::WriteFile(path, content);
        Engine::LogCapture log;
        EXPECT_EQ(GameConst::FileKey(), "");
        EXPECT_EQ(GameConst::FileKey(), "");
        // One line for the file, one for the key, none for the second read.
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), 2u);
        EXPECT_EQ(log.Count("Framework setting has no value: GameConst.FileKey"), 1u);
    }
}

TEST_F(SettingsTest, AByteOrderMarkBeforeTheSettingsIsNoContent) {
    FrameworkSettings::ResetForTests();
    // The escape for the last mark byte ends at the brace, which is not a hex digit, so the JSON
    // starts intact behind the three bytes.
    TestSupport::WriteFile(dataDir() + "/FrameworkSettings.json", "\xEF\xBB\xBF{\"GameConst.FileKey\":\"bomKey12\"}");
    Engine::LogCapture log;
    EXPECT_TRUE(FrameworkSettings::Load());
    EXPECT_EQ(GameConst::FileKey(), "bomKey12");
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
}
