#include "resources/package/TagPatchManager.h"

#include "core/events/UpdateManager.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "resources/package/YOResourcesModule.h"

namespace GameFramework {

namespace TagPatchManagerDetail {
constexpr int32_t kHostPlayMode = 3;
constexpr const char* kNotInitialized = "资源包未初始化 无法使用下载功能";
}

TagPatchManager::TagPatchManager() {
    auto module = GameFrameEntry::GetModule<YOResourcesModule>();
    playMode_ = module->PlayMode;
    package_ = module->Package();
    OfflineMessage = "当前为单机模式 无法使用下载功能";
}

void TagPatchManager::StartPatch(std::vector<std::string> tags, std::function<void()> callback) {
    UpdateManager::Instance().StartCoroutine(DownloadRoutine(std::move(tags), std::move(callback), package_,
                                                             playMode_, OfflineMessage, ErrorAction,
                                                             OnDownloadProgressCallback, OnStartDownloadFileCallback,
                                                             OnDownloadOverCallback));
}

Engine::Routine TagPatchManager::DownloadRoutine(std::vector<std::string> tags, std::function<void()> callback,
                                                 std::shared_ptr<Engine::ResourcePackage> package, int32_t playMode,
                                                 std::string offlineMessage,
                                                 std::function<void(const std::string&)> errorAction,
                                                 Engine::ResourceDownloaderOperation::DownloadProgress progress,
                                                 Engine::ResourceDownloaderOperation::DownloadFileBegin startFile,
                                                 Engine::ResourceDownloaderOperation::DownloadOver over) {
    if (playMode != TagPatchManagerDetail::kHostPlayMode) {
        CLog::Error(offlineMessage);
        if (errorAction) errorAction(offlineMessage);
        co_return;
    }
    if (!package || !package->IsInitialized()) {
        const std::string error = TagPatchManagerDetail::kNotInitialized;
        CLog::Error(error);
        if (errorAction) errorAction(error);
        co_return;
    }
    auto downloader = package->CreateResourceDownloader(tags, DownloadingMaxNum, FailedTryAgain, TimeOut);
    if (downloader->TotalDownloadCount() == 0) {
        if (callback) callback();
        co_return;
    }
    downloader->OnDownloadProgressCallback = std::move(progress);
    downloader->OnStartDownloadFileCallback = std::move(startFile);
    downloader->OnDownloadOverCallback = std::move(over);
    downloader->BeginDownload();
    co_return;
}

}  // namespace GameFramework
