#pragma once
// The game's configuration tests: the game's own config bundle packed by the game
// packer from its content ("Data/Config" of its build description), loaded
// through queued bundle loading in the frame loop as the game loads it, with the
// queued module ticked once a frame. Tables of the test's own go in bundles made
// in memory.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "data/config/ConfigRead.h"
#include "game/config/ConfigMgr.h"
#include "platform/Application.h"
#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "resources/queued/ResLoadHelper.h"
#include "resources/queued/ResourcesInfo.h"
#include "resources/queued/ResourcesModule.h"
#include "tests/media/PackedGame.h"
#include "tests/support/FrameworkTest.h"
#include "tools/packer/GamePacker.h"

namespace GameTests {

using namespace GameFramework;
using namespace GameFramework::MineGame;

class ConfigFixture : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
        AppSetting::SetMineGameName("puzzle");
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
        ASSERT_TRUE(Pack());
        MediaTests::StartTaskLoading(streamingDir());
        if (HasFatalFailure()) return;
        tick_ = MediaTests::StartQueuedLoading();
        ASSERT_NE(tick_, 0);
        ResLoadHelper::LoadAsset("data/config", [this](const std::shared_ptr<ResourcesInfo>& handle) { bundle = handle; });
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([this] { return bundle != nullptr; }, 60));
    }
    void TearDown() override {
        if (tick_) Engine::EngineLoop::RemovePhaseHook(tick_);
        for (auto& b : memoryBundles_) b->Unload(true);
        bundle.reset();
        ConfigRead::configRes.reset();
        FrameworkTest::TearDown();
    }

    // The game's bundle "Data/Config", packed from the game's own tables.
    bool Pack() {
        const int packed = MediaTests::PackGameBundles([](const std::string& path) { return path == "Data/Config"; },
                                                       root_.path() / "content", dataDir());
        EXPECT_EQ(packed, 1);
        return packed == 1;
    }

    // A config bundle of the given tables (name -> text), under a name of its own.
    std::shared_ptr<ResourcesInfo> MemoryBundle(const std::map<std::string, std::string>& tables) {
        Engine::BundleWriter writer("data/config_" + std::to_string(memoryBundles_.size()));
        for (const auto& [name, text] : tables) writer.AddText("assets/data/config/" + name + ".json", text);
        auto b = Engine::AssetBundle::LoadFromMemory(writer.Build());
        EXPECT_TRUE(b);
        memoryBundles_.push_back(b);
        return std::make_shared<ResourcesInfo>(b);
    }

    // The tables read from a bundle, as the game reads them.
    static ConfigMgr& Read(std::shared_ptr<ResourcesInfo> from) {
        ConfigMgr& mgr = ConfigMgr::Instance();
        mgr.SetConfigABRes(std::move(from));
        mgr.Initialize();
        return mgr;
    }

    std::shared_ptr<ResourcesInfo> bundle;

private:
    int tick_ = 0;
    std::vector<std::shared_ptr<Engine::AssetBundle>> memoryBundles_;
};

}  // namespace GameTests
