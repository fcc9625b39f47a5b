#pragma once
// Task loading over a small packed game: a config bundle with two tables, a text
// bundle, and a scene bundle whose level is registered in code.
#include <map>
#include <memory>
#include <string>

#include "platform/Scene.h"
#include "resources/task/AssetbundleModule.h"
#include "tests/resources/BundleFixture.h"

class TaskFixture : public BundleFixture {
protected:
    static constexpr const char* kConfig = "data/config.vantor3d";
    static constexpr const char* kSceneBundle = "scene/levels/level1.vantor.vantor3d";

    static std::map<std::string, std::string> TaskFiles() {
        return {{"Data/Config/LevelConfig.json", R"([{"id":1}])"},
                {"Data/Config/AudioConfig.json", "[]"},
                {"Sound/Cards/ace.big.txt", "ace"},
                {"Scene/Levels/Level1.vantor", "level"}};
    }
    static boost::json::object TaskDescription() {
        boost::json::object d;
        d["version"] = 1;
        d["versionData"] = "1.0.0";
        d["encrypted"] = false;
        d["bundles"] = boost::json::array{boost::json::object{{"path", "Data/Config"}},
                                          boost::json::object{{"path", "Sound/Cards/ace.big.txt"}},
                                          boost::json::object{{"path", "Scene/Levels/Level1.vantor"}}};
        return d;
    }

    void SetUp() override {
        BundleFixture::SetUp();
        ASSERT_TRUE(Pack(TaskDescription(), TaskFiles()));
        UsePackedList();
        Engine::SceneManager::RegisterScene("Start", [](Engine::Scene&) {});
        Engine::SceneManager::RegisterScene("Level1", [](Engine::Scene&) { Engine::GameObject::Create("Board"); });
        ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Start"));
        module = GameFramework::GameFrameEntry::GetModule<GameFramework::AssetbundleModule>();
    }

    // Initialises the module and runs frames until it reports completion.
    void InitModule() {
        bool done = false;
        GameFramework::GameFrameEntry::Initialize(module, [&done] { done = true; });
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([&] { return done; }, 30));
    }

    // Runs frames until the task has completed; false when it does not within the frames.
    template <class TaskT>
    static bool Await(const TaskT& task, int frames = 30) {
        return Engine::EngineLoop::RunUntil([&] { return task.IsCompleted(); }, frames);
    }

    std::shared_ptr<GameFramework::AssetbundleModule> module;
};
