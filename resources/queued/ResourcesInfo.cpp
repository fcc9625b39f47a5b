#include "resources/queued/ResourcesInfo.h"

namespace GameFramework {

std::shared_ptr<Engine::TextAsset> ResourcesInfo::LoadTextAsset(const std::string& name) const {
    if (!assetBundle || !assetBundle->loaded()) return nullptr;
    return assetBundle->LoadTextAsset(name);
}

}  // namespace GameFramework
