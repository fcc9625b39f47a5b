#pragma once
// The version module (priority 130): reads the current game's bundle list
// "ABFiles.txt" once per game name, builds the bundle services for it and hands
// them to ResourcesModule::bundleServices. The list comes from the app's streaming
// assets (StreamingBundleServices, kept per game for the run) or, when the game is
// delivered as a store asset pack, from the pack (SandboxBundleServices, always
// enciphered). A list that cannot be read or parsed leaves the module loading for
// good: the error line is the only sign and the completion never comes.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/registry/GameFrameModule.h"
#include "platform/Routine.h"
#include "resources/bundles/BundleServices.h"

namespace GameFramework {

class VersionMondule : public GameFrameModule {
public:
    int Priority() const override { return 130; }
    void Init(const ObjectArray& args) override;
    void Start() override {}
    void Update(float, float) override {}
    // Clears IsInitialized only; the services handed over stay.
    void Shutdown() override { IsInitialized = false; }

    // A diagnostic read of a list in a folder (nothing starts it).
    static Engine::Routine TestReadListRoutine(std::string folder);

    const std::shared_ptr<IBundleServices>& loadedServices() const { return loadedServices_; }
    // Services read from a streaming list, per game name, for the whole run.
    static const std::map<std::string, std::shared_ptr<IBundleServices>>& servicesByGame() { return servicesByGame_; }
    static void ResetForTests() { servicesByGame_.clear(); }

private:
    Engine::Routine LoadBundleListRoutine();
    Engine::Routine ReadStreamingListRoutine();
    void FinishInit();

    std::shared_ptr<IBundleServices> loadedServices_;
    static inline std::map<std::string, std::shared_ptr<IBundleServices>> servicesByGame_;
};

// The older form of the bundle list (nothing creates it in the game).
struct ABResFile {
    std::string File;
    std::string ObfuscatorName;
    std::string MD5;
    uint64_t Size = 0;
    bool isStreaming = false;
    int32_t Version = 0;
    // File, MD5, Size, "True"/"False" and Version joined by "|".
    std::string GetFileString() const;
};

class ABResInfo {
public:
    // Line 1 "Version|VersionData"; each further line of four or more fields an
    // entry; a repeated File, or a number field that is no number, leaves the list
    // empty with an error line.
    ABResInfo(std::string_view text, bool isStreaming);
    void Dispose() { dicFileInfo.clear(); }

    int32_t Version = 0;
    std::string VersionData;
    std::map<std::string, ABResFile> dicFileInfo;
};

}  // namespace GameFramework
