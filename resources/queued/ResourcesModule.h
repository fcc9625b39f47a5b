#pragma once
// The queued loading module (priority 119). For now it holds what the bundle layer
// reads of it: the bundle services of the current game, handed over by the version
// module.
#include <memory>

#include "core/registry/GameFrameModule.h"
#include "resources/bundles/BundleServices.h"

namespace GameFramework {

class ResourcesModule : public GameFrameModule {
public:
    // Where every bundle of the current game lives; set by the version module
    // before the first bundle load.
    static inline std::shared_ptr<IBundleServices> bundleServices;

    int Priority() const override { return 119; }
    void Init(const ObjectArray&) override { CompleteInit(); }
    void Start() override {}
    void Update(float, float) override {}
    void Shutdown() override { IsInitialized = false; }

    static void ResetForTests() { bundleServices.reset(); }
};

}  // namespace GameFramework
