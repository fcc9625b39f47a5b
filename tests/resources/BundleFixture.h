#pragma once
// A fresh engine and bundle layer for the resource tests; the running game is
// "puzzle" on Android, its bundles packed by the game packer into the test's app
// data from a small build description.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GamePackQueries.h"
#include "core/settings/KeywordEncryption.h"
#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "resources/ResourcesTypes.h"
#include "resources/bundles/AssetBundleManager.h"
#include "resources/queued/ResourcesModule.h"
#include "tests/support/TestSupport.h"
#include "tools/packer/GamePacker.h"

// Bundles of the small packed game (GameDescription).
inline const std::string kLevel = "prefabs/level1.prefab.vantor3d";
inline const std::string kTile = "prefabs/tile.prefab.vantor3d";
inline const std::string kConfig = "data/config.vantor3d";

class BundleFixture : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResetAll();
        GameFramework::RegisterResourcesTypes();
        Engine::Application::setPlatform(Engine::RuntimePlatform::Android);
        GameFramework::AppSetting::SetMineGameName("puzzle");
        if (!GameFramework::CLog::IsShowLog()) GameFramework::CLog::SetIsShowLog(true);
        savedTags_ = GameFramework::CLog::ActiveLogTags();
    }
    void TearDown() override {
        GameFramework::CLog::ActiveLogTag(savedTags_);
        ResetAll();
        EngineTest::TearDown();
    }
    static void ResetAll() {
        using namespace GameFramework;
        ResourcesTypes::ResetForTests();
        GameFrameEntry::ResetForTests();
        AppSetting::ResetForTests();
        FrameworkSettings::ResetForTests();
        KeywordEncryption::ResetForTests();
        GamePackQueries::ResetForTests();
    }

    // Lets the detailed bundle lines through (restored after the test).
    static void ShowDetailedLines() {
        using GameFramework::CLog;
        CLog::ActiveLogTag(static_cast<GameFramework::LogTAG>(static_cast<int32_t>(CLog::ActiveLogTags()) |
                                                              static_cast<int32_t>(GameFramework::LogTAG::AssetBundlesDetailed)));
    }
    GameFramework::LogTAG savedTags_{};

    // The game's bundle folder in the streaming assets.
    std::string GameDir() const { return streamingDir() + "/Android/puzzle/"; }
    std::string SettingsFile() const { return TestSupport::SourceDir() + "/content/FrameworkSettings.json"; }

    // Writes the source files (path below the source folder -> content) and packs the
    // description (its "game" defaults to "puzzle"); false and the reason on refusal.
    bool Pack(boost::json::object description, const std::map<std::string, std::string>& files,
              std::string* error = nullptr) {
        const std::filesystem::path source = root_.path() / "content";
        std::error_code ec;
        std::filesystem::remove_all(source, ec);
        for (const auto& [path, text] : files) TestSupport::WriteFile(source / "assets" / path, text);
        if (!description.contains("game")) description["game"] = "puzzle";
        description["source"] = "assets";
        TestSupport::WriteFile(source / "build.json", boost::json::serialize(description));
        std::string reason;
        const bool ok = GameFramework::Packer::PackGame((source / "build.json").string(), SettingsFile(), dataDir(), reason);
        if (error) *error = reason;
        return ok;
    }

    // Three bundles: a prefab depending on a tile and the config, plus the config.
    static std::map<std::string, std::string> GameFiles() {
        return {{"Data/Config/LevelConfig.json", R"([{"id":1}])"},
                {"Data/Config/AudioConfig.json", "[]"},
                {"Prefabs/Tile.prefab", R"({"name":"Tile"})"},
                {"Prefabs/Level1.prefab", R"({"name":"Level1"})"}};
    }
    static boost::json::object GameDescription(bool encrypted, const std::string& seed = "SeedKey1") {
        boost::json::object d;
        d["version"] = 3;
        d["versionData"] = "1.0.3";
        d["encrypted"] = encrypted;
        d["seed"] = seed;
        d["bundles"] = boost::json::array{
            boost::json::object{{"path", "Data/Config"}},
            boost::json::object{{"path", "Prefabs/Tile.prefab"}},
            boost::json::object{{"path", "Prefabs/Level1.prefab"},
                                {"dependencies", boost::json::array{"Prefabs/Tile.prefab", "Data/Config"}}}};
        return d;
    }

    // The streaming services over the packed list, handed to the resources module.
    void UsePackedList() {
        auto services = std::make_shared<GameFramework::StreamingBundleServices>();
        ASSERT_TRUE(services->ReadStreamingPatchManifest(TestSupport::ReadFile(GameDir() + "ABFiles.txt")));
        GameFramework::ResourcesModule::bundleServices = services;
    }

    // Starts the core and loads the game's manifest through it.
    void StartCore() {
        using GameFramework::AssetBundleManager;
        AssetBundleManager::Initialize();
        auto op = AssetBundleManager::LoadManifest("puzzle");
        ASSERT_TRUE(Engine::EngineLoop::RunUntil([&] { return op->IsDone(); }, 20));
        ASSERT_TRUE(AssetBundleManager::AssetBundleManifestObject);
    }

    static int Count(const std::string& bundle) {
        const auto& loaded = GameFramework::AssetBundleManager::LoadedAssetBundles();
        auto it = loaded.find(bundle);
        return it == loaded.end() ? -1 : it->second->m_ReferencedCount;
    }
    static bool Loaded(const std::string& bundle) {
        return GameFramework::AssetBundleManager::LoadedAssetBundles().count(bundle) != 0;
    }
};
