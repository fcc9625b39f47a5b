#pragma once
// A facade component of the SDK object: recorded as its class's Instance when it is
// created (none before), forgotten when it is destroyed.
#include "platform/GameObject.h"

namespace GameFramework {

template <class T>
class SdkFacade : public Engine::Behaviour {
public:
    static T* Instance() { return instance_; }

    void Awake() override { instance_ = static_cast<T*>(this); }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
};

}  // namespace GameFramework
