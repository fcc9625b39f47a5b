/*
 * Playback needs no per-frame update: a flag and a start time are compared with the scaled clock
 * when asked.
 */
#include "platform/Animation.h"

#include "platform/Fields.h"
#include "platform/Time.h"

namespace Engine {

bool Animation::Play() {
    if (!isActiveAndEnabled()) return false;
    playing_ = true;
    startedAt_ = Time::time();
    return true;
}

// With clipLength 0 this is false even right after Play.
bool Animation::isPlaying() const { return playing_ && Time::time() - startedAt_ < clipLength; }

void Animation::OnEnable() {
    if (playAutomatically) Play();
}

void RegisterAnimationTypes() {
    TypeRegistry::Register<Animation, Behaviour, Component, Object>("Engine.Animation");
    RegisterFields<Animation>();
}

}  // namespace Engine
