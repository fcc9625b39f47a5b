#include "net/DownloadManager.h"

#include <sys/stat.h>

#include "core/base/GameFrameworkException.h"
#include "core/log/CLog.h"
#include "core/util/Utils.h"
#include "net/download/VantorWebRequestDownloadAgentHelper.h"
#include "platform/Application.h"
#include "platform/FileIO.h"
#include "platform/Time.h"

namespace GameFramework {

namespace DownloadManagerDetail {
bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The base folder the path lies strictly inside, or "" for none.
std::string BaseOf(const std::string& path) {
    for (const std::string& base : {Engine::Application::persistentDataPath(), Engine::Application::temporaryCachePath()}) {
        if (base.empty() || base[0] != '/') continue;
        const std::string prefix = base.back() == '/' ? base : base + "/";
        if (path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0) return base;
    }
    return "";
}

// A path the app may write a download to.
bool SafePath(const std::string& path) {
    if (path.empty() || path[0] != '/' || path.find('\0') != std::string::npos || path.back() == '/') return false;
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(start, end - start);
        if (segment == "." || segment == "..") return false;
        start = end + 1;
    }
    const std::string base = BaseOf(path);
    if (base.empty()) return false;
    const size_t cut = path.rfind('/');
    const std::string folder = path.substr(0, cut);
    if (!Engine::FileIO::FirstLinkBelow(base, folder).empty()) return false;
    if (folder.size() > base.size() && IsLink(folder)) return false;
    return !IsLink(path + DownloadAgent::kTempSuffix);
}
}  // namespace DownloadManagerDetail

DownloadManager& DownloadManager::Instance() {
    if (!instance_.alive()) {
        Engine::GameObject* go = Engine::GameObject::Find(kObjectName);
        if (!go) go = Engine::GameObject::Create(kObjectName);
        DownloadManager* manager = go->GetComponent<DownloadManager>();
        if (!manager) {
            manager = go->AddComponent<DownloadManager>();
            manager->Setup();
        }
        Engine::Object::DontDestroyOnLoad(go);
        instance_ = Engine::Ref<DownloadManager>(manager);
    }
    return *instance_.get();
}

void DownloadManager::Setup() {
    uriMap_.clear();
    pool_.SetCapacity(kCapacity);
    counter_.SetUpdateInterval(1.0f);
    counter_.SetRecordInterval(10.0f);
    flushSize_ = kOneMegaBytes;
    timeout_ = kDefaultTimeout;
    DownloadStart.Clear();
    DownloadUpdate.Clear();
    DownloadSuccess.Clear();
    DownloadFailure.Clear();
}

std::shared_ptr<DownloadTask> DownloadManager::TaskForPath(const std::string& path) const {
    for (auto* n = pool_.WorkingAgents().First(); n; n = n->Next())
        if (auto task = n->Value()->Task(); task && !task->Done() && task->DownloadPath() == path) return task;
    for (auto* n = pool_.WaitingTasks().First(); n; n = n->Next())
        if (n->Value().task->DownloadPath() == path) return n->Value().task;
    return nullptr;
}

int32_t DownloadManager::AddDownload(const std::string& downloadPath, const std::string& downloadUri, int32_t priority,
                                     std::any userData) {
    if (downloadPath.empty()) throw GameFrameworkException("Download path is invalid.");
    if (downloadUri.empty()) throw GameFrameworkException("Download uri is invalid.");
    if (!DownloadManagerDetail::SafePath(downloadPath)) throw GameFrameworkException("Download path is invalid.");
    if (auto existing = TaskForPath(downloadPath)) {
        CLog::DownloadLog("该路径已有下载任务=" + downloadPath);
        return existing->SerialId();
    }
    if (pool_.TotalAgentCount() < pool_.Capacity() && pool_.WaitingTaskCount() >= pool_.FreeAgentCount())
        AddDownloadAgentHelper(Helper::CreateHelper<VantorWebRequestDownloadAgentHelper>());
    auto task = DownloadTask::Create(downloadPath, downloadUri, priority, flushSize_, timeout_, std::move(userData), nullptr);
    const int32_t serialId = task->SerialId();
    pool_.AddTask(task);
    uriMap_.try_emplace(downloadUri, task);
    return serialId;
}

int32_t DownloadManager::HaveDownTask(const std::string& downloadUri) const {
    auto it = uriMap_.find(downloadUri);
    return it == uriMap_.end() ? -1 : it->second->SerialId();
}

void DownloadManager::DropUriEntries() {
    std::erase_if(uriMap_, [this](const auto& entry) {
        const int32_t serialId = entry.second->SerialId();
        return serialId == 0 || !pool_.HaveDownTask(serialId);
    });
}

bool DownloadManager::RemoveDownload(int32_t serialId) {
    const bool removed = pool_.RemoveTask(serialId);
    DropUriEntries();
    return removed;
}

void DownloadManager::RemoveAllDownloads() {
    pool_.RemoveAllTasks();
    uriMap_.clear();
}

void DownloadManager::AddDownloadAgentHelper(IDownloadAgentHelper* helper) {
    auto agent = std::make_shared<DownloadAgent>(helper);
    agent->DownloadAgentStart.Add(Engine::Delegate<void(DownloadAgent*)>(this, &DownloadManager::OnDownloadAgentStart));
    agent->DownloadAgentUpdate.Add(
        Engine::Delegate<void(DownloadAgent*, int32_t)>(this, &DownloadManager::OnDownloadAgentUpdate));
    agent->DownloadAgentSuccess.Add(
        Engine::Delegate<void(DownloadAgent*, int32_t)>(this, &DownloadManager::OnDownloadAgentSuccess));
    agent->DownloadAgentFailure.Add(
        Engine::Delegate<void(DownloadAgent*, const std::string&)>(this, &DownloadManager::OnDownloadAgentFailure));
    pool_.AddAgent(std::move(agent));
}

void DownloadManager::Update() {
    const float elapse = Engine::Time::deltaTime();
    const float real = Engine::Time::unscaledDeltaTime();
    pool_.Update(elapse, real);
    counter_.Update(elapse, real);
}

void DownloadManager::Shutdown() {
    pool_.Shutdown();
    counter_.Shutdown();
    if (instance_.get() == this) instance_ = nullptr;
    Engine::Object::Destroy(gameObject());
}

void DownloadManager::OnDestroy() {
    pool_.Shutdown();
    if (instance_.get() == this) instance_ = nullptr;
}

void DownloadManager::OnDownloadAgentStart(DownloadAgent* agent) {
    const auto task = agent->Task();
    if (!task || DownloadStart.Empty()) return;
    auto e = DownloadStartEventArgs::Create(task->SerialId(), task->DownloadPath(), task->DownloadUri(),
                                            agent->CurrentLength(), task->UserData());
    DownloadStart.Invoke(this, *e);
    e->Clear();
}

void DownloadManager::OnDownloadAgentUpdate(DownloadAgent* agent, int32_t deltaLength) {
    counter_.RecordDownloadedLength(deltaLength);
    const auto task = agent->Task();
    if (!task || DownloadUpdate.Empty()) return;
    auto e = DownloadUpdateEventArgs::Create(task->SerialId(), task->DownloadPath(), task->DownloadUri(),
                                             agent->CurrentLength(), task->UserData());
    DownloadUpdate.Invoke(this, *e);
    e->Clear();
}

void DownloadManager::OnDownloadAgentSuccess(DownloadAgent* agent, int32_t) {
    const auto task = agent->Task();
    if (!task) return;
    const std::string uri = task->DownloadUri();
    if (!DownloadSuccess.Empty()) {
        auto e = DownloadSuccessEventArgs::Create(task->SerialId(), task->DownloadPath(), uri, agent->CurrentLength(),
                                                  task->UserData());
        DownloadSuccess.Invoke(this, *e);
        e->Clear();
    }
    uriMap_.erase(uri);
}

void DownloadManager::OnDownloadAgentFailure(DownloadAgent* agent, const std::string& errorMessage) {
    const auto task = agent->Task();
    if (!task) return;
    const std::string uri = task->DownloadUri();
    if (!DownloadFailure.Empty()) {
        auto e = DownloadFailureEventArgs::Create(task->SerialId(), task->DownloadPath(), uri, errorMessage,
                                                  task->UserData());
        DownloadFailure.Invoke(this, *e);
        e->Clear();
    }
    uriMap_.erase(uri);
}

}  // namespace GameFramework
