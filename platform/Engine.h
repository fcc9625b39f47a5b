#pragma once
// The frame loop of the engine stand-in. One frame runs these phases in order:
//  1 clock, 2 queued platform messages, 3 input (and the pointer's press and release
//  over colliders, Physics.h), 4 fixed steps, 5 first-frame and
//  per-frame callbacks, 6 routines, 7 late callbacks, tweens, the GUI pass (Input.h) and
//  the audio mix (Audio.h), 8 end of frame (end-of-frame waits, deferred destruction,
//  scene loads), 9 render.
#include <functional>
#include <string>

#include "platform/Scene.h"

namespace Engine {

enum class Phase { Messages, Input, FixedStep, Update, Routines, Late, EndOfFrame, Render };
enum class StartupHook { BeforeSceneLoad, AfterSceneLoad };

class EngineLoop {
public:
    static constexpr float kDefaultStep = 1.0f / 60.0f;

    static void Step(float unscaledDelta = kDefaultStep);
    static void RunFrames(int frames, float unscaledDelta = kDefaultStep);
    // Steps until pred() holds (tested before each frame); false when maxFrames ran out.
    static bool RunUntil(const std::function<bool()>& pred, int maxFrames, float unscaledDelta = kDefaultStep);

    // Queues a callable to run on the main thread in phase 2 of the next frame
    // (callable from any thread).
    static void Post(std::function<void()> message);
    // Queues a message by name to the named scene object (phase 2).
    static void SendMessageToObject(const std::string& objectName, const std::string& method, const std::string& arg);

    // Extra work hung on a phase (input, tweens, renderer); returns an id.
    static int AddPhaseHook(Phase phase, std::function<void()> fn);
    static void RemovePhaseHook(int id);

    static void AddStartupHook(StartupHook when, std::function<void()> fn);
    // Records the main thread, runs the before-scene hooks, loads the first scene,
    // runs the after-scene hooks.
    static void Boot(const std::string& firstScene);

    // App-level moments, delivered to every live behaviour.
    static void ApplicationFocus(bool focus);
    static void ApplicationPause(bool paused);
    static void ApplicationQuit();

    // Drops every object, routine, scene and hook and resets the clock (tests).
    static void ResetForTests();

    // Frame-loop internals used by the object model.
    static void RegisterObject(const std::shared_ptr<GameObject>& go);
    static void RegisterBehaviour(class Behaviour* b);
    static void QueueDestroy(class Object* obj, float delay);
    static void DestroyNow(class Object* obj);
    static void ProcessDestroyQueue();
    // Runs a component callback, writing an escaping exception to the error log.
    static void Guard(const char* what, const std::function<void()>& fn);
};

}  // namespace Engine
