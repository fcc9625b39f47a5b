#pragma once
// The console's static side: the one store of the process, the hook on the
// engine's threaded log callback that feeds it, and the error state the debugger's
// icon shows. The console window itself builds on these.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "debugger/console/ConsoleLogHandler.h"
#include "platform/Log.h"

namespace GameFramework {

class ConsoleWindowKalm {
public:
    using _LogType = ConsoleLogType;
    using Log = ConsoleLog;
    using Sample = ConsoleSample;

    // Creates the store over the engine's queries unless one exists, and registers
    // the hook exactly once.
    static void InitStaticMember();
    // The same with a given store (a store exists already: the given one is dropped).
    static void InitStaticMember(std::unique_ptr<ConsoleLogHandler> store);
    static ConsoleLogHandler* logHandler() { return handler_.load(std::memory_order_acquire); }

    // The registered hook, on the logging thread: the custom-error rule, then the
    // capture. Logs nothing.
    static void OnLogMessageReceived(const std::string& message, const std::string& stacktrace, Engine::LogType type);
    // The custom-error rule: the text between the second "[" and the "]" after it,
    // without its last character, is "ErrorNoVorsk".
    static bool IsCustomError(std::string_view message);
    // Errors stored or waiting (stored lines of an error kind, custom errors,
    // captured errors not yet moved).
    static bool HasLogsError();

    // Takes the hook out and drops the store (tests).
    static void ResetForTests();

private:
    static void Install(std::unique_ptr<ConsoleLogHandler> store);
    static inline std::unique_ptr<ConsoleLogHandler> store_;
    static inline std::atomic<ConsoleLogHandler*> handler_{nullptr};
    static inline int hookId_ = 0;
};

}  // namespace GameFramework
