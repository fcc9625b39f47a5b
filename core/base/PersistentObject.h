#pragma once
// The component T of the scene object of a name, found or created (a created object
// survives scene loads); the object gets the component when it lacks one.
#include <string>

#include "platform/GameObject.h"
#include "platform/Object.h"

namespace GameFramework {

template <class T>
T* FindOrCreatePersistent(const std::string& objectName) {
    Engine::GameObject* go = Engine::GameObject::Find(objectName);
    if (!go) {
        go = Engine::GameObject::Create(objectName);
        Engine::Object::DontDestroyOnLoad(go);
    }
    T* component = go->GetComponent<T>();
    return component ? component : go->AddComponent<T>();
}

}  // namespace GameFramework
