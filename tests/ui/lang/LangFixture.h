#pragma once
// The language tests' fixture: the SDK bridge on the stand-in Android library (its
// locale answers scripted), every log channel on, and a module initialised.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "platform/AndroidLibrary.h"
#include "platform/Log.h"
#include "sdk/SdkBridge.h"
#include "tests/support/FrameworkTest.h"
#include "ui/lang/LangModule.h"

namespace LangTest {

using namespace GameFramework;

class LangFixture : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        SdkBridge::ResetForTests();
        SdkBridge::Register();
        AppSetting::IsIgnoreSDK = false;
        AppSetting::SetEPlatformType(EReleasePlatform::RPAndroid);
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
        CLog::ActiveLogTag(static_cast<LogTAG>(-1));
        module = GameFrameEntry::GetModule<LangModule>();
        module->Init({});
    }
    static void Locale(int code, int system = 1) {
        Engine::AndroidLibrary::Answer("getLocaleLanguageCode", int32_t{code});
        Engine::AndroidLibrary::Answer("getSystemLanguage", int32_t{system});
    }
    // A text row of the five languages the game fills.
    static std::unique_ptr<LangData> Row(const std::string& id, const std::vector<std::string>& texts) {
        auto row = std::make_unique<LangData>();
        row->id = id;
        for (size_t i = 0; i < texts.size(); ++i) row->Text(static_cast<int>(i)) = texts[i];
        return row;
    }
    std::vector<std::string> Errors() const { return TestSupport::Bodies(log.Lines(Engine::LogType::Error)); }

    std::shared_ptr<LangModule> module;
    Engine::LogCapture log;
};

}  // namespace LangTest
