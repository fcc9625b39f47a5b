#pragma once
#include <string>

#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GamePath.h"
#include "core/settings/KeywordEncryption.h"
#include "data/userdata/GlobalData.h"
#include "data/userdata/UserDataPrefs.h"
#include "platform/Log.h"
#include "tests/support/FrameworkTest.h"

// The framework fixture with an empty user store (no file read).
class SettingsTest : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        // An empty user store (no file read), so that the login id can be set.
        GameFramework::UserDataPrefs::ResetForTests(true);
    }
};
