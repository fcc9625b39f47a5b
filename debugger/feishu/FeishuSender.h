#pragma once
// The routine host of the chat-service client: one persistent scene object
// "FeishuSender", made on first use. A second one destroys its own object.
#include "platform/GameObject.h"
#include "platform/Object.h"

namespace GameFramework {

class FeishuSender : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "FeishuSender";
    static FeishuSender& Instance();
    static bool HasInstance() { return instance_.alive(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<FeishuSender> instance_;
};

}  // namespace GameFramework
