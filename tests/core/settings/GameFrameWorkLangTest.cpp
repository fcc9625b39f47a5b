// The framework's own texts, and the lifecycle object's test-domain table request.
#include <gtest/gtest.h>

#include <string>

#include "core/lifecycle/GameFrameWorkQorv.h"
#include "core/settings/GameFrameWorkLang.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

class GameFrameWorkLangTest : public TestSupport::FrameworkTest {};

TEST_F(GameFrameWorkLangTest, TextsByKey) {
    GameFrameWorkLang::SetTexts({{"Sdk_NoAdsTips", "暂无视频\\n请稍后"}, {"plain", "a\\b"}, {"end", "x\\"}});
    struct Case {
        const char* key;
        const char* text;
    };
    for (const Case c : {Case{"Sdk_NoAdsTips", "暂无视频\n请稍后"}, Case{"plain", "a\\b"}, Case{"end", "x\\"},
                         Case{"missing", "missing"}, Case{"", ""}})
        EXPECT_EQ(GameFrameWorkLang::Get(c.key), c.text) << c.key;
    GameFrameWorkLang::ResetForTests();
    EXPECT_EQ(GameFrameWorkLang::Get("Sdk_NoAdsTips"), "Sdk_NoAdsTips");
    EXPECT_TRUE(LangModule::IsChinaPhone);
}

TEST_F(GameFrameWorkLangTest, DomainTableRequestGoesToTheInstalledLoader) {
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
