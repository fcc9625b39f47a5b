#pragma once
// The patch managers' fixture: version 1 of a package packed as the built-in root,
// version 2 packed into a folder that a loopback content server serves, the http
// transport installed, and the package module initialised through the registry
// (the managers take it from there).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "core/settings/FrameworkSettings.h"
#include "core/settings/GameConst.h"
#include "platform/AssetPackage.h"
#include "platform/Engine.h"
#include "platform/HttpTransport.h"
#include "resources/package/BundleEncryption.h"
#include "resources/package/YOResourcesModule.h"
#include "tests/resources/package/ContentServer.h"
#include "tests/support/FrameworkTest.h"
#include "tools/packer/PackagePacker.h"

namespace PatchTestSupport {

// Version 1: three bundles, the level bundle tagged.
inline constexpr const char* kVersion1 = R"({"package":"DefaultPackage","version":"1","bundles":[
 {"name":"ui_main","assets":[{"location":"ui/uiroot.prefab","type":"prefab",
   "text":"{\"name\":\"UIRoot\",\"components\":[],\"children\":[]}"}]},
 {"name":"data_config_main","assets":[{"location":"data/a","type":"text","text":"alpha"}]},
 {"name":"Data_Level","tags":["level"],"dependencies":["data_config_main"],
  "assets":[{"location":"data/level1","type":"text","text":"level one"}]}]})";

// Version 2: the configuration bundle changed, a new bundle, the tagged level bundle
// changed; the UI bundle as it was.
inline constexpr const char* kVersion2 = R"({"package":"DefaultPackage","version":"2","bundles":[
 {"name":"ui_main","assets":[{"location":"ui/uiroot.prefab","type":"prefab",
   "text":"{\"name\":\"UIRoot\",\"components\":[],\"children\":[]}"}]},
 {"name":"data_config_main","assets":[{"location":"data/a","type":"text","text":"alpha two"}]},
 {"name":"data_extra","assets":[{"location":"data/extra","type":"text","text":"extra"}]},
 {"name":"Data_Level","tags":["level"],"dependencies":["data_config_main"],
  "assets":[{"location":"data/level1","type":"text","text":"level two"}]}]})";

class PatchFixture : public TestSupport::FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        GameFramework::FrameworkSettings::Set(GameFramework::GameConst::FileKeySetting, "fileKeyT");
        GameFramework::FrameworkSettings::Set(GameFramework::BundleStoredForm::kStreamKeySetting, "165");
        GameFramework::CLog::SetIsShowLog(true);
        ASSERT_TRUE(server.Start());
        GameFramework::YOResourcesModule::CdnDomainByTeam = [this](GameFramework::TeamType) {
            return server.BaseUrl();
        };
        Engine::HttpTransport::Install({});
        Pack(kVersion1, PackageRoot());
        Pack(kVersion2, ServerFolder());
        server.ServeFolder(ServerFolder());
    }
    void TearDown() override {
        Engine::AssetPackageManager::Destroy();
        Engine::HttpTransport::Uninstall();
        server.Stop();
        GameFramework::YOResourcesModule::CdnDomainByTeam = nullptr;
        GameFramework::FrameworkSettings::ResetForTests();
        FrameworkTest::TearDown();
    }

    std::string PackageRoot() const {
        return streamingDir() + "/" + GameFramework::AppSetting::PlatformName() + "/ResPackage";
    }
    std::string ServerFolder() const { return (std::filesystem::path(persistentDir()).parent_path() / "server").string(); }
    std::string CacheRoot() const { return persistentDir() + "/PackageCache/DefaultPackage"; }
    std::string CacheBundles() const { return CacheRoot() + "/Bundles"; }
    std::string TempFolder() const { return persistentDir() + "/PackageTemp/DefaultPackage"; }

    void Pack(const char* description, const std::string& folder) {
        const std::string file = (std::filesystem::path(persistentDir()).parent_path() / "description.json").string();
        TestSupport::WriteFile(file, description);
        std::string error;
        ASSERT_TRUE(GameFramework::Packer::PackPackage(file, "zel", folder, error)) << error;
    }

    // Initialises the registry's package module in the mode; true once its callback ran.
    bool InitModule(int mode) {
        module = GameFramework::GameFrameEntry::GetModule<GameFramework::YOResourcesModule>();
        bool done = false;
        module->InitCallback = [&done] { done = true; };
        module->Init(GameFramework::ObjectArray{mode, GameFramework::TeamType::Team3});
        const bool ok = Engine::EngineLoop::RunUntil([&done] { return done; }, 10);
        module->InitCallback = nullptr;
        return ok;
    }
    // A fresh start: the module and the package manager dropped, then host mode again.
    bool Restart() {
        GameFramework::GameFrameEntry::ShutdownModule<GameFramework::YOResourcesModule>();
        module.reset();
        Engine::AssetPackageManager::Destroy();
        return InitModule(3);
    }

    // Steps frames (with a short pause for the network) until the predicate holds;
    // false after about ten seconds.
    static bool StepUntil(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Engine::EngineLoop::Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    // Steps a few frames with pauses, for what should not happen.
    static void StepAWhile(int frames = 20) {
        for (int i = 0; i < frames; ++i) {
            Engine::EngineLoop::Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::string LoadText(const std::string& location) {
        auto handle = module->LoadAssetSync<Engine::TextAsset>(location);
        if (!handle) return "<failed>";
        if (handle->Status != Engine::EOperationStatus::Succeed) return "<failed: " + handle->Error + ">";
        return std::dynamic_pointer_cast<Engine::TextAsset>(handle->AssetObject)->text();
    }
    std::vector<std::string> CachedBundles() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(CacheBundles(), ec)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    }
    bool TempEmpty() const {
        std::error_code ec;
        return std::filesystem::is_empty(TempFolder(), ec) || !std::filesystem::exists(TempFolder());
    }

    ContentServer server;
    std::shared_ptr<GameFramework::YOResourcesModule> module;
};

}  // namespace PatchTestSupport
