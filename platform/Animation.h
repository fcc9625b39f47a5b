#pragma once
// An animation component that plays its one default clip. The clip is known by its
// length alone (`clipLength`, seconds): playing changes nothing else on the object.
// `Play()` starts the clip from its beginning (again when it is playing) and
// `isPlaying()` is true for `clipLength` seconds of scaled time after that, until
// `Stop()` or until the component is disabled or its object deactivated. With
// `playAutomatically` the clip starts each time the component is enabled. Play
// while not active and enabled starts nothing and answers false.
#include <boost/describe.hpp>

#include "platform/GameObject.h"

namespace Engine {

class Animation : public Cloneable<Animation> {
public:
    float clipLength = 0;
    bool playAutomatically = true;

    bool Play();
    void Stop() { playing_ = false; }
    bool isPlaying() const;

    void OnEnable() override;
    void OnDisable() override { Stop(); }

private:
    bool playing_ = false;
    double startedAt_ = 0;
};

BOOST_DESCRIBE_STRUCT(Animation, (), (clipLength, playAutomatically))

// Registers "Engine.Animation" with its fields.
void RegisterAnimationTypes();

}  // namespace Engine
