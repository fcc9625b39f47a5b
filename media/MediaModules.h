#pragma once
// The media folder's framework modules and the audio manager, as far as the start
// entry uses them: the effect module (priority 20) completes its initialisation at
// once; the time module (priority 60) is media/time/TimeModule.h; the audio manager
// is media/audio/AudioManager.h.
#include "core/registry/GameFrameModule.h"
#include "core/registry/ModulePriority.h"
#include "media/audio/AudioManager.h"
#include "media/time/TimeModule.h"

namespace GameFramework {

// A module of the given priority whose initialisation completes at once.
template <int PriorityValue>
class InstantModule : public GameFrameModule {
public:
    int Priority() const override { return PriorityValue; }
    void Init(const ObjectArray&) override { CompleteInit(); }
    void Start() override {}
    void Update(float, float) override {}
    void Shutdown() override { IsInitialized = false; }
};

class EffectModule final : public InstantModule<ModulePriority::EffectModule> {};

}  // namespace GameFramework
