#pragma once
// The effect table's row and the kinds of effect a row names.
#include <boost/describe.hpp>
#include <cstdint>
#include <string>

#include "data/config/BaseConfig.h"

namespace GameFramework {

// Where an effect is placed and how it moves: under the UI effect root, flying to
// a target, stretched between two points, or in the world.
enum class EffectType : int32_t { Normal = 0, Fly = 1, Line = 2, Scene = 3 };

// One row of the table "EffectConfig", keyed by id.
struct EffectData : BaseConfig {
    int32_t id = 0;
    // An EffectType value; values beyond Scene are shown as scene effects.
    int32_t type = 0;
    // Template name inside the kind's folder under "Effect/".
    std::string res;
    // Seconds the effect lives once it plays; 0 or less: until it is closed
    // (a fly effect ends with its flight).
    double duration = 0;

    ConfigKey UniqueID() const override { return id; }
};
BOOST_DESCRIBE_STRUCT(EffectData, (BaseConfig), (id, type, res, duration))

}  // namespace GameFramework
