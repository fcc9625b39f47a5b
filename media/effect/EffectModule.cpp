/*
 * Turns an effect id into a running effect and tracks it until it ends. The Show overloads all end
 * in the longest one, which has CreateAny look up the table row, choose the class by the row's
 * type, settle the parent, set the sorting and start the effect. An effect still running after
 * that goes into live_ under its UID, and leaves it through its completion callback, Close or
 * CloseAll. The table is filled on demand by the first creation, and the three roots are created
 * by whichever call first needs them.
 */
#include "media/effect/EffectModule.h"

#include <optional>
#include <vector>

#include "core/settings/AppSetting.h"
#include "data/config/ConfigRead.h"
#include "platform/Camera.h"
#include "ui/window/UIModule.h"

namespace GameFramework {

void EffectModule::Init(const ObjectArray&) {
    table_ = EffectTable();
    CompleteInit();
}

// Effects go first, while the roots they may hang under still exist. Clearing the three references
// afterwards makes the getters build new roots if the module is used again.
void EffectModule::Shutdown() {
    CloseAll();
    table_.clear();
    for (Engine::GameObject* root : {worldRoot_.get(), uiRoot_.get()})
        if (root) Engine::Object::Destroy(root);
    // The line root is held as its RectTransform, so the object to destroy is the one that owns
    // it.
    if (Engine::RectTransform* line = lineRoot_.get()) Engine::Object::Destroy(line->gameObject());
    worldRoot_ = nullptr;
    uiRoot_ = nullptr;
    lineRoot_ = nullptr;
    IsInitialized = false;
}

// ----- the table -----

void EffectModule::SetEffectData(EffectTable data) {
    table_ = std::move(data);
    tableReady_ = true;
}

void EffectModule::ReadEffectData() {
    if (tableReady_) return;
    // Returning here leaves tableReady_ false, which is what lets a later call try again. With the
    // new resources in use, the missing bundle does not stop the read.
    if (!ConfigRead::configRes && !AppSetting::UseNewRes()) {
        CLog::Error("Effect:配置文件AB资源为null");
        return;
    }
    CLog::EffectLog("Effect:设置特效数据");
    std::optional<std::vector<EffectData>> rows = ConfigRead::readConfigList<EffectData>("EffectConfig");
    if (rows) {
        for (EffectData& row : *rows) {
            const int id = row.id;
            // The first row with an id wins: a later duplicate is logged and skipped, and reading
            // goes on with the next row.
            if (table_.count(id)) {
                CLog::Error("表[EffectConfig]中有相同键(" + std::to_string(id) + ")");
                continue;
            }
            table_.emplace(id, std::move(row));
        }
    }
    tableReady_ = true;
}

// The pointer leads into table_, so it is good only until the table is cleared or replaced.
const EffectData* EffectModule::GetEffectDataById(int id) {
    const auto it = table_.find(id);
    if (it == table_.end()) {
        CLog::Error("未找到ID[" + std::to_string(id) + "]为的特效");
        return nullptr;
    }
    return &it->second;
}

// ----- showing -----

int EffectModule::Show(int id, Engine::Transform* parent) { return Show(id, {}, {}, {}, 0, parent, -1, -1); }

int EffectModule::Show(int id, const Engine::Vector3& position, Engine::Transform* parent, int layer, int order) {
    return Show(id, position, {}, {}, 0, parent, layer, order);
}

int EffectModule::Show(int id, const Engine::Vector3& position, const Engine::Vector3& rotation,
                       Engine::Transform* parent, int layer, int order) {
    return Show(id, position, rotation, {}, 0, parent, layer, order);
}

int EffectModule::Show(int id, const Engine::Vector3& position, const Engine::Vector3& rotation,
                       const Engine::Vector3& target, float flyTime, Engine::Transform* parent, int layer, int order) {
    // CreateAny has already started the effect when it returns, so an effect can be over before
    // its callback is set below. The check on m_isDispose catches that case; the caller then holds
    // a UID for which Get returns null.
    std::shared_ptr<BaseEffect> effect = CreateAny(id, position, rotation, target, flyTime, parent, layer, order);
    if (!effect) return 0;
    const int uid = effect->UID;
    // An effect that has already ended is not kept.
    if (effect->m_isDispose) return uid;
    (*live_)[uid] = effect;
    // The map owns the effect and the effect owns the callback, so a strong pointer captured here
    // would close a cycle and keep the map alive.
    std::weak_ptr<LiveMap> weak = live_;
    effect->onComplete = [weak, uid](const std::shared_ptr<BaseEffect>&) {
        if (auto live = weak.lock()) live->erase(uid);
    };
    return uid;
}

std::shared_ptr<BaseEffect> EffectModule::CreateAny(int id, const Engine::Vector3& position,
                                                    const Engine::Vector3& rotation, const Engine::Vector3& target,
                                                    float flyTime, Engine::Transform* parent, int layer, int order) {
    ReadEffectData();
    const EffectData* found = GetEffectDataById(id);
    if (!found) return nullptr;
    // A copy, because a pointer into table_ would dangle if the table were replaced while the
    // effect is being made.
    const EffectData row = *found;
    // Only KeepOwnSorting turns this off. An order of -1 still counts as sorting, although no
    // explicit order is set for it below.
    const bool useSorting = order != KeepOwnSorting;
    std::shared_ptr<BaseEffect> effect;
    switch (row.type) {
        case static_cast<int32_t>(EffectType::Line): {
            // A line effect is built from its parent's position, so no root can stand in for a
            // missing parent. The null result becomes UID 0 in Show.
            if (!Engine::IsAlive(parent)) return nullptr;
            effect = std::make_shared<LineEffect>(row, position, rotation, parent->position(), target,
                                                  GetLineEffectRoot(), useSorting);
            break;
        }
        case static_cast<int32_t>(EffectType::Fly):
            // Without a live parent the effect goes under the shared UI root, which is created now
            // if need be.
            if (!Engine::IsAlive(parent)) parent = GetUIEffectRoot()->transform();
            effect = std::make_shared<FlyEffect>(row, position, rotation, target, flyTime, parent, useSorting);
            break;
        case static_cast<int32_t>(EffectType::Normal):
            if (!Engine::IsAlive(parent)) parent = GetUIEffectRoot()->transform();
            effect = std::make_shared<UIEffect>(row, position, rotation, parent, useSorting);
            break;
        // Every type value other than the three above lands here, unknown ones included, and falls
        // back to the world root instead of a UI root.
        default:
            if (!Engine::IsAlive(parent)) parent = GetWorldEffectRoot()->transform();
            effect = std::make_shared<BaseEffect>(row, position, rotation, parent, useSorting);
            break;
    }
    // The order is asked for before the effect starts, so that it waits for the
    // object even when the template is at hand and loads at once.
    if (order != KeepOwnSorting && order != -1) {
        // With layer -1 and order 5, for example, the effect gets SetOrder("Top", 5); another
        // layer id is first turned into its name.
        const std::string layerName = layer == -1 ? std::string(kTopLayer) : Engine::SortingLayer::IDToName(layer);
        effect->SetOrder(layerName, order);
    }
    effect->Start();
    return effect;
}

// CreateEffect returns null after this call, so nobody would be left to end the effect, which
// CreateAny has already started. That is why it is disposed here.
void EffectModule::WrongKind(int id, BaseEffect& made, const char* asked) {
    CLog::Error("Effect:特效[" + std::to_string(id) + "]是" + made.Kind() + "，不是" + asked);
    made.Dispose();
}

// ----- live effects -----

std::shared_ptr<BaseEffect> EffectModule::Get(int uid) const {
    const auto it = live_->find(uid);
    return it == live_->end() ? nullptr : it->second;
}

double EffectModule::GetEffectDuration(int uid) const {
    const auto it = live_->find(uid);
    return it == live_->end() ? 0.0 : it->second->Config.duration;
}

// The entry leaves the map before Dispose runs, so code reached from Dispose no longer finds this
// UID. The local pointer keeps the effect alive until the call is over. An unknown or already
// closed UID does nothing.
void EffectModule::Close(int uid) {
    const auto it = live_->find(uid);
    if (it == live_->end()) return;
    std::shared_ptr<BaseEffect> effect = std::move(it->second);
    live_->erase(it);
    effect->Dispose();
}

// Swapping the map out first means that a change to live_ during a Dispose cannot upset this loop.
// An effect shown meanwhile enters the emptied live_ and is not closed here.
void EffectModule::CloseAll() {
    LiveMap closing;
    closing.swap(*live_);
    for (auto& [uid, effect] : closing) effect->Dispose();
}

// ----- geometry and roots -----

Engine::Vector2 EffectModule::WorldToRectLocalPoint(const Engine::Vector3& world) {
    Engine::Camera* camera = UIModule::Get()->UICamera.get();
    // Without a UI camera the world point is taken as a screen point as it is: (100, 50, 0)
    // becomes (100, 50).
    const Engine::Vector3 screen = camera ? camera->WorldToScreenPoint(world) : world;
    Engine::Vector2 local;
    Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(GetLineEffectRoot(), {screen.x, screen.y}, camera,
                                                                    local);
    return local;
}

Engine::GameObject* EffectModule::GetWorldEffectRoot() {
    if (!worldRoot_) {
        Engine::GameObject* root = Engine::GameObject::Create(kWorldRootName);
        // The engine keeps only top-level objects across scene loads, so this root is given no
        // parent.
        Engine::Object::DontDestroyOnLoad(root);
        worldRoot_ = root;
    }
    return worldRoot_.get();
}

Engine::GameObject* EffectModule::GetUIEffectRoot() {
    if (!uiRoot_) {
        Engine::GameObject* root = Engine::GameObject::Create(kUIRootName);
        Engine::GameObject* canvas = UIModule::Get()->canvas.get();
        // Without a canvas the root stays at the top level. The false argument keeps its local
        // placement instead of its world placement.
        root->transform()->SetParent(canvas ? canvas->transform() : nullptr, false);
        uiRoot_ = root;
    }
    return uiRoot_.get();
}

Engine::RectTransform* EffectModule::GetLineEffectRoot() {
    if (!lineRoot_) {
        Engine::GameObject* root = Engine::GameObject::CreateWith<Engine::RectTransform>(kLineRootName);
        root->transform()->SetParent(UIModule::Get()->UIRoot.get(), false);
        auto* canvas = root->AddComponent<Engine::Canvas>();
        // A nested canvas follows its parent's sorting unless this flag is set; without it the
        // order and layer below would have no effect.
        canvas->overrideSorting = true;
        canvas->sortingOrder = kLineRootOrder;
        canvas->sortingLayerName = kTopLayer;
        // The cast holds because the object was created with a RectTransform, which takes the
        // place of the plain transform.
        lineRoot_ = static_cast<Engine::RectTransform*>(root->transform());
    }
    return lineRoot_.get();
}

}  // namespace GameFramework
