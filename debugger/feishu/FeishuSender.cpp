#include "debugger/feishu/FeishuSender.h"

#include "platform/Application.h"

namespace GameFramework {

FeishuSender& FeishuSender::Instance() {
    if (!instance_.alive()) {
        Engine::GameObject* go = Engine::GameObject::Create(kObjectName);
        FeishuSender* sender = go->AddComponent<FeishuSender>();
        if (Engine::Application::isPlaying()) Engine::Object::DontDestroyOnLoad(go);
        instance_ = Engine::Ref<FeishuSender>(sender);
    }
    return *instance_.get();
}

void FeishuSender::Awake() {
    if (instance_.alive() && instance_.get() != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    instance_ = Engine::Ref<FeishuSender>(this);
}

void FeishuSender::OnDestroy() {
    if (instance_.get() == this) instance_ = {};
}

}  // namespace GameFramework
