#include "core/settings/GameConst.h"

#include "core/settings/FrameworkSettings.h"

namespace GameFramework {

std::string GameConst::FileKey() { return FrameworkSettings::Get(FileKeySetting); }
std::string GameConst::GameDataKey() { return FrameworkSettings::Get(GameDataKeySetting); }
std::string GameConst::DefaultConfigKey() { return FrameworkSettings::Get(DefaultConfigKeySetting); }

}  // namespace GameFramework
