#pragma once
// The fixture of the SDK cache's users: the game "PuzzleGame" with its data folder
// found, and every log tag shown.
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/GamePath.h"
#include "tests/support/FrameworkTest.h"

namespace SdkCacheTests {

class CacheFixture : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        GameFramework::AppSetting::SetMineGameName("PuzzleGame");
        GameFramework::GamePath::Instance().FindMineGamePath();
        if (!GameFramework::CLog::IsShowLog()) GameFramework::CLog::SetIsShowLog(true);
        GameFramework::CLog::ActiveLogTag(static_cast<GameFramework::LogTAG>(-1));
    }
};

}  // namespace SdkCacheTests
