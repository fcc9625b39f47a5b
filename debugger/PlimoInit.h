#pragma once
// The UI-automation start-up hook: after the first scene has loaded, in the
// UI-automation test mode (SDKToolManager::IsPlimoTestStatic), the test agent is
// created once on a new scene object "PlimoManager".
#include "platform/GameObject.h"

namespace GameFramework {

// The stand-in of the UI-automation test package's agent: it only marks itself
// created.
class PlimoAgent : public Engine::Cloneable<PlimoAgent, Engine::Behaviour> {
public:
    static bool created() { return created_; }
    void Awake() override { created_ = true; }
    static void ResetForTests() { created_ = false; }

private:
    static inline bool created_ = false;
};

class PlimoInit {
public:
    static constexpr const char* kObjectName = "PlimoManager";
    // The hook: the agent, when the test mode is on and none was created; the
    // agent made, or none.
    static PlimoAgent* Run();
};

}  // namespace GameFramework
