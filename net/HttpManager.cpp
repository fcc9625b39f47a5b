#include "net/HttpManager.h"

#include <utility>

#include "core/log/CLog.h"

namespace GameFramework {

HttpManager& HttpManager::Instance() {
    static HttpManager& instance = *new HttpManager();
    return instance;
}

HttpManager::ITransmitter* HttpManager::SetTransmitter(ITransmitter* transmitter) {
    return std::exchange(transmitter_, transmitter);
}

int HttpManager::UpLoadPlayerData(const std::map<std::string, std::string>& datas) {
    if (transmitter_) return transmitter_->UpLoadPlayerData(datas);
    CLog::NetLog("HttpManager未初始化，请求未发送：UpLoadPlayerData");
    return -1;
}

void HttpManager::GetPlayerData(const std::vector<std::string>& keys) {
    if (transmitter_) {
        transmitter_->GetPlayerData(keys);
        return;
    }
    CLog::NetLog("HttpManager未初始化，请求未发送：GetPlayerData");
}

}  // namespace GameFramework
