#pragma once
// The scene component a download worker is: its object is kept across scene loads
// from the moment the component is made.
#include "net/download/IDownloadAgentHelper.h"
#include "platform/GameObject.h"

namespace GameFramework {

class DownloadAgentHelperBase : public Engine::Behaviour, public IDownloadAgentHelper {
public:
    static constexpr long RangeNotSatisfiableErrorCode = 416;
    void Awake() override { Engine::Object::DontDestroyOnLoad(gameObject()); }
};

}  // namespace GameFramework
