#pragma once
// The audio table's row and the enumerations by which callers choose a volume
// channel, how a row plays and how a list of sounds plays together.
#include <boost/describe.hpp>
#include <cstdint>
#include <string>

#include "data/config/BaseConfig.h"

namespace GameFramework {

// Which volume setting applies; a stop request with 0 means every type.
enum class VoiceType : int32_t { Music = 1, Sound = 2 };
enum class AudioMode : int32_t { A2D = 1, A3D = 2 };
// Which action plays a row.
enum class AudioActionType : int32_t { Once = 1, Loop = 2, Fade = 3, LoopFade = 4 };
// How a list of sounds plays.
enum class AudioCompositeType : int32_t { Parallel = 1, Sequence = 2, Single = 3 };

// One row of the table "AudioConfig", keyed by id.
struct AudioData : BaseConfig {
    int32_t id = 0;
    GameFramework::VoiceType VoiceType = GameFramework::VoiceType::Sound;
    // 1 plays flat; any other value positioned (2 also without Doppler).
    int32_t Atype = 0;
    // An AudioActionType value.
    int32_t Ptype = 0;
    // Seconds into the clip where playing starts and ends (0 or less: the end).
    int32_t StartTime = 0;
    int32_t EndTime = 0;
    // 0..1; 0 or less plays at 1.
    float Vol = 0;
    std::string ResPath;

    ConfigKey UniqueID() const override { return id; }
    // The row volume an action plays at.
    float RowVolume() const { return Vol <= 0 ? 1.0f : Vol; }
    // The lower-cased path contains "audio/once": played by the native effect pool.
    bool IsOnceAudio() const;
};
BOOST_DESCRIBE_STRUCT(AudioData, (BaseConfig), (id, VoiceType, Atype, Ptype, StartTime, EndTime, Vol, ResPath))

}  // namespace GameFramework
