/*
 * Implements the console's records: type names and conversions, text lengths, memory estimates and
 * scene names. Lengths are counted in UTF-16 units although the texts are UTF-8, and
 * GetMemoryUsage builds on that count. Scene names come from the list that ConsoleLogHandler
 * shares.
 */
#include "debugger/console/ConsoleLog.h"

#include <cstring>

#include "debugger/console/ConsoleLogHandler.h"

namespace GameFramework {

const char* ConsoleLogTypeName(ConsoleLogType type) {
    switch (type) {
        case ConsoleLogType::Error: return "Error";
        case ConsoleLogType::Assert: return "Assert";
        case ConsoleLogType::Warning: return "Warning";
        case ConsoleLogType::Log: return "Log";
        case ConsoleLogType::Exception: return "Exception";
        case ConsoleLogType::CustomError: return "CustomError";
    }
    return "Log";
}

ConsoleLogType ConsoleLogTypeOf(Engine::LogType type) {
    switch (type) {
        case Engine::LogType::Error: return ConsoleLogType::Error;
        case Engine::LogType::Assert: return ConsoleLogType::Assert;
        case Engine::LogType::Warning: return ConsoleLogType::Warning;
        case Engine::LogType::Log: return ConsoleLogType::Log;
        case Engine::LogType::Exception: return ConsoleLogType::Exception;
    }
    return ConsoleLogType::Log;
}

size_t Utf16Length(std::string_view text) {
    size_t n = 0;
    size_t i = 0;
    // Eight ASCII bytes at a time: one unit each.
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        // A set high bit means a byte outside ASCII; the loop below then counts the rest, this
        // word included.
        if (word & 0x8080808080808080ull) break;
        n += 8;
    }
    for (unsigned char c : text.substr(i)) {
        // Continuation bytes add nothing: a three-byte character counts 1, a four-byte one 2.
        if ((c & 0xC0) != 0x80) ++n;  // one unit per code point ...
        if (c >= 0xF0) ++n;           // ... two beyond the basic plane
    }
    return n;
}

float ConsoleLog::GetMemoryUsage() const {
    const size_t withoutTime = conditionWithOutClogTime ? Utf16Length(*conditionWithOutClogTime) : 0;
    // A 10-unit message with a 20-unit stack trace and no cached text gives 2 x 30 + 12 = 72.
    return static_cast<float>(2 * (Utf16Length(Condition()) + Utf16Length(Stacktrace())) + 2 * withoutTime + 12);
}

std::shared_ptr<ConsoleLog> ConsoleLog::CreateCopy() const {
    auto copy = std::make_shared<ConsoleLog>(*this);
    // The copy stands in no view, so it must not claim the original's place.
    copy->viewIndex = -1;
    return copy;
}

std::string ConsoleSample::GetSceneName() const {
    // AddSample's cast turns the scene index -1 into 255.
    if (loadedScene == 255) return "AssetBundleScene";
    const auto& names = ConsoleLogHandler::scenes;
    return loadedScene < names.size() ? names[loadedScene] : std::string();
}

}  // namespace GameFramework
