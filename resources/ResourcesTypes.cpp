#include "resources/ResourcesTypes.h"

#include "data/config/ConfigRead.h"
#include "resources/ResourcesInfo.h"

namespace GameFramework {

void RegisterResourcesTypes() {
    ConfigRead::HandleTextLoader = [](const ResourcesInfo& handle, const std::string& name) {
        return handle.LoadAsset<Engine::TextAsset>({}, name);
    };
}

void ResourcesTypes::ResetForTests() {
    // The bundle folder keeps no global state of its own yet.
}

}  // namespace GameFramework
