#include "net/RemoteLogManager.h"

#include "core/base/PersistentObject.h"
#include "core/log/CLog.h"
#include "data/userdata/GlobalData.h"
#include "sdk/SdkRoute.h"
#include "serialization/files/FileErrors.h"

namespace GameFramework {

RemoteLogManager* RemoteLogManager::Instance() {
    if (instance_) return instance_;
    instance_ = FindOrCreatePersistent<RemoteLogManager>(kObjectName);
    return instance_;
}

void RemoteLogManager::LogInitInfo() const {
    CLog::ReleaseLog("RemoteLog version[" + SdkRoute::GetVersionName().value_or("") + "] package[" +
                     SdkRoute::GetPackageName().value_or("") + "] uid " + FileErrors::TextSummary(GlobalData::LoginUserID()));
}

}  // namespace GameFramework
