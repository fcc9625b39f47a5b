#pragma once
// The FSM module (priority 80): creates the machines, updates every machine once
// per frame in creation order and destroys them all at shutdown. The procedure
// machine is one of them.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/fsm/IFsmManager.h"
#include "core/registry/GameFrameModule.h"
#include "core/registry/ModulePriority.h"

namespace GameFramework {

class FsmManager final : public GameFrameModule, public IFsmManager {
public:
    FsmManager() = default;

    int Priority() const override { return ModulePriority::FsmPriority; }
    void Init(const ObjectArray& args) override;
    void Start() override {}
    // Updates every machine that is not destroyed. The walk tolerates machines
    // created or destroyed by the states it runs and allocates nothing.
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Destroys every machine, then clears the initialised flag.
    void Shutdown() override;

    int Count() const override { return static_cast<int>(fsmList_.size()); }
    std::vector<std::shared_ptr<FsmBase>> GetAllFsms() const override { return fsmList_; }

protected:
    bool HasFsmByFullName(const std::string& fullName) const override { return fsms_.count(fullName) > 0; }
    std::shared_ptr<FsmBase> GetFsmByFullName(const std::string& fullName) const override;
    void AddFsm(std::string fullName, std::shared_ptr<FsmBase> fsm) override;
    bool DestroyFsmByFullName(const std::string& fullName) override;

private:
    std::unordered_map<std::string, std::shared_ptr<FsmBase>> fsms_;
    std::vector<std::shared_ptr<FsmBase>> fsmList_;  // creation order = update order
};

}  // namespace GameFramework
