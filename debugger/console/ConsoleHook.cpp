/*
 * Connects the engine's log to the console's store. Installing a store publishes it in handler_
 * and then registers a callback, which may run on other threads; the callback picks each line's
 * type and queues the line in the store. The error check reads atomic counters, so it takes no
 * lock.
 */
#include "debugger/console/ConsoleWindowKalm.h"

namespace GameFramework {

bool ConsoleWindowKalm::IsCustomError(std::string_view message) {
    if (message.empty()) return false;
    const size_t i = message.find(']');
    const size_t a = message.find('[', i == std::string_view::npos ? 0 : i + 1);
    if (a == std::string_view::npos || a + 1 >= message.size()) return false;
    const size_t c = message.find(']', a + 1);
    if (c == std::string_view::npos || c < a + 3) return false;  // fewer than one compared character
    // In "[1][ErrorNoVorsk:]" i is 2, a is 3 and c is 17: the 12 characters from 4 are compared,
    // and the one before the closing bracket is left out.
    return message.substr(a + 1, c - a - 2) == "ErrorNoVorsk";
}

void ConsoleWindowKalm::OnLogMessageReceived(const std::string& message, const std::string& stacktrace,
                                             Engine::LogType type) {
    ConsoleLogHandler* store = logHandler();
    if (!store) return;
    const ConsoleLogType kind = IsCustomError(message) ? ConsoleLogType::CustomError : ConsoleLogTypeOf(type);
    store->CaptureLogThread(message, stacktrace, kind);
}

// Lines still waiting in the queue count too, so an error shows before the next OnUpdate stores
// it.
bool ConsoleWindowKalm::HasLogsError() {
    const ConsoleLogHandler* s = logHandler();
    if (!s) return false;
    return s->numOfLogsError.load(std::memory_order_relaxed) + s->numOfLogsCustomError.load(std::memory_order_relaxed) +
               s->numOfWaitAddError.load(std::memory_order_relaxed) >
           0;
}

void ConsoleWindowKalm::InitStaticMember(std::unique_ptr<ConsoleLogHandler> store) {
    if (logHandler() || !store) return;
    Install(std::move(store));
}

void ConsoleWindowKalm::Install(std::unique_ptr<ConsoleLogHandler> store) {
    store_ = std::move(store);
    // Set before the hook is added, so that the first callback finds the store.
    handler_.store(store_.get(), std::memory_order_release);
    // No lock of the store is held here: the engine log's own lock orders the change.
    if (hookId_ != 0) Engine::Debug::RemoveLogCallback(hookId_);
    hookId_ = Engine::Debug::AddLogCallbackThreaded(&ConsoleWindowKalm::OnLogMessageReceived);
}

void ConsoleWindowKalm::ResetForTests() {
    // Removing the hook waits out other threads' callbacks, so the store is free.
    if (hookId_ != 0) Engine::Debug::RemoveLogCallback(hookId_);
    hookId_ = 0;
    handler_.store(nullptr, std::memory_order_release);
    store_.reset();
}

}  // namespace GameFramework
