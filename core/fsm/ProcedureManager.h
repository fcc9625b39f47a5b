#pragma once
// The procedure module (priority 90): runs a game's procedures as the states of
// one unnamed machine of the FSM module, owned by this module. The game registers
// its procedure objects once and starts the first one; from there procedures
// change among themselves. The FSM module updates the machine; this module's own
// Update does nothing.
#include <memory>
#include <typeindex>
#include <vector>

#include "core/fsm/IFsmManager.h"
#include "core/fsm/IProcedureManager.h"
#include "core/fsm/ProcedureBase.h"
#include "core/registry/GameFrameModule.h"
#include "core/registry/ModulePriority.h"

namespace GameFramework {

// Marks a class as naming a procedure type.
class ProcedureTypeAttribute final {
public:
    explicit ProcedureTypeAttribute(std::type_index procedureType) : ProcedureType(procedureType) {}
    std::type_index ProcedureType;
};

class ProcedureManager final : public GameFrameModule, public IProcedureManager {
public:
    ProcedureManager() = default;

    int Priority() const override { return ModulePriority::ProcedurePriority; }
    void Init(const ObjectArray& args) override;
    void Start() override {}
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Destroys the procedure machine (when the FSM module still holds it), drops
    // both references and clears the initialised flag.
    void Shutdown() override;

    // Creates the procedure machine from the procedures (not started).
    void Register(const std::vector<std::shared_ptr<ProcedureBase>>& procedures);

    using IProcedureManager::GetProcedure;
    using IProcedureManager::HasProcedure;
    using IProcedureManager::StartProcedure;

    ProcedureBase* CurrentProcedure() const override;
    float CurrentProcedureTime() const override;
    void StartProcedure(std::type_index procedureType) override;
    bool HasProcedure(std::type_index procedureType) const override;
    ProcedureBase* GetProcedure(std::type_index procedureType) const override;

private:
    IFsm<IProcedureManager>& Machine() const;
    // The procedure types named by the annotations of the game's classes, in class
    // order; nothing calls it.
    static std::vector<std::type_index> CollectProcedureTypes();

    std::shared_ptr<IFsmManager> fsmManager_;
    std::shared_ptr<IFsm<IProcedureManager>> procedureFsm_;
};

}  // namespace GameFramework
