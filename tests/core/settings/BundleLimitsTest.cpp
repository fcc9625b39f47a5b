/*
 * Checks that BundleLimits::Install carries byte and entry limits from the framework settings into
 * the zip reader and the audio code. Each test prepares the settings, calls Install and reads the
 * limits back from the engine. A malformed value falls back to the engine's default with an error
 * line, whereas a missing one does so silently.
 */
#include "core/settings/BundleLimits.h"

#include <gtest/gtest.h>

#include "platform/AudioClip.h"
#include "platform/ZipArchive.h"
#include "tests/core/settings/SettingsFixture.h"

using namespace GameFramework;

namespace {
class BundleLimitsTest : public SettingsTest {
protected:
    // The limits belong to the engine and not to a test, so they go back to their defaults here; a
    // limit of 1 byte left behind would break later users of archives or clips.
    void TearDown() override {
        Engine::Zip::SetLimits({});
        Engine::SetAudioLimits({});
        SettingsTest::TearDown();
    }
};
}  // namespace

TEST_F(BundleLimitsTest, ThePackagedSettingsHoldTheDefaults) {
    // Starts from limits of 1, so the defaults found below can only have been written by Install.
    Engine::Zip::SetLimits({.maxEntryBytes = 1, .maxBundleBytes = 1, .maxEntries = 1});
    Engine::SetAudioLimits({.maxClipBytes = 1});
    Engine::LogCapture log;
    BundleLimits::Install();
    // 600 seconds x 48,000 samples x 2 channels x 4 bytes = 230,400,000.
    EXPECT_EQ(Engine::GetAudioLimits().maxClipBytes, 230400000u) << "ten minutes of 48 kHz stereo";
    EXPECT_EQ(Engine::GetAudioLimits().maxClipBytes, Engine::AudioLimits{}.maxClipBytes);
    EXPECT_EQ(Engine::Zip::GetLimits().maxEntryBytes, Engine::Zip::Limits{}.maxEntryBytes);
    EXPECT_EQ(Engine::Zip::GetLimits().maxBundleBytes, Engine::Zip::Limits{}.maxBundleBytes);
    EXPECT_EQ(Engine::Zip::GetLimits().maxEntries, 65536u);
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
}

TEST_F(BundleLimitsTest, TheEntryCountIsASettingToo) {
    FrameworkSettings::Set(BundleLimits::MaxEntriesSetting, "3");
    BundleLimits::Install();
    EXPECT_EQ(Engine::Zip::GetLimits().maxEntries, 3u);
    // Zero is refused like any malformed number and does not mean "unlimited" or "no entries".
    FrameworkSettings::Set(BundleLimits::MaxEntriesSetting, "0");
    Engine::LogCapture log;
    BundleLimits::Install();
    EXPECT_EQ(Engine::Zip::GetLimits().maxEntries, 65536u);
    EXPECT_EQ(log.Lines(Engine::LogType::Error),
              std::vector<std::string>{std::string("Framework setting is no byte count: ") + BundleLimits::MaxEntriesSetting});
}

// A byte count, or the default with one error line naming the setting (never its
// value), once per value.
TEST_F(BundleLimitsTest, AByteCountOrTheDefaultWithAnErrorLine) {
    const uint64_t fallback = Engine::Zip::Limits{}.maxEntryBytes;
    const struct {
        const char* text;
        uint64_t expected;
        size_t errors;
    } cases[] = {
        {"1000", 1000, 0},
        {"18446744073709551615", UINT64_MAX, 0},
        {"", fallback, 1},
        {"0", fallback, 1},
        {"-5", fallback, 1},
        {"64MB", fallback, 1},
        {" 1000", fallback, 1},
        {"18446744073709551616", fallback, 1},
    };
    for (const auto& c : cases) {
        FrameworkSettings::Set(BundleLimits::MaxEntryBytesSetting, c.text);
        Engine::LogCapture log;
        BundleLimits::Install();
        // The second Install meets the same bad value and must stay silent, so the expected count
        // remains 1. The next case brings a new value and gets its own line.
        BundleLimits::Install();
        EXPECT_EQ(Engine::Zip::GetLimits().maxEntryBytes, c.expected) << "[" << c.text << "]";
        const auto errors = log.Lines(Engine::LogType::Error);
        ASSERT_EQ(errors.size(), c.errors) << "[" << c.text << "]";
        if (c.errors) {
            EXPECT_EQ(errors[0], std::string("Framework setting is no byte count: ") + BundleLimits::MaxEntryBytesSetting);
        }
    }
}

TEST_F(BundleLimitsTest, TheClipSizeIsASettingToo) {
    FrameworkSettings::Set(BundleLimits::MaxClipBytesSetting, "4096");
    BundleLimits::Install();
    EXPECT_EQ(Engine::GetAudioLimits().maxClipBytes, 4096u);
    FrameworkSettings::Set(BundleLimits::MaxClipBytesSetting, "4 KiB");
    Engine::LogCapture log;
    BundleLimits::Install();
    EXPECT_EQ(Engine::GetAudioLimits().maxClipBytes, Engine::AudioLimits{}.maxClipBytes);
    EXPECT_EQ(log.Lines(Engine::LogType::Error),
              std::vector<std::string>{std::string("Framework setting is no byte count: ") +
                                       BundleLimits::MaxClipBytesSetting});
}

TEST_F(BundleLimitsTest, AMissingSettingKeepsTheDefaultQuietly) {
    const std::string path = dataDir() + "/FrameworkSettings.json";
    TestSupport::WriteFile(path, R"({"Bundle.MaxBundleBytes":"4096"})");
    // Comes after the file is written, so that Install loads the new content and not values
    // remembered from before.
    FrameworkSettings::ResetForTests();
    Engine::LogCapture log;
    BundleLimits::Install();
    EXPECT_EQ(Engine::Zip::GetLimits().maxEntryBytes, Engine::Zip::Limits{}.maxEntryBytes);
    EXPECT_EQ(Engine::Zip::GetLimits().maxBundleBytes, 4096u);
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty());
}
