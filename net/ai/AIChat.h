#pragma once
// One chat conversation: its open requests by id.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "net/ai/AIChatRequest.h"

namespace GameFramework {

class AIChat {
public:
    // Sending a question is the game's own step: this does nothing.
    void Ask(const std::string& question, std::function<void(const std::string&)> callBack);
    // Disposes every open request, forgets them and marks the conversation disposed.
    void Dispose();

    bool IsDisposed = false;
    std::map<int, std::unique_ptr<AIChatRequest>> Requests;
    // Ids of requests to take out of Requests.
    std::vector<int> FinishedIds;
};

}  // namespace GameFramework
