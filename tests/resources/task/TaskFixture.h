#pragma once
// Task loading over a small packed game: a config bundle with two tables, a text
// bundle, object templates, textures, two sprite atlases with a sprite of the same
// name, a material and a scene bundle; the start scene is registered in code.
#include <map>
#include <memory>
#include <string>

#include "platform/Scene.h"
#include "platform/Texture.h"
#include "resources/task/AssetbundleModule.h"
#include "tests/resources/BundleFixture.h"

class TaskFixture : public BundleFixture {
protected:
    static constexpr const char* kConfig = "data/config.vantor3d";
    static constexpr const char* kSceneBundle = "scene/levels/level1.vantor.vantor3d";

    // A PNG of that size, transparent black but for one pixel at (0, 0).
    static std::string Png(int width, int height, const Engine::Color& corner) {
        Engine::Texture2D t(width, height);
        t.SetPixel(0, 0, corner);
        t.Apply();
        const auto bytes = t.EncodeToPNG();
        return std::string(bytes.begin(), bytes.end());
    }
    static std::map<std::string, std::string> TaskFiles() {
        return {{"Data/Config/LevelConfig.json", R"([{"id":1}])"},
                {"Data/Config/AudioConfig.json", "[]"},
                {"Sound/Cards/ace.big.txt", "ace"},
                {"Prefabs/Ui/Panel.prefab", R"({"name":"Panel","children":[{"name":"Title"}]})"},
                {"Prefabs/Coin.prefab", R"({"name":"Coin"})"},
                {"Model/Hero.prefab", R"({"name":"Hero"})"},
                {"Textures/Icons/Star.png", Png(4, 2, Engine::Color::red())},
                {"Cards/ace.big.png", Png(2, 2, Engine::Color::green())},
                {"UIAtlas/Common.spriteatlas/Star.png", Png(2, 2, Engine::Color::red())},
                {"UIAtlas/Other.spriteatlas/Star.png", Png(3, 3, Engine::Color::green())},
                {"Materials/Glow.mat", R"({"shader":"UI/Glow"})"},
                {"Scene/Levels/Level1.vantor/Level1.scene", R"([{"name":"Board"}])"}};
    }
    static boost::json::object TaskDescription() {
        boost::json::object d;
        d["version"] = 1;
        d["versionData"] = "1.0.0";
        d["encrypted"] = false;
        boost::json::array bundles;
        for (const char* path : {"Data/Config", "Sound/Cards/ace.big.txt", "Prefabs/Ui/Panel.prefab", "Prefabs/Coin.prefab",
                                 "Model/Hero.prefab", "Textures/Icons/Star.png", "Cards/ace.big.png",
                                 "UIAtlas/Common.spriteatlas", "UIAtlas/Other.spriteatlas", "Materials/Glow.mat",
                                 "Scene/Levels/Level1.vantor"})
            bundles.push_back(boost::json::object{{"path", path}});
        d["bundles"] = std::move(bundles);
        return d;
    }

    void SetUp() override {
        BundleFixture::SetUp();
        ASSERT_TRUE(Pack(TaskDescription(), TaskFiles()));
        UsePackedList();
        Engine::SceneManager::RegisterScene("Start", [](Engine::Scene&) {});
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
