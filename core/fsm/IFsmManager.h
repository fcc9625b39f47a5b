#pragma once
// The FSM module as callers see it. T is the owner type; the forms without a name
// use the empty name. A machine is registered under its full name: the owner
// type's full name, plus "." and the name when there is one.
#include <memory>
#include <string>
#include <vector>

#include "core/fsm/Fsm.h"
#include "core/fsm/FsmBase.h"

namespace GameFramework {

class IFsmManager {
public:
    virtual ~IFsmManager() = default;

    virtual int Count() const = 0;

    template <class T>
    bool HasFsm(const std::string& name = std::string()) const {
        return HasFsmByFullName(FsmNames::MachineFullName(typeid(T), name));
    }
    template <class T>
    std::shared_ptr<IFsm<T>> GetFsm(const std::string& name = std::string()) const {
        return std::dynamic_pointer_cast<Fsm<T>>(GetFsmByFullName(FsmNames::MachineFullName(typeid(T), name)));
    }
    // Every registered machine once, in creation order.
    virtual std::vector<std::shared_ptr<FsmBase>> GetAllFsms() const = 0;

    // Creates and registers a machine (not started).
    template <class T>
    std::shared_ptr<IFsm<T>> CreateFsm(T* owner, const typename Fsm<T>::StateList& states) {
        return CreateFsm<T>(std::string(), owner, states);
    }
    template <class T>
    std::shared_ptr<IFsm<T>> CreateFsm(const std::string& name, T* owner, const typename Fsm<T>::StateList& states) {
        std::string fullName = FsmNames::MachineFullName(typeid(T), name);
        if (HasFsmByFullName(fullName)) throw GameFrameworkException("Already exist FSM '" + fullName + "'.");
        std::shared_ptr<Fsm<T>> fsm = Fsm<T>::Create(name, owner, states);
        fsm->SetFullName(fullName);
        AddFsm(std::move(fullName), fsm);
        return fsm;
    }

    // Destroys and unregisters a machine; false when none is registered under the name.
    template <class T>
    bool DestroyFsm(const std::string& name = std::string()) {
        return DestroyFsmByFullName(FsmNames::MachineFullName(typeid(T), name));
    }
    template <class T>
    bool DestroyFsm(IFsm<T>* fsm) {
        if (!fsm) throw GameFrameworkException("FSM is invalid.");
        return DestroyFsm<T>(fsm->Name());
    }

protected:
    virtual bool HasFsmByFullName(const std::string& fullName) const = 0;
    virtual std::shared_ptr<FsmBase> GetFsmByFullName(const std::string& fullName) const = 0;
    virtual void AddFsm(std::string fullName, std::shared_ptr<FsmBase> fsm) = 0;
    virtual bool DestroyFsmByFullName(const std::string& fullName) = 0;
};

}  // namespace GameFramework
