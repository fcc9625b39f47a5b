#pragma once
// An animation clip asset of the engine stand-in: its name, length in seconds and
// keyframes (time, value). The animation component plays by length alone
// (platform/Animation.h); a clip is there to be loaded and counted.
#include <string>
#include <vector>

#include "platform/LoadedObjects.h"

namespace Engine {

class AnimationClip : public LoadedAsset {
public:
    static constexpr const char* kTypeName = "AnimationClip";
    struct Keyframe {
        float time = 0;
        float value = 0;
    };
    AnimationClip(std::string clipName, float length, std::vector<Keyframe> keys)
        : length_(length), keys_(std::move(keys)) {
        setName(std::move(clipName));
    }
    float length() const { return length_; }
    const std::vector<Keyframe>& keys() const { return keys_; }

private:
    float length_;
    std::vector<Keyframe> keys_;
};

}  // namespace Engine
