#pragma once
// The media folder's framework modules and the audio manager, as far as the start
// entry uses them: the effect module (priority 20) is media/effect/EffectModule.h;
// the time module (priority 60) is media/time/TimeModule.h; the audio manager is
// media/audio/AudioManager.h.
#include "core/registry/GameFrameModule.h"
#include "core/registry/ModulePriority.h"
#include "media/audio/AudioManager.h"
#include "media/effect/EffectModule.h"
#include "media/time/TimeModule.h"
