#pragma once
// Base of every framework module: one instance per module type, created by the
// registry (GameFrameEntry) on first request, initialised through Init with a
// completion callback, started, ticked every frame and shut down. Module types are
// registered with the engine's type registry under "GameFramework.<...>" with
// GameFrameModule as a base, by their folder's Register<Folder>Types function (never
// by a static initialiser, which a static library may drop), for example
//   Engine::TypeRegistry::Register<UIModule, GameFrameModule>("GameFramework.UIModule");
#include <functional>

#include "core/events/ObjectArray.h"

namespace GameFramework {

class GameFrameModule {
public:
    GameFrameModule() = default;
    virtual ~GameFrameModule() = default;
    GameFrameModule(const GameFrameModule&) = delete;
    GameFrameModule& operator=(const GameFrameModule&) = delete;

    // Set by the module's own Init once its set-up is complete; cleared by its
    // Shutdown. The registry shuts down only initialised modules.
    bool IsInitialized = false;
    // Stored by GameFrameEntry::Initialize; the module calls it once its
    // initialisation has completed (possibly frames later).
    std::function<void()> InitCallback;

    // Place in the registry, higher first.
    virtual int Priority() const { return 0; }
    // Sets the module up, sets IsInitialized, then calls InitCallback when set.
    virtual void Init(const ObjectArray& args) = 0;
    // Called once by GameFrameEntry::Start.
    virtual void Start() = 0;
    // Per-frame tick with the scaled and unscaled seconds since the previous frame.
    virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
    virtual void LateUpdate() {}
    // Releases what the module holds and clears IsInitialized.
    virtual void Shutdown() = 0;

protected:
    // Marks the initialisation complete and reports it (a copy of the callback runs,
    // so the callback may store a new one).
    void CompleteInit() {
        IsInitialized = true;
        if (InitCallback) {
            auto callback = InitCallback;
            callback();
        }
    }
};

}  // namespace GameFramework
