#include "net/DownloadManager.h"

#include <algorithm>

namespace GameFramework {

DownloadManager& DownloadManager::Instance() {
    Engine::GameObject* go = Engine::GameObject::Find(kObjectName);
    if (!go) {
        go = Engine::GameObject::Create(kObjectName);
        Engine::Object::DontDestroyOnLoad(go);
    }
    auto* manager = go->GetComponent<DownloadManager>();
    if (!manager) manager = go->AddComponent<DownloadManager>();
    return *manager;
}

int DownloadManager::HaveDownTask(const std::string& url) const {
    auto it = std::find_if(waiting_.begin(), waiting_.end(), [&](const DownTask& t) { return t.url == url; });
    return it == waiting_.end() ? -1 : it->serialId;
}

int DownloadManager::AddDownload(const std::string& localPath, const std::string& url) {
    // The counter wraps before the largest id so that a serial id is never negative.
    lastSerialId_ = lastSerialId_ == 2147483647 ? 1 : lastSerialId_ + 1;
    waiting_.push_back(DownTask{lastSerialId_, localPath, url, 0});
    return lastSerialId_;
}

void DownloadManager::ChangeDownTaskPriority(int serialId, int priority) {
    for (auto& task : waiting_)
        if (task.serialId == serialId) task.priority = priority;
}

}  // namespace GameFramework
