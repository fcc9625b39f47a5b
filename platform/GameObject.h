#pragma once
// Scene objects, components and transforms of the engine stand-in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"
#include "platform/TypeRegistry.h"

namespace Engine {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& name() const;
    void setName(std::string n) override;
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // A copy of this component with its field values, for instantiate; null for
    // components that cannot be copied.
    virtual std::shared_ptr<Component> CloneComponent() const { return nullptr; }

protected:
    Component() = default;
    Component(const Component& o) : Object(o) {}

private:
    friend class GameObject;
    friend class EngineLoop;
    friend class TemplateBuilder;
    GameObject* gameObject_ = nullptr;
};

// A component that receives the engine's lifecycle moments.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationQuit() {}
    // One GUI event of the frame's GUI pass (Event::current(), see Input.h).
    virtual void OnGUI() {}
    // The pointer went down over a collider of this object; it was released after
    // going down here; it was released over the same collider it went down over
    // (platform/Physics.h).
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    // A message by name from outside (the platform's "message to object"); true
    // when this component handles that method.
    virtual bool OnMessage(const std::string& method, const std::string& arg) {
        (void)method;
        (void)arg;
        return false;
    }

    // Routines on this component; they stop when it is destroyed.
    Coroutine StartCoroutine(Routine r);
    void StopCoroutine(const Coroutine& c);
    void StopAllCoroutines();

    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

private:
    friend class GameObject;
    friend class EngineLoop;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;
};

// Copyable components derive from this to take part in instantiate.
template <class Derived, class Base = Behaviour>
class Cloneable : public Base {
public:
    std::shared_ptr<Component> CloneComponent() const override {
        return std::make_shared<Derived>(static_cast<const Derived&>(*this));
    }

protected:
    using Base::Base;
};

class Transform : public Component {
public:
    Transform() { Moved(); }
    Transform(const Transform& o)
        : Component(o), localPosition_(o.localPosition_), localRotation_(o.localRotation_), localScale_(o.localScale_) {
        Moved();
    }

    Transform* parent() const { return parent_; }
    // Re-parents; worldPositionStays false keeps the local values.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // A child by name, or a path of names separated by "/"; null when none matches.
    Transform* Find(const std::string& path) const;
    Transform* root() const;
    bool IsChildOf(const Transform* other) const;

    const Vector3& localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& v) {
        localPosition_ = v;
        Moved();
    }
    const Quaternion& localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Moved();
    }
    // The local rotation as angles in degrees, each in [0, 360).
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(const Vector3& deg) { setLocalRotation(Quaternion::Euler(deg)); }
    const Vector3& localScale() const { return localScale_; }
    void setLocalScale(const Vector3& v) {
        localScale_ = v;
        Moved();
    }

    Vector3 position() const;
    void setPosition(const Vector3& world);
    Quaternion rotation() const;
    void setRotation(const Quaternion& world);
    Vector3 lossyScale() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    // Grows whenever a transform is made or its local position, rotation, scale or
    // parent changes: world placements worked out at one count hold while it stays.
    static uint64_t changeCount() { return changes_; }

    std::shared_ptr<Component> CloneComponent() const override { return std::make_shared<Transform>(*this); }

private:
    friend class GameObject;
    friend class EngineLoop;
    friend class TemplateBuilder;
    inline static uint64_t changes_ = 1;
    static void Moved() { ++changes_; }
    void Detach();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::one();
};

class GameObject : public Object {
public:
    static constexpr const char* kDefaultName = "New Game Object";
    // The type name of typed loads of object templates.
    static constexpr const char* kTypeName = "GameObject";
    // Creates an active object at the root of the active scene.
    static GameObject* Create(const std::string& name = kDefaultName);
    // Creates an object with a transform of the given kind (for example a rect transform).
    template <class TTransform>
    static GameObject* CreateWith(const std::string& name);

    Transform* transform() const { return transform_; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = (l < 0 || l > 31) ? 0 : l; }
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    // The scene holding the object; null for an object template (outside every scene).
    Scene* scene() const { return scene_; }
    // True for a node of an object template loaded from data: found by no search,
    // given no lifecycle callbacks, copied into a scene by Instantiate.
    bool isTemplate() const { return template_; }

    template <class T>
    T* AddComponent();
    Component* AddComponent(std::shared_ptr<Component> c);
    // A component by registered full name; null when the name is not a registered component.
    Component* AddComponent(const std::string& fullTypeName);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Calls fn(T*) for each live component of type T in component order, allocating
    // nothing; fn must not add or remove components of this object.
    template <class T, class F>
    void ForEachComponent(F&& fn) const {
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) fn(t);
    }
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    std::vector<Component*> components() const;

    // Calls OnMessage on every live behaviour; true when one handled it.
    bool SendMessage(const std::string& method, const std::string& arg = "");

    // Finds an active object by name (or by path "a/b" from a root).
    static GameObject* Find(const std::string& name);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

    // Copies an object tree with its components (the copy is a root of the active
    // scene, or a child of parent); with a position the copy is placed there.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                   Transform* parent = nullptr);

    GameObject();  // use Create

private:
    friend class EngineLoop;
    friend class Transform;
    friend class Behaviour;
    friend class SceneManager;
    friend class Object;
    friend class TemplateBuilder;
    void AttachComponent(const std::shared_ptr<Component>& c);
    void ActivationChanged();
    void CollectHierarchy(std::vector<GameObject*>& out) const;
    // Copies the tree; map records original -> copy of every object and component,
    // copies lists the copied components.
    static GameObject* CloneTree(const GameObject* original, Transform* parent, ObjectMap& map,
                                 std::vector<Component*>& copies);
    static GameObject* InstantiateTree(const GameObject* original, Transform* parent);
    template <class T>
    T* Own(std::shared_ptr<T> c) {
        AttachComponent(c);
        return c.get();
    }

    std::vector<std::shared_ptr<Component>> components_;
    Transform* transform_ = nullptr;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    Scene* scene_ = nullptr;
    bool template_ = false;
    // A template node owns its child nodes (scene objects are owned by the frame loop).
    std::vector<std::shared_ptr<GameObject>> templateChildren_;
};

// ----- templates -----

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponent(std::static_pointer_cast<Component>(std::make_shared<T>())));
}

template <class TTransform>
GameObject* GameObject::CreateWith(const std::string& name) {
    GameObject* go = Create(name);
    auto t = std::make_shared<TTransform>();
    // Swap the plain transform for the requested kind, keeping the place in the scene.
    go->components_[0] = t;
    t->gameObject_ = go;
    go->transform_ = t.get();
    return go;
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy())
        if (T* c = GetComponent<T>()) return c;
    for (Transform* child : transform_->children())
        if (T* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    std::vector<GameObject*> all;
    CollectHierarchy(all);
    for (GameObject* go : all) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

// All live scene objects in creation order (defined by the frame loop).
std::vector<GameObject*> AllGameObjects();

template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
    for (GameObject* go : AllGameObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* c : go->GetComponents<T>()) {
            if constexpr (std::is_base_of_v<Behaviour, T>) {
                if (!includeInactive && !c->enabled()) continue;
            }
            return c;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : AllGameObjects()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        for (T* c : go->GetComponents<T>()) out.push_back(c);
    }
    return out;
}

}  // namespace Engine
