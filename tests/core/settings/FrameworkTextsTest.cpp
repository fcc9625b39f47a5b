// The framework texts' hook, and the lifecycle object's test-domain table request.
#include <gtest/gtest.h>

#include <string>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/settings/FrameworkTexts.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

class FrameworkTextsTest : public TestSupport::FrameworkTest {};

TEST_F(FrameworkTextsTest, TextsComeFromTheInstalledQuery) {
    TestSupport::WithoutHook keep(FrameworkTexts::Query);
    EXPECT_EQ(FrameworkTexts::Get("Sdk_NoAdsTips"), "Sdk_NoAdsTips");  // no query: the key
    FrameworkTexts::Query = [](const std::string& key) { return key == "k" ? std::string("text") : key; };
    EXPECT_EQ(FrameworkTexts::Get("k"), "text");
    EXPECT_EQ(FrameworkTexts::Get("other"), "other");
    FrameworkTexts::IsChinaPhone = false;
    FrameworkTexts::ResetForTests();
    EXPECT_TRUE(FrameworkTexts::IsChinaPhone);
}

TEST_F(FrameworkTextsTest, DomainTableRequestGoesToTheInstalledLoader) {
    GameFrameWorkQorv::LoadDomainTable();  // no loader: only counted
    EXPECT_EQ(GameFrameWorkQorv::DomainTableRequests, 1);
    EXPECT_EQ(GameFrameWorkQorv::GetDomainValue("g", 2, "b"), "");
    int loads = 0;
    TestSupport::WithoutHook keepLoader(GameFrameWorkQorv::DomainTableLoader);
    TestSupport::WithoutHook keepQuery(GameFrameWorkQorv::DomainValueQuery);
    GameFrameWorkQorv::DomainTableLoader = [&] { ++loads; };
    GameFrameWorkQorv::DomainValueQuery = [](const std::string& group, int dType, const std::string& bucket) {
        return group + std::to_string(dType) + bucket;
    };
    GameFrameWorkQorv::LoadDomainTable();
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(GameFrameWorkQorv::GetDomainValue("g", 2, "b"), "g2b");
}

}  // namespace
