#include "core/fsm/FsmManager.h"

#include <algorithm>

#include "core/base/GameFrameworkException.h"
#include "core/util/UtilityText.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {
namespace FsmNames {
std::string TypeFullName(std::type_index type) { return Engine::TypeRegistry::FullName(type); }

std::string MachineFullName(std::type_index ownerType, const std::string& name) {
    return Utility::Text::GetFullName(ownerType, name);
}
}  // namespace FsmNames

void FsmManager::Init(const ObjectArray& args) {
    (void)args;
    CompleteInit();
}

void FsmManager::Update(float elapseSeconds, float realElapseSeconds) {
    // The length is read again before every step; a machine destroyed at or before
    // the current index shifts the rest forward, so the next one waits a frame.
    for (size_t i = 0; i < fsmList_.size(); ++i) {
        std::shared_ptr<FsmBase> fsm = fsmList_[i];
        if (!fsm->IsDestroyed()) fsm->Update(elapseSeconds, realElapseSeconds);
    }
}

void FsmManager::Shutdown() {
    const std::vector<std::shared_ptr<FsmBase>> machines = fsmList_;
    for (const auto& fsm : machines) fsm->Shutdown();
    fsms_.clear();
    fsmList_.clear();
    IsInitialized = false;
}

std::shared_ptr<FsmBase> FsmManager::GetFsmByFullName(const std::string& fullName) const {
    auto it = fsms_.find(fullName);
    return it == fsms_.end() ? nullptr : it->second;
}

void FsmManager::AddFsm(std::string fullName, std::shared_ptr<FsmBase> fsm) {
    // A state's OnInit may have registered a machine of the same full name meanwhile.
    if (fsms_.count(fullName)) throw GameFrameworkException("Already exist FSM '" + fullName + "'.");
    fsmList_.push_back(fsm);
    fsms_.emplace(std::move(fullName), std::move(fsm));
}

bool FsmManager::DestroyFsmByFullName(const std::string& fullName) {
    auto it = fsms_.find(fullName);
    if (it == fsms_.end()) return false;
    std::shared_ptr<FsmBase> fsm = it->second;
    fsm->Shutdown();
    // A state's hook may have changed the table meanwhile: drop only this machine.
    auto again = fsms_.find(fullName);
    if (again != fsms_.end() && again->second == fsm) fsms_.erase(again);
    fsmList_.erase(std::remove(fsmList_.begin(), fsmList_.end(), fsm), fsmList_.end());
    return true;
}

}  // namespace GameFramework
