#include "net/HttpManager.h"

#include "core/log/CLog.h"

namespace GameFramework {

HttpManager* HttpManager::Instance() {
    static HttpManager* instance = new HttpManager();
    return instance;
}

int HttpManager::UpLoadPlayerData(const std::map<std::string, std::string>& datas) {
    RefusedUploads.push_back(datas);
    CLog::NetLog("HttpManager未初始化，请求未发送：UpLoadPlayerData");
    return -1;
}

void HttpManager::GetPlayerData(const std::vector<std::string>& keys) {
    RefusedDataRequests.push_back(keys);
    CLog::NetLog("HttpManager未初始化，请求未发送：GetPlayerData");
}

}  // namespace GameFramework
