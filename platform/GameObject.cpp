/*
 * Implements the object tree: identity, naming, parenting, world placement, activation callbacks
 * and copying of whole trees. An object holds its components by shared_ptr, while links between
 * transforms and back to the object are raw pointers, so tree edits must update both ends of a
 * link. Awake, OnEnable and OnDisable go out through EngineLoop::Guard, and per-behaviour flags
 * record what has already been delivered. Changes to the tree or to an active flag compare
 * activeInHierarchy before and after, and run callbacks only when it differs. Instantiate copies
 * the tree, redirects references, places the copy and only then activates it.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <atomic>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/TypeRegistry.h"

namespace Engine {

// ----- Object -----

namespace {
// Ids start at 1, and the atomic increment keeps two threads from drawing the same one.
std::atomic<int> g_nextInstanceId{1};
}

Object::Object() : id_(g_nextInstanceId.fetch_add(1)) {}
// Only the name is taken over. The copy draws its own id and starts with a fresh
// enable_shared_from_this base, so it is never tied to the original's owner.
Object::Object(const Object& other) : std::enable_shared_from_this<Object>(), name_(other.name_), id_(g_nextInstanceId.fetch_add(1)) {}

void Object::Destroy(Object* obj, float delaySeconds) {
    if (!IsAlive(obj)) return;
    EngineLoop::QueueDestroy(obj, delaySeconds);
}

void Object::DestroyImmediate(Object* obj) {
    if (!IsAlive(obj)) return;
    EngineLoop::DestroyNow(obj);
}

// Accepts an object or one of its components, and moves the whole tree from its root: calling this
// on a child also moves its parents and siblings, so a tree is never split between scenes.
void Object::DontDestroyOnLoad(Object* obj) {
    if (!IsAlive(obj)) return;
    GameObject* go = dynamic_cast<GameObject*>(obj);
    if (!go)
        if (auto* c = dynamic_cast<Component*>(obj)) go = c->gameObject();
    if (!go) return;
    Transform* root = go->transform()->root();
    std::vector<GameObject*> all;
    root->gameObject()->CollectHierarchy(all);
    for (GameObject* g : all) g->scene_ = SceneManager::DontDestroyOnLoadScene();
}

// ----- Component -----

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

// An attached component has no name of its own to show: it reports its object's name, and setName
// below renames that object. The component's own string is used only before it is attached.
const std::string& Component::name() const { return gameObject_ ? gameObject_->name() : Object::name(); }

void Component::setName(std::string n) {
    if (gameObject_)
        gameObject_->setName(std::move(n));
    else
        Object::setName(std::move(n));
}

// ----- Behaviour -----

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && !destroyed() && gameObject() && gameObject()->activeInHierarchy();
}

// Before Awake, or while the object is inactive, only the flag is stored; ActivationChanged or
// AddComponent delivers the callback later. The delivered flag is set before the call, so a
// callback that toggles enabled again can't get the same notice twice.
void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (destroyed() || !gameObject() || !gameObject()->activeInHierarchy() || !awoken_) return;
    if (on && !enableDelivered_) {
        enableDelivered_ = true;
        EngineLoop::Guard("OnEnable", [this] { OnEnable(); });
    } else if (!on && enableDelivered_) {
        enableDelivered_ = false;
        EngineLoop::Guard("OnDisable", [this] { OnDisable(); });
    }
}

Coroutine Behaviour::StartCoroutine(Routine r) {
    if (destroyed()) return Coroutine();
    return StartRoutine(std::move(r), this);
}

void Behaviour::StopCoroutine(const Coroutine& c) { StopRoutine(c); }

void Behaviour::StopAllCoroutines() { Scheduler::StopAllOn(this); }

// ----- Transform -----

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// For a root, the position among the scene's root objects, or 0 when the object has no scene or
// isn't listed there.
int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const Scene* s = gameObject() ? gameObject()->scene() : nullptr;
        if (!s) return 0;
        auto roots = s->GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == gameObject()) return static_cast<int>(i);
        return 0;
    }
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

// Roots are left alone, since their order isn't kept in any children_ list. The index counts
// places after this transform has been taken out of the list, which is why the clamp comes after
// the erase.
void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::find(sib.begin(), sib.end(), this));
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // The count is one too high once this child is removed, and the clamp corrects it: with 3
    // children it passes 3, 2 remain after the erase, and the insert lands at index 2, the end.
    if (parent_) SetSiblingIndex(parent_->childCount());
}
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// Walks one name per level and takes the first live child that matches, without backtracking: for
// "a/b", if the first "a" has no "b", the result is null even when a second "a" has one. Inactive
// children are found too.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur) {
        const size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (!c->destroyed() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself, so SetParent also refuses to put an object under
// itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Unlinks both ends but leaves the local values and the scene as they are; SetParent settles those
// afterwards.
void Transform::Detach() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    Moved();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) {
        Debug::LogError("Cannot set the parent of an object to one of its own children.");
        return;
    }
    // World values and the active state must be read before Detach, because they are worked out
    // through the old parent.
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    const bool wasActive = gameObject()->activeInHierarchy();
    Detach();
    parent_ = parent;
    Moved();
    // Under a parent the object joins the parent's scene; at the root it stays in its own.
    Scene* scene = parent ? parent->gameObject()->scene() : gameObject()->scene();
    if (parent) parent->children_.push_back(this);
    // Descendants carry their own scene pointer, so the whole subtree has to be updated, not just
    // this object.
    std::vector<GameObject*> all;
    gameObject()->CollectHierarchy(all);
    for (GameObject* g : all) g->scene_ = scene;
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        const Vector3 ps = parent ? parent->lossyScale() : Vector3::one();
        // Scale is divided axis by axis: a world scale of 6 under a parent scale of 2 gives a
        // local 3. On an axis where the parent's scale is 0, the world value is kept instead of
        // dividing.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z};
    }
    // Callbacks come last, so they see the new parent, scene and placement.
    if (wasActive != gameObject()->activeInHierarchy()) gameObject()->ActivationChanged();
}

// Applies scale, then rotation, then offset, and hands the result up one parent at a time until
// the root's space is the world.
Vector3 Transform::TransformPoint(const Vector3& p) const {
    const Vector3 inParent = localPosition_ + localRotation_.Rotate(localScale_.Scale(p));
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in the opposite order, outermost parent first. With a root at x = 1 and
// scale 2, local 3 becomes 1 + 6 = 7, and back (7 - 1) / 2 = 3. An axis with scale 0 can't be
// undone and keeps its undivided value.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    const Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    const Vector3 r = localRotation_.Inverse().Rotate(inParent - localPosition_);
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z)};
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::setPosition(const Vector3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Moved();
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::setRotation(const Quaternion& world) {
    // World rotation is parent * local, so the parent's inverse must stand on the left; quaternion
    // products don't commute.
    localRotation_ = parent_ ? parent_->rotation().Inverse() * world : world;
    Moved();
}

// A plain product per axis up the chain; rotations between the levels aren't taken into account.
Vector3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale().Scale(localScale_) : localScale_; }

// ----- GameObject -----

GameObject::GameObject() { Object::setName(kDefaultName); }

GameObject* GameObject::Create(const std::string& name) {
    auto go = std::make_shared<GameObject>();
    go->Object::setName(name);
    go->scene_ = SceneManager::GetActiveScene();
    auto t = std::make_shared<Transform>();
    t->gameObject_ = go.get();
    go->transform_ = t.get();
    // The transform must be the first component: CreateWith replaces components_[0], and CloneTree
    // treats the first live component as the transform.
    go->components_.push_back(t);
    EngineLoop::RegisterObject(go);
    return go.get();
}

bool GameObject::activeInHierarchy() const {
    if (destroyed()) return false;
    for (const Transform* t = transform_; t; t = t->parent())
        if (!t->gameObject()->activeSelf_) return false;
    return true;
}

// Lists parents before their descendants and includes inactive and destroyed objects, so callers
// filter for themselves.
void GameObject::CollectHierarchy(std::vector<GameObject*>& out) const {
    out.push_back(const_cast<GameObject*>(this));
    for (Transform* c : transform_->children()) c->gameObject()->CollectHierarchy(out);
}

// Brings every behaviour in the subtree in line with its object's current state. The list is taken
// up front because callbacks may rearrange the tree, and each object's state is read again when
// its turn comes. Awake runs once, even for a disabled behaviour; OnEnable also needs enabled_.
void GameObject::ActivationChanged() {
    std::vector<GameObject*> all;
    CollectHierarchy(all);
    for (GameObject* g : all) {
        if (g->destroyed()) continue;
        const bool active = g->activeInHierarchy();
        // Index loop: a callback may add components to this object.
        for (size_t i = 0; i < g->components_.size(); ++i) {
            auto* b = dynamic_cast<Behaviour*>(g->components_[i].get());
            if (!b || b->destroyed()) continue;
            if (active) {
                if (!b->awoken_) {
                    b->awoken_ = true;
                    EngineLoop::Guard("Awake", [b] { b->Awake(); });
                }
                // Everything is checked again because Awake may have disabled or destroyed the
                // behaviour, switched the object off, or already caused OnEnable through a nested
                // call.
                if (b->enabled_ && !b->enableDelivered_ && !b->destroyed() && g->activeInHierarchy()) {
                    b->enableDelivered_ = true;
                    EngineLoop::Guard("OnEnable", [b] { b->OnEnable(); });
                }
            } else if (b->enableDelivered_) {
                b->enableDelivered_ = false;
                EngineLoop::Guard("OnDisable", [b] { b->OnDisable(); });
            }
        }
    }
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || destroyed()) return;
    const bool was = activeInHierarchy();
    activeSelf_ = on;
    // Under an inactive parent only the flag changes, and no callback runs until the parent
    // becomes active.
    if (was != activeInHierarchy()) ActivationChanged();
}

// Links and registers without checks or callbacks. AddComponent adds those, while CloneTree relies
// on their absence to keep the copy silent until it is complete.
void GameObject::AttachComponent(const std::shared_ptr<Component>& c) {
    c->gameObject_ = this;
    components_.push_back(c);
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) EngineLoop::RegisterBehaviour(b);
}

Component* GameObject::AddComponent(std::shared_ptr<Component> c) {
    if (!c || destroyed()) return nullptr;
    if (dynamic_cast<Transform*>(c.get())) {
        Debug::LogError("An object has exactly one transform.");
        return nullptr;
    }
    AttachComponent(c);
    // On an active object Awake and OnEnable run before this returns; on an inactive one they wait
    // for ActivationChanged. The shared_ptr parameter keeps the component alive throughout.
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && activeInHierarchy()) {
        b->awoken_ = true;
        EngineLoop::Guard("Awake", [b] { b->Awake(); });
        if (b->enabled_ && !b->destroyed() && activeInHierarchy() && !b->enableDelivered_) {
            b->enableDelivered_ = true;
            EngineLoop::Guard("OnEnable", [b] { b->OnEnable(); });
        }
    }
    return c.get();
}

Component* GameObject::AddComponent(const std::string& fullTypeName) {
    auto c = TypeRegistry::CreateAs<Component>(fullTypeName);
    if (!c) {
        Debug::LogError("Can't add component: '" + fullTypeName + "' is not a registered component type.");
        return nullptr;
    }
    return AddComponent(std::move(c));
}

std::vector<Component*> GameObject::components() const {
    std::vector<Component*> out;
    for (auto& c : components_)
        if (!c->destroyed()) out.push_back(c.get());
    return out;
}

bool GameObject::SendMessage(const std::string& method, const std::string& arg) {
    bool handled = false;
    // Iterates over a snapshot, so components added by a handler don't get this message.
    for (Component* c : components()) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b) continue;
        // OnMessage stands left of the ||, so every behaviour is still called after one has
        // handled the message.
        EngineLoop::Guard("message", [&] { handled = b->OnMessage(method, arg) || handled; });
    }
    return handled;
}

GameObject* GameObject::Find(const std::string& name) {
    const size_t slash = name.find('/');
    for (GameObject* go : AllGameObjects()) {
        if (!go->activeInHierarchy()) continue;
        if (slash == std::string::npos) {
            // With a path, only roots are tried for the first name: "a/b/c" looks for a root "a"
            // and then "b/c" below it. If that fails or the target is inactive, the search goes on
            // to the next root named "a".
            if (go->name() == name) return go;
        } else if (!go->transform()->parent() && go->name() == name.substr(0, slash)) {
            if (Transform* t = go->transform()->Find(name.substr(slash + 1)); t && t->gameObject()->activeInHierarchy())
                return t->gameObject();
        }
    }
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : AllGameObjects())
        if (go->activeInHierarchy() && go->tag_ == tag) out.push_back(go);
    return out;
}

GameObject* GameObject::CloneTree(const GameObject* original, Transform* parent, ObjectMap& map,
                                  std::vector<Component*>& copies) {
    auto go = std::make_shared<GameObject>();
    go->Object::setName(original->name());
    go->tag_ = original->tag_;
    go->layer_ = original->layer_;
    go->activeSelf_ = original->activeSelf_;
    // A copy without a parent goes to the active scene, whichever scene the original is in; a
    // template has none to pass on.
    go->scene_ = parent ? parent->gameObject()->scene() : SceneManager::GetActiveScene();
    map[original] = go.get();
    bool first = true;
    for (auto& c : original->components_) {
        if (c->destroyed()) continue;
        // Two ways to copy: the component's own CloneComponent, or, when that gives null, a new
        // instance from the type registry filled field by field. A component that offers neither
        // is left out.
        std::shared_ptr<Component> copy = c->CloneComponent();
        const Component& source = *c;
        const TypeInfo* info = first ? nullptr : TypeRegistry::Find(std::type_index(typeid(source)));
        if (!copy && info && info->hasFields) {
            // A described component: a new one of its type with the field values copied.
            copy = TypeRegistry::CreateAs<Component>(info->fullName);
            if (copy) {
                for (const auto& f : info->fields) f.copy(*copy, *c);
                auto* from = dynamic_cast<const Behaviour*>(c.get());
                // The copy isn't attached yet, so this stores the flag without sending a callback.
                if (auto* to = dynamic_cast<Behaviour*>(copy.get()); to && from) to->setEnabled(from->enabled());
            }
        }
        if (first) {
            first = false;
            auto t = std::dynamic_pointer_cast<Transform>(copy);
            if (!t) t = std::make_shared<Transform>();
            t->gameObject_ = go.get();
            t->parent_ = nullptr;
            Transform::Moved();
            t->children_.clear();
            go->transform_ = t.get();
            go->components_.push_back(t);
            map[c.get()] = t.get();
            continue;
        }
        if (!copy) continue;  // not copyable: left out of the copy
        if (auto* b = dynamic_cast<Behaviour*>(copy.get())) {
            // The copy goes through its own lifecycle, whatever the original has already received.
            b->awoken_ = b->started_ = b->enableDelivered_ = false;
        }
        go->AttachComponent(copy);
        map[c.get()] = copy.get();
        copies.push_back(copy.get());
    }
    EngineLoop::RegisterObject(go);
    if (parent) {
        go->transform_->parent_ = parent;
        Transform::Moved();
        parent->children_.push_back(go->transform_);
    }
    // Destroyed children are skipped, and each live one is linked under the new transform by its
    // own call.
    for (Transform* child : original->transform_->children())
        if (!child->destroyed()) CloneTree(child->gameObject(), go->transform_, map, copies);
    return go.get();
}

GameObject* GameObject::InstantiateTree(const GameObject* original, Transform* parent) {
    ObjectMap map;
    std::vector<Component*> copies;
    // Remapping waits until the whole tree is copied, since a field may refer to an object that is
    // copied later, such as a first child pointing to its next sibling.
    GameObject* copy = CloneTree(original, parent, map, copies);
    // References to objects of the original tree point into the copy.
    for (Component* c : copies) {
        const Component& component = *c;
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(component)));
        if (!info) continue;
        for (const auto& f : info->fields)
            if (f.remap) f.remap(*c, map);
    }
    // Only the root's name changes; descendants keep theirs, so paths below the root still match
    // in the copy.
    copy->Object::setName(original->name() + "(Clone)");
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
    if (!IsAlive(original)) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    GameObject* copy = InstantiateTree(original, parent);
    if (copy->activeInHierarchy()) copy->ActivationChanged();
    return copy;
}

GameObject* GameObject::Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                                    Transform* parent) {
    if (!IsAlive(original)) {
        Debug::LogError("The object you want to instantiate is null.");
        return nullptr;
    }
    GameObject* copy = InstantiateTree(original, parent);
    // Placed before activation, so Awake and OnEnable already see the final position and rotation.
    copy->transform_->setPosition(position);
    copy->transform_->setRotation(rotation);
    if (copy->activeInHierarchy()) copy->ActivationChanged();
    return copy;
}

}  // namespace Engine
