#pragma once
// The non-generic base of every state machine, so that the FSM module can hold
// machines of all owner types in one table.
#include <string>
#include <typeindex>

namespace GameFramework {

class FsmManager;

class FsmBase {
public:
    FsmBase() = default;
    explicit FsmBase(std::string name) : name_(std::move(name)) {}
    virtual ~FsmBase() = default;
    FsmBase(const FsmBase&) = delete;
    FsmBase& operator=(const FsmBase&) = delete;

    const std::string& Name() const { return name_; }
    // The name under which the module registered the machine (empty until then).
    const std::string& FullName() const { return fullName_; }
    void SetFullName(std::string fullName) { fullName_ = std::move(fullName); }

    virtual std::type_index OwnerType() const = 0;
    virtual int FsmStateCount() const = 0;
    virtual bool IsRunning() const = 0;
    virtual bool IsDestroyed() const = 0;
    // Full name of the current state's class; empty when not running.
    virtual std::string CurrentStateName() const = 0;
    virtual float CurrentStateTime() const = 0;

protected:
    friend class FsmManager;
    virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
    virtual void Shutdown() = 0;

private:
    std::string name_;
    std::string fullName_;
};

namespace FsmNames {
// The full name of a type (namespace-qualified, with dots).
std::string TypeFullName(std::type_index type);
// The full name of a machine: the owner type's full name, followed by "." and the
// machine name when the name is not empty.
std::string MachineFullName(std::type_index ownerType, const std::string& name);
}  // namespace FsmNames

}  // namespace GameFramework
