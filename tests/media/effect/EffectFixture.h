#pragma once
// The effect tests' world: the game's effect templates packed by the game packer
// from the game's content (the "Effect/..." bundles of its build description) with
// its UI root, the UI canvas of the game's main scene, the task loading and UI
// modules initialised, and a config bundle made from EffectConfig.json beside this
// file (a repeated id, a missing template and a type of 9 among its rows).
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "data/config/ConfigRead.h"
#include "media/effect/BaseEffect.h"
#include "media/effect/EffectModule.h"
#include "platform/Application.h"
#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Renderer.h"
#include "platform/Scene.h"
#include "platform/Template.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "resources/bundles/BundleServices.h"
#include "resources/package/PackageLoading.h"
#include "resources/queued/ResourcesInfo.h"
#include "resources/queued/ResourcesModule.h"
#include "resources/task/AssetbundleModule.h"
#include "tests/media/PackedGame.h"
#include "tests/support/FrameworkTest.h"
#include "tools/packer/GamePacker.h"
#include "ui/window/UIModule.h"

namespace EffectTests {

using namespace GameFramework;
using Engine::GameObject;
using Engine::Vector3;

class EffectFixture : public TestSupport::FrameworkTest {
protected:
    static constexpr float kFrame = 0.1f;

    void SetUp() override {
        FrameworkTest::SetUp();
        Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
        AppSetting::SetMineGameName("puzzle");
        if (!CLog::IsShowLog()) CLog::SetIsShowLog(true);
        savedScreen_ = Engine::Screen::resolution;
        Engine::Screen::resolution.width = 1080;
        Engine::Screen::resolution.height = 1920;
        ASSERT_TRUE(Pack());
        MediaTests::StartTaskLoading(streamingDir());
        if (HasFatalFailure()) return;
        Engine::SceneManager::RegisterScene("Next", [](Engine::Scene&) {});
        // The queued loading module, which loads the UI root, ticked once a frame.
        tick_ = MediaTests::StartQueuedLoading();
        ASSERT_NE(tick_, 0);
        PlaceCanvas();
        ui = UIModule::Get();
        Engine::LogCapture log;
        ui->Init({});
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([this] { return ui->IsInitialized; }, 60))
            << testing::PrintToString(log.Lines());
        effects = GameFrameEntry::GetModule<EffectModule>();
        effects->Init({});
    }
    void TearDown() override {
        if (tick_) Engine::EngineLoop::RemovePhaseHook(tick_);
        if (effects) effects->Shutdown();
        effects.reset();
        ui.reset();
        if (configBundle_) configBundle_->Unload(true);
        ConfigRead::configRes.reset();
        Engine::Screen::resolution = savedScreen_;
        FrameworkTest::TearDown();
    }

    // The game's effect bundles and UI root, packed from the game's own assets.
    bool Pack() {
        const int packed = MediaTests::PackGameBundles(
            [](const std::string& path) { return path.rfind("Effect/", 0) == 0 || path == "UI/UIRoot.prefab"; },
            root_.path() / "content", dataDir());
        EXPECT_GE(packed, 5);
        return packed >= 5;
    }
    // The UI canvas node of the game's main scene (with its camera "UICamera").
    void PlaceCanvas() {
        const std::string sceneFile =
            TestSupport::SourceDir() + "/content/puzzle/assets/Scene/MineGameMain.vantor/MineGameMain.scene";
        const boost::json::value scene = boost::json::parse(TestSupport::ReadFile(sceneFile));
        for (const auto& node : scene.as_array())
            if (node.at("name").as_string() == "UICanvas") {
                canvasTemplate_ = Engine::ObjectTemplates::Read(boost::json::serialize(node), nullptr, "UICanvas");
                ASSERT_TRUE(canvasTemplate_);
                canvas = GameObject::Instantiate(canvasTemplate_.get());
                canvas->setName("UICanvas");
            }
        ASSERT_NE(canvas, nullptr);
    }
    // The config bundle with the test's "EffectConfig".
    void UseConfig() {
        Engine::BundleWriter writer("data/config");
        writer.AddText("assets/data/config/EffectConfig.json",
                       TestSupport::ReadFile(TestSupport::SourceDir() + "/tests/media/effect/EffectConfig.json"));
        configBundle_ = Engine::AssetBundle::LoadFromMemory(writer.Build());
        ASSERT_TRUE(configBundle_);
        ConfigRead::configRes = std::make_shared<ResourcesInfo>(configBundle_);
    }

    static void Frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) Engine::EngineLoop::Step(seconds);
    }
    template <class P>
    static bool FramesUntil(P pred, int maxFrames = 100) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            Engine::EngineLoop::Step(kFrame);
        }
        return pred();
    }
    // Frames until the effect has its object.
    static bool Loaded(const std::shared_ptr<BaseEffect>& e) {
        return FramesUntil([e] { return Engine::IsAlive(e->gameObject.get()); });
    }
    static size_t Named(const std::string& name) {
        size_t n = 0;
        for (auto* t : GameObject::FindObjectsOfType<Engine::Transform>(true))
            n += t->gameObject()->name() == name && !t->gameObject()->destroyed();
        return n;
    }
    // A rect node under the canvas with a canvas of its own of that order.
    GameObject* CanvasNode(const std::string& name, int order) {
        GameObject* go = GameObject::CreateWith<Engine::RectTransform>(name);
        go->transform()->SetParent(canvas->transform(), false);
        auto* c = go->AddComponent<Engine::Canvas>();
        c->overrideSorting = true;
        c->sortingOrder = order;
        return go;
    }

    std::shared_ptr<UIModule> ui;
    std::shared_ptr<EffectModule> effects;
    GameObject* canvas = nullptr;

private:
    std::shared_ptr<GameObject> canvasTemplate_;
    int tick_ = 0;
    std::shared_ptr<Engine::AssetBundle> configBundle_;
    Engine::Resolution savedScreen_{};
};

}  // namespace EffectTests
