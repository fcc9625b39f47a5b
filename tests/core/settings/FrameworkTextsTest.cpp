// The framework texts' hook for the folders below the UI.
#include <gtest/gtest.h>

#include <string>

#include "core/settings/FrameworkTexts.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

class FrameworkTextsTest : public TestSupport::FrameworkTest {};

TEST_F(FrameworkTextsTest, TextsComeFromTheInstalledQuery) {
    // Empties the hook for now and puts the installed one back at the end of the scope, so the
    // lambda set below does not reach later tests.
    TestSupport::WithoutHook keep(FrameworkTexts::Query);
    EXPECT_EQ(FrameworkTexts::Get("Sdk_NoAdsTips"), "Sdk_NoAdsTips");  // no query: the key
    FrameworkTexts::Query = [](const std::string& key) { return key == "k" ? std::string("text") : key; };
    EXPECT_EQ(FrameworkTexts::Get("k"), "text");
    EXPECT_EQ(FrameworkTexts::Get("other"), "other");
    // Changed away from its default first, so that the check after the reset cannot pass by
    // finding it untouched.
    FrameworkTexts::IsChinaPhone = false;
    FrameworkTexts::ResetForTests();
    EXPECT_TRUE(FrameworkTexts::IsChinaPhone);
}

}  // namespace
