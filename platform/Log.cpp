/*
 * Hands each log line, on the thread that wrote it, to the captures, then standard error, then the
 * callbacks, all inside Debug::Write under one process-wide lock. The five named functions only
 * choose the type and pass on to Write. The reader lists and stderr settings sit in one LogState,
 * and each function that changes them ends with Refresh, so Write can drop a line without a reader
 * before it locks. A LogCapture registers itself when built and leaves when destroyed; its own
 * mutex lets its lines be read without the shared lock.
 */
#include "platform/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>

#include "platform/Thread.h"

namespace Engine {
namespace {
struct LogState {
    // Recursive because a callback runs with the lock held and may log again: the nested Write
    // locks once more on the same thread before its depth check sends it back.
    std::recursive_mutex mutex;
    std::map<int, Debug::LogCallback> callbacks;
    int nextId = 1;
    std::vector<LogCapture*> captures;
    bool stderrOn = true;
    bool strip = false;
    // Whether any reader or sink takes lines; read without the lock, so that a line
    // nobody takes costs nothing more. Updated under the lock by every change.
    std::atomic<bool> anyReader{true};
    void Refresh() { anyReader.store(stderrOn || !captures.empty() || !callbacks.empty(), std::memory_order_release); }
};
// Built on first use, so static objects elsewhere can log or register during their own
// construction.
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Debug::Log(std::string_view text) { Write(LogType::Log, text); }
void Debug::LogWarning(std::string_view text) { Write(LogType::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogType::Error, text); }
void Debug::LogAssert(std::string_view text) { Write(LogType::Assert, text); }
void Debug::LogException(std::string_view text) { Write(LogType::Exception, text); }

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

void Debug::Write(LogType type, std::string_view text) {
    auto& s = State();
    if (!s.anyReader.load(std::memory_order_acquire)) return;
    const int tid = Thread::CurrentId();
    std::lock_guard lock(s.mutex);
    // Counted per thread: only nested lines of the thread that is feeding readers are dropped,
    // while other threads wait at the lock and then get their turn.
    thread_local int depth = 0;
    if (depth > 0) return;  // a log reader that logs again is not fed its own lines
    struct Depth { Depth() { ++depth; } ~Depth() { --depth; } } guard;
    for (auto* c : s.captures) c->Add(LogEntry{type, std::string(text), tid});
    if (s.stderrOn) {
        const char* level = IsErrorType(type) ? "E " : type == LogType::Warning ? "W " : "I ";
        if (s.strip) {
            const std::string out = StripMarkup(text);
            std::fprintf(stderr, "%s%s\n", level, out.c_str());
        } else {
            // A string_view need not end in a null character, so the length is passed along with
            // the pointer.
            std::fprintf(stderr, "%s%.*s\n", level, static_cast<int>(text.size()), text.data());
        }
    }
    if (s.callbacks.empty()) return;
    static const std::string kNoStack;
    const std::string line(text);
    for (auto& [id, cb] : s.callbacks) {
        try {
            cb(line, kNoStack, type);
        } catch (...) {
            // A failing log reader must not take the logging thread down.
        }
    }
}

// Ids start at 1, rise by one and are not handed out again after a removal. The map is ordered by
// id, so callbacks run in the order they were added.
int Debug::AddLogCallbackThreaded(LogCallback cb) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    const int id = s.nextId++;
    s.callbacks.emplace(id, std::move(cb));
    s.Refresh();
    return id;
}

// An unknown id changes nothing. Since Write calls back under the same lock, a removal from
// another thread waits until a running callback has returned.
void Debug::RemoveLogCallback(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.callbacks.erase(id);
    s.Refresh();
}

// Replaces both settings at once; leaving out the second argument also turns stripping off.
void Debug::SetStderrSink(bool enabled, bool stripMarkup) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.stderrOn = enabled;
    s.strip = stripMarkup;
    s.Refresh();
}

// Drops only the listed tags and copies everything else: "<b>hi</b>" gives "hi", while "<x>" and a
// '<' with no '>' after it stay as text.
std::string Debug::StripMarkup(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag.starts_with("color=") || tag == "/color" || tag == "b" || tag == "/b" ||
                    tag == "i" || tag == "/i" || tag.starts_with("size=") || tag == "/size") {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Moves on by a single character, so a tag right behind a stray '<' is still found: in
        // "<<b>" the first '<' is kept and "<b>" is dropped.
        out.push_back(text[i++]);
    }
    return out;
}

LogCapture::LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
    s.Refresh();
}

// Taking the shared lock makes destruction wait for a Write on another thread that may still be
// adding to this capture.
LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
    s.Refresh();
}

void LogCapture::Add(LogEntry e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(e));
}

std::vector<LogEntry> LogCapture::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.text);
    return out;
}

std::vector<std::string> LogCapture::Lines(LogType type) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.type == type) out.push_back(e.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.text.find(fragment) != std::string::npos;
    }));
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

}  // namespace Engine
