#pragma once
// The console's records: one stored log line, the game's state when it was stored,
// the console's own numbering of the line types, and the two-key dictionary of the
// collapsed view. Light on purpose: only the standard library and the engine log.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace GameFramework {

// The console's line types: the engine's five under the console's numbers, and the
// lines the framework writes as custom errors.
enum class ConsoleLogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4, CustomError = 5 };

// "Error", "Assert", "Warning", "Log", "Exception", "CustomError".
const char* ConsoleLogTypeName(ConsoleLogType type);
ConsoleLogType ConsoleLogTypeOf(Engine::LogType type);
// Error, Assert and Exception: the kinds the console counts as errors.
inline bool IsConsoleError(ConsoleLogType t) {
    return t == ConsoleLogType::Error || t == ConsoleLogType::Assert || t == ConsoleLogType::Exception;
}

// Length of a UTF-8 text in UTF-16 code units, as the console's estimates count it.
size_t Utf16Length(std::string_view text);

// A kept text shared by every record that shows it: characters in a block that the
// records share (the store's text arena), followed by a NUL, so that two kept texts
// never share an address.
class SharedText {
public:
    SharedText() = default;
    SharedText(std::shared_ptr<const char> chars, size_t size) : chars_(std::move(chars)), size_(size) {}
    std::string_view view() const { return chars_ ? std::string_view(chars_.get(), size_) : std::string_view(); }
    // The text's address: equal for the same kept text only.
    const char* data() const { return chars_.get(); }
    explicit operator bool() const { return chars_ != nullptr; }

private:
    std::shared_ptr<const char> chars_;
    size_t size_ = 0;
};

// A map of few entries: the first kept in place, further ones in a list, looked up
// in turn. The inner map of the console's pairs, where most messages come with one
// stack trace.
template <class K, class V>
class SmallMap {
public:
    V* Find(const K& k) {
        if (first_ && first_->first == k) return &first_->second;
        for (auto& e : rest_)
            if (e.first == k) return &e.second;
        return nullptr;
    }
    const V* Find(const K& k) const { return const_cast<SmallMap*>(this)->Find(k); }
    size_t count(const K& k) const { return Find(k) ? 1 : 0; }
    V& operator[](const K& k) {
        if (V* v = Find(k)) return *v;
        if (!first_) return first_.emplace(k, V{}).second;
        return rest_.emplace_back(k, V{}).second;
    }
    size_t size() const { return (first_ ? 1 : 0) + rest_.size(); }

private:
    std::optional<std::pair<K, V>> first_;
    std::vector<std::pair<K, V>> rest_;
};

// One stored line. A shared object: the same record stands in several lists.
struct ConsoleLog {
    int32_t count = 1;
    ConsoleLogType logType = ConsoleLogType::Log;
    SharedText condition;
    SharedText stacktrace;
    // The message without its log-time prefix, once a console row has needed it.
    std::optional<std::string> conditionWithOutClogTime;
    int32_t sampleId = 0;
    // Where the record stands in the store's view; -1 while it is not there.
    int32_t viewIndex = -1;

    std::string_view Condition() const { return condition.view(); }
    std::string_view Stacktrace() const { return stacktrace.view(); }
    // Bytes: 2 x (message + stack trace) + 2 x the message without its time + 12,
    // lengths in UTF-16 units.
    float GetMemoryUsage() const;
    std::shared_ptr<ConsoleLog> CreateCopy() const;
};

// The game's state when a line entered the store.
struct ConsoleSample {
    float time = 0;           // real-time seconds since start-up
    uint8_t loadedScene = 0;  // build index; 255 for a scene outside the build's list
    float memory = 0;         // heap in use, MB
    float fps = 0;
    std::string fpsText;

    static constexpr float MemSize() { return 13; }
    // "AssetBundleScene" for 255, else the name the store keeps for that index.
    std::string GetSceneName() const;
};

// A dictionary from T1 to a dictionary from T2 to T3 (an unordered map unless
// another inner map is given). Indexing by k1 gives the inner dictionary, made
// empty on first access.
template <class T1, class T2, class T3, class Inner = std::unordered_map<T2, T3>>
class MultiKeyDictionary : public std::unordered_map<T1, Inner> {
public:
    bool ContainsKey(const T1& k1, const T2& k2) const {
        auto it = this->find(k1);
        return it != this->end() && it->second.count(k2) != 0;
    }
};

}  // namespace GameFramework
