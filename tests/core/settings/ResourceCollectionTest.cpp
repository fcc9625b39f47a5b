// The settings asset "ResourceCollection": reading it from the built-in resources,
// and the packaged asset agreeing with the device profile's network group.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>

#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/ResourceCollection.h"
#include "platform/AndroidLibrary.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "tests/support/FrameworkTest.h"

namespace {

using namespace GameFramework;

class ResourceCollectionTest : public TestSupport::FrameworkTest {
protected:
    void TearDown() override {
        CLog::SetIsShowLog(true);  // the common settings may turn it off
        FrameworkTest::TearDown();
    }
};

TEST_F(ResourceCollectionTest, LoadReadsTheGroupOrRefusesTheAsset) {
    struct Case {
        const char* text;  // nullptr: no asset
        std::optional<DomainGroup> group;
        bool error;
        std::string evaluate = "";  // the group's rating view
    };
    const Case cases[] = {
        {nullptr, std::nullopt, false},
        {R"({"domainGroup":3})", DomainGroup::C, false},
        {R"({"domainGroup":2,"Evaluate":"EvaluateB"})", DomainGroup::B, false, "EvaluateB"},
        {R"({"domainGroup":0})", DomainGroup::None, false},
        {R"({"domainGroup":8})", DomainGroup::H, false},
        {"{}", DomainGroup::A, false},
        {R"({"domainGroup":9})", std::nullopt, true},
        {R"({"domainGroup":-1})", std::nullopt, true},
        {"not json", std::nullopt, true},
    };
    const std::string file = dataDir() + "/Resources/ResourceCollection.json";
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        if (c.text) TestSupport::WriteFile(file, c.text);
        Engine::LogCapture log;
        const auto collection = ResourceCollection::Load();
        const std::string name = c.text ? c.text : "no asset";
        ASSERT_EQ(collection.has_value(), c.group.has_value()) << name;
        if (collection) {
            EXPECT_EQ(collection->domainGroup, *c.group) << name;
            EXPECT_EQ(collection->Evaluate, c.evaluate) << name;
        }
        EXPECT_EQ(log.Lines(Engine::LogType::Error).size(), c.error ? 1u : 0u) << name;
    }
}

// The app's packaged data: its asset reads, and the common settings of a game
// start find it matching the network group of the packaged device profile.
TEST_F(ResourceCollectionTest, ThePackagedAssetMatchesThePackagedProfile) {
    Engine::Application::setDataPath(GF_APP_DATA_DIR);
    const auto collection = ResourceCollection::Load();
    ASSERT_TRUE(collection.has_value()) << "no ResourceCollection in " << GF_APP_DATA_DIR;
    EXPECT_EQ(collection->Evaluate, "EvaluateA");
    EXPECT_NE(Engine::Resources::LoadTemplate(collection->Evaluate), nullptr);
    StartSdkLayer();
    std::string error;
    ASSERT_TRUE(Engine::AndroidLibrary::LoadProfileFile(std::string(GF_APP_DATA_DIR) + "/AndroidDevice.json", &error))
        << error;
    Engine::LogCapture log;
    GameFrameEntry::CommonSettings();
    // The check ran (its own line is off with the release build's log switch).
    EXPECT_EQ(Engine::AndroidLibrary::CallsOf("getGameNetGroup").size(), 1u);
    EXPECT_TRUE(log.Lines(Engine::LogType::Error).empty()) << log.Lines(Engine::LogType::Error).front();
    const auto shown = toasts.shown();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "错误!，域名隔离发生异常!!!"), 0);
}

}  // namespace
