#pragma once
// The module that runs a game's logic controllers and owns the start and end of
// its data models: it starts the data-model pool with the controllers, ticks every
// controller each frame in registration order and, at shutdown, saves and releases
// the models before it disposes of the controllers.
#include <optional>
#include <vector>

#include "core/registry/GameFrameModule.h"
#include "core/registry/ModulePriority.h"
#include "data/models/IControl.h"

namespace GameFramework {

class MineGameLogicModule : public GameFrameModule {
public:
    int Priority() const override { return ModulePriority::GameModuleLogicModule; }
    // A new empty controller list, then the completion callback.
    void Init(const ObjectArray& args) override;
    void Start() override {}
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Releases the data-model pool (saving every model), then disposes of the
    // controllers and empties the list.
    void Shutdown() override;

    // Appends the controller (once); with initNow its OnInit runs at once. The
    // module's Init must have run.
    void RegisterLogicCtr(IControl* control, bool initNow = false);
    // Starts the data-model pool; on a full start it creates the game's models and
    // initialises the controllers, otherwise (fast mode) neither.
    void InitCtrl(bool fullStart = true);

    // The registered controllers (the game owns them); none before Init.
    std::optional<std::vector<IControl*>> controls;
};

}  // namespace GameFramework
