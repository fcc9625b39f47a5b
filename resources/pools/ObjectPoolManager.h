#pragma once
// The object pool module (priority 70): owns every pool of the app, ticks each one
// every frame and releases their surplus on request. Its table starts empty and is
// emptied at shutdown; the module can be initialised again afterwards.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/registry/GameFrameModule.h"
#include "core/registry/ModulePriority.h"
#include "resources/pools/IObjectPoolManager.h"

namespace GameFramework {

class ObjectPoolManager final : public GameFrameModule, public IObjectPoolManager {
public:
    ObjectPoolManager() = default;

    int Priority() const override { return ModulePriority::ObjectPoolPriority; }
    // Completes at once; the arguments are not used.
    void Init(const ObjectArray& args) override;
    void Start() override {}
    // Update of every pool with both values.
    void Update(float elapseSeconds, float realElapseSeconds) override;
    // Shuts every pool down, empties the table and clears the initialised flag.
    void Shutdown() override;

    int Count() const override { return static_cast<int>(poolList_.size()); }
    std::vector<std::shared_ptr<ObjectPoolBase>> GetAllObjectPools() const override { return poolList_; }
    using IObjectPoolManager::GetAllObjectPools;
    void Release() override;
    void ReleaseAllUnused() override;

protected:
    std::shared_ptr<ObjectPoolBase> FindPool(const std::string& key) const override;
    void AddPool(const std::string& key, std::shared_ptr<ObjectPoolBase> pool) override;
    bool DestroyPool(const std::string& key) override;

private:
    std::unordered_map<std::string, std::shared_ptr<ObjectPoolBase>> pools_;
    std::vector<std::shared_ptr<ObjectPoolBase>> poolList_;  // creation order
};

}  // namespace GameFramework
