#pragma once
// The chat client's manager: the persistent scene object "AIMgr" that keeps every
// conversation it made. Only one may exist; a second one destroys itself.
#include <memory>
#include <string>
#include <vector>

#include "net/ai/AIChat.h"
#include "net/ai/AIRecords.h"
#include "platform/GameObject.h"
#include "platform/WebRequest.h"

namespace GameFramework {

class AIMgr : public Engine::Behaviour {
public:
    static constexpr const char* kObjectName = "AIMgr";
    // The settings of the chat-completion service (framework settings, empty by
    // default; never written to the log).
    static constexpr const char* kAddressSetting = "AI.Address";
    static constexpr const char* kKeySetting = "AI.Key";

    // The manager in use, else the one of the object "AIMgr", found or made.
    static AIMgr* Instance();
    static bool HasInstance() { return hasInstance_; }

    AIChat* CreateAIChat();
    // Does nothing: a conversation is kept until the manager goes.
    void CloseChat(AIChat* chat);
    const std::vector<std::unique_ptr<AIChat>>& Chats() const { return chats_; }

    // A POST of the request body to the service's address with its key as a bearer
    // token, not yet sent; none (with a warning) when no address is set or it is
    // neither https nor http to this machine.
    static std::shared_ptr<Engine::WebRequest> NewServiceRequest(const AIPostData& data);

    void Awake() override;
    void OnDestroy() override;

    static void ResetForTests() {
        hasInstance_ = false;
        instance_ = nullptr;
    }

private:
    std::vector<std::unique_ptr<AIChat>> chats_;
    static inline bool hasInstance_ = false;
    static inline AIMgr* instance_ = nullptr;
};

}  // namespace GameFramework
