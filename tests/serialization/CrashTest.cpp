// A process killed while it saves a model file leaves the old or the new text,
// never a torn one.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "ads_analytics/ReportManager.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "core/settings/GamePath.h"
#include "serialization/files/FileCryptoHelper.h"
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
    }
};

TEST_F(CrashSafety, KilledSaverLeavesAWholeText) {
    ASSERT_TRUE(FileCryptoHelper::SaveModelFile("Crash", TextOf(0), false));
    std::mt19937 rng(20240601);
    std::uniform_int_distribution<int> waitUs(0, 4000);
    int generation = 1;
    constexpr int kKills = 220;
    for (int kill = 0; kill < kKills; ++kill) {
        const int start = generation;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            for (int g = start;; ++g) FileCryptoHelper::SaveModelFile("Crash", TextOf(g), false);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(waitUs(rng)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string text = FileCryptoHelper::ReadModelFile("Crash", false);
        ASSERT_TRUE(IsWhole(text)) << "kill " << kill << ": torn text of " << text.size() << " bytes";
        generation = std::stoi(text.substr(4, text.find(';') - 4)) + 1;
        EXPECT_GE(generation, start) << "an older text came back";
    }
    EXPECT_TRUE(reports.clientErrors.empty());
}

}  // namespace
