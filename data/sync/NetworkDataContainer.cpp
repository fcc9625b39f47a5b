#include "data/sync/NetworkDataContainer.h"

#include <algorithm>
#include <any>
#include <map>
#include <optional>

#include "core/events/GlobalEventType.h"
#include "core/events/MsgDispatcher.h"
#include "core/events/UpdateManager.h"
#include "core/log/CLog.h"
#include "core/util/UtilityText.h"
#include "data/sync/PlayerDataServer.h"
#include "platform/Time.h"
#include "serialization/crypto/MD5Utils.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {

namespace NetworkDataResult {

// The serial id at the index of a result message of the expected length.
std::optional<int> SerialId(const ObjectArray* args, size_t length, size_t index) {
    if (!args || args->size() != length) return std::nullopt;
    const auto* id = std::any_cast<int32_t>(&(*args)[index]);
    if (!id) return std::nullopt;
    return *id;
}

}  // namespace NetworkDataResult

void NetworkDataEntry::UpdateValue(const std::string& v) {
    value = v;
    size = static_cast<int>(v.size());
    state = 1;
}

void NetworkDataContainer::OnInit() {
    entries.clear();
    if (registered_) Dispose();
    updateHandleId = UpdateManager::AddHandle(UpdateManager::UpdateHandle(this, &NetworkDataContainer::OnUpdate));
    MsgDispatcher::AddEventListener(GlobalEventType::HttpServerErrorCode,
                                    MsgDispatcher::EventHandler(this, &NetworkDataContainer::OnHttpServerErrorCode));
    MsgDispatcher::AddEventListener(GlobalEventType::HttpWebRequestError,
                                    MsgDispatcher::EventHandler(this, &NetworkDataContainer::OnHttpWebRequestError));
    MsgDispatcher::AddEventListener(GlobalEventType::HttpServerSuccess,
                                    MsgDispatcher::EventHandler(this, &NetworkDataContainer::OnHttpSuccess));
    registered_ = true;
}

void NetworkDataContainer::Dispose() {
    if (registered_) {
        UpdateManager::RemoveHandleById(updateHandleId);
        MsgDispatcher::RemoveEventListener(GlobalEventType::HttpServerErrorCode,
                                           MsgDispatcher::EventHandler(this, &NetworkDataContainer::OnHttpServerErrorCode));
        MsgDispatcher::RemoveEventListener(GlobalEventType::HttpWebRequestError,
                                           MsgDispatcher::EventHandler(this, &NetworkDataContainer::OnHttpWebRequestError));
        MsgDispatcher::RemoveEventListener(GlobalEventType::HttpServerSuccess,
                                           MsgDispatcher::EventHandler(this, &NetworkDataContainer::OnHttpSuccess));
        registered_ = false;
    }
    updateHandleId = kDisposedHandleId;
}

void NetworkDataContainer::AddOrUpdateData(const std::string& key, const std::string& value) {
    if (key.empty()) {
        CLog::GFDefaultLog("NetworkDataContainer:数据的key不能为空");
        return;
    }
    // The player's data stays out of the log: its length stands for it.
    bool matched = false;
    for (NetworkDataEntry& e : entries) {
        if (e.key != key) continue;
        matched = true;
        CLog::GFDefaultLog("NetworkDataContainer:更新网络发送数据缓存key：[" + key + "]  value[" +
                           FileErrors::TextSummary(value) + "]");
        e.UpdateValue(value);
    }
    if (matched) return;
    NetworkDataEntry entry(key);
    entry.UpdateValue(value);
    entries.push_back(std::move(entry));
    CLog::GFDefaultLog("NetworkDataContainer:新增网络发送数据缓存key：[" + key + "]  value[" +
                       FileErrors::TextSummary(value) + "]");
}

void NetworkDataContainer::SetAutoUpload(bool on) {
    autoUpload = on;
    CLog::GFDefaultLog(std::string("NetworkDataContainer:设置是否自动上传服务器：[") + (on ? "True" : "False") + "]");
}

void NetworkDataContainer::PushData() {
    CLog::GFDefaultLog("NetworkDataContainer:手动触发数据上传");
    SendPending();
    nextSendTime += static_cast<float>(sendInterval);
}

void NetworkDataContainer::OnUpdate() {
    if (!autoUpload) return;
    const double now = Engine::Time::unscaledTime();
    if (now > static_cast<double>(nextSendTime)) {
        nextSendTime = static_cast<float>(now + sendInterval);
        SendPending();
    }
}

std::vector<std::vector<NetworkDataEntry*>> NetworkDataContainer::BuildGroups() {
    CLog::GFDefaultLog("开始分组更新的数据");
    std::vector<NetworkDataEntry*> waiting;
    for (NetworkDataEntry& e : entries)
        if (e.state == 1) waiting.push_back(&e);
    std::stable_sort(waiting.begin(), waiting.end(),
                     [](const NetworkDataEntry* a, const NetworkDataEntry* b) { return a->size > b->size; });
    std::vector<std::vector<NetworkDataEntry*>> groups;
    std::vector<NetworkDataEntry*> current;
    int64_t sum = 0;
    for (NetworkDataEntry* e : waiting) {
        CLog::GFDefaultLog("开始分组数据类：", e->key, e->size);
        if (e->size > groupSizeLimit) {
            if (!current.empty()) {
                groups.push_back(current);
                current.clear();
                sum = 0;
            }
            groups.push_back({e});
            CLog::GFDefaultLog("数据类大小大于10KB，单独分组" + e->key);
        } else if (sum + e->size > groupSizeLimit) {
            groups.push_back(current);
            CLog::GFDefaultLog("当前组超过10KB，开新组", e->key);
            current = {e};
            sum = e->size;
            CLog::GFDefaultLog("结束数据分组");
        } else {
            current.push_back(e);
            sum += e->size;
        }
    }
    if (!current.empty()) groups.push_back(current);
    CLog::GFDefaultLog("分组完成");
    for (size_t i = 0; i < groups.size(); ++i) {
        CLog::GFDefaultLog(Utility::Text::Format("=================第{0}组=======================", i + 1));
        for (const NetworkDataEntry* e : groups[i]) CLog::GFDefaultLog(e->key, e->size);
    }
    return groups;
}

void NetworkDataContainer::SendPending() {
    for (const std::vector<NetworkDataEntry*>& group : BuildGroups()) {
        NetworkDataGroup record;
        std::map<std::string, std::string> datas;
        for (const NetworkDataEntry* e : group) {
            record.keys.push_back(e->key);
            record.md5s.push_back(MD5Utils::MD5(e->value));
            datas[e->key] = e->value;
        }
        const int serialId = PlayerDataServer::UpLoadPlayerData(datas);
        if (serialId == -1) {
            CLog::GFDefaultLog("NetworkDataContainer:发送数据包发送失败");
            continue;
        }
        CLog::GFDefaultLog(Utility::Text::Format("NetworkDataContainer:发送数据包[{0}]", serialId));
        for (NetworkDataEntry* e : group) e->state = 0;
        record.serialId = serialId;
        pendingGroups.push_back(std::move(record));
    }
}

void NetworkDataContainer::OnSendResult(int serialId, bool success) {
    CLog::GFDefaultLog(Utility::Text::Format("NetworkDataContainer:发送数据包[{0}] 发送成功[{1}]", serialId,
                                             success ? "True" : "False"));
    const auto last = std::find_if(pendingGroups.rbegin(), pendingGroups.rend(),
                                   [&](const NetworkDataGroup& g) { return g.serialId == serialId; });
    if (last == pendingGroups.rend()) {
        if (!success) CLog::GFDefaultLog(Utility::Text::Format("NetworkDataContainer：{0}未找到对象", serialId));
        return;
    }
    if (!success) {
        for (const std::string& key : last->keys) {
            for (NetworkDataEntry& e : entries) {
                if (e.key != key || e.state != 0) continue;
                e.state = 1;
                CLog::GFDefaultLog("NetworkDataContainer:改变数据类[" + key + "]的状态，等待重发");
            }
        }
    }
    pendingGroups.erase(std::next(last).base());
}

void NetworkDataContainer::OnHttpServerErrorCode(ObjectArray* args) {
    if (const auto id = NetworkDataResult::SerialId(args, 4, 3)) OnSendResult(*id, false);
}

void NetworkDataContainer::OnHttpWebRequestError(ObjectArray* args) {
    if (const auto id = NetworkDataResult::SerialId(args, 4, 3)) OnSendResult(*id, false);
}

void NetworkDataContainer::OnHttpSuccess(ObjectArray* args) {
    if (const auto id = NetworkDataResult::SerialId(args, 1, 0)) OnSendResult(*id, true);
}

}  // namespace GameFramework
