/*
 * Registers the media types by name and resets the folder's global state for tests. Registration
 * must come before any lookup of these types by name.
 */
#include "media/MediaTypes.h"

#include "core/registry/GameFrameModule.h"
#include "media/MediaModules.h"
#include "media/audio/AudioAction.h"
#include "media/audio/AudioFrontEnds.h"
#include "media/effect/BaseEffect.h"
#include "media/time/TimeScaleManager.h"
#include "platform/Audio.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

void RegisterMediaTypes() {
    // The engine's audio components, which the audio services and their templates use.
    Engine::RegisterAudioTypes();
    // The second template argument names the base type under which the module is registered; the
    // effects below do the same with BaseEffect.
    Engine::TypeRegistry::Register<EffectModule, GameFrameModule>("GameFramework.EffectModule");
    Engine::TypeRegistry::Register<BaseEffect>("GameFramework.BaseEffect");
    Engine::TypeRegistry::Register<UIEffect, BaseEffect>("GameFramework.UIEffect");
    Engine::TypeRegistry::Register<FlyEffect, BaseEffect>("GameFramework.FlyEffect");
    Engine::TypeRegistry::Register<LineEffect, BaseEffect>("GameFramework.LineEffect");
    Engine::TypeRegistry::Register<TimeModule, GameFrameModule>("GameFramework.TimeModule");
    ResetTimeScaleStatics();
}

void MediaTypes::ResetForTests() {
    // Live actions go first, while the audio manager they use is still in place: disposing them
    // destroys sources and gives clip references back.
    AudioActionBase::DisposeAllForTests();
    AudioManager::ResetForTests();
    UIAudioManager::Destroy();
    BaseEffect::ResetForTests();
    SceneAudioManager::ResetForTests();
    ResetTimeScaleStatics();
    TimeModule::ResetStaticsForTests();
}

}  // namespace GameFramework
