/*
 * Creates the test agent, or returns null without a tool manager, outside the test mode or after
 * an earlier creation.
 */
#include "debugger/PlimoInit.h"

#include "sdk/SDKToolManager.h"

namespace GameFramework {

PlimoAgent* PlimoInit::Run() {
    SDKToolManager* tools = SDKToolManager::Instance();
    if (!tools || !tools->IsPlimoTestStatic() || PlimoAgent::created()) return nullptr;
    return Engine::GameObject::Create(kObjectName)->AddComponent<PlimoAgent>();
}

}  // namespace GameFramework
