#pragma once
#include <string>

#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GamePath.h"
#include "core/settings/KeywordEncryption.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/Log.h"
#include "tests/support/TestSupport.h"

// A fresh engine plus the framework's static settings back at their start values.
class SettingsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameFramework::AppSetting::ResetForTests();
        GameFramework::GamePath::ResetForTests();
        GameFramework::FrameworkSettings::ResetForTests();
        GameFramework::KeywordEncryption::KeywordTable.clear();
        // An empty user store (no file read), so that the login id can be set.
        GameFramework::UserDataPrefs::ResetForTests(true);
    }
    void TearDown() override {
        GameFramework::UserDataPrefs::ResetForTests();
        GameFramework::AppSetting::ResetForTests();
        GameFramework::GamePath::ResetForTests();
        GameFramework::KeywordEncryption::KeywordTable.clear();
        EngineTest::TearDown();
    }
    // Texts of the captured lines after the "[time-frame]" head, or whole when none.
    static std::string Body(const std::string& line) {
        const size_t close = line.find(']');
        return line.rfind("[", 0) == 0 && close != std::string::npos ? line.substr(close + 1) : line;
    }
};
