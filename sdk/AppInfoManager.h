#pragma once
// The app-information facade: one component on the SDK object, recorded as Instance
// when it is created (none before). Its operations come through the routing rule.
#include "platform/GameObject.h"

namespace GameFramework {

class AppInfoManager : public Engine::Behaviour {
public:
    static AppInfoManager* Instance();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace GameFramework
