#include "resources/pools/ObjectPoolManager.h"

#include <algorithm>

namespace GameFramework {

namespace {
std::unordered_map<std::type_index, PooledObjectTypes::Factory>& Factories() {
    static std::unordered_map<std::type_index, PooledObjectTypes::Factory> factories;
    return factories;
}

// A registered type the registry can cast to ObjectBase.
bool IsPooledObjectType(const Engine::TypeInfo& type) { return type.casts.count(typeid(ObjectBase)) > 0; }

// The checks of the type-descriptor forms: present, and a pooled-object type.
void CheckObjectType(const Engine::TypeInfo* type) {
    if (!type) throw GameFrameworkException("Object type is invalid.");
    if (!IsPooledObjectType(*type)) {
        throw GameFrameworkException(Utility::Text::Format("Object type '{0}' is invalid.", type->fullName));
    }
}

std::string KeyOf(const Engine::TypeInfo& type, const std::string& name) {
    return Utility::Text::GetFullName(type.type, name);
}

// A copy of the pools by ascending priority.
std::vector<std::shared_ptr<ObjectPoolBase>> ByPriority(std::vector<std::shared_ptr<ObjectPoolBase>> pools) {
    std::stable_sort(pools.begin(), pools.end(),
                     [](const auto& a, const auto& b) { return a->Priority() < b->Priority(); });
    return pools;
}
}  // namespace

const PooledObjectTypes::Factory* PooledObjectTypes::Find(std::type_index type) {
    auto it = Factories().find(type);
    return it == Factories().end() ? nullptr : &it->second;
}

void PooledObjectTypes::AddFactory(std::type_index type, Factory factory) {
    Factories().try_emplace(type, std::move(factory));
}

bool IObjectPoolManager::HasObjectPool(const Engine::TypeInfo* type) const {
    if (!type) throw GameFrameworkException("Object type is invalid.");
    return FindPool(KeyOf(*type, std::string())) != nullptr;
}

bool IObjectPoolManager::HasObjectPool(const Engine::TypeInfo* type, const std::string& name) const {
    return type && FindPool(KeyOf(*type, name)) != nullptr;
}

std::shared_ptr<ObjectPoolBase> IObjectPoolManager::GetObjectPool(const Engine::TypeInfo* type) const {
    return type ? FindPool(KeyOf(*type, std::string())) : nullptr;
}

std::shared_ptr<ObjectPoolBase> IObjectPoolManager::GetObjectPool(const Engine::TypeInfo* type,
                                                                  const std::string& name) const {
    CheckObjectType(type);
    return FindPool(KeyOf(*type, name));
}

std::vector<std::shared_ptr<ObjectPoolBase>> IObjectPoolManager::GetAllObjectPools(bool ordered) const {
    return ordered ? ByPriority(GetAllObjectPools()) : GetAllObjectPools();
}

std::shared_ptr<ObjectPoolBase> IObjectPoolManager::CreateSingleSpawnObjectPool(const Engine::TypeInfo* type,
                                                                                const ObjectPoolOptions& options) {
    return CreateByType(type, false, options);
}

std::shared_ptr<ObjectPoolBase> IObjectPoolManager::CreateMultiSpawnObjectPool(const Engine::TypeInfo* type,
                                                                               const ObjectPoolOptions& options) {
    return CreateByType(type, true, options);
}

bool IObjectPoolManager::DestroyObjectPool(const Engine::TypeInfo* type) {
    return DestroyObjectPool(type, std::string());
}

bool IObjectPoolManager::DestroyObjectPool(const Engine::TypeInfo* type, const std::string& name) {
    CheckObjectType(type);
    return DestroyPool(KeyOf(*type, name));
}

bool IObjectPoolManager::DestroyObjectPool(const std::shared_ptr<ObjectPoolBase>& pool) {
    if (!pool) throw GameFrameworkException("Object pool is invalid.");
    return DestroyPool(Utility::Text::GetFullName(pool->ObjectType(), pool->Name()));
}

std::shared_ptr<ObjectPoolBase> IObjectPoolManager::CreateByType(const Engine::TypeInfo* type, bool allowMultiSpawn,
                                                                 const ObjectPoolOptions& options) {
    CheckObjectType(type);
    // A pooled-object type registered without its pool factory cannot have a pool.
    const PooledObjectTypes::Factory* factory = PooledObjectTypes::Find(type->type);
    if (!factory) throw GameFrameworkException(Utility::Text::Format("Object type '{0}' is invalid.", type->fullName));
    std::string key = KeyOf(*type, options.name);
    ThrowIfExists(key);
    std::shared_ptr<ObjectPoolBase> pool =
        (*factory)(options.name, allowMultiSpawn, options.capacity, options.expireTime, options.priority);
    AddPool(key, pool);
    return pool;
}

void IObjectPoolManager::ThrowIfExists(const std::string& key) const {
    if (FindPool(key)) throw GameFrameworkException(Utility::Text::Format("Already exist object pool '{0}'.", key));
}

void ObjectPoolManager::Init(const ObjectArray& args) {
    (void)args;
    CompleteInit();
}

void ObjectPoolManager::Update(float elapseSeconds, float realElapseSeconds) {
    // The length is read again before every step, so that a pool destroyed by an
    // object's release during the walk is not visited afterwards.
    for (size_t i = 0; i < poolList_.size(); ++i) {
        std::shared_ptr<ObjectPoolBase> pool = poolList_[i];
        pool->Update(elapseSeconds, realElapseSeconds);
    }
}

void ObjectPoolManager::Shutdown() {
    std::vector<std::shared_ptr<ObjectPoolBase>> pools = std::move(poolList_);
    poolList_.clear();
    pools_.clear();
    for (const auto& pool : pools) {
        if (pool) pool->Shutdown();
    }
    IsInitialized = false;
}

void ObjectPoolManager::Release() {
    for (const auto& pool : ByPriority(poolList_)) pool->Release();
}

void ObjectPoolManager::ReleaseAllUnused() {
    for (const auto& pool : ByPriority(poolList_)) pool->ReleaseAllUnused();
}

std::shared_ptr<ObjectPoolBase> ObjectPoolManager::FindPool(const std::string& key) const {
    auto it = pools_.find(key);
    return it == pools_.end() ? nullptr : it->second;
}

void ObjectPoolManager::AddPool(const std::string& key, std::shared_ptr<ObjectPoolBase> pool) {
    poolList_.push_back(pool);
    pools_.emplace(key, std::move(pool));
}

bool ObjectPoolManager::DestroyPool(const std::string& key) {
    auto it = pools_.find(key);
    if (it == pools_.end()) return false;
    std::shared_ptr<ObjectPoolBase> pool = it->second;
    pool->Shutdown();
    // Looked up again: the pool's objects may have changed the table while they
    // were released.
    it = pools_.find(key);
    if (it != pools_.end() && it->second == pool) pools_.erase(it);
    poolList_.erase(std::remove(poolList_.begin(), poolList_.end(), pool), poolList_.end());
    return true;
}

}  // namespace GameFramework
