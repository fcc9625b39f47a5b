#pragma once
// One shared pool of scene objects keyed by name, made from templates found among
// the engine's built-in resources by path. Free objects are kept inactive, without
// limit; the pool never destroys an object. A template that is not found is
// remembered as missing: GetObj then gives none with an error line naming the path.
#include <list>
#include <map>
#include <string>

#include "platform/GameObject.h"

namespace GameFramework {

class GameObjectPool {
public:
    static GameObjectPool& GetInstance();

    // A free object of that name (activated and placed), or a new instance of the
    // template at prefix + name, named after the name, at the position.
    Engine::GameObject* GetObj(const std::string& name, float x, float y, float z, const std::string& prefix);
    // Deactivates the object and keeps it under its current name.
    void RecycleObj(Engine::GameObject* obj);

    size_t FreeCount(const std::string& name) const;
    // Forgets every free object and template (tests).
    static void ResetForTests();

private:
    GameObjectPool() = default;
    std::map<std::string, std::list<Engine::Ref<Engine::GameObject>>> free_;
    std::map<std::string, Engine::Ref<Engine::GameObject>> templates_;
    std::map<std::string, std::string> templatePaths_;
};

}  // namespace GameFramework
