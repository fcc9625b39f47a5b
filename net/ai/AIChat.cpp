#include "net/ai/AIChat.h"

namespace GameFramework {

void AIChat::Ask(const std::string& question, std::function<void(const std::string&)> callBack) {
    (void)question;
    (void)callBack;
}

void AIChat::Dispose() {
    for (auto& entry : Requests)
        if (entry.second) entry.second->Dispose();
    Requests.clear();
    IsDisposed = true;
}

}  // namespace GameFramework
