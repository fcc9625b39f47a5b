#pragma once
// Reader of the configuration tables of the config bundle.
namespace GameFramework {

class ConfigRead {
public:
    // readConfigList reads the engine's JSON wrapper form instead of the list form;
    // the module registry's shutdown sets it back to false.
    static inline bool IsUserJsonUtility = false;
};

}  // namespace GameFramework
