#pragma once
// One row of the game information file "GADConfig": which mini game is delivered
// how. Read by field name; GPAssetPackName is carried and not used.
#include <boost/describe.hpp>
#include <cstdint>
#include <string>

#include "core/settings/GamePackQueries.h"

namespace GameFramework {

struct GameInfo {
    int32_t GameIndex = 0;
    std::string GameName;
    ::GameFramework::GPAssetPackType GPAssetPackType = ::GameFramework::GPAssetPackType::Disable;
    std::string GPAssetPackName;
};
BOOST_DESCRIBE_STRUCT(GameInfo, (), (GameIndex, GameName, GPAssetPackType, GPAssetPackName))

}  // namespace GameFramework
