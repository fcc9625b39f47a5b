#pragma once
// The console's log store, one per process. Lines arrive from any thread through
// the engine's threaded log callback and wait in a queue; the console window's
// per-frame update moves them into the store on the main thread: every line in
// arrival order, one entry per distinct (message, stack trace) pair, counters per
// kind, the filtered view the window shows and a sample of the game's state per
// line, all within a memory estimate and its cap (20 MB).
//
// Lock order: the store's lock is held only to append to the queue, to drop from
// it and to swap it out; nothing under it calls the engine log (no line, no
// change of the log callbacks). A worker inside the engine log takes the log's
// lock, then the store's; the main thread never holds the store's lock while it
// waits for the log's.
//
// The queue is measured as the store measures a line and shares the store's cap:
// when the queued lines and the store together would pass the cap, the oldest
// queued lines are dropped and counted, and the next hand-over first stores
// "Console queue full: {0} lines dropped" (an Error line when errors were among
// them).
//
// This file and its source need only the engine log; the queries of the game's
// state come in through Environment (the engine's by default, ConsoleEngine.cpp),
// as do the preference store and the export file.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "debugger/console/ConsoleLog.h"

namespace GameFramework {

class ConsoleLogHandler {
public:
    // What the store asks of the game.
    struct Environment {
        std::function<double()> realtime;             // seconds since start-up
        std::function<int()> activeSceneIndex;        // build index, -1 outside the build's list
        std::function<std::string()> activeSceneName;
        std::function<int64_t()> heapInUseBytes;      // without reclaiming first
        int buildSceneCount = 0;
    };

    // One change of the view made by the latest hand-over: a new row at index
    // (isNew) or a refreshed one.
    struct Change {
        int32_t index;
        bool isNew;
        std::shared_ptr<ConsoleLog> log;
    };

    // The defaults, empty lists, the scene slots and the current scene; the stored
    // switches are not read (LoadSetting).
    explicit ConsoleLogHandler(Environment env);
    ~ConsoleLogHandler();
    ConsoleLogHandler(const ConsoleLogHandler&) = delete;
    ConsoleLogHandler& operator=(const ConsoleLogHandler&) = delete;

    // A store over the engine's queries with the stored switches read.
    static std::unique_ptr<ConsoleLogHandler> Create();
    static Environment EngineEnvironment();

    // The scene names by build index, one slot per scene of the build's list.
    static inline std::vector<std::string> scenes;

    std::string currentScene;
    bool collapse = false;
    bool clearOnNewSceneLoaded = false;
    bool showTime = false;
    bool showScene = false;
    bool showFps = false;
    bool showMemory = false;
    bool showGraph = false;
    bool showClogTime = true;
    bool showLog = true;
    bool showWarning = true;
    bool showError = true;
    bool showCustomError = true;
    std::string filterText;
    float fps = 0;
    std::string fpsText;
    float gcTotalMemory = 0;
    float logsMemUsage = 0;
    float graphMemUsage = 0;
    // MB; read by capturing threads too.
    std::atomic<float> maxSize{20};
    std::shared_ptr<ConsoleLog> selectedLog;
    // Times the store was emptied (clear(), the cap included): the window compares it
    // at each update to empty its rows when the store emptied itself.
    int32_t clearCount = 0;

    // Read without the lock (the window, the debugger's icon); changed on the main
    // thread, numOfWaitAddError also by capturing threads.
    std::atomic<int32_t> numOfLogs{0}, numOfLogsWarning{0}, numOfLogsError{0}, numOfLogsCustomError{0};
    std::atomic<int32_t> numOfCollapsedLogs{0}, numOfCollapsedLogsWarning{0}, numOfCollapsedLogsError{0},
        numOfCollapsedLogsCustomError{0};
    std::atomic<int32_t> numOfWaitAddError{0};

    std::vector<ConsoleSample> samples;
    std::vector<std::shared_ptr<ConsoleLog>> logs;
    std::vector<std::shared_ptr<ConsoleLog>> collapsedLogs;
    std::vector<std::shared_ptr<ConsoleLog>> currentLog;
    // Message, then stack trace, to the pair's first record. Texts are kept once
    // (cachedString), so the kept texts' addresses stand for them.
    MultiKeyDictionary<const char*, const char*, std::shared_ptr<ConsoleLog>,
                       SmallMap<const char*, std::shared_ptr<ConsoleLog>>>
        logsDic;
    // The intern table: one kept copy of each distinct text, with its length in
    // UTF-16 units.
    struct KeptText {
        SharedText text;
        size_t units;
    };
    // The key views the kept copy once it is made (the same characters, so the same
    // hash and place).
    struct TextKey {
        mutable std::string_view text;
        bool operator==(const TextKey& o) const { return text == o.text; }
    };
    struct TextKeyHash {
        size_t operator()(const TextKey& k) const { return std::hash<std::string_view>()(k.text); }
    };
    std::unordered_map<TextKey, KeptText, TextKeyHash> cachedString;
    std::shared_ptr<char[]> arena_;  // the block kept texts go into
    size_t arenaUsed_ = 0;
    size_t arenaSize_ = 0;
    std::vector<Change> changeList;

    // Any thread: queues one line.
    void CaptureLogThread(std::string_view message, std::string_view stacktrace, ConsoleLogType type);
    // Main thread, once per frame of the console window: the hand-over.
    void OnUpdate();
    void calculateCurrentLog();
    int32_t GetSelectLogIndex() const;
    void clear();
    float TotalMemUsage() const { return logsMemUsage + graphMemUsage; }

    // Reads the "Reporter_*" switches and the filter text.
    void LoadSetting();
    void SaveSetting();
    // Writes Logs.txt in the persistent-data folder; the path, and the exported text
    // through `text`. None when the file could not be written (the failure is logged).
    std::optional<std::string> SaveLogsToDevice(std::string& text);

    // Lines waiting in the queue (read without the lock).
    size_t QueuedCount() const { return queued_.load(std::memory_order_acquire); }

private:
    // The queued lines, their texts side by side in one buffer: once it has grown,
    // capturing a line allocates nothing. Dropped lines are skipped by a head index
    // and compacted away once they are half of the queue.
    class LineQueue {
    public:
        struct Entry {
            size_t offset;
            size_t messageLength;
            size_t stackLength;
            ConsoleLogType type;
            uint32_t bytes;
        };
        size_t size() const { return entries_.size() - head_; }
        bool empty() const { return size() == 0; }
        void Push(std::string_view message, std::string_view stacktrace, ConsoleLogType type, uint32_t bytes);
        const Entry& Front() const { return entries_[head_]; }
        void PopFront();
        void Clear();
        void Swap(LineQueue& other) noexcept;
        std::string_view Message(const Entry& e) const { return {text_.data() + e.offset, e.messageLength}; }
        std::string_view Stack(const Entry& e) const {
            return {text_.data() + e.offset + e.messageLength, e.stackLength};
        }
        template <class F>
        void ForEach(F&& f) const {
            for (size_t i = head_; i < entries_.size(); ++i) f(entries_[i]);
        }

    private:
        std::vector<char> text_;
        std::vector<Entry> entries_;
        size_t head_ = 0;
    };

    void AddLog(std::string_view message, std::string_view stacktrace, ConsoleLogType type);
    void AddSample();
    const KeptText& Intern(std::string_view text, float& countedBytes);
    // Copies a text into the arena of kept texts (blocks of 64 KiB; a longer text
    // gets a block of its own).
    SharedText Keep(std::string_view text);
    bool PassesView(const ConsoleLog& log, const std::string& lowerFilter) const;
    void PublishStoreSize();

    Environment env_;
    std::mutex lock_;
    LineQueue threadedLogs_;  // under lock_
    LineQueue draining_;      // main thread: the batch swapped out
    int sceneIndex_ = -1;     // the active scene's build index at this hand-over
    double queuedBytes_ = 0;            // under lock_
    int32_t droppedLines_ = 0;          // under lock_
    int32_t droppedErrors_ = 0;         // under lock_
    std::atomic<size_t> queued_{0};
    std::atomic<float> storeSize_{0};   // logsMemUsage + graphMemUsage, for capturing threads
};

}  // namespace GameFramework
