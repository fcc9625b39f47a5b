// The framework's own texts.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/GameFrameWorkLang.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

class GameFrameWorkLangTest : public TestSupport::FrameworkTest {};

TEST_F(GameFrameWorkLangTest, TextsByKey) {
    // In this source "\\n" is two characters, a backslash and an n, and Get returns them as one
    // real line break. A backslash before another letter or at the end of the text stays as it is.
    GameFrameWorkLang::SetTexts({{"Sdk_NoAdsTips", "暂无视频\\n请稍后"}, {"plain", "a\\b"}, {"end", "x\\"}});
    struct Case {
        const char* key;
        const char* text;
    };
    for (const Case c : {Case{"Sdk_NoAdsTips", "暂无视频\n请稍后"}, Case{"plain", "a\\b"}, Case{"end", "x\\"},
                         Case{"missing", "missing"}, Case{"", ""}})
        EXPECT_EQ(GameFrameWorkLang::Get(c.key), c.text) << c.key;
    // The reset drops the texts, so the key comes back.
    GameFrameWorkLang::ResetForTests();
    EXPECT_EQ(GameFrameWorkLang::Get("Sdk_NoAdsTips"), "Sdk_NoAdsTips");
    EXPECT_TRUE(LangModule::IsChinaPhone);
}

}  // namespace
