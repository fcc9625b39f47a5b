#include "resources/package/PatchManager.h"

#include <charconv>
#include <utility>

#include "core/events/UpdateManager.h"
#include "core/log/CLog.h"
#include "core/registry/GameFrameEntry.h"
#include "resources/package/YOResourcesModule.h"

namespace GameFramework {

namespace PatchManagerDetail {

constexpr int32_t kHostPlayMode = 3;

// Runs the routine's callback once, on whichever path the routine ends.
struct CallOnEnd {
    std::function<void()> callback;
    void operator()() {
        if (auto c = std::exchange(callback, nullptr)) c();
    }
};

}  // namespace PatchManagerDetail

PatchManager::PatchManager(PatchProcess process) : Process(process) {
    auto module = GameFrameEntry::GetModule<YOResourcesModule>();
    package_ = module->Package();
    playMode_ = module->PlayMode;
}

std::optional<int64_t> PatchManager::ParseVersionNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

void PatchManager::StartPatch(std::function<void()> callback) {
    UpdateManager::Instance().StartCoroutine(PatchRoutine(std::move(callback), Process, package_, playMode_,
                                                          OnDownloadProgressCallback, OnStartDownloadFileCallback));
}

Engine::Routine PatchManager::PatchRoutine(std::function<void()> callback, PatchProcess process,
                                           std::shared_ptr<Engine::ResourcePackage> package, int32_t playMode,
                                           Engine::ResourceDownloaderOperation::DownloadProgress progress,
                                           Engine::ResourceDownloaderOperation::DownloadFileBegin startFile) {
    PatchManagerDetail::CallOnEnd end{std::move(callback)};
    if (playMode != PatchManagerDetail::kHostPlayMode) {
        CLog::Log(kOfflineLine);
        end();
        co_return;
    }
    if (!package || !package->IsInitialized()) {
        // Made before the package module was initialised, or its initialisation failed.
        CLog::Error("资源包未初始化 跳过热更");
        end();
        co_return;
    }
    auto versionOp = package->RequestPackageVersionAsync(TimeOut);
    co_await versionOp;
    if (versionOp->Status != Engine::EOperationStatus::Succeed) {
        CLog::Error(versionOp->Error);
        end();
        co_return;
    }
    const std::string serverVersion = versionOp->PackageVersion;
    const std::string localVersion = package->GetPackageVersion();
    const auto serverNumber = ParseVersionNumber(serverVersion);
    const auto localNumber = ParseVersionNumber(localVersion);
    if (!serverNumber || !localNumber) {
        CLog::Error("版本号不是十进制整数 服务器版本: " + serverVersion + " 本地版本: " + localVersion);
        end();
        co_return;
    }
    if (*localNumber >= *serverNumber) {
        CLog::Log(kUpToDateLine);
        end();
        co_return;
    }
    auto preDownload = package->PreDownloadContentAsync(serverVersion, TimeOut);
    co_await preDownload;
    if (preDownload->Status != Engine::EOperationStatus::Succeed) {
        CLog::Error(preDownload->Error);
        end();
        co_return;
    }
    auto downloader = preDownload->CreateResourceDownloader(DownloadingMaxNum, FailedTryAgain, TimeOut);
    if (downloader->TotalDownloadCount() == 0) {
        auto update = package->UpdatePackageManifestAsync(serverVersion, true, TimeOut);
        co_await update;
        end();
        co_return;
    }
    downloader->OnDownloadProgressCallback = std::move(progress);
    downloader->OnStartDownloadFileCallback = std::move(startFile);
    downloader->BeginDownload();
    if (process == PatchProcess::V1) {
        end();
        co_return;
    }
    co_await downloader;
    if (downloader->Status == Engine::EOperationStatus::Succeed) {
        auto update = package->UpdatePackageManifestAsync(serverVersion, true, TimeOut);
        co_await update;
    } else {
        CLog::Error(downloader->Error);
    }
    end();
}

}  // namespace GameFramework
