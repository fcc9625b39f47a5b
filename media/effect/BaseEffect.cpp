/*
 * Runs an effect from load to end through coroutines on the update manager. Start launches
 * LoadRoutine, waits in Await until m_IsLoad or m_isDispose is set, then calls the virtual Play,
 * which fly and line effects override. Local position, active state and sorting may be set while
 * the template is loading: the values are stored, and Place, SetComponent or the play step applies
 * them. End disposes the effect and reports through onComplete; the m_isDispose tests after the
 * waits keep a disposed effect from ending again.
 */
#include "media/effect/BaseEffect.h"

#include <exception>

#include "core/events/UpdateManager.h"
#include "core/registry/GameFrameEntry.h"
#include "core/settings/AppSetting.h"
#include "media/effect/EffectModule.h"
#include "platform/Renderer.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "resources/package/PackageLoading.h"
#include "resources/task/AssetbundleModule.h"

namespace GameFramework {

namespace {
Engine::Behaviour& Host() { return UpdateManager::Instance(); }
bool Exists(const Engine::Ref<Engine::GameObject>& go) { return Engine::IsAlive(go.get()); }
}  // namespace

BaseEffect::BaseEffect(const EffectData& config, const Engine::Vector3& pos, const Engine::Vector3& rot,
                       Engine::Transform* parent, bool useSorting)
    : UID(TakeUID()), Config(config), m_parent(parent), m_pos(pos), m_rot(rot), m_useSorting(useSorting) {}

BaseEffect::BaseEffect(Engine::Transform* parent) : m_parent(parent) {}

int BaseEffect::TakeUID() {
    std::lock_guard<std::mutex> lock(uidLock_);
    // The counter is raised before it is returned, so 0 stays the value of an effect built without
    // a UID.
    return ++uidCounter_;
}

void BaseEffect::ResetForTests() {
    std::lock_guard<std::mutex> lock(uidLock_);
    uidCounter_ = 0;
}

std::string BaseEffect::getEffectFolder() const {
    switch (Config.type) {
        case static_cast<int32_t>(EffectType::Normal): return "UI/";
        case static_cast<int32_t>(EffectType::Fly): return "Fly/";
        case static_cast<int32_t>(EffectType::Line): return "Line/";
        case static_cast<int32_t>(EffectType::Scene): return "Scene/";
        default: return {};
    }
}

// A row of type 1 with res "spark" gives "Effect/Fly/spark"; a type without a folder gives
// "Effect/spark".
std::string BaseEffect::TemplatePath() const { return "Effect/" + getEffectFolder() + Config.res; }

// ----- loading -----

void BaseEffect::Start() { Host().StartCoroutine(StartRoutine(shared_from_this())); }

Engine::Routine BaseEffect::StartRoutine(std::shared_ptr<BaseEffect> self) {
    // The load starts before the wait because m_IsLoad is true from construction and LoadRoutine
    // is what clears it; a wait begun first would pass at once.
    Host().StartCoroutine(LoadRoutine(self));
    co_await self->Await();
    self->Play();
}

Engine::Task<> BaseEffect::Await() {
    // The frame keeps the effect alive; the wait holds a plain pointer (a temporary
    // with a non-trivial destructor in an awaited expression is not safe here).
    std::shared_ptr<BaseEffect> self = shared_from_this();
    BaseEffect* e = self.get();
    co_await Engine::WaitUntil{[e] { return e->m_IsLoad || e->m_isDispose; }};
}

Engine::Routine BaseEffect::LoadRoutine(std::shared_ptr<BaseEffect> self) {
    self->m_IsLoad = false;
    const std::string path = self->TemplatePath();
    Engine::GameObject* instance = nullptr;
    if (AppSetting::UseNewRes()) {
        PackageLoading::HandlePtr handle = co_await PackageLoading::Current().LoadPrefabAsync(path);
        if (handle) instance = handle->InstantiateSync();
    } else {
        // A template that does not load fails the task after the loader's own error line.
        try {
            instance = co_await GameFrameEntry::GetModule<AssetbundleModule>()->LoadPrefab(path);
        } catch (const std::exception&) {
            // The exception must not leave this routine: m_IsLoad would stay false and Await would
            // go on waiting until a dispose.
            instance = nullptr;
        }
    }
    if (!Engine::IsAlive(instance)) instance = nullptr;
    if (self->m_isDispose) {
        // Disposed while loading: the late instance goes at once.
        if (instance) Engine::Object::Destroy(instance);
    } else if (instance) {
        self->Place(instance);
    }
    self->m_IsLoad = true;
}

// The parent comes first: the position and angles are local to it, and SetComponent searches
// upward from the object for a canvas. gameObject is set before SetComponent, which does nothing
// without it. Reading m_pos here also picks up a SetPosition made during the load.
void BaseEffect::Place(Engine::GameObject* instance) {
    gameObject = instance;
    Engine::Transform* t = instance->transform();
    t->SetParent(m_parent.get(), false);
    t->setLocalPosition(m_pos);
    t->setLocalEulerAngles(m_rot);
    SetComponent();
}

// ----- sorting -----

void BaseEffect::SetComponent() {
    if (!m_useSorting || !Exists(gameObject)) return;
    // -1 means that no order was chosen. The effect then goes one above the canvas found upward
    // from it: a canvas at 10 gives 11.
    if (m_sortingOrder == -1) {
        if (Engine::Canvas* canvas = gameObject->GetComponentInParent<Engine::Canvas>()) {
            m_sortingLayer = canvas->sortingLayerName;
            m_sortingOrder = canvas->sortingOrder + 1;
        }
        SetOrder(m_sortingLayer, m_sortingOrder);
    } else if (m_orderPending) {
        SetOrder(m_sortingLayer, m_sortingOrder);
    }
}

void BaseEffect::SetOrder(const std::string& layerName, int order) {
    m_sortingOrder = order;
    m_sortingLayer = layerName;
    if (!Exists(gameObject)) {
        m_orderPending = true;
        return;
    }
    for (Engine::Renderer* r : gameObject->GetComponentsInChildren<Engine::Renderer>()) {
        r->sortingLayerName = layerName;
        r->sortingOrder = order;
    }
    // A canvas keeps its place relative to the effect: its own order is added.
    for (Engine::Canvas* c : gameObject->GetComponentsInChildren<Engine::Canvas>()) {
        c->sortingLayerName = layerName;
        c->sortingOrder = order + c->sortingOrder;
    }
    m_orderPending = false;
}

// ----- state -----

void BaseEffect::SetActive(bool active) {
    m_isActive = active;
    if (Exists(gameObject)) gameObject->SetActive(active);
}

void BaseEffect::SetPosition(const Engine::Vector3& pos) {
    m_pos = pos;
    if (Exists(gameObject)) gameObject->transform()->setLocalPosition(pos);
}

void BaseEffect::SetWorldPosition(const Engine::Vector3& pos) {
    Host().StartCoroutine(WorldPositionRoutine(shared_from_this(), pos));
}

Engine::Routine BaseEffect::WorldPositionRoutine(std::shared_ptr<BaseEffect> self, Engine::Vector3 pos) {
    BaseEffect* e = self.get();
    // A load that fails ends this wait as well, because Play then calls End, which sets
    // m_isDispose. That is why the object is tested again afterwards.
    co_await Engine::WaitUntil{[e] { return Exists(e->gameObject) || e->m_isDispose; }};
    if (Exists(self->gameObject)) self->gameObject->transform()->setPosition(pos);
}

void BaseEffect::Dispose() {
    m_isDispose = true;
    if (Exists(gameObject)) Engine::Object::Destroy(gameObject.get());
}

void BaseEffect::End() {
    // Holds the effect through the callback, which may drop the last other reference.
    std::shared_ptr<BaseEffect> self = shared_from_this();
    Dispose();
    if (onComplete) {
        // The copy lets the callback replace or clear onComplete while it runs.
        CompleteCallback callback = onComplete;
        callback(self);
    }
}

// ----- playing -----

void BaseEffect::Play() { Host().StartCoroutine(PlayRoutine(shared_from_this())); }

Engine::Routine BaseEffect::PlayRoutine(std::shared_ptr<BaseEffect> self) {
    if (!Exists(self->gameObject)) {
        // A template that failed to load gets here, so its end is reported through onComplete too.
        self->End();
        co_return;
    }
    self->gameObject->SetActive(self->m_isActive);
    // The duration counts from here, not from the start of the load: 2.5 waits two and a half
    // seconds, while 0 lets the routine finish and the effect stay.
    if (self->Config.duration > 0) {
        co_await Engine::WaitForSeconds{static_cast<float>(self->Config.duration)};
        if (!self->m_isDispose) self->End();
    }
}

FlyEffect::FlyEffect(const EffectData& config, const Engine::Vector3& pos, const Engine::Vector3& rot,
                     const Engine::Vector3& target, float flyTime_, Engine::Transform* parent, bool useSorting)
    : BaseEffect(config, pos, rot, parent, useSorting), mh(target), flyTime(flyTime_) {}

void FlyEffect::Play() {
    if (!Exists(gameObject)) {
        End();
        return;
    }
    gameObject->SetActive(m_isActive);
    Engine::Transform* t = gameObject->transform();
    // Turns the up axis to the target: for a flight from the origin to (3, 0, 0), up comes to
    // point along +x.
    t->setRotation(Engine::Quaternion::FromToRotation(Engine::Vector3::up(), mh - t->position()));
    // The tween refers to the effect weakly, as WatchFlight keeps it alive until it is disposed or
    // its object is gone. Whichever of the two sees the end first calls End; m_isDispose then
    // stops the other.
    std::weak_ptr<BaseEffect> weak = shared_from_this();
    Engine::Tweens::Move(t, mh, flyTime).OnComplete([weak] {
        // The cast to FlyEffect is required: End is protected, and C++ does not let a derived
        // class call it through a BaseEffect reference.
        if (auto self = weak.lock(); self && !self->m_isDispose) static_cast<FlyEffect&>(*self).End();
    });
    Host().StartCoroutine(WatchFlight(shared_from_this()));
}

// Holds the effect while it flies and ends it when its object goes first (a scene
// load, a destroyed parent): the tween then ends without its completion.
Engine::Routine FlyEffect::WatchFlight(std::shared_ptr<BaseEffect> self) {
    BaseEffect* e = self.get();
    co_await Engine::WaitUntil{[e] { return e->m_isDispose || !Exists(e->gameObject); }};
    if (!self->m_isDispose) static_cast<FlyEffect&>(*self).End();
}

LineEffect::LineEffect(const EffectData& config, const Engine::Vector3& pos, const Engine::Vector3& rot,
                       const Engine::Vector3& start, const Engine::Vector3& end, Engine::Transform* parent,
                       bool useSorting)
    : BaseEffect(config, pos, rot, parent, useSorting), mh(end), startPoint(start) {}

void LineEffect::Play() {
    BaseEffect::Play();
    if (!Exists(gameObject)) return;  // ended by the base
    Engine::Transform* t = gameObject->transform();
    t->setRotation(Engine::Quaternion::FromToRotation(Engine::Vector3::up(), mh - startPoint));
    auto module = GameFrameEntry::GetModule<EffectModule>();
    // The length is taken between the two points in rect coordinates, not in world units: points
    // 512 apart give a y scale of 512 / 256 = 2, while x and z keep their values.
    const Engine::Vector2 a = module->WorldToRectLocalPoint(startPoint);
    const Engine::Vector2 b = module->WorldToRectLocalPoint(mh);
    const Engine::Vector3 scale = t->localScale();
    t->setLocalScale({scale.x, (b - a).magnitude() / kLineTemplateLength, scale.z});
    t->setPosition(startPoint);
    gameObject->SetActive(m_isActive);
}

}  // namespace GameFramework
