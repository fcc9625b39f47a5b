/*
 * Keeps the scene list, the registered scene builders and a queue of requested loads in one shared
 * state. LoadScene and LoadSceneAsync look up the builder at once but only queue the work;
 * ProcessPendingLoads later hands each entry to Build, while LoadSceneNow calls Build directly.
 * Build clears the old scenes for a Single load, makes the new scene active, runs the builder and
 * then tells the listeners. The persistent scene sits in the same list but is left out of lookups
 * by name, the count, unloading and activation.
 */
#include "platform/Scene.h"

#include <algorithm>
#include <map>

#include "platform/AssetBundle.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Template.h"

namespace Engine {
namespace {
// The builder is stored with the request, so registering another one under the same name later
// does not affect a queued load. The operation is null for requests from LoadScene.
struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
    SceneManager::Builder build;
};

struct SceneState {
    std::map<std::string, SceneManager::Builder> registry;
    std::vector<std::string> buildList;  // registered names in registration order
    std::vector<std::unique_ptr<Scene>> scenes;
    // Both pointers refer to entries owned by scenes, so they must be changed whenever their entry
    // is erased.
    Scene* active = nullptr;
    Scene* persistent = nullptr;
    int nextHandle = 1;
    std::vector<PendingLoad> pending;
    std::map<int, std::function<void(Scene*, LoadSceneMode)>> loadedCallbacks;
    int nextCallback = 1;
};

// Gives the state without creating the first scenes. SceneFactory has to use this one: S() calls
// it while persistent is still null, and going through S() again would recurse without end.
SceneState& Raw() {
    static SceneState s;
    return s;
}

}  // namespace

class SceneFactory {
public:
    static Scene* Make(const std::string& name) {
        auto sc = std::make_unique<Scene>();
        sc->name_ = name;
        sc->handle_ = Raw().nextHandle++;
        sc->loaded_ = true;
        const auto& list = Raw().buildList;
        // A registered scene gets its position in registration order: the second name registered
        // has index 1. Other scenes, such as those from bundles, keep the default index.
        if (Raw().registry.count(name) > 0)
            sc->buildIndex_ = static_cast<int>(std::find(list.begin(), list.end(), name) - list.begin());
        Scene* raw = sc.get();
        Raw().scenes.push_back(std::move(sc));
        return raw;
    }
};

namespace {
// The persistent scene and an empty untitled scene exist from the start.
SceneState& S() {
    auto& s = Raw();
    // The null pointer doubles as the mark for a fresh state, so the first call after a reset
    // creates both scenes again.
    if (!s.persistent) {
        s.persistent = SceneFactory::Make("DontDestroyOnLoad");
        s.active = SceneFactory::Make("");
    }
    return s;
}
}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    for (GameObject* go : AllGameObjects())
        if (go->scene() == this && !go->transform()->parent()) out.push_back(go);
    return out;
}

void SceneManager::RegisterScene(const std::string& name, Builder build) {
    auto& s = S();
    // Registering a known name replaces its builder but keeps its place, so build indices stay
    // stable.
    if (s.registry.count(name) == 0) s.buildList.push_back(name);
    s.registry[name] = std::move(build);
}

int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().buildList.size()); }

bool SceneManager::HasScene(const std::string& name) {
    return S().registry.count(name) > 0 || AssetBundle::FindLoadedScene(name) != nullptr;
}

// A registered builder takes precedence over a bundle scene of the same name. Unlike HasScene, a
// failed lookup here logs an error.
SceneManager::Builder SceneManager::FindBuilder(const std::string& name) {
    auto& s = S();
    if (auto it = s.registry.find(name); it != s.registry.end()) return it->second;
    if (auto asset = AssetBundle::FindLoadedScene(name)) {
        // The scene's objects are copies of its root templates, under their own names.
        return [asset](Scene&) {
            for (const auto& root : asset->roots) {
                GameObject* go = GameObject::Instantiate(root.get());
                if (go) go->setName(root->name());
            }
        };
    }
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build.");
    return nullptr;
}

// True means that the load is queued, not that the scene exists yet.
bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    Builder build = FindBuilder(name);
    if (!build) return false;
    S().pending.push_back({name, mode, nullptr, std::move(build)});
    return true;
}

// Returns null for an unknown scene, so callers must check before they touch allowSceneActivation.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    Builder build = FindBuilder(name);
    if (!build) return nullptr;
    auto op = std::make_shared<AsyncOperation>();
    S().pending.push_back({name, mode, op, std::move(build)});
    return op;
}

bool SceneManager::LoadSceneNow(const std::string& name, LoadSceneMode mode) {
    Builder build = FindBuilder(name);
    return build && Build(name, mode, build);
}

bool SceneManager::Build(const std::string& name, LoadSceneMode mode, const Builder& build) {
    auto& s = S();
    if (mode == LoadSceneMode::Single) {
        // Roots first, then destroy: destroying a root releases its children, so the
        // list of all objects must not be walked while destroying.
        std::vector<Ref<GameObject>> roots;
        for (GameObject* go : AllGameObjects())
            if (!go->transform()->parent() && go->scene() != s.persistent) roots.emplace_back(go);
        // Destroying one root may take others with it; the Ref shows whether this one is still
        // there.
        for (auto& r : roots)
            if (r) Object::DestroyImmediate(r.get());
        // Frees every scene but the persistent one, so Scene pointers kept from before a Single
        // load are invalid afterwards.
        s.scenes.erase(std::remove_if(s.scenes.begin(), s.scenes.end(),
                                      [&](const std::unique_ptr<Scene>& sc) { return sc.get() != s.persistent; }),
                       s.scenes.end());
    }
    Scene* scene = SceneFactory::Make(name);
    Scene* previous = s.active;
    s.active = scene;
    EngineLoop::Guard("scene build", [&] { build(*scene); });
    // The new scene is active while its builder runs. An additive load then gives the role back,
    // whereas a Single load keeps it.
    if (mode == LoadSceneMode::Additive) s.active = previous;
    // Listeners may add or remove listeners, so a copy is walked; one removed in this round is
    // still called.
    auto callbacks = s.loadedCallbacks;
    for (auto& entry : callbacks) {
        auto& cb = entry.second;
        EngineLoop::Guard("sceneLoaded", [&] { cb(scene, mode); });
    }
    return true;
}

bool SceneManager::UnloadScene(const std::string& name) {
    auto& s = S();
    Scene* sc = GetSceneByName(name);
    if (!sc || sc == s.persistent) return false;
    for (GameObject* go : sc->GetRootGameObjects()) Object::DestroyImmediate(go);
    if (s.active == sc) s.active = nullptr;
    s.scenes.erase(std::remove_if(s.scenes.begin(), s.scenes.end(),
                                  [&](const std::unique_ptr<Scene>& x) { return x.get() == sc; }),
                   s.scenes.end());
    if (!s.active) {
        // There is no break, so the last match wins: the most recently created scene that remains
        // becomes active.
        for (auto& x : s.scenes)
            if (x.get() != s.persistent) s.active = x.get();
        // An empty untitled scene steps in, so that there is an active scene even after the last
        // one is unloaded.
        if (!s.active) s.active = SceneFactory::Make("");
    }
    return true;
}

Scene* SceneManager::GetActiveScene() { return S().active; }

bool SceneManager::SetActiveScene(Scene* scene) {
    auto& s = S();
    if (!scene || scene == s.persistent) return false;
    // The pointer is only compared with the list, not followed, so a scene that is not listed
    // gives false.
    for (auto& x : s.scenes)
        if (x.get() == scene) {
            s.active = scene;
            return true;
        }
    return false;
}

// With several scenes of one name, the one created first is returned.
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& x : S().scenes)
        if (x->name() == name && x.get() != S().persistent) return x.get();
    return nullptr;
}

// Leaves out the persistent scene: at the start the list holds two scenes and the count is 1.
int SceneManager::sceneCount() { return static_cast<int>(S().scenes.size()) - 1; }

Scene* SceneManager::DontDestroyOnLoadScene() { return S().persistent; }

int SceneManager::AddSceneLoaded(std::function<void(Scene*, LoadSceneMode)> cb) {
    // Ids rise and the map is ordered by id, so listeners are called in the order they were added.
    const int id = S().nextCallback++;
    S().loadedCallbacks[id] = std::move(cb);
    return id;
}

void SceneManager::RemoveSceneLoaded(int id) { S().loadedCallbacks.erase(id); }

void SceneManager::ProcessPendingLoads() {
    auto& s = S();
    // Loads complete in the order asked for; one waiting for activation holds back
    // those behind it. Loads asked for while these complete wait for the next frame.
    size_t n = s.pending.size();
    // The count was taken beforehand: with two loads queued and a third requested by the first
    // one's builder, this call handles two. The check for empty covers a queue that is cleared
    // during a build.
    while (n-- > 0 && !s.pending.empty()) {
        // A copy is needed, because the entry is erased before Build runs and the builder may
        // append to the queue.
        PendingLoad p = s.pending.front();
        if (p.op && !p.op->allowSceneActivation) {
            p.op->SetProgress(0.9f);
            break;
        }
        s.pending.erase(s.pending.begin());
        Build(p.name, p.mode, p.build);
        // Completed only after Build, so whoever sees the operation done finds the scene already
        // built.
        if (p.op) p.op->Complete();
    }
}

// Works on Raw() so that the reset does not create scenes itself. The handle and callback counters
// run on, so ids from before the reset do not match new listeners.
void SceneManager::ResetForTests() {
    auto& s = Raw();
    s.registry.clear();
    s.buildList.clear();
    s.pending.clear();
    s.loadedCallbacks.clear();
    s.scenes.clear();
    s.active = nullptr;
    s.persistent = nullptr;
}

}  // namespace Engine
