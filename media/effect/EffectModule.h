#pragma once
// The effect module (priority 20): shows effects by table id. A row names a
// template of the bundles; the module makes the effect of the row's kind, places
// it under the caller's parent or one of three roots made at first use (the UI
// effect root under the UI canvas, the world effect root kept across scene loads,
// the line effect root with its own canvas under the UI root), applies the sorting
// asked for and keeps every shown effect by UID until it ends or is closed. The
// table is injected by the game (SetEffectData) or read once from "EffectConfig".
//
// Sorting arguments: a layer id (-1: the layer "Top") and an order; the order
// KeepOwnSorting leaves the template's sorting alone, -1 lets the effect take the
// order of the nearest canvas above it plus one. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "core/log/CLog.h"
#include "core/registry/GameFrameModule.h"
#include "core/registry/ModulePriority.h"
#include "media/effect/BaseEffect.h"
#include "media/effect/EffectData.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace GameFramework {

class EffectModule final : public GameFrameModule {
public:
    static constexpr int KeepOwnSorting = -9999;
    static constexpr const char* kTopLayer = "Top";
    static constexpr const char* kWorldRootName = "__WorldEffectRoot";
    static constexpr const char* kUIRootName = "_UIEffectRoot";
    static constexpr const char* kLineRootName = "_LineEffectRoot";
    static constexpr int kLineRootOrder = 100;
    using EffectTable = std::map<int, EffectData>;

    int Priority() const override { return ModulePriority::EffectModule; }
    // A new empty table; completes at once.
    void Init(const ObjectArray& args) override;
    void Start() override {}
    void Update(float, float) override {}
    // Disposes the live effects, empties the table and destroys the roots; whether
    // the table was ready is kept.
    void Shutdown() override;

    // The table becomes this map and counts as ready; "EffectConfig" is never read then.
    void SetEffectData(EffectTable data);
    // Reads "EffectConfig" unless the table is ready (tried again later when the
    // config bundle is not there).
    void ReadEffectData();
    // The row of the id; null with an error line when the table lacks it.
    const EffectData* GetEffectDataById(int id);
    bool IsTableReady() const { return tableReady_; }
    const EffectTable& Table() const { return table_; }

    // Shows an effect and keeps it until it ends or is closed; its UID, or 0 when
    // nothing could be made (a missing id, a line effect without parent).
    int Show(int id, Engine::Transform* parent);
    int Show(int id, const Engine::Vector3& position, Engine::Transform* parent, int layer, int order);
    int Show(int id, const Engine::Vector3& position, const Engine::Vector3& rotation, Engine::Transform* parent,
             int layer, int order);
    int Show(int id, const Engine::Vector3& position, const Engine::Vector3& rotation, const Engine::Vector3& target,
             float flyTime, Engine::Transform* parent, int layer, int order);

    // Makes an effect the module does not keep, as a T; none when nothing was made,
    // or, with an error line, when the row's kind is no T (that effect is disposed).
    template <class T>
    std::shared_ptr<T> CreateEffect(int id, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                    const Engine::Vector3& target, float flyTime, Engine::Transform* parent, int layer,
                                    int order) {
        std::shared_ptr<BaseEffect> made = CreateAny(id, position, rotation, target, flyTime, parent, layer, order);
        if (!made) return nullptr;
        if (auto asked = std::dynamic_pointer_cast<T>(made)) return asked;
        WrongKind(id, *made, T::kKind);
        return nullptr;
    }
    // The short form: the value goes in the layer position and the order is -1, so
    // the effect takes its order from the canvas above it.
    template <class T>
    std::shared_ptr<T> CreateEffect(int id, Engine::Transform* parent, int value) {
        return CreateEffect<T>(id, {}, {}, {}, 0, parent, value, -1);
    }

    std::shared_ptr<BaseEffect> Get(int uid) const;
    // The row's duration of a live effect; 0 for a UID that is not live.
    double GetEffectDuration(int uid) const;
    // Forgets and disposes a live effect (its onComplete is not called).
    void Close(int uid);
    void CloseAll();
    size_t LiveCount() const { return live_->size(); }

    // A world point seen by the UI camera, in the line effect root's rect.
    Engine::Vector2 WorldToRectLocalPoint(const Engine::Vector3& world);

    // The roots, made at first use and again when destroyed from outside.
    Engine::GameObject* GetWorldEffectRoot();
    Engine::GameObject* GetUIEffectRoot();
    Engine::RectTransform* GetLineEffectRoot();

private:
    using LiveMap = std::map<int, std::shared_ptr<BaseEffect>>;

    std::shared_ptr<BaseEffect> CreateAny(int id, const Engine::Vector3& position, const Engine::Vector3& rotation,
                                          const Engine::Vector3& target, float flyTime, Engine::Transform* parent,
                                          int layer, int order);
    static void WrongKind(int id, BaseEffect& made, const char* asked);

    // Shared with the effects' completion callbacks, which may outlive the module.
    std::shared_ptr<LiveMap> live_ = std::make_shared<LiveMap>();
    EffectTable table_;
    bool tableReady_ = false;
    Engine::Ref<Engine::GameObject> worldRoot_;
    Engine::Ref<Engine::GameObject> uiRoot_;
    Engine::Ref<Engine::RectTransform> lineRoot_;
};

}  // namespace GameFramework
