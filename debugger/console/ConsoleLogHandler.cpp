/*
 * Stores the console's log lines within a memory cap. Lines from other threads enter a locked
 * queue through CaptureLogThread; OnUpdate swaps that queue out and passes its lines to AddLog,
 * which shares equal texts, samples the game's state and files the record in the full, collapsed
 * and shown lists. The queue and its counts are changed under lock_, while the lists belong to the
 * thread that calls OnUpdate. Atomic counters and storeSize_ carry sizes between the two sides.
 * When the store passes the cap, clear() empties it whole, whereas a queue over the cap loses its
 * oldest lines.
 */
#include "debugger/console/ConsoleLogHandler.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <utility>

namespace GameFramework {

namespace ConsoleStoreDetail {
constexpr float kMB = 1024.0f * 1024.0f;
constexpr float kPointerBytes = static_cast<float>(sizeof(void*));

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The shortest text that reads back as the same float ("20", "0.5").
std::string FloatText(float value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0");
}

std::string ThreeDecimals(float value) {
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 3);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string("0.000");
}

uint32_t LineBytes(std::string_view message, std::string_view stacktrace) {
    // The same sum as ConsoleLog::GetMemoryUsage() for a record without a cached message: 5 and 3
    // units give 2 x 8 + 12 = 28.
    return static_cast<uint32_t>(2 * (Utf16Length(message) + Utf16Length(stacktrace)) + 12);
}
}  // namespace ConsoleStoreDetail

ConsoleLogHandler::ConsoleLogHandler(Environment env) : env_(std::move(env)) {
    // One empty name per build scene, filled by OnUpdate when the scene is first seen active; a
    // negative count gives an empty list.
    scenes.assign(static_cast<size_t>(std::max(0, env_.buildSceneCount)), std::string());
    if (env_.activeSceneName) currentScene = env_.activeSceneName();
}

ConsoleLogHandler::~ConsoleLogHandler() = default;

void ConsoleLogHandler::LineQueue::Push(std::string_view message, std::string_view stacktrace, ConsoleLogType type,
                                        uint32_t bytes) {
    // Both texts go end to end into one buffer, and the entry keeps an offset and two lengths,
    // since growth of the buffer would invalidate pointers.
    const size_t offset = text_.size();
    text_.insert(text_.end(), message.begin(), message.end());
    text_.insert(text_.end(), stacktrace.begin(), stacktrace.end());
    entries_.push_back({offset, message.size(), stacktrace.size(), type, bytes});
}

void ConsoleLogHandler::LineQueue::PopFront() {
    ++head_;
    if (head_ == entries_.size()) {
        Clear();
    } else if (head_ >= 64 && head_ * 2 >= entries_.size()) {
        // Popped entries are dropped in bulk, once they number at least 64 and half of the list:
        // with 200 entries, at the 100th pop. The remaining offsets then move down by the bytes
        // removed.
        const size_t from = entries_[head_].offset;
        text_.erase(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(from));
        entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(head_));
        for (Entry& e : entries_) e.offset -= from;
        head_ = 0;
    }
}

void ConsoleLogHandler::LineQueue::Clear() {
    text_.clear();
    entries_.clear();
    head_ = 0;
}

void ConsoleLogHandler::LineQueue::Swap(LineQueue& other) noexcept {
    text_.swap(other.text_);
    entries_.swap(other.entries_);
    std::swap(head_, other.head_);
}

void ConsoleLogHandler::CaptureLogThread(std::string_view message, std::string_view stacktrace, ConsoleLogType type) {
    const uint32_t bytes = ConsoleStoreDetail::LineBytes(message, stacktrace);
    std::lock_guard guard(lock_);
    if (type != ConsoleLogType::Warning && type != ConsoleLogType::Log)
        numOfWaitAddError.fetch_add(1, std::memory_order_relaxed);
    queuedBytes_ += bytes;
    threadedLogs_.Push(message, stacktrace, type, bytes);
    // The queue and the store share the cap; the newest line always stays.
    const double cap = static_cast<double>(maxSize.load(std::memory_order_relaxed));
    const double stored = static_cast<double>(storeSize_.load(std::memory_order_relaxed));
    // With a cap of 10 MB, 9.5 stored and 1 queued, the oldest lines go until at most 0.5 MB
    // waits.
    while (threadedLogs_.size() > 1 && queuedBytes_ / ConsoleStoreDetail::kMB + stored > cap) {
        const auto& oldest = threadedLogs_.Front();
        queuedBytes_ -= oldest.bytes;
        ++droppedLines_;
        if (oldest.type != ConsoleLogType::Warning && oldest.type != ConsoleLogType::Log) ++droppedErrors_;
        threadedLogs_.PopFront();
    }
    // OnUpdate reads this count without the lock to skip an empty queue.
    queued_.store(threadedLogs_.size(), std::memory_order_release);
}

void ConsoleLogHandler::OnUpdate() {
    changeList.clear();
    // The values from here to sceneIndex_ must be set before the queue is drained, because
    // AddSample copies them into each line's sample.
    fpsText = ConsoleStoreDetail::ThreeDecimals(fps);
    if (env_.heapInUseBytes) gcTotalMemory = static_cast<float>(env_.heapInUseBytes()) / 1024.0f / 1024.0f;
    const int index = env_.activeSceneIndex ? env_.activeSceneIndex() : -1;
    sceneIndex_ = index;
    if (index >= 0 && static_cast<size_t>(index) < scenes.size() && scenes[static_cast<size_t>(index)].empty() &&
        env_.activeSceneName)
        scenes[static_cast<size_t>(index)] = env_.activeSceneName();

    if (queued_.load(std::memory_order_acquire) == 0) return;
    // The queue is swapped out under the lock and stored outside it; lines that come
    // in meanwhile (those the storing itself writes included) are moved in the same
    // pass.
    for (;;) {
        int32_t dropped = 0, droppedErrors = 0;
        {
            std::lock_guard guard(lock_);
            if (threadedLogs_.empty()) break;
            threadedLogs_.Swap(draining_);
            queuedBytes_ = 0;
            dropped = std::exchange(droppedLines_, 0);
            droppedErrors = std::exchange(droppedErrors_, 0);
            queued_.store(0, std::memory_order_release);
            numOfWaitAddError.store(0, std::memory_order_relaxed);
        }
        // The dropped lines were older than those left, so their notice is stored first, as an
        // error if one of them was.
        if (dropped > 0)
            AddLog("Console queue full: " + std::to_string(dropped) + " lines dropped", "",
                   droppedErrors > 0 ? ConsoleLogType::Error : ConsoleLogType::Log);
        // Lines logged while this runs enter threadedLogs_, not draining_, so the views passed to
        // AddLog stay valid.
        draining_.ForEach([this](const LineQueue::Entry& e) { AddLog(draining_.Message(e), draining_.Stack(e), e.type); });
        draining_.Clear();
    }
}

const ConsoleLogHandler::KeptText& ConsoleLogHandler::Intern(std::string_view text, float& countedBytes) {
    // The key views the caller's text at first, so a repeated text is found without a copy.
    auto [it, added] = cachedString.try_emplace(TextKey{text});
    if (!added) return it->second;
    const size_t units = Utf16Length(text);
    countedBytes += static_cast<float>(2 * units) + ConsoleStoreDetail::kPointerBytes;
    try {
        it->second = KeptText{Keep(text), units};
    } catch (...) {
        cachedString.erase(it);
        throw;
    }
    // Now the key views the kept copy; the characters are equal, so the entry's place in the map
    // holds.
    it->first.text = it->second.text.view();
    return it->second;
}

SharedText ConsoleLogHandler::Keep(std::string_view text) {
    constexpr size_t kBlock = 64 * 1024;
    const size_t need = text.size() + 1;
    std::shared_ptr<char[]> block;
    size_t at = 0;
    // Texts needing more than 16 KB get a block of their own, so a shared block given up for a new
    // one leaves less than 16 KB unused.
    if (need > kBlock / 4) {
        block = std::make_shared_for_overwrite<char[]>(need);
    } else {
        if (!arena_ || arenaSize_ - arenaUsed_ < need) {
            arena_ = std::make_shared_for_overwrite<char[]>(kBlock);
            arenaUsed_ = 0;
            arenaSize_ = kBlock;
        }
        block = arena_;
        at = arenaUsed_;
        arenaUsed_ += need;
    }
    char* chars = block.get() + at;
    std::copy(text.begin(), text.end(), chars);
    chars[text.size()] = '\0';
    // The pointer aims at the characters but shares ownership of the block, which lives until its
    // last text is gone.
    return SharedText(std::shared_ptr<const char>(block, chars), text.size());
}

void ConsoleLogHandler::AddLog(std::string_view message, std::string_view stacktrace, ConsoleLogType type) {
    float textBytes = 0;
    // This reference must outlive the next Intern, so cachedString has to keep its elements in
    // place when it grows.
    const KeptText& condition = Intern(message, textBytes);
    const KeptText& stack = Intern(stacktrace, textBytes);
    AddSample();
    auto log = std::make_shared<ConsoleLog>();
    log->logType = type;
    log->condition = condition.text;
    log->stacktrace = stack.text;
    log->sampleId = static_cast<int32_t>(samples.size()) - 1;
    // The record's GetMemoryUsage(), from the kept lengths (no text without its time yet).
    const float recordBytes = static_cast<float>(2 * (condition.units + stack.units) + 12);
    logsMemUsage += (textBytes + recordBytes) / 1024.0f / 1024.0f;
    if (maxSize.load(std::memory_order_relaxed) < graphMemUsage + logsMemUsage) {
        // clear() empties cachedString, so condition and stack must not be used after it; the
        // current line is given up too.
        clear();
        // Outside the store's lock: the line comes back through the hook and is the
        // first of the emptied store.
        Engine::Debug::Log("Memory Usage Reach" + ConsoleStoreDetail::FloatText(maxSize.load()) + " mb So It is Cleared");
        return;
    }

    // Intern gives equal texts one address, so the dictionary can compare pointers instead of
    // whole texts.
    const char* msgKey = log->condition.data();
    const char* stackKey = log->stacktrace.data();
    bool isNew = true;
    if (auto outer = logsDic.find(msgKey); outer != logsDic.end()) {
        if (std::shared_ptr<ConsoleLog>* found = outer->second.Find(stackKey)) {
            ConsoleLog& first = **found;
            ++first.count;
            // false marks a changed count on a line already shown; true, below, marks an added
            // one.
            if (first.viewIndex >= 0) changeList.push_back({first.viewIndex, false, *found});
            isNew = false;
        }
    }
    if (isNew) {
        collapsedLogs.push_back(log);
        logsDic[msgKey][stackKey] = log;
        switch (type) {
            case ConsoleLogType::Warning: numOfCollapsedLogsWarning.fetch_add(1, std::memory_order_relaxed); break;
            case ConsoleLogType::CustomError: numOfCollapsedLogsCustomError.fetch_add(1, std::memory_order_relaxed); break;
            case ConsoleLogType::Log: numOfCollapsedLogs.fetch_add(1, std::memory_order_relaxed); break;
            default: numOfCollapsedLogsError.fetch_add(1, std::memory_order_relaxed); break;
        }
    }
    switch (type) {
        case ConsoleLogType::Warning: numOfLogsWarning.fetch_add(1, std::memory_order_relaxed); break;
        case ConsoleLogType::CustomError: numOfLogsCustomError.fetch_add(1, std::memory_order_relaxed); break;
        case ConsoleLogType::Log: numOfLogs.fetch_add(1, std::memory_order_relaxed); break;
        default: numOfLogsError.fetch_add(1, std::memory_order_relaxed); break;
    }
    logs.push_back(log);
    PublishStoreSize();
    // In the collapsed view a repeat only raises the first record's count and gets no line of its
    // own.
    if (collapse && !isNew) return;
    if (PassesView(*log, filterText.empty() ? std::string() : ConsoleStoreDetail::Lower(filterText))) {
        log->viewIndex = static_cast<int32_t>(currentLog.size());
        currentLog.push_back(log);
        // A braced list is evaluated left to right, so viewIndex is read before log is moved away.
        changeList.push_back({log->viewIndex, true, std::move(log)});
    }
}

void ConsoleLogHandler::AddSample() {
    ConsoleSample s;
    s.fps = fps;
    s.fpsText = fpsText;
    // An index of -1 becomes 255, which GetSceneName shows as "AssetBundleScene".
    s.loadedScene = static_cast<uint8_t>(sceneIndex_);
    s.time = env_.realtime ? static_cast<float>(env_.realtime()) : 0.0f;
    s.memory = gcTotalMemory;
    samples.push_back(std::move(s));
    graphMemUsage = ConsoleSample::MemSize() * static_cast<float>(samples.size()) / 1024.0f / 1024.0f;
}

bool ConsoleLogHandler::PassesView(const ConsoleLog& log, const std::string& lowerFilter) const {
    bool shown = true;
    switch (log.logType) {
        case ConsoleLogType::Warning: shown = showWarning; break;
        case ConsoleLogType::Log: shown = showLog; break;
        case ConsoleLogType::CustomError: shown = showCustomError; break;
        case ConsoleLogType::Error:
        case ConsoleLogType::Assert:
        case ConsoleLogType::Exception: shown = showError; break;
    }
    if (!shown) return false;
    // The filter must come in already lowered; it is sought in the message only, not in the stack
    // trace.
    return lowerFilter.empty() || ConsoleStoreDetail::Lower(log.Condition()).find(lowerFilter) != std::string::npos;
}

void ConsoleLogHandler::calculateCurrentLog() {
    const std::string filter = ConsoleStoreDetail::Lower(filterText);
    // Reset first, because a record that leaves the view would otherwise keep an old index.
    for (auto& log : currentLog) log->viewIndex = -1;
    currentLog.clear();
    for (const auto& log : collapse ? collapsedLogs : logs) {
        if (!PassesView(*log, filter)) continue;
        log->viewIndex = static_cast<int32_t>(currentLog.size());
        currentLog.push_back(log);
    }
}

int32_t ConsoleLogHandler::GetSelectLogIndex() const {
    if (!selectedLog) return -1;
    auto at = [&](const std::shared_ptr<ConsoleLog>& log) {
        const int32_t i = log->viewIndex;
        return i >= 0 && static_cast<size_t>(i) < currentLog.size() && currentLog[static_cast<size_t>(i)] == log ? i : -1;
    };
    if (const int32_t i = at(selectedLog); i >= 0) return i;
    // A selected repeat is missing from the collapsed view; the first record with the same texts
    // then stands for it.
    auto outer = logsDic.find(selectedLog->condition.data());
    if (outer == logsDic.end()) return -1;
    const std::shared_ptr<ConsoleLog>* first = outer->second.Find(selectedLog->stacktrace.data());
    return first ? at(*first) : -1;
}

void ConsoleLogHandler::clear() {
    ++clearCount;
    for (auto& log : currentLog) log->viewIndex = -1;
    logs.clear();
    collapsedLogs.clear();
    currentLog.clear();
    logsDic.clear();
    // Records keep their texts; a text that comes again is kept (and counted) anew.
    cachedString.clear();
    // Only the store's hold on the block ends; records still held elsewhere keep it alive through
    // their texts.
    arena_.reset();
    arenaUsed_ = arenaSize_ = 0;
    selectedLog.reset();
    for (auto* c : {&numOfLogs, &numOfLogsWarning, &numOfLogsError, &numOfLogsCustomError, &numOfCollapsedLogs,
                    &numOfCollapsedLogsWarning, &numOfCollapsedLogsError, &numOfCollapsedLogsCustomError})
        c->store(0, std::memory_order_relaxed);
    logsMemUsage = 0;
    graphMemUsage = 0;
    samples.clear();
    logs.shrink_to_fit();
    collapsedLogs.shrink_to_fit();
    currentLog.shrink_to_fit();
    samples.shrink_to_fit();
    cachedString.rehash(0);
    // Without this, CaptureLogThread would go on dropping lines against the old size.
    PublishStoreSize();
}

// CaptureLogThread reads the size on other threads, so it goes through an atomic rather than the
// plain sums.
void ConsoleLogHandler::PublishStoreSize() { storeSize_.store(logsMemUsage + graphMemUsage, std::memory_order_relaxed); }

}  // namespace GameFramework
