/*
 * Loads asset bundles by name and shares them by reference count. A load request either adds a
 * reference to a loaded or in-flight bundle or starts a new request; Update turns finished
 * requests into loaded entries, then ticks the queued operations, then runs the unload countdown.
 * A release that brings the count to zero only starts that countdown, and a new reference cancels
 * it. The state sits in one process-wide CoreState that all of these steps share, keyed by the
 * bundle name after variant remapping.
 */
#include "resources/bundles/AssetBundleManager.h"

#include <algorithm>
#include <filesystem>

#include "core/log/CLog.h"
#include "core/settings/AppSetting.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "resources/bundles/ResourcesUtility.h"
#include "resources/queued/DebugReport.h"
#include "resources/queued/ResourcesModule.h"

namespace GameFramework {
namespace {

// Written to m_retrieveStartTime while an entry is in use. Such an entry is also off the countdown
// list, so nothing subtracts from the value.
constexpr float kReferenced = 2147483648.0f;
constexpr const char* kNoManifest = "Please initialize AssetBundleManifest by calling AssetBundleManager.Initialize()";

// A name is in loading while its request runs and moves to loaded when it lands; a failure leaves
// it only in errors. pending goes along with loading: both entries are made together and erased
// together.
struct CoreState {
    std::map<std::string, std::shared_ptr<LoadedAssetBundle>> loaded;
    std::map<std::string, std::shared_ptr<BundleRequest>> loading;
    std::map<std::string, std::string> errors;
    std::vector<std::shared_ptr<AssetBundleLoadOperation>> operations;
    // Dependency names after variant remapping, stored at the first load of a bundle and kept
    // until Shutdown. A release walks this same list, so it gives back the names the load counted
    // even if the active variants have changed since.
    std::map<std::string, std::vector<std::string>> dependencies;
    // References taken while a bundle's request is in flight, its own first one
    // included; the entry starts with this count when it lands.
    std::map<std::string, int> pending;
    // Entries with no references, waiting to be unloaded. They are still in loaded, so a new load
    // finds and revives them; m_retrieveStartTime holds the seconds they have left.
    std::vector<std::shared_ptr<LoadedAssetBundle>> countdown;
    Engine::Ref<Engine::GameObject> managerObject;
};

CoreState& S() {
    static CoreState s;
    return s;
}

// "ui.hd" gives "ui". Without a dot, find returns npos and substr keeps the whole name.
std::string FirstDotPart(const std::string& name) { return name.substr(0, name.find('.')); }

// "ui.hd.x" gives "hd" and "ui.hd" gives "hd"; a name without a dot has no variant and gives an
// empty string.
std::string SecondDotPart(const std::string& name) {
    const size_t first = name.find('.');
    if (first == std::string::npos) return std::string();
    const size_t second = name.find('.', first + 1);
    return name.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

// Matches by address, not by name, so a newer entry loaded under the same name is left alone. Does
// nothing when the entry is not counting down.
void TakeOffCountdown(const LoadedAssetBundle* entry) {
    auto& list = S().countdown;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& e) { return e.get() == entry; }), list.end());
}

void DetailedLine(const std::string& text) {
    if (CLog::Passes(LogTAG::AssetBundlesDetailed)) CLog::Log(LogTAG::AssetBundlesDetailed, text);
}

}  // namespace

// The object survives scene changes and is remembered so that Shutdown can destroy it.
void AssetBundleManager::Initialize() {
    Engine::GameObject* go = Engine::GameObject::Create(kObjectName);
    go->AddComponent<AssetBundleManager>();
    Engine::Object::DontDestroyOnLoad(go);
    S().managerObject = go;
}

void AssetBundleManager::RecordError(const std::string& bundleName, std::string error) {
    S().errors.emplace(bundleName, std::move(error));  // the first error of a name stays
}

// The manifest bundle is the one load that must work before a manifest exists, so isManifest skips
// both the check and the dependency lookup, which needs the manifest.
void AssetBundleManager::LoadAssetBundle(const std::string& bundleName, bool isManifest) {
    if (!isManifest && !AssetBundleManifestObject) {
        Engine::Debug::LogError(kNoManifest);
        return;
    }
    LoadAssetBundleInternal(bundleName, true);
    if (!isManifest) LoadDependencies(bundleName);
}

// Returns true when the bundle was already loaded or in flight. False covers both a newly started
// request and a failed lookup, so it must not be read as an error; failures are found through the
// recorded errors.
bool AssetBundleManager::LoadAssetBundleInternal(const std::string& bundleName, bool /*isTopLevel*/) {
    auto& s = S();
    if (auto it = s.loaded.find(bundleName); it != s.loaded.end()) {
        AddReference(*it->second);
        return true;
    }
    if (s.loading.count(bundleName)) {
        // The entry does not exist yet, so the reference is parked here: two loads during one
        // request give pending 2, and the bundle lands with a count of 2.
        ++s.pending[bundleName];
        return true;
    }
    // A new load of a failed name tries again.
    s.errors.erase(bundleName);
    const auto& services = ResourcesModule::bundleServices;
    std::optional<BundleAssetInfo> info;
    if (services) info = services->GetAssetBundleInfo(bundleName);
    // Without info the condition stops at its first test and the offset is 0, which is also what
    // the warning below then prints.
    bundleOffset_ = info && info->IsEncrypAB ? static_cast<uint64_t>(AppSetting::BundleOffset) : 0;
    if (!info || info->LocalPath().empty()) {
        std::string text = "[" + bundleName + "]本地资源未找到 offset=" + std::to_string(bundleOffset_);
        CLog::Warning(text);
        // The failed name gets neither a request nor a pending count, so it holds no reference.
        // Waiting callers learn of it when GetLoadedAssetBundle returns this text.
        RecordError(bundleName, std::move(text));
        return false;
    }
    s.loading[bundleName] = BundleRequest::Create(bundleName, *info);
    s.pending[bundleName] = 1;
    return false;
}

// Taking the entry off the countdown is what saves a bundle that was about to be unloaded; raising
// the count alone would not stop the timer.
void AssetBundleManager::AddReference(LoadedAssetBundle& entry) {
    ++entry.m_ReferencedCount;
    entry.m_retrieveStartTime = kReferenced;
    TakeOffCountdown(&entry);
}

// Adds one reference to each dependency on every call, to be matched by UnloadDependencies.
// LoadAssetBundleInternal does not look up dependencies in turn, so the manifest's list must
// already include the indirect ones.
void AssetBundleManager::LoadDependencies(const std::string& bundleName) {
    if (!AssetBundleManifestObject) {
        Engine::Debug::LogError(kNoManifest);
        return;
    }
    auto& s = S();
    auto it = s.dependencies.find(bundleName);
    if (it == s.dependencies.end()) {
        std::vector<std::string> deps = AssetBundleManifestObject->GetAllDependencies(bundleName);
        // An empty list is not stored, so DependencyNames gives null for such a bundle and the
        // manifest is asked again next time.
        if (deps.empty()) return;
        for (auto& d : deps) d = RemapVariantName(d);
        it = s.dependencies.emplace(bundleName, std::move(deps)).first;
    }
    const std::vector<std::string> deps = it->second;
    for (const auto& dep : deps) {
        DetailedLine("加载资源包[" + bundleName + "]的依赖资源[" + dep + "]");
        LoadAssetBundleInternal(dep, false);
    }
}

// Gives the entry only once the bundle and all its stored dependencies have landed. Null with an
// error means the bundle or a dependency failed; null with an empty error means not loaded yet,
// and dependencyMissing is 1 when the bundle itself is there but a dependency is not. Takes no
// reference.
std::shared_ptr<LoadedAssetBundle> AssetBundleManager::GetLoadedAssetBundle(const std::string& bundleName,
                                                                            std::string& error,
                                                                            int& dependencyMissing) {
    dependencyMissing = 0;
    error.clear();
    auto& s = S();
    if (auto e = s.errors.find(bundleName); e != s.errors.end()) {
        error = e->second;
        return nullptr;
    }
    auto it = s.loaded.find(bundleName);
    if (it == s.loaded.end()) return nullptr;
    auto deps = s.dependencies.find(bundleName);
    if (deps == s.dependencies.end()) return it->second;
    for (const auto& dep : deps->second) {
        if (auto e = s.errors.find(dep); e != s.errors.end()) {
            error = e->second;
            return nullptr;
        }
        if (!s.loaded.count(dep)) {
            dependencyMissing = 1;
            return nullptr;
        }
    }
    return it->second;
}

std::shared_ptr<LoadedAssetBundle> AssetBundleManager::GetLoadedAssetBundle(const std::string& bundleName,
                                                                            std::string& error) {
    int missing = 0;
    return GetLoadedAssetBundle(bundleName, error, missing);
}

std::shared_ptr<BundleRequest> AssetBundleManager::GetLoadingRequest(const std::string& bundleName) {
    auto it = S().loading.find(bundleName);
    return it == S().loading.end() ? nullptr : it->second;
}

// Picks the variant that comes first in activeVariants_. With active "hd", "sd" and candidates
// "ui.sd", "ui.hd", the positions are 1 and 0, so "ui", "ui.sd" and "ui.hd" all map to "ui.hd". A
// name that shares its base with no candidate comes back unchanged.
std::string AssetBundleManager::RemapVariantName(const std::string& bundleName) {
    if (!AssetBundleManifestObject) return bundleName;
    // One below the starting value of best, so an inactive variant is still chosen when nothing
    // better exists, yet loses to every active one. Because the comparison is strict, the first
    // inactive candidate wins.
    constexpr int kInactive = 2147483646;
    const std::string base = FirstDotPart(bundleName);
    int best = 2147483647;
    const std::string* chosen = nullptr;
    // chosen points into this vector, so it has to live until the return copies the name out.
    const std::vector<std::string> variants = AssetBundleManifestObject->GetAllAssetBundlesWithVariant();
    for (const auto& candidate : variants) {
        if (FirstDotPart(candidate) != base) continue;
        const std::string variant = SecondDotPart(candidate);
        auto at = std::find(activeVariants_.begin(), activeVariants_.end(), variant);
        const int position = at == activeVariants_.end() ? kInactive : static_cast<int>(at - activeVariants_.begin());
        if (position < best) {
            best = position;
            chosen = &candidate;
        }
    }
    if (!chosen) return bundleName;
    if (best == kInactive)
        Engine::Debug::LogWarning("Ambigious asset bundle variant chosen because there was no matching active variant: " +
                                  *chosen);
    return *chosen;
}

// Undoes one LoadAssetBundle. The name is used as given, without remapping, so it must be the one
// the bundle was loaded under.
void AssetBundleManager::UnloadAssetBundle(const std::string& bundleName) {
    UnloadAssetBundleInternal(bundleName);
    UnloadDependencies(bundleName);
}

void AssetBundleManager::UnloadAssetBundleInternal(const std::string& bundleName) {
    // While this switch is on, releases are dropped, not postponed: the counts stay as they are,
    // for dependencies too, since their releases also come through here.
    if (CloseAutoUnLoadAssetBundle) return;
    auto& s = S();
    auto it = s.loaded.find(bundleName);
    if (it == s.loaded.end()) {
        // Released before it landed: the pending count takes it back.
        if (auto p = s.pending.find(bundleName); p != s.pending.end() && s.loading.count(bundleName)) {
            if (p->second > 0)
                --p->second;
            else
                CLog::Warning("资源包[" + bundleName + "]的引用计数已为0，多余的释放被忽略");
        }
        return;
    }
    LoadedAssetBundle& entry = *it->second;
    if (entry.m_ReferencedCount <= 0) {
        CLog::Warning("资源包[" + bundleName + "]的引用计数已为0，多余的释放被忽略");
        return;
    }
    // Reaching zero starts the timer but keeps the bundle loaded, so a quick reload costs nothing.
    // With a count of 2 the first release leaves 1 and the second queues the entry; a third is
    // stopped by the check above, so an entry is never queued twice.
    if (--entry.m_ReferencedCount == 0) {
        entry.m_retrieveStartTime = static_cast<float>(Utility::AssetUnloadinterval);
        s.countdown.push_back(it->second);
    }
}

void AssetBundleManager::UnloadDependencies(const std::string& bundleName) {
    auto it = S().dependencies.find(bundleName);
    if (it == S().dependencies.end()) return;
    const std::vector<std::string> deps = it->second;
    for (const auto& dep : deps) UnloadAssetBundleInternal(dep);
}

// Unload(true) also destroys the assets loaded from the bundle. The countdown list is not touched,
// so each caller has to take the entry off it.
void AssetBundleManager::UnloadEntry(const std::shared_ptr<LoadedAssetBundle>& entry) {
    if (entry->m_AssetBundle) entry->m_AssetBundle->Unload(true);
    S().loaded.erase(entry->m_assetBundleName);
}

// Ignores the reference count and leaves the dependencies with the references they have.
void AssetBundleManager::UnloadBundleNow(const std::string& bundleName) {
    auto it = S().loaded.find(bundleName);
    if (it == S().loaded.end()) return;
    // Own copy of the pointer: UnloadEntry erases the map's one, and the entry has to outlive
    // that.
    auto entry = it->second;
    TakeOffCountdown(entry.get());
    UnloadEntry(entry);
}

// Also keeps the MineGameName bundle and the stored dependencies of every kept name, whatever
// their counts. Requests in flight and their pending counts are untouched and land in a later
// Update.
void AssetBundleManager::UnloadAllExcept(std::vector<std::string> keep) {
    auto& s = S();
    keep.push_back(AppSetting::MineGameName());
    std::vector<std::string> keepSet = keep;
    for (const auto& name : keep)
        if (auto d = s.dependencies.find(name); d != s.dependencies.end())
            keepSet.insert(keepSet.end(), d->second.begin(), d->second.end());
    // Gathered first because UnloadEntry erases from the map this loop walks.
    std::vector<std::shared_ptr<LoadedAssetBundle>> drop;
    for (const auto& [name, entry] : s.loaded)
        if (std::find(keepSet.begin(), keepSet.end(), name) == keepSet.end()) drop.push_back(entry);
    for (const auto& entry : drop) UnloadEntry(entry);
    s.countdown.clear();
    m_UnloadBatch.clear();
    s.errors.clear();
    s.operations.clear();
    Engine::Resources::UnloadUnusedAssets();
    Engine::GC::Collect();
}

void AssetBundleManager::Shutdown() {
    auto& s = S();
    // Unloads directly instead of through UnloadEntry, which would erase from the map during the
    // walk.
    for (const auto& [name, entry] : s.loaded)
        if (entry->m_AssetBundle) entry->m_AssetBundle->Unload(true);
    s.pending.clear();
    s.countdown.clear();
    s.loaded.clear();
    s.loading.clear();
    s.errors.clear();
    s.operations.clear();
    s.dependencies.clear();
    CloseAutoUnLoadAssetBundle = false;
    // The manifest object goes with its bundle; a restart loads it again.
    AssetBundleManifestObject.reset();
    Engine::AssetBundle::UnloadAllAssetBundles(true);
    Engine::Resources::UnloadUnusedAssets();
    if (auto* go = s.managerObject.get()) Engine::Object::Destroy(go);
    s.managerObject = nullptr;
}

std::shared_ptr<AssetBundleLoadManifestOperation> AssetBundleManager::LoadManifest(const std::string& name) {
    auto& s = S();
    // An already loaded manifest bundle is dropped whatever its count; otherwise LoadAssetBundle
    // would only add a reference to the old one and start no request.
    if (auto it = s.loaded.find(name); it != s.loaded.end()) {
        auto entry = it->second;
        TakeOffCountdown(entry.get());
        UnloadEntry(entry);
    }
    LoadAssetBundle(name, true);
    auto op = std::make_shared<AssetBundleLoadManifestOperation>(name, kManifestAssetName,
                                                                 Engine::AssetBundleManifest::kTypeName);
    s.operations.push_back(op);
    return op;
}

std::shared_ptr<AssetBundleLoadAssetOperation> AssetBundleManager::LoadAssetAsync(const std::string& bundleName,
                                                                                  const std::string& assetName,
                                                                                  const std::string& typeName) {
    // Remapped before anything else, so the load, its dependency list and the operation all use
    // the same key. The operation is queued even when the load failed at once; the reason is then
    // under this name in the errors.
    const std::string name = RemapVariantName(bundleName);
    LoadAssetBundle(name, false);
    auto op = std::make_shared<AssetBundleLoadAssetOperationFull>(name, assetName, typeName);
    S().operations.push_back(op);
    return op;
}

std::shared_ptr<AssetBundleLoadBundleOperation> AssetBundleManager::LoadAssetBundleAsync(
    const std::string& bundleName) {
    DetailedLine("Loading " + bundleName + " bundle");
    const std::string name = RemapVariantName(bundleName);
    LoadAssetBundle(name, false);
    auto op = std::make_shared<AssetBundleLoadOperationFull>(name);
    S().operations.push_back(op);
    return op;
}

std::shared_ptr<AssetBundleLoadOperation> AssetBundleManager::LoadLevelAsync(const std::string& bundleName,
                                                                             const std::string& levelName,
                                                                             bool isAdditive) {
    CLog::Log("Loading " + levelName + " from " + bundleName + " bundle");
    const std::string name = RemapVariantName(bundleName);
    LoadAssetBundle(name, false);
    auto op = std::make_shared<AssetBundleLoadLevelOperation>(name, levelName, isAdditive);
    S().operations.push_back(op);
    return op;
}

// The order matters: bundles that land in this call are visible to the operations ticked right
// after, and entries released by those operations already lose this frame's time in the countdown.
void AssetBundleManager::Update() {
    auto& s = S();
    std::vector<std::string> finished;
    for (auto& [name, request] : s.loading) {
        if (!request->IsDone()) continue;
        // Loaded twice and released once while in flight gives 1 here.
        const int references = s.pending.count(name) ? s.pending[name] : 1;
        if (!request->assetBundle()) {
            RecordError(name, name + " is not a valid asset bundle.");
        } else if (!s.loaded.count(name)) {
            auto entry = std::make_shared<LoadedAssetBundle>(request->assetBundle(), name,
                                                             static_cast<float>(Engine::Time::realtimeSinceStartup()));
            entry->m_ReferencedCount = references;
            if (references == 0) {
                // Every reference was released while it was in flight.
                entry->m_retrieveStartTime = static_cast<float>(Utility::AssetUnloadinterval);
                s.countdown.push_back(entry);
            }
            s.loaded.emplace(name, std::move(entry));
        }
        // Names are erased after the loop, since erasing inside it would invalidate the range-for
        // iterator.
        finished.push_back(name);
    }
    for (const auto& name : finished) {
        s.loading.erase(name);
        s.pending.erase(name);
    }
    // An operation may start loads (and so append operations) while it ticks.
    for (size_t i = 0; i < s.operations.size();) {
        // A copy, because an append during the tick can reallocate the vector. New operations go
        // to the end, so index i still names this one and they get their first tick in the same
        // pass.
        auto op = s.operations[i];
        if (!op->Update())
            s.operations.erase(s.operations.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
    ProcessUnloadCountdown();
}

// With 1.2 seconds left and frames of 0.5, the timer goes 0.7, 0.2, -0.3, and the bundle is
// unloaded in the third frame.
void AssetBundleManager::ProcessUnloadCountdown() {
    auto& s = S();
    m_UnloadBatch.clear();
    const float dt = Engine::Time::deltaTime();
    for (size_t i = s.countdown.size(); i-- > 0;) {
        auto& entry = s.countdown[i];
        entry->m_retrieveStartTime -= dt;
        if (entry->m_retrieveStartTime <= 0) m_UnloadBatch.push_back(entry);
    }
    // A second pass, because TakeOffCountdown removes elements from the list walked above. The
    // batch shares ownership, so the entry's name can still be logged after the loaded map has let
    // go of it.
    for (const auto& entry : m_UnloadBatch) {
        UnloadEntry(entry);
        DetailedLine(entry->m_assetBundleName + " has been unloaded successfully");
        TakeOffCountdown(entry.get());
    }
}

DebugReport AssetBundleManager::GetDebugReport() {
    DebugReport report;
    report.FrameCount = static_cast<int>(Engine::Time::frameCount());
    report.BundleCount = static_cast<int>(S().loaded.size());
    for (const auto& [name, entry] : S().loaded) {
        DebugProviderInfo row;
        row.BundleName = name;
        row.SpawnTime = DebugReport::SpawnTimeText(entry->m_SpawnTime);
        row.RefCount = entry->m_ReferencedCount;
        if (const auto* deps = DependencyNames(name)) {
            row.DependCount = static_cast<int>(deps->size());
            for (const auto& dep : *deps) {
                DependBundle d;
                d.BundleName = dep;
                std::string error;
                // Null here also covers a dependency that is still loading or is waiting for its
                // own dependencies, so Fail in the report does not prove an error.
                if (auto loaded = GetLoadedAssetBundle(dep, error))
                    d.RefCount = loaded->m_ReferencedCount;
                else
                    d.Status = static_cast<int>(EStatus::Fail);
                row.DependBundleInfos.push_back(std::move(d));
            }
        }
        report.ProviderInfos.push_back(std::move(row));
    }
    return report;
}

// Nothing is put between the address and the platform name, so the address must end with its own
// separator: "srv/" with platform "Android" becomes "srv/Android/".
void AssetBundleManager::SetSourceAssetBundleURL(const std::string& address) {
    baseDownloadingURL_ = address + AppSetting::PlatformName() + "/";
}

std::string AssetBundleManager::GetStreamingAssetsPath() {
    switch (Engine::Application::platform()) {
        case Engine::RuntimePlatform::OSXEditor:
        case Engine::RuntimePlatform::WindowsEditor:
        case Engine::RuntimePlatform::LinuxEditor: {
            std::error_code ec;
            std::string cwd = std::filesystem::current_path(ec).string();
            std::replace(cwd.begin(), cwd.end(), '\\', '/');
            return "file://" + cwd;
        }
        case Engine::RuntimePlatform::Android:
        case Engine::RuntimePlatform::IPhonePlayer:
            return Engine::Application::streamingAssetsPath();
        default:
            return "file://" + Engine::Application::streamingAssetsPath();
    }
}

void AssetBundleManager::SetSourceAssetBundleDirectory(const std::string& relativePath) {
    baseDownloadingURL_ = GetStreamingAssetsPath() + relativePath;
}

void AssetBundleManager::SetDevelopmentAssetBundleServer() {
    std::string url;
    if (auto text = Engine::Resources::LoadText("AssetBundleServerURL")) url = text->text();
    const auto first = url.find_first_not_of(" \t\r\n");
    const auto last = url.find_last_not_of(" \t\r\n");
    // Trims the whitespace a text file tends to carry, such as its last newline: in " abc\n" first
    // is 1 and last is 3, so substr(1, 3) gives "abc". Text of whitespace alone becomes empty, and
    // the old base URL then stays in force.
    url = first == std::string::npos ? std::string() : url.substr(first, last - first + 1);
    if (url.empty()) {
        Engine::Debug::LogError("Development Server URL could not be found.");
        return;
    }
    SetSourceAssetBundleURL(url);
}

// A live view, not a snapshot: the next Update or unload can change it, so copy what has to last.
const std::map<std::string, std::shared_ptr<LoadedAssetBundle>>& AssetBundleManager::LoadedAssetBundles() {
    return S().loaded;
}
const std::map<std::string, std::string>& AssetBundleManager::LoadErrors() { return S().errors; }
const std::vector<std::shared_ptr<LoadedAssetBundle>>& AssetBundleManager::UnloadCountdown() { return S().countdown; }
const std::vector<std::string>* AssetBundleManager::DependencyNames(const std::string& bundleName) {
    auto it = S().dependencies.find(bundleName);
    return it == S().dependencies.end() ? nullptr : &it->second;
}
// 0 means either that no request is in flight or that every reference to one was already released.
int AssetBundleManager::PendingReferences(const std::string& bundleName) {
    auto it = S().pending.find(bundleName);
    return it == S().pending.end() ? 0 : it->second;
}
size_t AssetBundleManager::OperationCount() { return S().operations.size(); }
Engine::GameObject* AssetBundleManager::ManagerObject() { return S().managerObject.get(); }

// Replaces the state without calling Unload on the bundles or destroying the manager object, as
// Shutdown does. It also resets what Shutdown leaves alone: log mode, base URL, active variants
// and offset.
void AssetBundleManager::ResetForTests() {
    S() = CoreState{};
    AssetBundleManifestObject.reset();
    CloseAutoUnLoadAssetBundle = false;
    logMode_ = LogMode::All;
    baseDownloadingURL_.clear();
    activeVariants_.clear();
    bundleOffset_ = 0;
}

}  // namespace GameFramework
