/*
 * Hands out scene objects by name: GetObj first reuses the longest-waiting free object, and
 * otherwise clones a template loaded once per name. RecycleObj puts objects back under the name
 * GetObj gave them, which closes the loop.
 */
#include "resources/pools/GameObjectPool.h"

#include "core/log/CLog.h"
#include "platform/Resources.h"

namespace GameFramework {
namespace {
GameObjectPool*& Slot() {
    static GameObjectPool* instance = nullptr;
    return instance;
}
}  // namespace

GameObjectPool& GameObjectPool::GetInstance() {
    if (!Slot()) Slot() = new GameObjectPool();
    return *Slot();
}

// References obtained earlier from GetInstance dangle after this; the next GetInstance call builds
// an empty pool.
void GameObjectPool::ResetForTests() {
    delete Slot();
    Slot() = nullptr;
}

Engine::GameObject* GameObjectPool::GetObj(const std::string& name, float x, float y, float z,
                                           const std::string& prefix) {
    if (auto it = free_.find(name); it != free_.end()) {
        auto& list = it->second;
        // Objects destroyed by their scene while they waited are dropped.
        while (!list.empty() && !list.front().alive()) list.pop_front();
        if (!list.empty()) {
            Engine::GameObject* obj = list.front().get();
            list.pop_front();
            obj->SetActive(true);
            obj->transform()->setPosition({x, y, z});
            return obj;
        }
    }
    // The cache key is the name alone, so the prefix counts only on the first load: "a/" with
    // "Coin" loads "a/Coin", and a later "b/" still uses that template.
    auto t = templates_.find(name);
    if (t == templates_.end()) {
        templatePaths_[name] = prefix + name;
        t = templates_.emplace(name, Engine::Resources::LoadTemplate(prefix + name)).first;
    }
    Engine::GameObject* original = t->second.get();
    if (!original) {
        CLog::Error("GameObjectPool: 没有找到模板 " + templatePaths_[name]);
        return nullptr;
    }
    Engine::GameObject* obj = Engine::GameObject::Instantiate(original, {x, y, z}, Engine::Quaternion{});
    // RecycleObj files by this name, so without it the clone would not be found again.
    obj->setName(name);
    // A template is kept inactive outside the scene; its instances are live objects.
    obj->SetActive(true);
    return obj;
}

void GameObjectPool::RecycleObj(Engine::GameObject* obj) {
    if (!Engine::IsAlive(obj)) return;
    obj->SetActive(false);
    free_[obj->name()].push_back(obj);
}

// Includes destroyed objects that GetObj has not yet dropped.
size_t GameObjectPool::FreeCount(const std::string& name) const {
    auto it = free_.find(name);
    return it == free_.end() ? 0 : it->second.size();
}

}  // namespace GameFramework
