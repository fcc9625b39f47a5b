// The store's ties to the engine: its queries of the game's state, the stored
// switches in the preference store, the export file and the store of the process.
#include <filesystem>
#include <vector>

#include "debugger/console/ConsoleLogHandler.h"
#include "debugger/console/ConsoleWindowKalm.h"
#include "platform/Application.h"
#include "platform/PlayerPrefs.h"
#include "platform/Profiler.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "serialization/files/FileManager.h"

namespace GameFramework {

namespace ConsoleEngineDetail {
struct Switch {
    const char* key;
    bool ConsoleLogHandler::*field;
    int fallback;
};
// The stored switches in the order they are written.
constexpr Switch kSwitches[] = {
    {"Reporter_clearOnNewSceneLoaded", &ConsoleLogHandler::clearOnNewSceneLoaded, 0},
    {"Reporter_showTime", &ConsoleLogHandler::showTime, 0},
    {"Reporter_showScene", &ConsoleLogHandler::showScene, 0},
    {"Reporter_showMemory", &ConsoleLogHandler::showMemory, 0},
    {"Reporter_showFps", &ConsoleLogHandler::showFps, 0},
    {"Reporter_showGraph", &ConsoleLogHandler::showGraph, 0},
    {"Reporter_showClogTime", &ConsoleLogHandler::showClogTime, 1},
    {"Reporter_showLog", &ConsoleLogHandler::showLog, 1},
    {"Reporter_showWarning", &ConsoleLogHandler::showWarning, 1},
    {"Reporter_showError", &ConsoleLogHandler::showError, 1},
};
}  // namespace ConsoleEngineDetail

ConsoleLogHandler::Environment ConsoleLogHandler::EngineEnvironment() {
    Environment env;
    env.realtime = [] { return Engine::Time::realtimeSinceStartup(); };
    env.activeSceneIndex = [] {
        const Engine::Scene* s = Engine::SceneManager::GetActiveScene();
        return s ? s->buildIndex() : -1;
    };
    env.activeSceneName = [] {
        const Engine::Scene* s = Engine::SceneManager::GetActiveScene();
        return s ? s->name() : std::string();
    };
    // Reading the heap's figures walks the allocator's free lists, which can take a
    // good part of a millisecond: read at most once a second of real time.
    env.heapInUseBytes = [last = -1.0, bytes = int64_t{0}]() mutable {
        const double now = Engine::Time::realtimeSinceStartup();
        if (last < 0 || now - last >= 1.0 || now < last) {
            bytes = Engine::RuntimeHeap::InUseBytes();
            last = now;
        }
        return bytes;
    };
    env.buildSceneCount = Engine::SceneManager::sceneCountInBuildSettings();
    return env;
}

std::unique_ptr<ConsoleLogHandler> ConsoleLogHandler::Create() {
    auto store = std::make_unique<ConsoleLogHandler>(EngineEnvironment());
    store->LoadSetting();
    return store;
}

void ConsoleLogHandler::LoadSetting() {
    using Engine::PlayerPrefs;
    // Read, never written: collapse starts from its stored value in every run.
    collapse = PlayerPrefs::GetInt("Reporter_collapse", 0) == 1;
    for (const auto& s : ConsoleEngineDetail::kSwitches) this->*s.field = PlayerPrefs::GetInt(s.key, s.fallback) == 1;
    filterText = PlayerPrefs::GetString("Reporter_filterText", "");
}

void ConsoleLogHandler::SaveSetting() {
    using Engine::PlayerPrefs;
    for (const auto& s : ConsoleEngineDetail::kSwitches) PlayerPrefs::SetInt(s.key, this->*s.field ? 1 : 0);
    PlayerPrefs::SetString("Reporter_filterText", filterText);
    if (!PlayerPrefs::Save()) Engine::Debug::LogWarning("Console settings could not be saved");
}

std::optional<std::string> ConsoleLogHandler::SaveLogsToDevice(std::string& text) {
    const std::string path = Engine::Application::persistentDataPath() + "/Logs.txt";
    Engine::Debug::Log("Saving logs to " + path);
    std::string out;
    for (const auto& log : logs) {
        out += ConsoleLogTypeName(log->logType);
        out += '\n';
        out += log->Condition();
        out += '\n';
        out += log->Stacktrace();
        out += '\n';
    }
    try {
        Tools::FileManager::DelFile(path);
    } catch (const std::filesystem::filesystem_error& e) {
        Engine::Debug::LogError(std::string("Logs.txt: ") + e.what());
        return std::nullopt;
    }
    const std::vector<uint8_t> bytes(out.begin(), out.end());
    if (!Tools::FileManager::SaveFileAtomic(path, bytes)) return std::nullopt;
    text = std::move(out);
    return path;
}

void ConsoleWindowKalm::InitStaticMember() {
    if (logHandler()) return;
    Install(ConsoleLogHandler::Create());
}

}  // namespace GameFramework
