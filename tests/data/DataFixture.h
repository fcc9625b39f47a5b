#pragma once
// The data tests' fixture: the framework fixture with the tests' own key for
// model files and the running game "PuzzleGame".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "core/settings/GamePath.h"
#include "data/login/ILoginProcedure.h"
#include "data/models/DataManagerPool.h"
#include "data/models/ModelRegister.h"
#include "data/sync/GameDataVersionMgr.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/Log.h"
#include "sdk/AppUserManager.h"
#include "serialization/files/FileManager.h"
#include "tests/support/FrameworkTest.h"

class DataTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // The tests' own key for model files.
        GameFramework::FrameworkSettings::Set(GameFramework::GameConst::GameDataKeySetting, "dataKeyT");
        GameFramework::AppSetting::SetMineGameName("PuzzleGame");
        GameFramework::GamePath::Instance().FindMineGamePath();
        if (!GameFramework::CLog::IsShowLog()) GameFramework::CLog::SetIsShowLog(true);
        StartSdkLayer();
    }
    // Log lines (texts after the "[time-frame]" head) of one level.
    std::vector<std::string> Lines(Engine::LogType type) const {
        return TestSupport::Bodies(log_.Lines(type));
    }
    // Lines of any level that end with the text.
    size_t CountEnding(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : log_.Lines())
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) ++n;
        return n;
    }
    std::string userDataFile() const { return GameFramework::UserDataPrefs::FilePath(); }

    Engine::LogCapture log_;
};
