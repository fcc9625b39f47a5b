#pragma once
// Scenes: a registry of built-in scenes by name, loaded single (replacing every
// object not kept across loads) or additive. A load asked for during a frame
// completes at that frame's end.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/AsyncOperation.h"

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    // The place of the scene in the build's scene list (the scenes registered in
    // code, in registration order); -1 for any other (a bundle's scene).
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }
    std::vector<GameObject*> GetRootGameObjects() const;
    int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

private:
    friend class SceneManager;
    friend class SceneFactory;
    friend class EngineLoop;
    std::string name_;
    int handle_ = 0;
    int buildIndex_ = -1;
    bool loaded_ = false;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    // Registers a built-in scene; the builder creates its objects in the new scene.
    // A scene not registered in code is looked for among the loaded bundles' scenes
    // (by name) when a load is asked for.
    static void RegisterScene(const std::string& name, Builder build);
    static bool HasScene(const std::string& name);

    // Queues the load; false (and an error line) when no such scene is registered.
    static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                         LoadSceneMode mode = LoadSceneMode::Single);
    // Loads at once (the first scene at start-up, tests).
    static bool LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static bool UnloadScene(const std::string& name);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static Scene* GetSceneByName(const std::string& name);
    static int sceneCount();
    // The number of scenes in the build's scene list.
    static int sceneCountInBuildSettings();
    // The scene holding the objects kept across loads.
    static Scene* DontDestroyOnLoadScene();

    static int AddSceneLoaded(std::function<void(Scene*, LoadSceneMode)> cb);
    static void RemoveSceneLoaded(int id);

    // Completes the queued loads (end of frame).
    static void ProcessPendingLoads();
    // Back to the start values (tests).
    static void ResetForTests();

private:
    // The builder of a code-registered scene, else of a loaded bundle's scene; null
    // (and an error line) when there is none.
    static Builder FindBuilder(const std::string& name);
    static bool Build(const std::string& name, LoadSceneMode mode, const Builder& build);
};

}  // namespace Engine
