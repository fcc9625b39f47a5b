// Fuzz target: arbitrary bytes as a chat service's reply, read into the reply
// records and handed to the asker through AIChatRequest::CallBack.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/log/CLog.h"
#include "net/ai/AIChatRequest.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace GameFramework;
    static const bool quiet = [] {
        Engine::Debug::SetStderrSink(false);
        CLog::SetIsShowLog(true);
        return true;
    }();
    (void)quiet;
    size_t heard = 0;
    AIChatRequest request(1, nullptr, [&](const std::string& text) { heard += text.size() + 1; });
    request.ReplyText.assign(reinterpret_cast<const char*>(data), size);
    request.CallBack();
    // The answer is a part of the reply.
    if (heard > size + 1) std::abort();
    (void)request.Check();
    return 0;
}
