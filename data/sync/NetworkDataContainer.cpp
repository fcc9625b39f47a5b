#include "data/sync/NetworkDataContainer.h"

#include <map>

#include "core/log/CLog.h"
#include "data/sync/PlayerDataServer.h"
#include "serialization/crypto/MD5Utils.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {

void NetworkDataEntry::UpdateValue(const std::string& v) {
    value = v;
    size = static_cast<int>(v.size());
    state = 1;
}

void NetworkDataContainer::OnInit() { entries.clear(); }

void NetworkDataContainer::AddOrUpdateData(const std::string& key, const std::string& value) {
    if (key.empty()) {
        CLog::GFDefaultLog("NetworkDataContainer:数据的key不能为空");
        return;
    }
    // The player's data stays out of the log: its length and digest stand for it.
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

void NetworkDataContainer::SendPending() {
    NetworkDataGroup group;
    std::map<std::string, std::string> datas;
    for (const NetworkDataEntry& e : entries) {
        if (e.state != 1) continue;
        group.keys.push_back(e.key);
        group.md5s.push_back(MD5Utils::MD5(e.value));
        datas[e.key] = e.value;
    }
    if (group.keys.empty()) return;
    const int serialId = PlayerDataServer::UpLoadPlayerData(datas);
    if (serialId == -1) {
        CLog::GFDefaultLog("NetworkDataContainer:发送数据包发送失败");
        return;
    }
    CLog::GFDefaultLog("NetworkDataContainer:发送数据包[" + std::to_string(serialId) + "]");
    for (NetworkDataEntry& e : entries)
        if (e.state == 1) e.state = 0;
    group.serialId = serialId;
    pendingGroups.push_back(std::move(group));
}

void NetworkDataContainer::Dispose() { updateHandleId = -999; }

}  // namespace GameFramework
