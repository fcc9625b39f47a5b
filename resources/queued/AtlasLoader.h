#pragma once
// Answers the engine's sprite-atlas requests: an atlas whose bundle is loaded (or
// carried by the first pack) answers at once; a missing one is loaded through
// queued loading, when automatic loading is on, and answers when it arrives. Each
// request is answered exactly once, with its own atlas or none. Registered while
// the component is enabled and package loading is off; placed in scene content.
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "platform/Texture.h"
#include "resources/queued/ResourcesInfo.h"

namespace GameFramework {

class AtlasLoader : public Engine::Behaviour {
public:
    using AtlasCallback = Engine::SpriteAtlasManager::AtlasCallback;

    // When set, requests are ignored (never answered).
    static inline bool IsDisabled = false;
    // Load a missing atlas instead of answering at once with none.
    bool isAutoLoaderAtlas = true;

    void OnEnable() override;
    void OnDisable() override;

    void OnAtlasRequested(const std::string& tag, const AtlasCallback& callback);
    // The atlas of that tag from the pack carrying the bundle, or from the loaded
    // bundle; none (with a log line) otherwise.
    std::shared_ptr<Engine::SpriteAtlas> FindLoadedAtlas(const std::string& bundleName, const std::string& tag);

    static void ResetForTests() { IsDisabled = false; }

private:
    // One request that needed a load: its tag, the atlas once found, its callback.
    struct Request {
        std::string tag;
        std::shared_ptr<Engine::SpriteAtlas> atlas;
        AtlasCallback callback;
    };
    void OnAtlasLoaded(Request& request, const std::shared_ptr<ResourcesInfo>& handle);

    int handlerId_ = -1;
};

}  // namespace GameFramework
