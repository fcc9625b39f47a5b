#pragma once
// The media folder's framework modules and the audio manager, as far as the start
// entry uses them: the effect module (priority 20) completes its initialisation at
// once; the time module (priority 60) is media/time/TimeModule.h; the audio manager
// builds its sound table once from the audio table "AudioConfig" and releases it on
// Destroy.
#include "core/registry/GameFrameModule.h"
#include "core/registry/ModulePriority.h"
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

class AudioManager {
public:
    static AudioManager& Instance();
    // Reads "AudioConfig" (a built-in resource) into the sound table; runs once
    // until Destroy.
    void InitAudioManager();
    // Drops the sound table and every sound.
    void Destroy();
    bool IsInit() const { return isInit_; }
    int Builds() const { return builds_; }
    static void ResetForTests();

private:
    bool isInit_ = false;
    int builds_ = 0;
};

}  // namespace GameFramework
