/*
 * Runs a bundle or scene load on behalf of all requests waiting for it and answers them together.
 * Start decides whether to answer now, keep waiting or join the module's queue; LoadBundle runs
 * the LoadFromPackage coroutine on a host behaviour, and that ends in Complete or Error. Both
 * answer the stored callbacks first and inform the module afterwards. An asset loader keeps one
 * shared handle and reuses it until it is unloaded, while a scene loader asks for a new load at
 * each start.
 */
#include "resources/queued/ResLoader.h"

#include "core/base/NumberFormat.h"
#include "core/events/MsgDispatcher.h"
#include "core/log/CLog.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "resources/bundles/AssetBundleManager.h"
#include "resources/queued/ResourcesModule.h"

namespace GameFramework {

ResLoader::ResLoader(ResourcesModule* module, std::string bundleName)
    : module_(module), bundleName_(std::move(bundleName)), id_(nextId++) {}

void ResLoader::AddCallback(const LoadAssetCompleteHandler& callback) {
    if (callback) onComplete_.push_back(callback);
}

void ResLoader::AddProgress(const LoadProgressHandler& callback) {
    if (callback) onProgress_.push_back(callback);
}

void ResLoader::InvokeCallbacks() {
    if (onComplete_.empty()) return;
    // Taken first: a callback may request this loader again.
    std::vector<LoadAssetCompleteHandler> taken = std::move(onComplete_);
    // A moved-from vector has no guaranteed content, so it is cleared explicitly before callbacks
    // can add to it.
    onComplete_.clear();
    onProgress_.clear();
    // The local copy keeps the handle alive and the same for all callbacks, even if one of them
    // unloads it and info_ is reset.
    const std::shared_ptr<ResourcesInfo> handle = info_;
    for (const auto& callback : taken) callback(handle);
}

void ResLoader::InvokeProgress(float progress) {
    if (onProgress_.empty()) return;
    // Iterates over a copy, because a callback may add another progress handler and so reallocate
    // the list.
    const std::vector<LoadProgressHandler> callbacks = onProgress_;
    for (const auto& callback : callbacks) callback(progress);
}

void ResLoader::Complete() {
    loadStarted_ = false;
    // Holds the loader until the end of the method: a callback or the module may drop the last
    // other reference to it. This requires the loader to be owned by a shared_ptr.
    const auto keep = shared_from_this();
    InvokeCallbacks();
    if (module_) module_->OnLoaderFinished(*this);
}

// Mirrors Complete, but reports to OnLoaderFailed. Callbacks get info_ as it stands, which is null
// when no handle was built.
void ResLoader::Error() {
    loadStarted_ = false;
    const auto keep = shared_from_this();
    InvokeCallbacks();
    if (module_) module_->OnLoaderFailed(*this);
}

void ResLoader::FireEvent() { InvokeCallbacks(); }

// Each start takes a fresh id, so ids follow the order of starts, not of construction.
void ResLoader::Start(bool) { id_ = nextId++; }

void ResLoader::RunLoad(Engine::Behaviour* host, Engine::Routine load) {
    if (!host) {
        // Nothing to run the load on (the module or the bundle core is not started).
        Error();
        return;
    }
    // Set before the coroutine starts: should the load finish inside StartCoroutine, Complete or
    // Error clears the flag, and setting it afterwards would leave it wrongly on.
    loadStarted_ = true;
    host->StartCoroutine(std::move(load));
}

// ----- asset loader -----

void AssetResLoader::Start(bool immediately) {
    ResLoader::Start(immediately);
    if (_hasError) {
        state_ = LoadState::State_Error;
        Error();
        return;
    }
    // A completed loader answers from its handle without loading, and one that is loading just
    // lets the new callback wait for the running load. Only State_None begins a load; with
    // immediately set it is marked as loading but not queued, and LoadBundle has to be called
    // separately.
    switch (state_) {
        case LoadState::State_Complete: Complete(); break;
        case LoadState::State_Error: Error(); break;
        case LoadState::State_None:
            state_ = LoadState::State_Loading;
            if (!immediately && module_) module_->EnqueueLoader(shared_from_this());
            break;
        case LoadState::State_Loading: break;
    }
}

void AssetResLoader::LoadBundle() { RunLoad(module_ ? module_->resourcesQorv() : nullptr, LoadFromPackage()); }

Engine::Routine AssetResLoader::LoadFromPackage() {
    // Keeps the loader alive while the coroutine is suspended.
    const auto self = std::static_pointer_cast<AssetResLoader>(shared_from_this());
    if (state_ == LoadState::State_Error) co_return;
    const auto& packs = ResourcesModule::packBundles();
    // A bundle in the first pack is used directly. No reference is taken from the bundle core, so
    // coreReference_ stays false.
    if (auto pack = packs.find(bundleName_); pack != packs.end()) {
        _bundle = pack->second;
        CLog::Log("触发firstpackLoad:[" + bundleName_ + "],bundle[" + pack->second->name() + "]");
        Complete();
        co_return;
    }
    auto op = AssetBundleManager::LoadAssetBundleAsync(bundleName_);
    if (!op) {
        Error();
        co_return;
    }
    // From here the loader owns a core reference, which Abandon gives back if the load is dropped
    // before a handle exists.
    coreReference_ = true;
    // A named wait: a temporary with captures inside co_await is destroyed twice by GCC 12.
    Engine::WaitUntil untilDone{[op] { return !op->MoveNext(); }};
    co_await std::move(untilDone);
    const auto loaded = op->GetAssetBundle();
    if (!loaded) {
        // The core recorded a load error (an unlisted bundle included): no reference
        // is held, the requesters get null and the next request tries again.
        coreReference_ = false;
        ObjectArray message{bundleName_};
        MsgDispatcher::SendMessage("GF_ResLoadError", &message);
        std::string error;
        // Called only to fetch the recorded error text; the returned bundle is ignored.
        AssetBundleManager::GetLoadedAssetBundle(bundleName_, error);
        Engine::Debug::LogError("加载资源发生错误" + (error.empty() ? bundleName_ + " was not loaded" : error));
        Error();
        co_return;
    }
    _bundle = loaded->m_AssetBundle;
    if (!_bundle) {
        Error();
        co_return;
    }
    Complete();
}

// The first completion wraps the bundle in a handle; later ones skip that and only refresh the
// user arguments before answering. State and info_ are set before the callbacks run, so a callback
// that requests this loader again is answered from the finished handle.
void AssetResLoader::Complete() {
    if (!info_) {
        state_ = LoadState::State_Complete;
        coreReference_ = false;  // the handle holds it now
        std::shared_ptr<ResourcesInfo> handle =
            module_ ? module_->CreateBundleInfo(*this, nullptr, std::move(_bundle)) : std::make_shared<ResourcesInfo>();
        handle->setReady(true);
        // The loader owns the handle and the handle owns this function, so a strong pointer here
        // would form a cycle and neither would be freed.
        std::weak_ptr<AssetResLoader> weak = std::static_pointer_cast<AssetResLoader>(shared_from_this());
        handle->onUnloaded = [weak](ResourcesInfo& unloaded) {
            if (auto loader = weak.lock()) loader->OnInfoUnloaded(unloaded);
        };
        info_ = std::move(handle);
        _bundle.reset();
    }
    info_->SetUserArgs(args);
    ResLoader::Complete();
}

void AssetResLoader::Error() {
    ResLoader::Error();
    // Back to State_None rather than an error state, so a later Start can queue the load again.
    state_ = LoadState::State_None;
}

// Once the handle is unloaded the loader forgets it, so the next Start loads afresh instead of
// handing out a dead handle.
void AssetResLoader::OnInfoUnloaded(ResourcesInfo&) {
    info_.reset();
    state_ = LoadState::State_None;
    AssetBundleManager::UnloadAssetBundle(bundleName_);
}

void AssetResLoader::Abandon() {
    state_ = LoadState::State_None;
    loadStarted_ = false;
    // After Complete the reference belongs to the handle and the flag is false, so it is not
    // released twice. Waiting callbacks are not called here.
    if (coreReference_) {
        coreReference_ = false;
        AssetBundleManager::UnloadAssetBundle(bundleName_);
    }
}

// ----- scene loader -----

void SceneLoader::Start(bool immediately) {
    ResLoader::Start(immediately);
    // No check of the earlier state, unlike the asset loader: a scene already loaded is queued
    // again, and immediately makes no difference.
    state_ = LoadState::State_Loading;
    if (module_) module_->EnqueueLoader(shared_from_this());
}

void SceneLoader::LoadBundle() { RunLoad(module_ ? module_->bundleManager() : nullptr, LoadFromPackage()); }

Engine::Routine SceneLoader::LoadFromPackage() {
    const auto self = shared_from_this();
    if (state_ == LoadState::State_Error) co_return;
    const double started = Engine::Time::realtimeSinceStartup();
    const int64_t startFrame = Engine::Time::frameCount();
    // Copied because the load spans several frames and the member could change before the final
    // log line.
    const std::string scene = sceneName;
    auto op = AssetBundleManager::LoadLevelAsync(bundleName_, scene, isAdditive);
    if (!op) {
        Error();
        co_return;
    }
    // One progress call a frame, none in the frame the load starts; the frame it
    // ends in reports 1.
    while (!op->IsDone() && op->Progress() < 1.0f) {
        co_await Engine::EndOfFrame{};
        // continue goes back to the loop condition, which ends the loop if the load has finished,
        // so the final 1 is reported once, below.
        if (Engine::Time::frameCount() == startFrame || op->IsDone() || op->Progress() >= 1.0f) continue;
        InvokeProgress(op->Progress());
    }
    // A scene the core could not load is a failure, not a finished load.
    if (const auto* level = dynamic_cast<const AssetBundleLoadLevelOperation*>(op.get());
        level && !level->error().empty()) {
        Error();
        co_return;
    }
    // Must come before Complete, because answering the completion callbacks clears the progress
    // handlers.
    InvokeProgress(1.0f);
    std::string seconds;
    // The difference is taken in double and only then narrowed, so a long uptime does not cost
    // precision.
    NumberFormat::AppendFloating(seconds, static_cast<float>(Engine::Time::realtimeSinceStartup() - started), true, "R");
    Engine::Debug::Log("Finished loading scene " + scene + " in " + seconds + " seconds");
    Engine::Scene* active = Engine::SceneManager::GetActiveScene();
    Engine::Debug::Log("当前场景 " + (active ? active->name() : std::string()));
    Complete();
}

void SceneLoader::Complete() {
    state_ = LoadState::State_Complete;
    ResLoader::Complete();
}

}  // namespace GameFramework
