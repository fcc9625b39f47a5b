#pragma once
// The package's hot update in host play mode: asks the content server for the
// package version and, when it is newer than the local one, pre-downloads that
// version, downloads what is missing and moves the package manifest to it. Two
// variants: V1 calls back once the download has begun (the download goes on by
// itself and the manifest stays), V2 after the download and the manifest update.
// Takes the package and the play mode from YOResourcesModule when it is made.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AssetPackage.h"
#include "platform/Routine.h"

namespace GameFramework {

enum class PatchProcess : int32_t { V1 = 0, V2 = 1 };

class PatchManager {
public:
    static constexpr int DownloadingMaxNum = 10;
    static constexpr int FailedTryAgain = 3;
    static constexpr int TimeOut = 60;
    static constexpr const char* kOfflineLine = " 当前为单机模式跳过热更过程";
    static constexpr const char* kUpToDateLine = "本地版本号超前 跳过热更";

    explicit PatchManager(PatchProcess process);

    PatchProcess Process;
    Engine::ResourceDownloaderOperation::DownloadProgress OnDownloadProgressCallback;
    Engine::ResourceDownloaderOperation::DownloadFileBegin OnStartDownloadFileCallback;

    // Starts the patch routine on the dispatcher and returns at once; the callback
    // (may be empty) runs once when the routine ends, whatever way it ends.
    void StartPatch(std::function<void()> callback);

    // A version text as a signed 64-bit decimal number; none when it is not one.
    static std::optional<int64_t> ParseVersionNumber(std::string_view text);

private:
    // Takes copies of what it uses, so the manager may go while it runs.
    static Engine::Routine PatchRoutine(std::function<void()> callback, PatchProcess process,
                                        std::shared_ptr<Engine::ResourcePackage> package, int32_t playMode,
                                        Engine::ResourceDownloaderOperation::DownloadProgress progress,
                                        Engine::ResourceDownloaderOperation::DownloadFileBegin startFile);

    std::shared_ptr<Engine::ResourcePackage> package_;
    int32_t playMode_ = 0;
};

}  // namespace GameFramework
