// Fuzz target: arbitrary message and stack-trace texts through the console's hook
// on the engine log, the hand-over into its store, the collapsed and filtered views
// and the selection lookup, with a cap small enough at times to empty the store and
// bound the queue; every message also through the rows' log-time strip and their
// cut. The store's own rules are checked after every input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/console/ConsoleItemKalm.h"
#include "debugger/console/ConsoleWindowKalm.h"
#include "debugger/window/StringTools.h"
#include "platform/Log.h"

namespace {

using namespace GameFramework;

ConsoleLogHandler& Store() {
    static ConsoleLogHandler* store = [] {
        Engine::Debug::SetStderrSink(false);
        ConsoleLogHandler::Environment env;
        env.realtime = [] { return 1.0; };
        env.activeSceneIndex = [] { return 0; };
        env.activeSceneName = [] { return std::string("Fuzz"); };
        env.heapInUseBytes = [] { return int64_t{1} << 20; };
        env.buildSceneCount = 1;
        ConsoleWindowKalm::InitStaticMember(std::make_unique<ConsoleLogHandler>(env));
        return ConsoleWindowKalm::logHandler();
    }();
    return *store;
}

void Require(bool ok) {
    if (!ok) std::abort();
}

// The store's rules: the view keeps its source's order and passes the switches and
// the filter; every pair's first record is the one in the collapsed list.
void CheckStore(const ConsoleLogHandler& s) {
    Require(s.collapsedLogs.size() <= s.logs.size());
    Require(s.samples.size() == s.logs.size());
    const auto& source = s.collapse ? s.collapsedLogs : s.logs;
    size_t at = 0;
    for (size_t i = 0; i < s.currentLog.size(); ++i) {
        const auto& log = s.currentLog[i];
        Require(log->viewIndex == static_cast<int32_t>(i));
        while (at < source.size() && source[at] != log) ++at;
        Require(at < source.size());
    }
    size_t counted = 0;
    for (const auto& log : s.collapsedLogs) counted += static_cast<size_t>(log->count);
    Require(counted == s.logs.size());
    const int32_t selected = s.GetSelectLogIndex();
    Require(selected >= -1 && selected < static_cast<int32_t>(s.currentLog.size()));
}

// A row's message: without the log-time prefix it is what follows the first "]"
// of a "[digit..." message longer than 3 characters, else the whole message; the cut
// keeps whole characters within its units.
void CheckRowText(std::string_view message) {
    const std::string stripped = ConsoleItemKalm::WithoutClogTime(message);
    const size_t close = message.find(']');
    const bool prefixed = message.size() > 1 && message[0] == '[' && message[1] >= '0' && message[1] <= '9' &&
                          Debugger::StringTools::Utf16Length(message) > 3 && close != std::string_view::npos;
    Require(stripped == (prefixed ? message.substr(close + 1) : message));
    const size_t units = message.size() % 7;
    const std::string cut = ConsoleItemKalm::Cut(message, units);
    Require(message.substr(0, cut.size()) == cut);
    Require(Debugger::StringTools::Utf16Length(cut) <= units);
    const std::string rest(message.substr(cut.size()));
    Require(Debugger::StringTools::Utf16Length(cut) + Debugger::StringTools::Utf16Length(rest) ==
            Debugger::StringTools::Utf16Length(message));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConsoleLogHandler& store = Store();
    if (size < 2) return 0;
    const uint8_t flags = data[0];
    const uint8_t types = data[1];
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    // Texts separated by NUL: message, stack trace, message, stack trace, ...; the
    // last one, when odd, is the filter.
    std::vector<std::string_view> parts;
    for (size_t cut; (cut = rest.find('\0')) != std::string_view::npos; rest.remove_prefix(cut + 1))
        parts.push_back(rest.substr(0, cut));
    parts.push_back(rest);

    store.maxSize = (flags & 1) ? 0.002f : 20.0f;  // about 2 KB: the cap and the queue's bound
    store.collapse = (flags & 2) != 0;
    store.showLog = (flags & 4) != 0;
    store.showError = (flags & 8) != 0;
    store.showCustomError = (flags & 16) != 0;
    store.filterText = parts.size() % 2 == 1 ? std::string(parts.back()) : std::string();
    store.calculateCurrentLog();  // as the window does when a switch or the filter changes
    const Engine::LogType kinds[] = {Engine::LogType::Log, Engine::LogType::Warning, Engine::LogType::Error,
                                     Engine::LogType::Assert, Engine::LogType::Exception};
    for (size_t i = 0; i + 1 < parts.size(); i += 2) {
        CheckRowText(parts[i]);
        const auto kind = kinds[(types >> (i % 8)) % 5];
        ConsoleWindowKalm::OnLogMessageReceived(std::string(parts[i]), std::string(parts[i + 1]), kind);
    }
    store.OnUpdate();
    CheckStore(store);
    if (!store.logs.empty()) store.selectedLog = store.logs[static_cast<size_t>(types) % store.logs.size()];
    store.collapse = !store.collapse;
    store.calculateCurrentLog();
    CheckStore(store);
    (void)ConsoleWindowKalm::HasLogsError();
    if (flags & 32) store.clear();
    if (store.logs.size() > 5000) store.clear();
    store.selectedLog = nullptr;
    return 0;
}
