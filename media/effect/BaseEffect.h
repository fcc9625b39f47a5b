#pragma once
// One shown effect: it loads its template from the bundles, places it under its
// parent with its local position and angles, applies its sorting, shows it and
// ends by itself after its row's duration (a fly effect when its flight ends, a
// line effect stretched between two points like a plain one), reporting the end
// through onComplete. Disposing it from outside destroys the object and reports
// nothing. Effects are made with BaseEffect::Make, which starts them; their
// routines run on the update manager and hold the effect until they end.
// Main thread only; UIDs are taken under a lock.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include "media/effect/EffectData.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Routine.h"

namespace GameFramework {

class BaseEffect : public std::enable_shared_from_this<BaseEffect> {
public:
    using CompleteCallback = std::function<void(const std::shared_ptr<BaseEffect>&)>;
    static constexpr const char* kKind = "BaseEffect";
    // The length along y that line templates are drawn for.
    static constexpr float kLineTemplateLength = 256;

    int UID = 0;
    EffectData Config;
    Engine::Ref<Engine::Transform> m_parent;
    Engine::Vector3 m_pos{};
    Engine::Vector3 m_rot{};
    Engine::Ref<Engine::GameObject> gameObject;
    bool m_isActive = true;
    bool m_IsLoad = true;
    bool m_isDispose = false;
    CompleteCallback onComplete;
    bool m_useSorting = true;
    int m_sortingOrder = -1;
    std::string m_sortingLayer;
    bool m_orderPending = false;

    // Stores the fields and takes a UID; Make then starts the effect.
    BaseEffect(const EffectData& config, const Engine::Vector3& pos, const Engine::Vector3& rot,
               Engine::Transform* parent, bool useSorting);
    // Only the parent and the defaults: no UID, never started.
    explicit BaseEffect(Engine::Transform* parent);
    virtual ~BaseEffect() = default;
    BaseEffect(const BaseEffect&) = delete;
    BaseEffect& operator=(const BaseEffect&) = delete;

    // Creates an effect of kind T and starts it.
    template <class T, class... Args>
    static std::shared_ptr<T> Make(Args&&... args) {
        auto effect = std::make_shared<T>(std::forward<Args>(args)...);
        effect->Start();
        return effect;
    }

    // The kind's class name.
    virtual const char* Kind() const { return kKind; }
    // Loads, waits for the load, then plays.
    virtual void Start();
    // Completes once loading has finished or the effect was disposed (tested once a frame).
    virtual Engine::Task<> Await();
    virtual void Play();
    // Applies the sorting once the object exists.
    virtual void SetComponent();
    // Destroys the object when there is one; onComplete is not called.
    virtual void Dispose();

    void SetOrder(const std::string& layerName, int order);
    void SetActive(bool active);
    void SetPosition(const Engine::Vector3& pos);
    // Sets the object's world position once it exists (nothing when disposed first).
    void SetWorldPosition(const Engine::Vector3& pos);
    void Stop() { Dispose(); }
    // "UI/", "Fly/", "Line/", "Scene/" by the row's type; empty for another type.
    std::string getEffectFolder() const;

    // The next UID of the process (1 for the first), taken under the lock.
    static int TakeUID();
    static void ResetForTests();

protected:
    // Disposes the effect and reports its end.
    void End();
    // The template's path: "Effect/" + folder + res.
    std::string TemplatePath() const;

private:
    static Engine::Routine StartRoutine(std::shared_ptr<BaseEffect> self);
    static Engine::Routine LoadRoutine(std::shared_ptr<BaseEffect> self);
    static Engine::Routine PlayRoutine(std::shared_ptr<BaseEffect> self);
    static Engine::Routine WorldPositionRoutine(std::shared_ptr<BaseEffect> self, Engine::Vector3 pos);
    // Parents, places and sorts a loaded instance.
    void Place(Engine::GameObject* instance);

    static inline std::mutex uidLock_;
    static inline int uidCounter_ = 0;
};

// An effect under the UI effect root (or the given parent).
class UIEffect : public BaseEffect {
public:
    static constexpr const char* kKind = "UIEffect";
    using BaseEffect::BaseEffect;
    const char* Kind() const override { return kKind; }
    void Dispose() override { BaseEffect::Dispose(); }
};

// An effect that turns its up axis toward a world target and moves there over the
// flight time, ending when it arrives (or when its object is destroyed first).
class FlyEffect : public BaseEffect {
public:
    static constexpr const char* kKind = "FlyEffect";
    Engine::Vector3 mh{};
    float flyTime = 0;

    FlyEffect(const EffectData& config, const Engine::Vector3& pos, const Engine::Vector3& rot,
              const Engine::Vector3& target, float flyTime, Engine::Transform* parent, bool useSorting);
    const char* Kind() const override { return kKind; }
    void Play() override;

private:
    static Engine::Routine WatchFlight(std::shared_ptr<BaseEffect> self);
};

// An effect stretched from a start point to an end point (world coordinates): its
// up axis along the line, its y scale the line's length in the line root's rect
// over the template's length, its world position the start.
class LineEffect : public BaseEffect {
public:
    static constexpr const char* kKind = "LineEffect";
    Engine::Vector3 mh{};
    Engine::Vector3 startPoint{};

    LineEffect(const EffectData& config, const Engine::Vector3& pos, const Engine::Vector3& rot,
               const Engine::Vector3& start, const Engine::Vector3& end, Engine::Transform* parent, bool useSorting);
    const char* Kind() const override { return kKind; }
    void Play() override;
};

}  // namespace GameFramework
