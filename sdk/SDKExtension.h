#pragma once
// The static front of the SDK-dependent function table: screens bind their buttons
// through it and any code asks whether a function is open.
#include <vector>

#include "core/events/ObjectArray.h"
#include "platform/Button.h"
#include "sdk/ZelSDKManager.h"

namespace GameFramework {

struct SDKExtension {
    // The function's cached state (computed on first demand, afresh with refresh).
    static bool IsOpen(SDKOpenFunction function, bool refresh = false) {
        return ZelSDKManager::Instance()->GetSDKOpenFunctionState(function, refresh);
    }
    static void BindFunctionBtn(SDKOpenFunction function, const std::vector<Engine::Button*>& buttons) {
        ZelSDKManager::Instance()->BindFunctionBtn(function, buttons, ObjectArray{});
    }
    static void BindFunctionBtn(SDKOpenFunction function, Engine::Button* button, const ObjectArray& args) {
        ZelSDKManager::Instance()->BindFunctionBtn(function, {button}, args);
    }
};

}  // namespace GameFramework
