#pragma once
// Red-dot badges (module priority 25): a badge type is a game's integer; each type
// has at most one condition (a trigger) and any number of badge views (items). A
// game calls NotifyAll for a type when something changed; every view of that type
// recomputes whether to show and refreshes when its state changed. The triggers
// are the game's registered trigger classes (class full name, game name, badge
// type, factory, in registration order); the module's start creates those of the
// running mini game. Main thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/registry/GameFrameModule.h"
#include "core/registry/ModulePriority.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace GameFramework {

// Base of the arguments a NotifyAll caller hands to the triggers.
class RedDotArgsBase {
public:
    virtual ~RedDotArgsBase() = default;
};

// A badge condition.
class RedDotTriggerBase {
public:
    virtual ~RedDotTriggerBase() = default;
    virtual bool ShowRedDot(const RedDotArgsBase* /*args*/) { return false; }
};

// What marks a trigger class: the mini game it belongs to and its badge type.
struct RedDotTrigger {
    std::string GameName;
    int RedDotType = 0;
};

// A registered trigger class.
struct RedDotTriggerClass {
    std::string fullName;
    RedDotTrigger attribute;
    std::function<std::unique_ptr<RedDotTriggerBase>()> create;
};

class RedDotItemBase;

class RedDotModule : public GameFrameModule {
public:
    int Priority() const override { return ModulePriority::RedDotModule; }
    // Forgets every trigger and view.
    void Init(const ObjectArray& args) override;
    // Creates the triggers of the running mini game.
    void Start() override { FindTriggers(); }
    void Update(float, float) override {}
    void Shutdown() override {}

    // Recomputes every view of the type; refreshes those whose state changed.
    void NotifyAll(int type, const RedDotArgsBase* args);
    void RegisterItem(const std::vector<int>* types, RedDotItemBase* item);
    // Removes the view from the list of every type.
    void UnregisterItem(RedDotItemBase* item);
    // True as soon as one type's trigger shows; a type without one counts as false.
    bool CheckShow(const std::vector<int>* types, const RedDotArgsBase* args) const;

    // The game's trigger classes, in registration order (the game registers them
    // from its type registration, never from static initialisers).
    static std::vector<RedDotTriggerClass>& TriggerClasses();
    template <class T>
    static void RegisterTrigger(std::string fullName, std::string gameName, int type) {
        TriggerClasses().push_back(
            {std::move(fullName), {std::move(gameName), type}, [] { return std::make_unique<T>(); }});
    }

    const std::map<int, std::unique_ptr<RedDotTriggerBase>>& Triggers() const { return triggers_; }
    const std::map<int, std::vector<Engine::Ref<RedDotItemBase>>>& Items() const { return items_; }

private:
    void FindTriggers();
    std::map<int, std::unique_ptr<RedDotTriggerBase>> triggers_;
    std::map<int, std::vector<Engine::Ref<RedDotItemBase>>> items_;
};

// A badge view: registers for its types when created, shows its first state at its
// first frame, unregisters when destroyed.
class RedDotItemBase : public Engine::Behaviour {
public:
    std::vector<int> redDotTypes;
    bool lastState = false;

    void Awake() override;
    void Start() override { CheckRedDot(); }
    void OnDestroy() override;
    // Fills redDotTypes.
    virtual void SaveRedDotTyoes() = 0;
    // Shows or hides the badge.
    virtual void RefreshRedDot(bool show) = 0;
    void CheckRedDot();
};

}  // namespace GameFramework
