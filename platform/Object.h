#pragma once
// Base of every engine object (scene objects, components, assets) and the weak
// handle that tests as absent once the object has been destroyed.
#include <memory>
#include <string>

namespace Engine {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    const std::string& name() const { return name_; }
    virtual void setName(std::string n) { name_ = std::move(n); }
    int GetInstanceID() const { return id_; }
    // True from the moment Destroy was asked for.
    bool destroyed() const { return destroyed_; }

    // Destroys the object at the end of the frame (after delay scaled seconds when
    // given). It compares as absent at once.
    static void Destroy(Object* obj, float delaySeconds = 0.0f);
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(Object* obj);

protected:
    Object();
    Object(const Object& other);
    Object& operator=(const Object&) = delete;

    // Called by the engine when the object is destroyed (before its memory goes).
    virtual void OnEngineDestroy() {}

private:
    friend class EngineLoop;
    friend class GameObject;
    std::string name_;
    int id_;
    bool destroyed_ = false;
    bool released_ = false;  // its destruction has been carried out (callbacks done)
};

// True when obj is set and not destroyed (the engine's null test).
inline bool IsAlive(const Object* obj) { return obj && !obj->destroyed(); }

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) {
        if (p) w_ = static_cast<const Object*>(p)->weak_from_this();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(static_cast<T*>(o.get())) {}

    bool alive() const { return p_ && !w_.expired() && !static_cast<const Object*>(p_)->destroyed(); }
    explicit operator bool() const { return alive(); }
    T* get() const { return alive() ? p_ : nullptr; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    // The pointer even when destroyed (memory stays valid until the end of the frame
    // while a handle exists only if the owner kept it; use with care).
    T* raw() const { return w_.expired() ? nullptr : p_; }

    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return !alive(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    std::weak_ptr<const Object> w_;
    T* p_ = nullptr;
};

}  // namespace Engine
