#include "net/server/ServerTimeSync.h"

#include <any>
#include <chrono>

#include "core/base/ObjectText.h"
#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/events/UpdateManager.h"
#include "core/log/CLog.h"
#include "net/server/HttpManager.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

namespace GameFramework {

ServerTimeSync& ServerTimeSync::Instance() {
    if (!instance_) instance_.reset(new ServerTimeSync());
    return *instance_;
}

void ServerTimeSync::ResetForTests() {
    if (instance_) {
        // Only a dispatcher still standing holds the handle (none is made here).
        if (instance_->handleId_ == -1 || !Engine::GameObject::Find(UpdateManager::kObjectName))
            instance_->handleId_ = -1;
        instance_->OnDispose();
    }
    instance_.reset();
    baseTime_ = 0;
    localReference_ = 0;
}

void ServerTimeSync::OnInitWithURL(const std::string& baseUrl) { HttpManager::Instance().Init(baseUrl, nullptr); }

void ServerTimeSync::OnInit() {
    if (initialised_) return;
    CLog::Log("ServerTimeSync OnInit");
    MsgDispatcher::AddEventListener(GlobalEventType::ReceiveServerTime,
                                    MsgDispatcher::EventHandler(this, &ServerTimeSync::OnReceiveServerTime));
    listening_ = true;
    InitTimeByLocalTimestamp();
    EnableUpdate(true);
    initialised_ = true;
}

void ServerTimeSync::OnDispose() {
    if (listening_) {
        MsgDispatcher::RemoveEventListener(GlobalEventType::ReceiveServerTime,
                                           MsgDispatcher::EventHandler(this, &ServerTimeSync::OnReceiveServerTime));
        listening_ = false;
    }
    EnableUpdate(false);
}

void ServerTimeSync::SyncServerTime() {
    CLog::Log("SyncServerTime!!!");
    HttpManager::Instance().RequestServerTime();
}

int64_t ServerTimeSync::RealtimeMilliseconds() {
    return static_cast<int64_t>(Engine::Time::realtimeSinceStartup() * 1000.0);
}

int64_t ServerTimeSync::GetLocalUnixMilliseconds() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void ServerTimeSync::InitTimeByLocalTimestamp() {
    localReference_ = RealtimeMilliseconds();
    baseTime_ = GetLocalUnixMilliseconds();
    SyncServerTime();
}

void ServerTimeSync::EnableUpdate(bool on) {
    if (on && handleId_ == -1) {
        handleId_ = UpdateManager::AddHandle(UpdateManager::UpdateHandle(this, &ServerTimeSync::Update));
    } else if (!on && handleId_ != -1) {
        UpdateManager::RemoveHandleById(handleId_);
        handleId_ = -1;
    }
}

void ServerTimeSync::Update() {
    elapsed_ += Engine::Time::unscaledDeltaTime();
    if (elapsed_ < checkInterval_) return;
    CLog::Log("CheckTime==" + ToText(checkInterval_));
    SyncServerTime();
    elapsed_ = 0;
}

void ServerTimeSync::OnReceiveServerTime(ObjectArray* args) {
    CLog::Log("ServerTimeSync ReceiveServerTime");
    if (!args || args->empty()) return;
    const std::any& first = args->front();
    if (const auto* ms = std::any_cast<int64_t>(&first)) {
        baseTime_ = *ms;
    } else if (const auto* i = std::any_cast<int32_t>(&first)) {
        baseTime_ = *i;
    } else {
        CLog::Warning("ServerTimeSync ReceiveServerTime: not a time");
        return;
    }
    localReference_ = RealtimeMilliseconds();
    if (!received_) {
        received_ = true;
        MsgDispatcher::SendMessage("TimeUpdateByServer");
    }
}

int64_t ServerTimeSync::GetServerTime(bool& isServer) {
    if (received_) {
        isServer = true;
    } else {
        CLog::Warning("now is local time");
        isServer = false;
    }
    return baseTime_ + RealtimeMilliseconds() - localReference_;
}

}  // namespace GameFramework
