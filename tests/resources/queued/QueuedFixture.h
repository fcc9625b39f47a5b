#pragma once
// Queued loading over a small packed game: the bundle core started with the game's
// manifest, the queued module initialised and ticked once per frame (in the frame's
// update phase, before the routines resume), as the registry does in the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/MsgDispatcher.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "resources/queued/ResLoadHelper.h"
#include "resources/queued/ResourcesModule.h"
#include "tests/resources/BundleFixture.h"
#include "tools/packer/GamePacker.h"

class QueuedFixture : public BundleFixture {
protected:
    void TearDown() override {
        StopTicking();
        BundleFixture::TearDown();
    }
    void StopTicking() {
        if (tickHook_ >= 0) Engine::EngineLoop::RemovePhaseHook(tickHook_);
        tickHook_ = -1;
        module.reset();
    }
    // Back to no module and no bundle core, for the next PackAndStart.
    void Restart() {
        if (module) module->Shutdown();
        StopTicking();
        GameFramework::AssetBundleManager::Shutdown();
        ResetAll();
        GameFramework::RegisterResourcesTypes();
        GameFramework::AppSetting::SetMineGameName("puzzle");
        initCompletions = 0;
    }

    // One text asset per bundle, a folder bundle with two assets, a scene bundle with
    // its scene and one whose file is no scene.
    static std::map<std::string, std::string> QueuedFiles() {
        return {{"Data/Config/LevelConfig.json", R"([{"id":1}])"},
                {"UI/UIRoot.prefab", "root"},
                {"Prefabs/Tile.prefab", "tile"},
                {"Prefabs/Level1.prefab", "level1"},
                {"Pair/B.txt", "second"},
                {"Pair/A.txt", "first"},
                {"Scene/SampleScene.vantor/SampleScene.scene", R"([{"name":"Board"}])"},
                {"Scene/Levels/Level1.vantor", "scene"}};
    }
    static boost::json::object QueuedDescription(const std::vector<std::string>& firstPack = {}) {
        boost::json::object d;
        d["version"] = 1;
        d["versionData"] = "1.0.0";
        d["encrypted"] = false;
        boost::json::array bundles;
        for (const char* path : {"Data/Config", "UI/UIRoot.prefab", "Prefabs/Tile.prefab", "Prefabs/Level1.prefab", "Pair",
                                 "Scene/SampleScene.vantor", "Scene/Levels/Level1.vantor"})
            bundles.push_back(boost::json::object{{"path", path}});
        d["bundles"] = std::move(bundles);
        if (!firstPack.empty()) d["firstpack"] = boost::json::array(firstPack.begin(), firstPack.end());
        return d;
    }

    // Packs, starts the core and makes the module (not initialised yet).
    void PackAndStart(const boost::json::object& description = QueuedDescription(),
                      const std::map<std::string, std::string>& files = QueuedFiles()) {
        ASSERT_TRUE(Pack(description, files));
        UsePackedList();
        StartCore();
        module = GameFramework::GameFrameEntry::GetModule<GameFramework::ResourcesModule>();
        StartTicking();
    }
    // Ticks the module once a frame, in the frame's update phase.
    void StartTicking() {
        tickHook_ = Engine::EngineLoop::AddPhaseHook(Engine::Phase::Update, [this] {
            if (module) module->Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
        });
    }
    void Init() {
        GameFramework::GameFrameEntry::Initialize(module, [this] { ++initCompletions; });
    }
    // The usual start: packed game, module initialised (no first pack).
    void Boot() {
        PackAndStart();
        Init();
        ASSERT_EQ(initCompletions, 1);
    }

    // A completion callback that records the handles it receives.
    GameFramework::LoadAssetCompleteHandler Record(std::vector<std::shared_ptr<GameFramework::ResourcesInfo>>& out) {
        return [&out](const std::shared_ptr<GameFramework::ResourcesInfo>& info) { out.push_back(info); };
    }
    static bool RunUntil(const std::function<bool()>& pred, int frames = 30) {
        return Engine::EngineLoop::RunUntil(pred, frames);
    }
    std::string StoredFile(const std::string& bundleName) const {
        return GameDir() + GameFramework::Packer::StoredName(bundleName);
    }

    std::shared_ptr<GameFramework::ResourcesModule> module;
    int initCompletions = 0;

private:
    int tickHook_ = -1;
};
