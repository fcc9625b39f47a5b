/*
 * Collects load requests and runs them under a limited number of load slots. A request finds or
 * creates the loader for its name, leaves its callback there and lists the loader; Update starts
 * the listed loaders as a batch and then gives free slots to those that wait. Loaders report back
 * when they finish or fail, which returns the slot and lets Update go idle. Loaded handles sit in
 * a table under their lower-cased names until they are released or swept. Init has to come first,
 * since it creates the object that hosts the asset loads.
 */
#include "resources/queued/ResourcesModule.h"

#include <algorithm>
#include <boost/json.hpp>

#include "core/events/UpdateManager.h"
#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/AsciiText.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "resources/bundles/AssetBundleManager.h"
#include "resources/pools/StackPool.h"
#include "resources/queued/BundleNames.h"
#include "resources/queued/DownloadQueue.h"
#include "resources/queued/ResLoadHelper.h"

namespace GameFramework {
namespace {

constexpr const char* kFirstPackError = "FirstPackError，请检测首包资源是否存在";

// The bundle names the first pack carries: a JSON array of texts.
bool ReadPackNames(const std::string& text, std::vector<std::string>& names) {
    // With an error code, malformed text is reported through ec instead of an exception.
    boost::system::error_code ec;
    const boost::json::value doc = boost::json::parse(text, ec);
    if (ec || !doc.is_array()) return false;
    for (const auto& element : doc.as_array()) {
        // Names read before the bad element stay in the list: ["a", 1] returns false with "a" in
        // it, so the result counts only on true.
        if (!element.is_string()) return false;
        names.emplace_back(element.as_string());
    }
    return true;
}

}  // namespace

// The host has to survive scene changes, because the asset load routines live on it.
void ResourcesQorv::Awake() { Engine::Object::DontDestroyOnLoad(gameObject()); }

ResourcesModule::~ResourcesModule() {
    // Loaders that outlive the module (a scene load still running) report nowhere.
    for (auto& [name, loader] : _loaderCache) loader->module_ = nullptr;
}

void ResourcesModule::Init(const ObjectArray&) {
    if (IsInitialized) {
        CompleteInit();
        return;
    }
    // Without a core object bundleManager_ stays empty, and UnloadAllAssetBundle then leaves out
    // the core's part.
    if (Engine::GameObject* core = AssetBundleManager::ManagerObject())
        bundleManager_ = core->GetComponent<AssetBundleManager>();
    Engine::GameObject* host = Engine::GameObject::Create(ResourcesQorv::kObjectName);
    resourcesQorv_ = host->AddComponent<ResourcesQorv>();
    // Set before the first pack is read, so another Init during that load makes no second host
    // object.
    IsInitialized = true;
    const std::string localPath =
        bundleServices ? bundleServices->GetAssetBundleInfo(AppSetting::FirstPackName).LocalPath() : std::string();
    if (localPath.empty()) {
        CLog::AssetBundlesLog("ResourcesModule初始化完成");
        CompleteInit();
        return;
    }
    // Start-up waits for the pack: a pack that cannot be read reports no completion.
    std::vector<std::string> names;
    const auto text = Engine::Resources::LoadText(kFirstPackResource);
    if (!text || !ReadPackNames(text->text(), names)) {
        Engine::Debug::LogError(kFirstPackError);
        return;
    }
    // The routine is kept so that Shutdown can stop it.
    firstPackRoutine_ = UpdateManager::Instance().StartCoroutine(LoadFirstPack(std::move(names)));
}

// The names are taken by value because the routine outlives the Init call that starts it; a
// reference would dangle after the first wait.
Engine::Routine ResourcesModule::LoadFirstPack(std::vector<std::string> names) {
    CLog::AssetBundlesLog("加载firstpack");
    auto op = AssetBundleManager::LoadAssetBundleAsync(AppSetting::FirstPackName);
    if (!op) {
        Engine::Debug::LogError(kFirstPackError);
        co_return;
    }
    // A named wait: a temporary with captures inside co_await is destroyed twice by GCC 12.
    Engine::WaitUntil untilDone{[op] { return !op->MoveNext(); }};
    // The wait also drives the operation: each poll calls MoveNext, and the wait ends when that
    // returns false.
    co_await std::move(untilDone);
    const auto loaded = op->GetAssetBundle();
    if (!loaded || !loaded->m_AssetBundle) {
        Engine::Debug::LogError(kFirstPackError);
        co_return;
    }
    for (const auto& name : names) AddPackEntry(name, loaded->m_AssetBundle);
    CLog::AssetBundlesLog("ResourcesModule初始化完成");
    if (InitCallback) {
        // Runs a copy, so the callback may replace or clear InitCallback while it is running.
        auto callback = InitCallback;
        callback();
    }
}

void ResourcesModule::AddABPack(const std::vector<std::string>& names,
                                const std::shared_ptr<Engine::AssetBundle>& pack) {
    for (const auto& name : names) AddPackEntry(name, pack);
}

void ResourcesModule::AddPackEntry(const std::string& name, const std::shared_ptr<Engine::AssetBundle>& pack) {
    // The first pack to claim a name keeps it, since emplace leaves an existing entry alone. A
    // name added for pack A and then for pack B still leads to A, and the second call only logs.
    auto [it, added] = packBundles_.emplace(name, pack);
    if (added) return;
    if (it->second == pack)
        CLog::GFDefaultLog("资源[{aseetBundleName}]已经添加到pack[" + pack->name() + "]中，无需添加");
    else
        CLog::GFDefaultLog("错误的资源引用：资源[{aseetBundleName}]存在于多个pack中:[" + pack->name() + "] [" +
                           it->second->name() + "]");
}

std::shared_ptr<ResLoader> ResourcesModule::CreateLoader(int kind, const std::string& bundleName) {
    if (kind == 0) return std::make_shared<SceneLoader>(this, bundleName);
    return std::make_shared<AssetResLoader>(this, bundleName);
}

// The kind is fixed by the first request for a name: 0 makes a scene loader, any other value an
// asset loader. The loader stays in the cache after it finishes, so the kind holds until the
// loader is dropped.
std::shared_ptr<ResLoader> ResourcesModule::GetOrCreateLoader(const std::string& bundleName, int kind) {
    auto it = _loaderCache.find(bundleName);
    if (it == _loaderCache.end()) it = _loaderCache.emplace(bundleName, CreateLoader(kind, bundleName)).first;
    // One name, one kind: a scene request for an asset loader's name (or the reverse) is refused.
    const bool isScene = dynamic_cast<SceneLoader*>(it->second.get()) != nullptr;
    if (isScene != (kind == 0)) {
        CLog::Error(isScene ? "资源[" + bundleName + "]已作为场景加载，不能作为资源包加载"
                            : "资源[" + bundleName + "]已作为资源包加载，不能作为场景加载");
        return nullptr;
    }
    return it->second;
}

void ResourcesModule::MarkRequested(const std::shared_ptr<ResLoader>& loader) {
    isBusy_ = true;
    // Two requests before the same Update give one list entry; both callbacks wait on the loader.
    // The flag is cleared when the batch is taken, so a request made from a callback is listed
    // again for the next Update.
    if (loader->requested_) return;
    loader->requested_ = true;
    requestedLoaders_.push_back(loader);
}

// Only records the request; the loader is started by the next Update. The callback and arguments
// are on the loader before it is listed, so they are in place at that start.
std::shared_ptr<ResLoader> ResourcesModule::RequestLoader(const std::string& bundleName,
                                                          const LoadAssetCompleteHandler& onComplete,
                                                          const ObjectArray& args) {
    auto loader = GetOrCreateLoader(bundleName, 1);
    if (!loader) return nullptr;
    loader->AddCallback(onComplete);
    loader->SetArgs(args);
    MarkRequested(loader);
    return loader;
}

std::shared_ptr<ResLoader> ResourcesModule::LoadAsset(const std::string& path, const LoadAssetCompleteHandler& onComplete,
                                                      const ObjectArray& args) {
    return RequestLoader(BundleNames::OfAsset(path), onComplete, args);
}

std::shared_ptr<ResLoader> ResourcesModule::LoadPrefab(const std::string& path,
                                                       const LoadAssetCompleteHandler& onComplete,
                                                       const ObjectArray& args) {
    return RequestLoader(BundleNames::OfPrefab(path), onComplete, args);
}

std::shared_ptr<ResLoader> ResourcesModule::LoadAssetNoExtName(const std::string& path,
                                                               const LoadAssetCompleteHandler& onComplete,
                                                               const ObjectArray& args) {
    // The path itself serves as the bundle name, with no mapping beyond lower-casing.
    return RequestLoader(Engine::AsciiLower(path), onComplete, args);
}

// Skips the request list and starts the loader inside the call. It takes no slot and does not
// count the loader as running, so a full budget does not hold it back.
std::shared_ptr<ResLoader> ResourcesModule::LoadAssetNow(const std::string& path,
                                                         const LoadAssetCompleteHandler& onComplete,
                                                         const ObjectArray& args) {
    auto loader = GetOrCreateLoader(BundleNames::OfAsset(path), 1);
    if (!loader) return nullptr;
    loader->AddCallback(onComplete);
    loader->SetArgs(args);
    loader->Start(true);
    // A loader already loading keeps its one load; one still waiting for a slot
    // starts now and leaves the waiting list without a slot.
    if (loader->state() == LoadState::State_Loading && !loader->loadStarted_) {
        if (loader->waiting_ > 0) {
            // Entries before waitingHead_ were already handed out and are empty pointers, so the
            // search begins at the head. Every entry of this loader goes, which is why its count
            // drops to 0, and the head stays a valid index.
            waitingLoaders_.erase(std::remove(waitingLoaders_.begin() + static_cast<std::ptrdiff_t>(waitingHead_),
                                              waitingLoaders_.end(), loader),
                                  waitingLoaders_.end());
            loader->waiting_ = 0;
        }
        loader->LoadBundle();
    }
    return loader;
}

std::shared_ptr<ResLoader> ResourcesModule::LoadScene(const std::string& sceneName,
                                                      const LoadAssetCompleteHandler& onComplete, bool isAdditive,
                                                      const LoadProgressHandler& onProgress) {
    auto loader = GetOrCreateLoader(BundleNames::OfScene(sceneName), 0);
    if (!loader) return nullptr;
    // The cast holds because GetOrCreateLoader returns nothing but a SceneLoader for kind 0. Name
    // and mode belong to the loader, so a later request before the start replaces those of an
    // earlier one, while the callbacks add up.
    auto& scene = static_cast<SceneLoader&>(*loader);
    scene.AddCallback(onComplete);
    scene.sceneName = BundleNames::LastPart(sceneName);
    scene.isAdditive = isAdditive;
    scene.AddProgress(onProgress);
    MarkRequested(loader);
    return loader;
}

void ResourcesModule::Update(float, float) {
    if (AppSetting::UseNewRes() || !isBusy_) return;
    // Requested loaders go first: a start may put its loader in the waiting list, and it can then
    // get a slot in the same Update.
    StartRequestedLoaders();
    StartWaitingLoaders();
}

void ResourcesModule::StartRequestedLoaders() {
    if (requestedLoaders_.empty()) return;
    auto batch = ListPool<std::shared_ptr<ResLoader>>::Get();
    // The list is swapped out because a start can run callbacks that request more. Those land in
    // requestedLoaders_ for the next Update and do not disturb the loops below.
    batch->swap(requestedLoaders_);
    // The whole batch is counted before any loader starts. With A and B in the batch the count is
    // 2; if A finishes inside its Start it falls to 1 and the module stays busy. Counting one by
    // one would reach 0 there and clear isBusy_ with B still to start.
    for (const auto& loader : *batch) {
        loader->requested_ = false;
        if (!loader->running_) {
            loader->running_ = true;
            ++runningCount_;
        }
    }
    for (const auto& loader : *batch)
        if (loader->module_ == this) loader->Start(false);
    ListPool<std::shared_ptr<ResLoader>>::Release(std::move(batch));
}

void ResourcesModule::StartWaitingLoaders() {
    while (loadBudget_ > 0 && waitingHead_ < waitingLoaders_.size()) {
        // Loaders leave in the order they were added; moving an index spares shifting the list.
        // The pointer is moved to a local and the list tidied before the start, because a load may
        // add to the list or clear it. With a budget of 2 and three waiting, two start and the
        // third stays until a slot comes back.
        auto loader = std::move(waitingLoaders_[waitingHead_++]);
        if (waitingHead_ == waitingLoaders_.size()) {
            waitingLoaders_.clear();
            waitingHead_ = 0;
        }
        --loader->waiting_;
        StartLoader(loader);
    }
}

void ResourcesModule::StartLoader(const std::shared_ptr<ResLoader>& loader) {
    // A loader that completed while it waited takes no slot, so the caller's loop goes on to the
    // next with the budget unchanged.
    if (loader->isComplete()) return;
    // The slot is taken before the load, which may report inside LoadBundle.
    --loadBudget_;
    ++loader->slots_;
    loader->LoadBundle();
}

void ResourcesModule::EnqueueLoader(const std::shared_ptr<ResLoader>& loader) {
    // Raises a negative budget to 0 so that one returned slot is enough to start a waiting loader;
    // from -2 it would take three.
    if (loadBudget_ < 0) loadBudget_ = 0;
    waitingLoaders_.push_back(loader);
    // A count and not a flag, because a loader can be in the list more than once.
    ++loader->waiting_;
}

void ResourcesModule::OnLoaderFinished(ResLoader& loader) {
    // A report gives back one slot, and only if the loader holds one. A loader started by
    // LoadAssetNow may hold none, and returning one for it would raise the budget above its limit.
    if (loader.slots_ > 0) {
        --loader.slots_;
        ++loadBudget_;
    }
    if (loader.running_) {
        loader.running_ = false;
        --runningCount_;
    }
    // A request already listed for the next Update keeps the module busy, even when the last
    // running loader has just finished.
    if (runningCount_ == 0 && requestedLoaders_.empty()) isBusy_ = false;
}

void ResourcesModule::OnLoaderFailed(ResLoader& loader) {
    Engine::Debug::LogWarning("Cant load AB : " + loader.bundleName());
    // A failure frees the slot and the running count just as a success does, so waiting loaders
    // move on.
    OnLoaderFinished(loader);
}

std::shared_ptr<ResourcesInfo> ResourcesModule::CreateBundleInfo(ResLoader& loader, std::shared_ptr<ResourcesInfo> info,
                                                                 std::shared_ptr<Engine::AssetBundle> bundle) {
    // A handle passed in is refilled, not replaced, so requesters that hold it see the new bundle.
    // The table keeps one handle per lower-cased name, and a new one takes the place of the old.
    if (!info) info = std::make_shared<ResourcesInfo>();
    info->assetBundle = std::move(bundle);
    info->bundleName = Engine::AsciiLower(loader.bundleName());
    _loadedAssetBundle[info->bundleName] = info;
    return info;
}

std::shared_ptr<ResourcesInfo> ResourcesModule::GetBundleInfo(const std::string& bundleName) const {
    // Compares with the lower-cased name stored in the handle, so a name with capitals finds
    // nothing.
    for (const auto& [key, info] : _loadedAssetBundle)
        if (info->bundleName == bundleName) return info;
    return nullptr;
}

void ResourcesModule::ReleaseBundleInfo(const std::shared_ptr<ResourcesInfo>& info) {
    if (info->isReleased()) {
        CLog::Warning("卸载资源失败,资源已经被释放了[" + info->bundleName + "]");
        return;
    }
    const auto keep = info;  // the handle may be the table's last owner
    info->Unload(true);
    // Erased only if the entry is still this handle, since the unload handler has run by now and
    // may have led to a new one under the same name.
    if (auto it = _loadedAssetBundle.find(info->bundleName); it != _loadedAssetBundle.end() && it->second == info)
        _loadedAssetBundle.erase(it);
}

void ResourcesModule::UnloadUnusedBundle(const std::shared_ptr<ResourcesInfo>& info) {
    if (!info) return;
    CLog::AssetBundlesLog("准备卸载资源：[" + info->bundleName + "]");
    ReleaseBundleInfo(info);
}

void ResourcesModule::UnloadUnusedBundle(const std::string& name) {
    const std::string bundleName = BundleNames::OfAsset(name);
    auto info = GetBundleInfo(bundleName);
    if (!info) CLog::Warning("卸载资源失败，未找到资源：[" + bundleName + "]");
    // A null handle is accepted here, so a name that is not found ends with the warning.
    UnloadUnusedBundle(info);
}

void ResourcesModule::UnloadAtlasForce(const std::string& atlasName) {
    const std::string bundleName = BundleNames::OfAtlas(atlasName);
    auto info = GetBundleInfo(bundleName);
    if (!info) CLog::Warning("图集资源未通过ResourcesModule加载，跳过此步骤");
    UnloadUnusedBundle(info);
    // The core is asked in either case, because it may hold the atlas without a handle in this
    // module.
    AssetBundleManager::UnloadBundleNow(bundleName);
}

void ResourcesModule::UnloadAllAssetBundle(const std::vector<std::string>& keep) {
    // Works on a copy because the other overload appends to the list it is given.
    std::vector<std::string> copy = keep;
    UnloadAllAssetBundle(copy);
}

void ResourcesModule::UnloadAllAssetBundle(std::vector<std::string>& keep) {
    CLog::AssetBundlesLog("ResourcesModule:开始卸载所有资源");
    // The configuration bundle survives every sweep. The entry is added to the caller's own list,
    // so a list used twice carries it twice; the second one is only logged as a duplicate.
    keep.emplace_back("data/config");
    std::vector<std::string> kept;
    for (const auto& entry : keep) {
        std::string name = BundleNames::OfAsset(entry);
        if (std::find(kept.begin(), kept.end(), name) != kept.end()) {
            CLog::AssetBundlesLog("ResourcesModule:资源重复[" + name + "]");
        } else {
            CLog::AssetBundlesLog("ResourcesModule:保留资源[" + name + "]");
            kept.push_back(std::move(name));
        }
    }
    // The names are gathered first, because erasing from _loaderCache inside its own loop would
    // invalidate the iterator.
    std::vector<std::string> dropped;
    for (const auto& [name, loader] : _loaderCache)
        if (std::find(kept.begin(), kept.end(), name) == kept.end()) dropped.push_back(name);
    CLog::AssetBundlesLog("ResourcesModule：开始卸载资源异常，_loaderCache个数[" + std::to_string(_loaderCache.size()) +
                          "]和_loadedAssetBundle个数[" + std::to_string(_loadedAssetBundle.size()) + "]");
    std::vector<std::shared_ptr<ResLoader>> droppedLoaders;
    for (const auto& name : dropped) {
        if (auto it = _loadedAssetBundle.find(name); it != _loadedAssetBundle.end()) {
            // Unloads without notice, as the loader that goes with the handle is dropped as well.
            it->second->Unload(false);
            _loadedAssetBundle.erase(it);
        }
        auto loader = _loaderCache.find(name);
        loader->second->module_ = nullptr;
        // Keeps the dropped loaders alive until their loads are abandoned below.
        droppedLoaders.push_back(std::move(loader->second));
        _loaderCache.erase(loader);
    }
    // Has to come before the abandoning: the routines must be stopped before their loaders go back
    // to None.
    ClearLoadLists();
    // Every asset loader whose load was stopped gives back the core's reference
    // taken for it, so the bundle lands unreferenced and goes. A kept one (or one
    // that never got a slot) loads again at its next request and answers the
    // callbacks it holds then; a dropped one is never answered.
    auto abandon = [](ResLoader& loader) {
        if (auto* asset = dynamic_cast<AssetResLoader*>(&loader); asset && asset->state() == LoadState::State_Loading)
            asset->Abandon();
    };
    for (auto& [name, loader] : _loaderCache) abandon(*loader);
    for (auto& loader : droppedLoaders) abandon(*loader);
    isBusy_ = false;
    if (auto* core = bundleManager_.get()) core->UnloadAllExcept(kept);
}

// The marks on the loaders must be reset together with the lists. A leftover requested_ would keep
// MarkRequested from ever listing the loader again, and a leftover slot would bring the budget to
// MaxLoadCount + 1 at its next report. Scene loads run on the core's object and are not stopped
// here.
void ResourcesModule::ClearLoadLists() {
    if (auto* host = resourcesQorv_.get()) host->StopAllCoroutines();
    for (auto& [name, loader] : _loaderCache) {
        loader->requested_ = false;
        loader->running_ = false;
        loader->waiting_ = 0;
        loader->slots_ = 0;
    }
    runningCount_ = 0;
    requestedLoaders_.clear();
    waitingLoaders_.clear();
    waitingHead_ = 0;
    loadBudget_ = MaxLoadCount;
}

void ResourcesModule::ResetLoaders() {
    ClearLoadLists();
    for (auto& [name, loader] : _loaderCache) loader->module_ = nullptr;
    // The handles leave the table without an Unload, so a requester that still holds one keeps its
    // bundle.
    _loadedAssetBundle.clear();
    _loaderCache.clear();
}

void ResourcesModule::Shutdown() {
    bundleManager_ = nullptr;
    IsInitialized = false;
    // Stopped first, as the routine uses this module and would otherwise still add pack entries
    // and call InitCallback.
    if (firstPackRoutine_.running()) Engine::StopRoutine(firstPackRoutine_);
    firstPackRoutine_ = Engine::Coroutine();
    // Needs resourcesQorv_ to stop the load routines, so the pointer is cleared only afterwards,
    // and the host object is remembered for the destruction at the end.
    ResetLoaders();
    Engine::GameObject* host = resourcesQorv_ ? resourcesQorv_->gameObject() : nullptr;
    resourcesQorv_ = nullptr;
    ResLoadHelper::ClearNameCaches();
    if (host) Engine::Object::Destroy(host);
}

bool ResourcesModule::CheckLocalAssetHave(const std::string& bundleName) const {
    // Without bundle services the answer is false, as for an asset that is not there.
    return bundleServices && bundleServices->CheckHaveLocalAsset(bundleName);
}

// Returns the serial id of the download, or -1 when none is queued because the asset is already
// local or downloading is not available.
int ResourcesModule::DownloadAsset(const std::string& bundleName, int priority) {
    if (CheckLocalAssetHave(bundleName)) {
        CLog::AssetBundlesLog("不进行资源下载-因为资源已经存在与本地=" + bundleName);
        return -1;
    }
    const DownloadQueue& downloads = DownloadQueue::Hook();
    if (!bundleServices || !downloads.installed()) {
        CLog::Warning("DownloadManager is not available, " + bundleName + " is not downloaded");
        return -1;
    }
    const BundleAssetInfo info = bundleServices->GetAssetBundleInfo(bundleName);
    // Waiting downloads are matched by remote URL, so a repeated request adds no second one. If
    // the first call returned 7, a second call while it waits passes its priority on and returns 7
    // again.
    const std::optional<int> waiting = downloads.HaveDownTask(info.RemoteURL());
    if (!waiting) return downloads.AddDownload(info.LocalPath(), info.RemoteURL());
    ChangeDownloadPriority(*waiting, priority);
    CLog::AssetBundlesLog("资源已经在等待下载中" + bundleName);
    return *waiting;
}

void ResourcesModule::ChangeDownloadPriority(int serialId, int priority) {
    const DownloadQueue& downloads = DownloadQueue::Hook();
    if (downloads.installed()) downloads.ChangeDownTaskPriority(serialId, priority);
}

// Clears what Shutdown leaves in place, the services and the pack table, along with the static
// state of loaders and downloads. Cached loaders and handles are not touched here.
void ResourcesModule::ResetForTests() {
    bundleServices.reset();
    packBundles_.clear();
    ResLoader::ResetForTests();
    DownloadQueue::ResetForTests();
    ResLoadHelper::ClearNameCaches();
}

}  // namespace GameFramework
