#pragma once
// One instance per type, reached through I():
//  - GFQorvSingleton<T>: a component on a scene object that survives scene loads,
//    found or created on first access; a second component of the type removes itself.
//  - GFSingleton<T>: a plain object created on first access.
//  - ControlBase<T>: a game logic controller created on first access.
// Each T has its own slot.
#include <string>

#include "core/base/InstanceSlot.h"
#include "core/log/CLog.h"
#include "platform/Application.h"
#include "platform/GameObject.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

template <class T>
class GFQorvSingleton : public Engine::Behaviour {
public:
    // The registered component; else the first active T in the loaded scenes; else a
    // new object "<T>_AutoCreated" carrying a new T, kept across scene loads.
    static T* I() {
        if (HasInstance()) return instance_.get();
        if (T* found = Engine::GameObject::FindObjectOfType<T>()) {
            instance_ = Engine::Ref<T>(found);
            return found;
        }
        Engine::GameObject* go = Engine::GameObject::Create(Engine::TypeRegistry::Name<T>() + "_AutoCreated");
        T* added = go->AddComponent<T>();
        instance_ = Engine::Ref<T>(added);
        Engine::Object::DontDestroyOnLoad(go);
        return added;
    }
    // The slot's content when it is live; never creates.
    static T* Current() { return instance_.get(); }
    static bool HasInstance() { return instance_.alive(); }
    static T* TryGetInstance() { return HasInstance() ? instance_.get() : nullptr; }

    // Destroys the component's object; the slot then counts as empty.
    virtual void Dispose() {
        Engine::Object::Destroy(gameObject());
        CLog::ReleaseLog("释放qorv单例[" + Engine::TypeRegistry::FullName<T>() + "]");
    }

    // The creation callback: the first live component registers itself, a later one
    // removes its object. Derived classes that override Awake call this one.
    void Awake() override {
        if (!HasInstance()) {
            instance_ = Engine::Ref<T>(static_cast<T*>(this));
            Engine::Object::DontDestroyOnLoad(gameObject());
            InitializeSingleton();
        } else {
            CLog::ReleaseLog("场景中有多个单例[" + Engine::TypeRegistry::FullName<T>() + "]，删除后创建的");
            Engine::Object::Destroy(gameObject());
        }
    }

    // Registers this component while the app is running; derived classes add their set-up.
    virtual void InitializeSingleton() {
        if (Engine::Application::isPlaying()) instance_ = Engine::Ref<T>(static_cast<T*>(this));
    }

protected:
    GFQorvSingleton() = default;

private:
    static inline Engine::Ref<T> instance_;
};

// The plain-object slot both GFSingleton and ControlBase are: T is created on first
// access through I() and kept; ResetForTests() drops it (tests). T has a public
// parameterless constructor.
template <class T>
class PlainSingleton {
public:
    static T* I() { return &InstanceSlot<T>::Get(); }
    static void ResetForTests() { InstanceSlot<T>::ResetForTests(); }
    virtual ~PlainSingleton() = default;

protected:
    PlainSingleton() = default;
};

template <class T>
class GFSingleton : public PlainSingleton<T> {
public:
    // Releases the derived class's resources; the instance stays in the slot.
    virtual void Dispose() { CLog::ReleaseLog("释放脚本单例[" + Engine::TypeRegistry::FullName<T>() + "]"); }

protected:
    GFSingleton() = default;
};

template <class T>
class ControlBase : public PlainSingleton<T> {
protected:
    ControlBase() = default;
    // Forgets the single instance (the next I() makes a new one). A controller
    // calls it from its own disposal, so the forgotten instance is kept until the
    // next one is forgotten instead of being freed under its running method.
    static void ForgetInstance() {
        if (InstanceSlot<T>::Has()) retired_ = InstanceSlot<T>::Release();
    }

private:
    static inline std::unique_ptr<T> retired_;
};

}  // namespace GameFramework
