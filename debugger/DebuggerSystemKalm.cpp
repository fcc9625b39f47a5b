#include "debugger/DebuggerSystemKalm.h"

namespace GameFramework {

DebuggerSystemKalm* DebuggerSystemKalm::Create() {
    if (instance_) return instance_;
    Engine::GameObject* go = Engine::GameObject::Create("DebuggerSystem");
    Engine::Object::DontDestroyOnLoad(go);
    return go->AddComponent<DebuggerSystemKalm>();
}

void DebuggerSystemKalm::Awake() {
    if (!instance_) instance_ = this;
}

void DebuggerSystemKalm::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
}

}  // namespace GameFramework
