#pragma once
// The fixtures' plain build of the game "puzzle" from some of the game's own
// bundles, and what they do after packing it into the app data: read the
// streaming bundle list, load a first scene "Start" and initialise the task
// loading module over the packed bundles; initialise the queued loading module
// and tick it once a frame.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/registry/GameFrameEntry.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "resources/bundles/BundleServices.h"
#include "resources/queued/ResourcesModule.h"
#include "resources/task/AssetbundleModule.h"
#include "tests/support/TestSupport.h"
#include "tools/packer/GamePacker.h"

namespace MediaTests {

// Packs the bundles of the game's build description whose path `keep` accepts, as
// a plain build of the game "puzzle" (its description written under `workDir`),
// into `dataDir`; the number of bundles packed, or -1 when packing failed.
inline int PackGameBundles(const std::function<bool(const std::string&)>& keep, const std::filesystem::path& workDir,
                           const std::string& dataDir) {
    const std::filesystem::path game = TestSupport::SourceDir() + "/content/puzzle";
    const boost::json::value described = boost::json::parse(TestSupport::ReadFile(game / "build.json"));
    boost::json::array bundles;
    for (const auto& b : described.at("bundles").as_array())
        if (keep(std::string(b.at("path").as_string()))) bundles.push_back(b);
    const int count = static_cast<int>(bundles.size());
    boost::json::object d{{"version", 1},       {"versionData", "1.0.0"},
                          {"encrypted", false}, {"game", "puzzle"},
                          {"source", (game / "assets").string()}, {"bundles", std::move(bundles)}};
    const std::filesystem::path description = workDir / "build.json";
    TestSupport::WriteFile(description, boost::json::serialize(d));
    std::string reason;
    if (!GameFramework::Packer::PackGame(description.string(), TestSupport::SourceDir() + "/content/FrameworkSettings.json",
                                         dataDir, reason)) {
        ADD_FAILURE() << reason;
        return -1;
    }
    return count;
}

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

// Initialises the queued loading module and ticks it in every frame's update phase;
// the phase hook's id (for RemovePhaseHook), or 0 when it did not initialise.
inline int StartQueuedLoading() {
    using namespace GameFramework;
    auto queued = GameFrameEntry::GetModule<ResourcesModule>();
    bool done = false;
    GameFrameEntry::Initialize(queued, [&done] { done = true; });
    if (!Engine::EngineLoop::RunUntil([&] { return done; }, 30)) {
        ADD_FAILURE() << "the queued loading module did not initialise";
        return 0;
    }
    return Engine::EngineLoop::AddPhaseHook(Engine::Phase::Update, [queued] {
        queued->Update(Engine::Time::deltaTime(), Engine::Time::unscaledDeltaTime());
    });
}

}  // namespace MediaTests
