#pragma once
// The scene component a request helper is: its object is kept across scene loads
// from the moment the component is made.
#include "net/web/IWebRequestAgentHelper.h"
#include "platform/GameObject.h"

namespace GameFramework {

class WebRequestAgentHelperBase : public Engine::Behaviour, public IWebRequestAgentHelper {
public:
    void Awake() override { Engine::Object::DontDestroyOnLoad(gameObject()); }
};

}  // namespace GameFramework
