#include "net/ai/AIMgr.h"

#include "core/base/PersistentObject.h"
#include "core/log/CLog.h"
#include "core/settings/FrameworkSettings.h"
#include "net/DomainTable.h"
#include "platform/JsonUtility.h"
#include "platform/Object.h"

namespace GameFramework {

AIMgr* AIMgr::Instance() {
    if (instance_) return instance_;
    return FindOrCreatePersistent<AIMgr>(kObjectName);
}

void AIMgr::Awake() {
    if (hasInstance_) {
        CLog::Warning("场景里面有多个AIMgr，删除后创建的一个");
        // A second manager on the kept one's own object goes alone.
        if (instance_ && instance_->gameObject() == gameObject())
            Engine::Object::DestroyImmediate(this);
        else
            Engine::Object::DestroyImmediate(gameObject());
        return;
    }
    hasInstance_ = true;
    instance_ = this;
    Engine::Object::DontDestroyOnLoad(gameObject());
}

void AIMgr::OnDestroy() {
    if (instance_ != this) return;
    instance_ = nullptr;
    hasInstance_ = false;
}

AIChat* AIMgr::CreateAIChat() {
    chats_.push_back(std::make_unique<AIChat>());
    return chats_.back().get();
}

void AIMgr::CloseChat(AIChat* chat) { (void)chat; }

std::shared_ptr<Engine::WebRequest> AIMgr::NewServiceRequest(const AIPostData& data) {
    const std::string address = FrameworkSettings::Has(kAddressSetting) ? FrameworkSettings::Get(kAddressSetting) : "";
    if (address.empty()) {
        CLog::Warning("AI service address is not set");
        return nullptr;
    }
    if (!DomainTable::IsAllowedAddress(address)) {
        CLog::Warning("AI service address refused: only https, or http to this machine");
        return nullptr;
    }
    auto request = Engine::WebRequest::Post(address, Engine::JsonUtility::ToJson(data));
    const std::string key = FrameworkSettings::Has(kKeySetting) ? FrameworkSettings::Get(kKeySetting) : "";
    if (!key.empty()) request->SetRequestHeader("Authorization", "Bearer " + key);
    return request;
}

}  // namespace GameFramework
