#include "media/MediaTypes.h"

#include "core/registry/GameFrameModule.h"
#include "media/MediaModules.h"
#include "platform/TypeRegistry.h"

namespace GameFramework {

void RegisterMediaTypes() {
    Engine::TypeRegistry::Register<EffectModule, GameFrameModule>("GameFramework.EffectModule");
    Engine::TypeRegistry::Register<TimeModule, GameFrameModule>("GameFramework.TimeModule");
}

void MediaTypes::ResetForTests() {
    AudioManager::ResetForTests();
    TimeModule::ResetStaticsForTests();
}

}  // namespace GameFramework
