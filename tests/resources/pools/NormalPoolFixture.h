#pragma once
// An object-template pool "Coins" (capacity 10, expire time 60 s) under a root
// node, over the packed game of the task loading tests with the task loading
// module initialised.
#include <string>

#include "resources/pools/NormalPool.h"
#include "tests/resources/task/TaskFixture.h"

class NormalPoolFixture : public TaskFixture {
protected:
    void CreatePool(bool isCache) {
        root = Engine::GameObject::Create("PoolRoot");
        pool.CreateObjectPool("Coins", 10, 60, root->transform(), isCache);
    }
    // Spawns through the callback form and runs frames until it answers.
    Engine::GameObject* SpawnAndWait(const std::string& name) {
        Engine::GameObject* got = nullptr;
        bool answered = false;
        pool.Spawn(name, [&](Engine::GameObject* go) {
            answered = true;
            got = go;
        });
        EXPECT_TRUE(Engine::EngineLoop::RunUntil([&] { return answered; }, 30)) << name;
        return got;
    }
    Engine::GameObject* root = nullptr;
    GameFramework::NormalPool pool;
};
