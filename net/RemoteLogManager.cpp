#include "net/RemoteLogManager.h"

#include "core/log/CLog.h"
#include "data/userdata/GlobalData.h"
#include "platform/Object.h"
#include "sdk/SdkRoute.h"
#include "sdk/Util.h"

namespace GameFramework {

RemoteLogManager* RemoteLogManager::Instance() {
    if (instance_) return instance_;
    Engine::GameObject* go = Engine::GameObject::Find(kObjectName);
    if (!go) {
        go = Engine::GameObject::Create(kObjectName);
        Engine::Object::DontDestroyOnLoad(go);
    }
    instance_ = go->GetComponent<RemoteLogManager>();
    if (!instance_) instance_ = go->AddComponent<RemoteLogManager>();
    return instance_;
}

void RemoteLogManager::LogInitInfo() const {
    CLog::ReleaseLog("RemoteLog version[" + SdkRoute::GetVersionName().value_or("") + "] package[" +
                     SdkRoute::GetPackageName().value_or("") + "] uid " + Util::LengthAndDigest(GlobalData::LoginUserID()));
}

}  // namespace GameFramework
