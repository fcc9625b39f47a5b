#pragma once
// Static helpers of the audio services: clip loads from bundles, the audio sources
// that play them, the release of a clip's bundle and node-id draws. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "platform/Audio.h"
#include "platform/AudioClip.h"
#include "platform/GameObject.h"
#include "platform/Routine.h"

namespace GameFramework {

class AudioHelper {
public:
    // The clip of the path from its bundle (lower-cased path + ".vantor3d", asset:
    // the last path part before its first "."), from the first pack when it carries
    // the bundle; null when it cannot be loaded.
    static Engine::Task<std::shared_ptr<Engine::AudioClip>> LoadAudioClip(std::string ResPath);
    // A new child object of that name under the parent (local values reset) with
    // a new audio source; null when the parent is missing or destroyed.
    static Engine::AudioSource* CreateAudioSource(Engine::GameObject* parent, const std::string& name);
    // Destroys the object that carries the source; nothing for null.
    static void DestroyAudioSource(Engine::AudioSource* source);
    // Drops the reference that a clip load took on the path's bundle.
    static void UnLoadAudioClip(const std::string& ResPath);
    // A value from min to max - 1 not in the list; -1 when every one is.
    static int RandomId(int min, int max, const std::vector<int>* excluded);

    // The clip's bundle and asset names.
    static std::string BundleName(const std::string& ResPath);
    static std::string AssetName(const std::string& ResPath);
};

}  // namespace GameFramework
