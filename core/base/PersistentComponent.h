#pragma once
// The component that serves as a scene singleton: kept in a weak slot; when the
// slot is empty (none yet, or its object was destroyed) the scene object of that
// name is looked up, made when there is none, given the component when it lacks
// one, and kept across scene loads.
#include "platform/GameObject.h"

namespace GameFramework {

template <class T>
T& PersistentComponent(Engine::Ref<T>& slot, const char* objectName) {
    if (!slot.alive()) {
        Engine::GameObject* go = Engine::GameObject::Find(objectName);
        if (!go) go = Engine::GameObject::Create(objectName);
        T* c = go->GetComponent<T>();
        if (!c) c = go->AddComponent<T>();
        slot = Engine::Ref<T>(c);
        Engine::Object::DontDestroyOnLoad(go);
    }
    return *slot.get();
}

}  // namespace GameFramework
