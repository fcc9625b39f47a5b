// A process killed while it saves a model file or a plain file leaves the old or
// the new text, never a torn one.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads_analytics/ReportManager.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "core/settings/GamePath.h"
#include "serialization/files/FileCryptoHelper.h"
#include "serialization/files/FileManager.h"
#include "tests/support/FileFaults.h"
#include "tests/support/FrameworkTest.h"

using namespace GameFramework;

namespace {

// Generation g's text: its number and a body whose length and content depend on g.
std::string TextOf(int g) {
    std::string body(static_cast<size_t>(2000 + (g * 7919) % 30000), static_cast<char>('a' + g % 26));
    return "gen=" + std::to_string(g) + ";" + body + ";end";
}

bool IsWhole(const std::string& text) {
    if (text.rfind("gen=", 0) != 0) return false;
    const size_t semi = text.find(';');
    if (semi == std::string::npos) return false;
    const int g = std::stoi(text.substr(4, semi - 4));
    return text == TextOf(g);
}

class CrashSafety : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        FrameworkSettings::Set(GameConst::GameDataKeySetting, "crashKey");
        GamePath::Instance().FindMineGamePath();
        StartSdkLayer();
    }
};

// Kills a saver of `save` 220 times; after each kill `read` must give a whole
// text of a generation not older than the one the saver started from, and no
// client error is reported.
void KillAndCheck(const TestSupport::RecordingReports& reports, const std::function<void(int)>& save,
                  const std::function<std::string()>& read) {
    save(0);
    int start = 1;
    TestSupport::KillWhileSaving(220, 20240601, 4000, 1, save, [&](int kill) {
        const std::string text = read();
        if (!IsWhole(text)) {
            ADD_FAILURE() << "kill " << kill << ": torn text of " << text.size() << " bytes";
            return -1;
        }
        const int next = std::stoi(text.substr(4, text.find(';') - 4)) + 1;
        EXPECT_GE(next, start) << "an older text came back";
        start = next;
        return next;
    });
    EXPECT_TRUE(reports.ClientErrors().empty());
}

TEST_F(CrashSafety, KilledModelSaverLeavesAWholeText) {
    // Killed mid-loop: the parent reads back what reached the disk.
    KillAndCheck(reports, [](int g) { (void)FileCryptoHelper::SaveModelFile("Crash", TextOf(g), false); },
                 [] { return FileCryptoHelper::ReadModelFile("Crash", false); });
}

TEST_F(CrashSafety, KilledPlainSaverLeavesAWholeText) {
    const std::string path = GamePath::Instance().UserDataPath() + "Plain.txt";
    const std::string bytesPath = GamePath::Instance().UserDataPath() + "Plain.bin";
    Tools::FileManager& fm = Tools::FileManager::Instance();
    KillAndCheck(reports, [&](int g) { (void)fm.SaveFile(path, TextOf(g), true); }, [&] { return fm.ReadFileText(path, true); });
    KillAndCheck(reports, 
        [&](int g) {
            const std::string t = TextOf(g);
            (void)Tools::FileManager::SaveFileBytes(bytesPath, std::vector<uint8_t>(t.begin(), t.end()));
        },
        [&] { return fm.ReadFileText(bytesPath, true); });
}

}  // namespace
