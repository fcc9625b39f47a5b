#pragma once
// The level scene's controller ("SampleScene", one per scene): empties the level
// root, loads the current level's template under it with a drag controller,
// opens or refreshes the in-level screen, and plays the win sequence. Main thread
// only.
#include <memory>

#include "platform/Fields.h"
#include "platform/GameObject.h"

namespace Engine {
class Animation;
class Camera;
}  // namespace Engine

namespace GameFramework {
class ResourcesInfo;
}

namespace GameFramework::MineGame {

class DragController;

class GameController : public Engine::Cloneable<GameController> {
public:
    // The controller of the current level scene: set when it is created, cleared when
    // that controller goes.
    static inline GameController* Instance = nullptr;

    // Authored in the scene; not read.
    Engine::Ref<Engine::Camera> sceneCamera;
    Engine::Ref<Engine::Transform> PlaneRoot;
    // The parent of the current level object.
    Engine::Ref<Engine::Transform> LevelRoot;
    // The celebration animation and effect.
    Engine::Ref<Engine::Animation> animation;
    Engine::Ref<Engine::GameObject> effect;
    // The snap tolerance of the pieces.
    float placePercentage = 0.7f;
    // The drag controller of the current level.
    DragController* currentDrag = nullptr;

    void Awake() override;
    void OnDestroy() override;

    // The current level (again): the root emptied, the level template loaded under
    // it, the in-level screen opened or refreshed. Without a "LevelConfig" row for
    // the level: an error line, the status Normal and the home screen.
    void StartGame();
    // The win sequence (spans frames, on scaled time).
    void PlayWinSequence();
    void GameOver() { PlayWinSequence(); }

    static void ResetForTests() { Instance = nullptr; }

private:
    // False when the level has no template to load.
    bool LoadLevelPrefab();
    void OnLevelPrefabLoaded(const std::shared_ptr<ResourcesInfo>& asset);
};

BOOST_DESCRIBE_STRUCT(GameController, (), (sceneCamera, PlaneRoot, LevelRoot, animation, effect, placePercentage))

}  // namespace GameFramework::MineGame
