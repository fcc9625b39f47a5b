#pragma once
// The remote log collector: the persistent scene object "RemoteLogManager".
#include "platform/GameObject.h"

namespace GameFramework {

class RemoteLogManager : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "RemoteLogManager";
    // Finds or creates the object with its component.
    static RemoteLogManager* Instance();
    // One release-log line with the app version, the package name and the length of
    // the platform user id (never the id, nor a digest of it).
    void LogInitInfo() const;
    static void ResetForTests() { instance_ = nullptr; }

private:
    static inline RemoteLogManager* instance_ = nullptr;
};

}  // namespace GameFramework
