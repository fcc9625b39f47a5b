#pragma once
// The engine's log: five line types, callable from any thread. Every line goes to the
// threaded log callbacks (under one lock) and to the sinks: standard error (markup
// kept or stripped) and capture sinks used by tests.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Assert and Exception lines are errors too; the frame loop writes what it catches
// as Exception.
enum class LogType { Log = 0, Warning = 1, Error = 2, Assert = 3, Exception = 4 };

// "Error", "Assert", "Warning", "Log", "Exception".
const char* LogTypeName(LogType type);
// Error, Assert and Exception.
inline bool IsErrorType(LogType type) { return type == LogType::Error || type == LogType::Assert || type == LogType::Exception; }

struct LogEntry {
    LogType type;
    std::string text;
    int threadId;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void LogAssert(std::string_view text);
    static void LogException(std::string_view text);
    static void Write(LogType type, std::string_view text);

    // Threaded callback: (text, stack trace, type), called on the logging thread under a lock.
    using LogCallback = std::function<void(const std::string&, const std::string&, LogType)>;
    static int AddLogCallbackThreaded(LogCallback cb);
    static void RemoveLogCallback(int id);

    // Standard-error sink: on by default; markup such as <color=#..> kept unless stripped.
    static void SetStderrSink(bool enabled, bool stripMarkup = false);
    static std::string StripMarkup(std::string_view text);
};

// Records every line written while it is alive (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    std::vector<std::string> Lines() const;  // texts only
    std::vector<std::string> Lines(LogType type) const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear();

private:
    friend class Debug;
    void Add(LogEntry e);
    mutable std::mutex mutex_;
    std::vector<LogEntry> entries_;
};

}  // namespace Engine
