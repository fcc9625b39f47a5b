#pragma once
// Downloads, in host play mode, the package bundles that carry given tags (content
// a game fetches later). Takes the package and the play mode from
// YOResourcesModule when it is made. The end of a download that has files comes
// through OnDownloadOverCallback, not through the completion callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AssetPackage.h"
#include "platform/Routine.h"

namespace GameFramework {

class TagPatchManager {
public:
    static constexpr int DownloadingMaxNum = 10;
    static constexpr int FailedTryAgain = 3;
    static constexpr int TimeOut = 60;

    TagPatchManager();

    std::string OfflineMessage;
    Engine::ResourceDownloaderOperation::DownloadProgress OnDownloadProgressCallback;
    Engine::ResourceDownloaderOperation::DownloadFileBegin OnStartDownloadFileCallback;
    Engine::ResourceDownloaderOperation::DownloadOver OnDownloadOverCallback;
    std::function<void(const std::string&)> ErrorAction;

    // Starts the tag routine on the dispatcher and returns at once.
    void StartPatch(std::vector<std::string> tags, std::function<void()> callback);

private:
    static Engine::Routine DownloadRoutine(std::vector<std::string> tags, std::function<void()> callback,
                                           std::shared_ptr<Engine::ResourcePackage> package, int32_t playMode,
                                           std::string offlineMessage,
                                           std::function<void(const std::string&)> errorAction,
                                           Engine::ResourceDownloaderOperation::DownloadProgress progress,
                                           Engine::ResourceDownloaderOperation::DownloadFileBegin startFile,
                                           Engine::ResourceDownloaderOperation::DownloadOver over);

    int32_t playMode_ = 0;
    std::shared_ptr<Engine::ResourcePackage> package_;
};

}  // namespace GameFramework
