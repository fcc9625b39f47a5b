#pragma once
// Generic finite-state machines over an owner of type T. States are objects of
// classes derived from FsmState<T>, one per class, keyed by the class's full name;
// at most one is current. Callers hold a machine through IFsm<T>; FsmManager
// creates, updates and destroys them. Every misuse raises GameFrameworkException
// with a fixed text; failures inside a state's hook pass through unchanged and
// nothing is rolled back. Main thread only.
#include <any>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/base/GameFrameworkException.h"
#include "core/events/DelegateList.h"
#include "core/fsm/FsmBase.h"
#include "core/fsm/Variable.h"
#include "platform/Delegate.h"

namespace GameFramework {

template <class T>
class IFsm;
template <class T>
class Fsm;
template <class T>
class FsmState;

// An event handler of a state: (machine, sender, user data).
template <class T>
using FsmEventHandler = Engine::Delegate<void(IFsm<T>*, const std::any&, const std::any&)>;

template <class T>
class IFsm {
public:
    virtual ~IFsm() = default;

    virtual const std::string& Name() const = 0;
    virtual const std::string& FullName() const = 0;
    virtual T* Owner() const = 0;
    virtual int FsmStateCount() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsDestroyed() const = 0;
    // The current state, or null.
    virtual FsmState<T>* CurrentState() const = 0;
    // Scaled seconds since the current state was entered.
    virtual float CurrentStateTime() const = 0;

    template <class TState>
    void Start() {
        Start(typeid(TState));
    }
    virtual void Start(std::type_index stateType) = 0;
    template <class TState>
    bool HasState() const {
        return HasState(typeid(TState));
    }
    virtual bool HasState(std::type_index stateType) const = 0;
    template <class TState>
    TState* GetState() const {
        return dynamic_cast<TState*>(GetState(typeid(TState)));
    }
    virtual FsmState<T>* GetState(std::type_index stateType) const = 0;
    virtual void FireEvent(const std::any& sender, int eventId) = 0;
    virtual void FireEvent(const std::any& sender, int eventId, const std::any& userData) = 0;

    virtual bool HasData(const std::string& name) const = 0;
    // The stored value, or null when absent.
    virtual std::shared_ptr<Variable<>> GetData(const std::string& name) const = 0;
    // The stored value as TData, or null when absent; std::bad_cast when the
    // stored value is of another type.
    template <class TData>
    std::shared_ptr<TData> GetData(const std::string& name) const {
        std::shared_ptr<Variable<>> value = GetData(name);
        if (!value) return nullptr;
        auto typed = std::dynamic_pointer_cast<TData>(value);
        if (!typed) throw std::bad_cast();
        return typed;
    }
    template <class TData>
    void SetData(const std::string& name, std::shared_ptr<TData> data) {
        SetDataValue(name, std::shared_ptr<Variable<>>(std::move(data)));
    }
    virtual bool RemoveData(const std::string& name) = 0;

protected:
    virtual void SetDataValue(const std::string& name, std::shared_ptr<Variable<>> data) = 0;
};

template <class T>
class FsmState {
public:
    FsmState() = default;
    virtual ~FsmState() = default;
    FsmState(const FsmState&) = delete;
    FsmState& operator=(const FsmState&) = delete;

    // Once, while the machine is being created.
    virtual void OnInit(IFsm<T>* fsm) { (void)fsm; }
    // When the state becomes current.
    virtual void OnEnter(IFsm<T>* fsm) { (void)fsm; }
    // Once per machine update while the state is current.
    virtual void OnUpdate(IFsm<T>* fsm, float elapseSeconds, float realElapseSeconds) {
        (void)fsm;
        (void)elapseSeconds;
        (void)realElapseSeconds;
    }
    // When the state stops being current; isShutdown only while the machine is destroyed.
    virtual void OnLeave(IFsm<T>* fsm, bool isShutdown) {
        (void)fsm;
        (void)isShutdown;
    }
    // Once, when the machine is destroyed; empties the event-handler table.
    virtual void OnDestroy(IFsm<T>* fsm) {
        (void)fsm;
        eventHandlers_.clear();
    }

protected:
    // Appends the handler to the event id's handlers.
    void SubscribeEvent(int eventId, const FsmEventHandler<T>& handler) {
        if (!handler) throw GameFrameworkException("Event handler is invalid.");
        eventHandlers_[eventId].Add(handler);
    }
    // Removes the most recent subscription of the handler; the id's entry stays.
    void UnsubscribeEvent(int eventId, const FsmEventHandler<T>& handler) {
        if (!handler) throw GameFrameworkException("Event handler is invalid.");
        auto it = eventHandlers_.find(eventId);
        if (it != eventHandlers_.end()) it->second.Remove(handler);
    }
    template <class TState>
    void ChangeState(IFsm<T>* fsm) {
        ChangeState(fsm, typeid(TState));
    }
    // Changes the machine (which must be the framework's own Fsm<T>; another
    // implementation is std::bad_cast) to the state of that class.
    void ChangeState(IFsm<T>* fsm, std::type_index stateType);

private:
    friend class Fsm<T>;
    void HandleEvent(IFsm<T>* fsm, const std::any& sender, int eventId, const std::any& userData) {
        auto it = eventHandlers_.find(eventId);
        if (it == eventHandlers_.end() || it->second.Empty()) return;
        it->second.Invoke(fsm, sender, userData);
    }

    std::unordered_map<int, DelegateList<void(IFsm<T>*, const std::any&, const std::any&)>> eventHandlers_;
};

template <class T>
class Fsm final : public FsmBase, public IFsm<T> {
public:
    using StateList = std::vector<std::shared_ptr<FsmState<T>>>;

    // Builds a machine: every state's OnInit runs as it is added, in array order.
    // Failures: no owner, no or a missing state, two states of one class.
    static std::shared_ptr<Fsm> Create(const std::string& name, T* owner, const StateList& states) {
        std::shared_ptr<Fsm> fsm(new Fsm(name));
        if (!owner) throw GameFrameworkException("FSM owner is invalid.");
        if (states.empty()) throw GameFrameworkException("FSM states is invalid.");
        fsm->owner_ = owner;
        for (const auto& state : states) {
            if (!state) throw GameFrameworkException("FSM states is invalid.");
            std::string key = FsmNames::TypeFullName(typeid(*state));
            if (fsm->states_.count(key))
                throw GameFrameworkException("FSM '" + fsm->MachineName() + "' state '" + key + "' is already exist.");
            fsm->states_.emplace(std::move(key), state);
            fsm->stateOrder_.push_back(state);
            state->OnInit(fsm.get());
        }
        fsm->current_.reset();
        fsm->currentStateTime_ = 0;
        fsm->isDestroyed_ = false;
        return fsm;
    }

    using IFsm<T>::Start;
    using IFsm<T>::HasState;
    using IFsm<T>::GetState;
    using IFsm<T>::GetData;

    const std::string& Name() const override { return FsmBase::Name(); }
    const std::string& FullName() const override { return FsmBase::FullName(); }
    T* Owner() const override { return owner_; }
    std::type_index OwnerType() const override { return typeid(T); }
    int FsmStateCount() const override { return static_cast<int>(states_.size()); }
    bool IsRunning() const override { return current_ != nullptr; }
    bool IsDestroyed() const override { return isDestroyed_; }
    FsmState<T>* CurrentState() const override { return current_.get(); }
    std::string CurrentStateName() const override {
        return current_ ? FsmNames::TypeFullName(typeid(*current_)) : std::string();
    }
    float CurrentStateTime() const override { return currentStateTime_; }

    void Start(std::type_index stateType) override {
        if (current_) throw GameFrameworkException("FSM is running, can not start again.");
        const std::string key = FsmNames::TypeFullName(stateType);
        auto it = states_.find(key);
        if (it == states_.end())
            throw GameFrameworkException("FSM '" + MachineName() + "' can not start state '" + key +
                                         "' which is not exist.");
        std::shared_ptr<FsmState<T>> state = it->second;
        currentStateTime_ = 0;
        current_ = state;
        state->OnEnter(this);
    }

    bool HasState(std::type_index stateType) const override {
        return states_.count(FsmNames::TypeFullName(stateType)) > 0;
    }

    FsmState<T>* GetState(std::type_index stateType) const override {
        auto it = states_.find(FsmNames::TypeFullName(stateType));
        return it == states_.end() ? nullptr : it->second.get();
    }

    void FireEvent(const std::any& sender, int eventId) override { FireEvent(sender, eventId, std::any()); }
    void FireEvent(const std::any& sender, int eventId, const std::any& userData) override {
        if (!current_) throw GameFrameworkException("Current state is invalid.");
        std::shared_ptr<FsmState<T>> state = current_;
        state->HandleEvent(this, sender, eventId, userData);
    }

    bool HasData(const std::string& name) const override {
        CheckDataName(name);
        return data_.count(name) > 0;
    }
    std::shared_ptr<Variable<>> GetData(const std::string& name) const override {
        CheckDataName(name);
        auto it = data_.find(name);
        return it == data_.end() ? nullptr : it->second;
    }
    bool RemoveData(const std::string& name) override {
        CheckDataName(name);
        return data_.erase(name) > 0;
    }

    // Leaves the current state for the state of that class (the target may be the
    // current state itself); reached through FsmState::ChangeState.
    void ChangeState(std::type_index stateType) {
        if (!current_) throw GameFrameworkException("Current state is invalid.");
        const std::string key = FsmNames::TypeFullName(stateType);
        auto it = states_.find(key);
        if (it == states_.end())
            throw GameFrameworkException("FSM '" + MachineName() + "' can not change state to '" + key +
                                         "' which is not exist.");
        std::shared_ptr<FsmState<T>> target = it->second;
        std::shared_ptr<FsmState<T>> old = current_;
        old->OnLeave(this, false);
        currentStateTime_ = 0;
        current_ = target;
        target->OnEnter(this);
    }

protected:
    void SetDataValue(const std::string& name, std::shared_ptr<Variable<>> data) override {
        CheckDataName(name);
        data_[name] = std::move(data);
    }

    void Update(float elapseSeconds, float realElapseSeconds) override {
        if (!current_) return;
        currentStateTime_ += elapseSeconds;
        // Held for the call: the state may destroy its own machine.
        std::shared_ptr<FsmState<T>> state = current_;
        state->OnUpdate(this, elapseSeconds, realElapseSeconds);
    }

    void Shutdown() override {
        if (current_) {
            std::shared_ptr<FsmState<T>> state = current_;
            state->OnLeave(this, true);
            current_.reset();
            currentStateTime_ = 0;
        }
        for (size_t i = 0; i < stateOrder_.size(); ++i) {
            std::shared_ptr<FsmState<T>> state = stateOrder_[i];
            state->OnDestroy(this);
        }
        states_.clear();
        stateOrder_.clear();
        data_.clear();
        isDestroyed_ = true;
    }

private:
    explicit Fsm(const std::string& name) : FsmBase(name) {}

    std::string MachineName() const { return FsmNames::MachineFullName(typeid(T), FsmBase::Name()); }
    static void CheckDataName(const std::string& name) {
        if (name.empty()) throw GameFrameworkException("Data name is invalid.");
    }

    T* owner_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<FsmState<T>>> states_;
    StateList stateOrder_;  // the states in the order given at creation
    std::unordered_map<std::string, std::shared_ptr<Variable<>>> data_;
    std::shared_ptr<FsmState<T>> current_;
    float currentStateTime_ = 0;
    bool isDestroyed_ = false;
};

template <class T>
void FsmState<T>::ChangeState(IFsm<T>* fsm, std::type_index stateType) {
    if (!fsm) throw GameFrameworkException("FSM is invalid.");
    auto* own = dynamic_cast<Fsm<T>*>(fsm);
    if (!own) throw std::bad_cast();
    own->ChangeState(stateType);
}

}  // namespace GameFramework
