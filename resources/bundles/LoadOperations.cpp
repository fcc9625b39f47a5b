/*
 * Lets callers wait for a scene, an asset, the manifest or a bundle. Update asks
 * AssetBundleManager for the bundle and returns true while it has to be called again; once the
 * bundle and its dependencies are there, it starts the engine request or keeps the bundle. IsDone
 * then follows that request, or ends the wait with the recorded error. None of these operations
 * starts the bundle load itself, which has to be requested from the manager.
 */
#include "resources/bundles/LoadOperations.h"

#include "platform/Log.h"
#include "platform/Scene.h"
#include "resources/bundles/AssetBundleManager.h"

namespace GameFramework {

bool AssetBundleLoadOperation::EndsWithError(const std::string& error) {
    if (error.empty()) return false;
    // IsDone may be polled many times after a failure, so the flag limits the log to one line
    // while the result stays true.
    if (!errorReported_) Engine::Debug::LogError(error);
    errorReported_ = true;
    return true;
}

AssetBundleLoadLevelOperation::AssetBundleLoadLevelOperation(std::string bundleName, std::string levelName,
                                                             bool isAdditive)
    : m_AssetBundleName(std::move(bundleName)), m_LevelName(std::move(levelName)), m_IsAdditive(isAdditive) {}

bool AssetBundleLoadLevelOperation::Update() {
    // Once the request exists there is nothing left to update, and the scene is not started twice.
    if (m_Request) return false;
    auto bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
    // The error is tested before the null bundle, so a failure ends the wait instead of passing
    // for a bundle still on its way.
    if (!m_DownloadingError.empty()) return false;
    if (!bundle) return true;
    m_Request = Engine::SceneManager::LoadSceneAsync(
        m_LevelName, m_IsAdditive ? Engine::LoadSceneMode::Additive : Engine::LoadSceneMode::Single);
    // Without this text a refused scene would leave neither a request nor an error, and IsDone
    // would never turn true.
    if (!m_Request) m_DownloadingError = "Scene '" + m_LevelName + "' could not be loaded from " + m_AssetBundleName;
    return false;
}

bool AssetBundleLoadLevelOperation::IsDone() {
    if (!m_Request) return EndsWithError(m_DownloadingError);
    // A scene whose activation is held back does not count as done.
    return m_Request->isDone() && m_Request->allowSceneActivation;
}

AssetBundleLoadAssetOperationFull::AssetBundleLoadAssetOperationFull(std::string bundleName, std::string assetName,
                                                                     std::string typeName)
    : m_AssetBundleName(std::move(bundleName)), m_AssetName(std::move(assetName)), m_Type(std::move(typeName)) {}

bool AssetBundleLoadAssetOperationFull::Update() {
    if (m_Request) return false;
    auto bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
    if (!m_DownloadingError.empty()) return false;
    if (!bundle) return true;
    // Updating ends here although the asset is still loading; from now on IsDone follows the
    // request.
    m_Request = bundle->m_AssetBundle->LoadAssetAsync(m_AssetName, m_Type);
    return false;
}

bool AssetBundleLoadAssetOperationFull::IsDone() {
    if (!m_Request) return EndsWithError(m_DownloadingError);
    return m_Request->isDone();
}

std::shared_ptr<Engine::Object> AssetBundleLoadAssetOperationFull::GetAssetObject() {
    // Null can mean not finished or not found, so callers need IsDone to tell them apart.
    return m_Request && m_Request->isDone() ? m_Request->asset : nullptr;
}

bool AssetBundleLoadManifestOperation::Update() {
    // The base result is ignored because it turns false as soon as the asset request starts, while
    // this operation must be updated until the manifest can be published.
    AssetBundleLoadAssetOperationFull::Update();
    if (m_Request && m_Request->isDone()) {
        AssetBundleManager::AssetBundleManifestObject = GetAsset<Engine::AssetBundleManifest>();
        return false;
    }
    // A failed manifest bundle ends the operation too.
    return m_DownloadingError.empty();
}

// The lookup reads the member because the parameter has been moved from, so m_AssetBundleName must
// be declared before m_request.
AssetBundleLoadOperationFull::AssetBundleLoadOperationFull(std::string bundleName)
    : m_AssetBundleName(std::move(bundleName)), m_request(AssetBundleManager::GetLoadingRequest(m_AssetBundleName)) {}

bool AssetBundleLoadOperationFull::Update() {
    bundle = AssetBundleManager::GetLoadedAssetBundle(m_AssetBundleName, m_DownloadingError);
    return !bundle && m_DownloadingError.empty();
}

bool AssetBundleLoadOperationFull::IsDone() {
    if (bundle) return true;
    // The text "0" does not count as an error.
    return m_DownloadingError != "0" && EndsWithError(m_DownloadingError);
}

float AssetBundleLoadOperationFull::Progress() {
    if (bundle) return 1.0f;
    // This follows the bundle's own request and not its dependencies, so it can be complete while
    // IsDone is still false. Without a request it stays at 0 until the bundle is there.
    return m_request ? m_request->Progress() : 0.0f;
}

}  // namespace GameFramework
