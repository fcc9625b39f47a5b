/*
 * Implements the shared test helpers and the fixture that starts each test from a reset engine.
 * SetUp points the engine's data paths into the fixture's temporary folder, copies the settings
 * file there, reloads the preferences and fixes the random seed. TearDown resets the engine while
 * that folder still exists, since root_ is destroyed after it.
 */
#include "tests/support/TestSupport.h"

#include <fstream>
#include <random>
#include <sstream>

#include "platform/Application.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Thread.h"
#include "platform/Time.h"

namespace TestSupport {

TempDir::TempDir() {
    std::random_device rd;
    const auto base = std::filesystem::temp_directory_path();
    // create_directories returns false for a folder that already exists, so a name clash draws a
    // new name instead of sharing a folder.
    for (;;) {
        path_ = base / ("gf_test_" + std::to_string(rd()) + std::to_string(rd()));
        if (std::filesystem::create_directories(path_)) break;
    }
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string SourceDir() {
    if (const char* s = std::getenv("GF_SOURCE_DIR")) return s;
    return ".";
}

void WriteFile(const std::filesystem::path& p, const std::string& content) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// "[12-3]ready" gives "ready". A bracket further along, as in "a[0]", leaves the line whole.
std::string Body(const std::string& line) {
    const size_t close = line.find(']');
    return line.rfind('[', 0) == 0 && close != std::string::npos ? line.substr(close + 1) : line;
}

std::vector<std::string> Bodies(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines) out.push_back(Body(line));
    return out;
}

void EngineTest::SetUp() {
    Engine::EngineLoop::ResetForTests();
    Engine::Application::ResetForTests();
    Engine::Debug::SetStderrSink(false);
    std::filesystem::create_directories(persistentDir());
    // This folder lies under dataDir(), so creating it also makes the folder the settings are
    // copied into below.
    std::filesystem::create_directories(streamingDir());
    Engine::Application::setPersistentDataPath(persistentDir());
    Engine::Application::setDataPath(dataDir());
    // The framework settings file is packaged with the app's data.
    // Without it every key would be missing: fail here rather than run on with
    // tests that only seem to pass (a binary run outside ctest needs GF_SOURCE_DIR).
    const std::filesystem::path settings = std::filesystem::path(SourceDir()) / "content" / "FrameworkSettings.json";
    std::error_code ec;
    std::filesystem::copy_file(settings, std::filesystem::path(dataDir()) / "FrameworkSettings.json",
                               std::filesystem::copy_options::overwrite_existing, ec);
    // A fatal assertion returns from SetUp, so the steps below are skipped and the test body does
    // not run.
    ASSERT_FALSE(ec) << "framework settings not found at " << settings << " (set GF_SOURCE_DIR to the source folder)";
    Engine::PlayerPrefs::Reload();
    Engine::Random::InitState(12345);
    Engine::Thread::RecordMainThread();
}

void EngineTest::TearDown() {
    Engine::EngineLoop::ResetForTests();
    Engine::PlayerPrefs::Reload();
}

}  // namespace TestSupport
