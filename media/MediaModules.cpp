#include "media/MediaModules.h"

#include "core/log/CLog.h"
#include "platform/Resources.h"

namespace GameFramework {

namespace {
AudioManager& Slot() {
    static AudioManager manager;
    return manager;
}
}  // namespace

AudioManager& AudioManager::Instance() { return Slot(); }

void AudioManager::InitAudioManager() {
    if (isInit_) return;
    isInit_ = true;
    ++builds_;
    if (!Engine::Resources::LoadText("AudioConfig")) CLog::AudioLog("AudioConfig: none");
}

void AudioManager::Destroy() { isInit_ = false; }

void AudioManager::ResetForTests() { Slot() = AudioManager(); }

}  // namespace GameFramework
