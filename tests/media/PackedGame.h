#pragma once
// What the media fixtures do after packing a game "puzzle" into the app data: read
// the streaming bundle list, load a first scene "Start" and initialise the task
// loading module over the packed bundles.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/registry/GameFrameEntry.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "resources/bundles/BundleServices.h"
#include "resources/queued/ResourcesModule.h"
#include "resources/task/AssetbundleModule.h"
#include "tests/support/TestSupport.h"

namespace MediaTests {

inline void StartTaskLoading(const std::string& streamingDir) {
    using namespace GameFramework;
    auto services = std::make_shared<StreamingBundleServices>();
    ASSERT_TRUE(services->ReadStreamingPatchManifest(TestSupport::ReadFile(streamingDir + "/Android/puzzle/ABFiles.txt")));
    ResourcesModule::bundleServices = services;
    Engine::SceneManager::RegisterScene("Start", [](Engine::Scene&) {});
    ASSERT_TRUE(Engine::SceneManager::LoadSceneNow("Start"));
    auto module = GameFrameEntry::GetModule<AssetbundleModule>();
    bool done = false;
    GameFrameEntry::Initialize(module, [&done] { done = true; });
    ASSERT_TRUE(Engine::EngineLoop::RunUntil([&] { return done; }, 30));
}

}  // namespace MediaTests
