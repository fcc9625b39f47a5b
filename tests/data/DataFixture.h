#pragma once
// A fresh engine, settings, user store, data-model pool and report log for the
// data tests; the running game is "PuzzleGame".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads_analytics/ReportManager.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "core/settings/GamePath.h"
#include "data/models/DataManagerPool.h"
#include "data/models/ModelRegister.h"
#include "data/sync/GameDataVersionMgr.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "net/HttpManager.h"
#include "net/ILoginProcedure.h"
#include "platform/Log.h"
#include "sdk/AppUserManager.h"
#include "sdk/SDKToolManager.h"
#include "serialization/files/FileManager.h"
#include "tests/support/TestSupport.h"

class DataTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetAll();
        // The tests' own key for model files.
        GameFramework::FrameworkSettings::Set(GameFramework::GameConst::GameDataKeySetting, "dataKeyT");
        GameFramework::AppSetting::SetMineGameName("PuzzleGame");
        GameFramework::GamePath::Instance().FindMineGamePath();
        if (!GameFramework::CLog::IsShowLog()) GameFramework::CLog::SetIsShowLog(true);
    }
    void TearDown() override {
        ResetAll();
        EngineTest::TearDown();
    }
    static void ResetAll() {
        using namespace GameFramework;
        GameFrameEntry::ResetForTest();
        MsgDispatcher::ClearEvent();
        AppSetting::Reset();
        FrameworkSettings::Reset();
        GamePath::ResetForTests();
        UserDataPrefs::ResetForTests();
        Tools::FileManager::ResetForTests();
        GlobalData::ResetForTests();
        DataManagerPool::ResetForTests();
        ModelRegister::ClearForTests();
        GameDataVersionMgr::ResetForTests();
        ILoginProcedure::accountType = AccountType::None;
        ILoginProcedure::IsLoginInvalid = false;
        AppUserManager::Instance()->LoginProcedure = nullptr;
        ReportManager::Instance()->SentClientErrors.clear();
        ReportManager::Instance()->SentJsonEvents.clear();
        SDKToolManager::Instance()->IsDebugVer = true;
        SDKToolManager::Instance()->DaysByFirstLaunch = 0;
        HttpManager::Instance()->RefusedUploads.clear();
        HttpManager::Instance()->RefusedDataRequests.clear();
    }
    // Log lines (texts after the "[time-frame]" head) of one level.
    std::vector<std::string> Lines(Engine::LogType type) const {
        std::vector<std::string> out;
        for (const std::string& line : log_.Lines(type)) out.push_back(Body(line));
        return out;
    }
    // Lines of any level that end with the text.
    size_t CountEnding(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : log_.Lines())
            if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0) ++n;
        return n;
    }
    static std::string Body(const std::string& line) {
        const size_t close = line.find(']');
        return line.rfind('[', 0) == 0 && close != std::string::npos ? line.substr(close + 1) : line;
    }
    std::string userDataFile() const { return GameFramework::UserDataPrefs::FilePath(); }

    Engine::LogCapture log_;
};
